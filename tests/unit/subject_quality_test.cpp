// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The start frame on the labelled photos (tests/fixtures/subject, written by
// scripts/make-subject-fixtures.py) at three targets: the labelled subject inside the frame in at
// least 90% of the pairs whose frame can hold it, no face that fits the frame cut in any, and more subjects held than
// libvips's attention crop or plain centring hold with the same frame. Prints the comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device_profiles/device_profiles.h"
#include "main_window/picture_files.h"
#include "main_window/picture_set.h"
#include "subject/face_finder.h"
#include "subject/subject.h"

namespace {

using subject::Box;

struct Labelled {
    std::string name;
    Box subject;
    std::vector<Box> faces;
};

Box parse_box(const std::string& text) {
    Box box;
    std::sscanf(text.c_str(), "%d,%d,%d,%d", &box.left, &box.top, &box.width, &box.height);
    return box;
}

std::vector<Labelled> read_labels() {
    std::ifstream file(std::string(ZARVO_SUBJECT_FIXTURES) + "/labels.tsv");
    std::vector<Labelled> photos;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Labelled photo;
        std::string subject_box;
        std::string faces;
        std::getline(fields, photo.name, '\t');
        std::getline(fields, subject_box, '\t');
        std::getline(fields, faces);
        photo.subject = parse_box(subject_box);
        std::istringstream face_boxes(faces);
        std::string face;
        while (face_boxes >> face) photo.faces.push_back(parse_box(face));
        photos.push_back(photo);
    }
    return photos;
}

struct NamedTarget {
    const char* name;
    device_profiles::DeviceProfile profile;
};

// The crops libvips's attention measure picks for frames of these sizes: `vips smartcrop` is the
// step vipsthumbnail --smartcrop runs after shrinking, here run on the photo itself so that both
// frames are the same. The three run side by side; each output's header records its crop's place
// as a negative offset (a VIPS file header: 32-bit Xoffset and Yoffset at bytes 48 and 52).
bool vips_crops(const std::string& photo, const std::vector<graphics::Size>& frames, std::vector<Box>& crops) {
    std::string run;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        run += std::string(ZARVO_VIPS) + " smartcrop '" + photo + "' '" + testing::TempDir() + "subject_vips_" +
               std::to_string(i) + ".v' " + std::to_string(frames[i].width) + " " + std::to_string(frames[i].height) +
               " --interesting attention & ";
    }
    run += "wait";
    if (std::system(run.c_str()) != 0) return false;
    crops.clear();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::ifstream out(testing::TempDir() + "subject_vips_" + std::to_string(i) + ".v", std::ios::binary);
        unsigned char header[56] = {};
        if (!out.read(reinterpret_cast<char*>(header), sizeof header)) return false;
        const auto int32_at = [&header](int at) {
            return static_cast<std::int32_t>(
                static_cast<std::uint32_t>(header[at]) | static_cast<std::uint32_t>(header[at + 1]) << 8 |
                static_cast<std::uint32_t>(header[at + 2]) << 16 | static_cast<std::uint32_t>(header[at + 3]) << 24);
        };
        if (int32_at(4) != frames[i].width || int32_at(8) != frames[i].height) return false;
        crops.push_back({-int32_at(48), -int32_at(52), frames[i].width, frames[i].height});
    }
    return true;
}

struct Tally {
    int held = 0;
    int faces_cut = 0;
};

void count(Tally& tally, const Box& crop, const Labelled& photo) {
    if (subject::holds(crop, photo.subject)) ++tally.held;
    for (const Box& face : photo.faces) {
        if (face.width <= crop.width && face.height <= crop.height && subject::cuts(crop, face)) ++tally.faces_cut;
    }
}

TEST(SubjectQuality, StartFrameHoldsTheLabelledSubject) {
    const std::vector<Labelled> photos = read_labels();
    ASSERT_GE(photos.size(), 30U);
    const std::vector<NamedTarget> targets{{"T5/TX 480x480", device_profiles::profile_for(0)},
                                           {"Phone Mode 320x240", device_profiles::profile_for(2)},
                                           {"custom 1080x2400", device_profiles::custom_profile(1080, 2400)}};
    Tally zarvo;
    Tally centred;
    Tally vips;
    int pairs = 0;
    bool vips_ran = true;
    std::printf("%-24s %-20s %-7s %-7s %-7s\n", "photo", "target", "zarvo", "centre", "vips");
    for (const Labelled& photo : photos) {
        const std::string path = std::string(ZARVO_SUBJECT_FIXTURES) + "/" + photo.name;
        const graphics::Bitmap picture = picture_files::open_picture_file(path, 1).picture;
        const graphics::Size size{picture.width(), picture.height()};
        const subject::Subject found = subject::find_subject(picture, subject::detector_faces());
        std::vector<Box> ours;
        std::vector<Box> middles;
        std::vector<graphics::Size> frames;
        for (const NamedTarget& target : targets) {
            const graphics::SourceRect on_subject =
                picture_set::crop_for(std::nullopt, size, target.profile, picture_set::StartRule::Subject, &found);
            const graphics::SourceRect middle =
                picture_set::crop_for(std::nullopt, size, target.profile, picture_set::StartRule::Subject, nullptr);
            ours.push_back({on_subject.left, on_subject.top, on_subject.width, on_subject.height});
            middles.push_back({middle.left, middle.top, middle.width, middle.height});
            // A photo too small for one zoom step has an empty frame: libvips is asked for a pixel.
            frames.push_back({std::max(1, on_subject.width), std::max(1, on_subject.height)});
        }
        std::vector<Box> attention;
        vips_ran = vips_ran && vips_crops(path, frames, attention);
        for (std::size_t t = 0; t < targets.size(); ++t) {
            const Box& frame = ours[t];
            // A subject larger than the frame cannot be held by any placement (a group of four
            // in a frame narrower than two faces): such a pair measures nothing.
            if (photo.subject.width > frame.width || photo.subject.height > frame.height) {
                std::printf("%-24s %-20s larger than the frame: not counted\n", photo.name.c_str(), targets[t].name);
                continue;
            }
            ++pairs;
            count(zarvo, frame, photo);
            count(centred, middles[t], photo);
            if (vips_ran) count(vips, attention[t], photo);
            std::printf("%-24s %-20s %-7s %-7s %-7s\n", photo.name.c_str(), targets[t].name,
                        subject::holds(frame, photo.subject) ? "held" : "MISSED",
                        subject::holds(middles[t], photo.subject) ? "held" : "missed",
                        !vips_ran                                     ? "-"
                        : subject::holds(attention[t], photo.subject) ? "held"
                                                                      : "missed");
            for (const Box& face : photo.faces) {
                if (face.width <= frame.width && face.height <= frame.height) {
                    EXPECT_FALSE(subject::cuts(frame, face)) << photo.name << " at " << targets[t].name
                                                             << " cuts the face at " << face.left << "," << face.top;
                }
            }
        }
    }
    std::printf("\nsubject held in %d pairs: Zarvo %d (%.0f%%), centred %d, vips smartcrop attention %s\n", pairs,
                zarvo.held, 100.0 * zarvo.held / pairs, centred.held,
                vips_ran ? std::to_string(vips.held).c_str() : "not run");
    std::printf("faces that fit and are cut: Zarvo %d, centred %d, vips %d\n", zarvo.faces_cut, centred.faces_cut,
                vips.faces_cut);
    EXPECT_GE(zarvo.held * 10, pairs * 9);
    EXPECT_EQ(zarvo.faces_cut, 0);
    EXPECT_GT(zarvo.held, centred.held);
    ASSERT_TRUE(vips_ran) << "vips smartcrop did not run";
    EXPECT_GT(zarvo.held, vips.held);
}

}  // namespace
