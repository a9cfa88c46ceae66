// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG XL reader against files cjxl wrote (scripts/make-picture-fixtures.py and
// make-colour-fixtures.py), pixel by pixel against djxl's decode of the same files
// (djxl_references.py), and the colour profile it hands over with the pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/pixel_compare.h"
#include "tests/support/temp_file.h"

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/bitmap.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/formats/jxl/jxl_reader.h"

using namespace graphics;
using Bytes = std::vector<std::uint8_t>;

namespace {

const std::string kFixtures = ZARVO_PICTURE_FIXTURES;
const std::string kReferences = ZARVO_DJXL_REFERENCES;

// A fixture read as the format table reads it: from the file, opened once.
DecodedPicture read_fixture(const std::string& name) {
    const UniqueFile file = open_for_reading(kFixtures + "/" + name);
    return read_jxl(file.get());
}

DecodedPreview read_fixture_reduced(const std::string& name, Size box) {
    const UniqueFile file = open_for_reading(kFixtures + "/" + name);
    return read_jxl_reduced(file.get(), box);
}

// A picture djxl wrote: PGM, PPM or PAM with 1 to 4 samples a pixel (grey, grey and alpha, RGB,
// RGBA), 8 bits each.
struct Reference {
    int width = 0;
    int height = 0;
    int depth = 0;
    Bytes samples;

    // Put over white as the readers do.
    [[nodiscard]] Rgb pixel(int x, int y) const {
        const std::uint8_t* p = samples.data() + (static_cast<std::size_t>(y) * width + x) * depth;
        const bool grey = depth <= 2;
        const int alpha = depth == 2 || depth == 4 ? p[depth - 1] : 255;
        auto over_white = [alpha](int v) { return std::uint8_t((v * alpha + 255 * (255 - alpha) + 127) / 255); };
        return grey ? Rgb{over_white(p[0]), over_white(p[0]), over_white(p[0])}
                    : Rgb{over_white(p[0]), over_white(p[1]), over_white(p[2])};
    }
};

Reference read_reference(const std::string& stem) {
    std::string path = kReferences + "/" + stem + ".pam";
    if (!std::filesystem::exists(path)) path = kReferences + "/" + stem + ".ppm";
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic;
    Reference r;
    int maxval = 0;
    if (magic == "P7") {
        std::string key;
        while (in >> key && key != "ENDHDR") {
            if (key == "WIDTH") in >> r.width;
            if (key == "HEIGHT") in >> r.height;
            if (key == "DEPTH") in >> r.depth;
            if (key == "MAXVAL") in >> maxval;
        }
    } else {
        r.depth = magic == "P5" ? 1 : 3;
        in >> r.width >> r.height >> maxval;
    }
    in.get();  // the one whitespace byte before the samples
    if (maxval != 255 || r.width <= 0 || r.height <= 0) {
        ADD_FAILURE() << path << ": not an 8-bit netpbm picture";
        return {};
    }
    r.samples.resize(static_cast<std::size_t>(r.width) * r.height * r.depth);
    in.read(reinterpret_cast<char*>(r.samples.data()), static_cast<std::streamsize>(r.samples.size()));
    if (!in) ADD_FAILURE() << path << ": cut short";
    return r;
}

struct ReferenceCase {
    const char* name;
    const char* stem;  // of the fixture and of djxl's reference
    int tolerance;     // per channel: 0 where the same decoder must give the same numbers
};

// Lossy files go through libjxl's XYB to RGB conversion, which its SIMD paths may round apart
// by a level.
constexpr int kLossyTolerance = 2;

class MatchesDjxl : public testing::TestWithParam<ReferenceCase> {};

TEST_P(MatchesDjxl, EveryPixel) {
    const ReferenceCase& c = GetParam();
    const DecodedPicture picture = read_fixture(std::string(c.stem) + ".jxl");
    const Reference reference = read_reference(c.stem);
    ASSERT_EQ(picture.picture.width(), reference.width);
    ASSERT_EQ(picture.picture.height(), reference.height);
    EXPECT_EQ(picture.picture.bits_per_pixel(), 24);
    expect_pixels_near(
        picture.picture, [&](int x, int y) { return reference.pixel(x, y); }, c.tolerance);
}

// The preview's copy shows, at each of its pixels, the picture's pixel nearest-pixel sampling
// picks, upright.
TEST_P(MatchesDjxl, PreviewSamplesTheSamePixels) {
    const ReferenceCase& c = GetParam();
    const std::string name = std::string(c.stem) + ".jxl";
    const Bitmap whole = read_fixture(name).picture;
    const DecodedPreview preview = read_fixture_reduced(name, {18, 18});
    const Size size{whole.width(), whole.height()};
    EXPECT_EQ(preview.thumbnail.size, size);
    const Bitmap& reduced = preview.thumbnail.reduced;
    ASSERT_EQ((Size{reduced.width(), reduced.height()}), fit_inside(size, {18, 18}));
    for (int i = 0; i < reduced.height(); ++i) {
        for (int j = 0; j < reduced.width(); ++j) {
            ASSERT_EQ(reduced.pixel(j, i),
                      whole.pixel(j * size.width / reduced.width(), i * size.height / reduced.height()))
                << j << ", " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Jxl, MatchesDjxl,
    testing::Values(
        ReferenceCase{"lossless", "rgb8_lossless", 0}, ReferenceCase{"lossless_alpha_over_white", "rgba8_lossless", 0},
        ReferenceCase{"lossless_grey", "grey8_lossless", 0}, ReferenceCase{"lossy", "rgb8_lossy", kLossyTolerance},
        ReferenceCase{"lossy_alpha_over_white", "rgba8_lossy", kLossyTolerance},
        ReferenceCase{"animation_first_frame", "animated", 0},
        ReferenceCase{"display_p3_profile_lossless", "colour_p3_mosaic", 0},
        ReferenceCase{"display_p3_lossy", "colour_p3_mosaic_lossy", kLossyTolerance},
        ReferenceCase{"orientation1", "rgb8_orientation1", 0}, ReferenceCase{"orientation2", "rgb8_orientation2", 0},
        ReferenceCase{"orientation3", "rgb8_orientation3", 0}, ReferenceCase{"orientation4", "rgb8_orientation4", 0},
        ReferenceCase{"orientation5", "rgb8_orientation5", 0}, ReferenceCase{"orientation6", "rgb8_orientation6", 0},
        ReferenceCase{"orientation7", "rgb8_orientation7", 0}, ReferenceCase{"orientation8", "rgb8_orientation8", 0}),
    [](const auto& row) { return std::string(row.param.name); });

// The orientation files hold the upright picture of the lossless one stored turned or mirrored:
// read upright, they are that picture again (djxl turning them too would hide a reader that
// does not).
TEST(JxlOrientation, EveryOrientationReadsAsTheUprightPicture) {
    const Bitmap upright = read_fixture("rgb8_lossless.jxl").picture;
    for (int value = 1; value <= 8; ++value) {
        SCOPED_TRACE(value);
        const Bitmap turned = read_fixture("rgb8_orientation" + std::to_string(value) + ".jxl").picture;
        ASSERT_EQ(turned.width(), upright.width());
        ASSERT_EQ(turned.height(), upright.height());
        for (int y = 0; y < upright.height(); ++y) {
            for (int x = 0; x < upright.width(); ++x)
                ASSERT_EQ(turned.pixel(x, y), upright.pixel(x, y)) << x << ", " << y;
        }
    }
}

// ---- The profile that comes with the pixels ------------------------------------------------

struct ProfileCase {
    const char* name;
    const char* file;
    bool converts;  // whether the profile makes a conversion to sRGB
};

class JxlProfile : public testing::TestWithParam<ProfileCase> {};

TEST_P(JxlProfile, ConvertsOnlyWhatIsNotSrgb) {
    const ProfileCase& c = GetParam();
    const DecodedPicture picture = read_fixture(c.file);
    EXPECT_EQ(ColourTransform::to_srgb(picture.icc_profile) != nullptr, c.converts);
    EXPECT_EQ(read_fixture_reduced(c.file, {18, 18}).icc_profile, picture.icc_profile);
}

INSTANTIATE_TEST_SUITE_P(Jxl, JxlProfile,
                         testing::Values(ProfileCase{"srgb_lossless_none", "rgb8_lossless.jxl", false},
                                         ProfileCase{"srgb_lossy_none", "rgb8_lossy.jxl", false},
                                         ProfileCase{"srgb_container_none", "rgb8_orientation6.jxl", false},
                                         ProfileCase{"grey_taken_as_srgb", "grey8_lossless.jxl", false},
                                         ProfileCase{"display_p3_embedded", "colour_p3_mosaic.jxl", true},
                                         ProfileCase{"display_p3_lossy", "colour_p3_mosaic_lossy.jxl", true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(JxlProfile, PlainSrgbGivesNoProfileAtAll) {
    EXPECT_TRUE(read_fixture("rgb8_lossless.jxl").icc_profile.empty());
    EXPECT_TRUE(read_fixture("rgb8_lossy.jxl").icc_profile.empty());
}

TEST(JxlProfile, LosslessKeepsTheEmbeddedProfileByteForByte) {
    EXPECT_EQ(read_fixture("colour_p3_mosaic.jxl").icc_profile, read_bytes(std::string(ZARVO_P3_PROFILE)));
}

// The mosaic's sRGB colours (scripts/make-colour-fixtures.py), stored as Display P3 numbers: the
// pixels with their profile convert back to them, lossless or lossy.
TEST(JxlProfile, DisplayP3MosaicConvertsBackToItsSrgbColours) {
    const int colours[3][4][3] = {
        {{60, 200, 60}, {200, 60, 60}, {60, 60, 200}, {120, 120, 120}},
        {{200, 200, 60}, {60, 200, 200}, {200, 60, 200}, {240, 240, 240}},
        {{230, 140, 50}, {50, 140, 230}, {140, 230, 50}, {30, 30, 30}},
    };
    constexpr int kPatch = 160;
    for (const char* file : {"colour_p3_mosaic.jxl", "colour_p3_mosaic_lossy.jxl"}) {
        SCOPED_TRACE(file);
        const DecodedPicture picture = read_fixture(file);
        const auto transform = ColourTransform::to_srgb(picture.icc_profile);
        ASSERT_NE(transform, nullptr);
        Bitmap centres(12, 1, 32);
        for (int i = 0; i < 12; ++i) {
            const Rgb stored = picture.picture.pixel((i % 4) * kPatch + kPatch / 2, (i / 4) * kPatch + kPatch / 2);
            std::uint8_t* p = centres.row(0) + 4 * i;
            p[0] = stored.b;
            p[1] = stored.g;
            p[2] = stored.r;
        }
        transform->apply(centres);
        for (int i = 0; i < 12; ++i) {
            const Rgb got = centres.pixel(i, 0);
            const int* want = colours[i / 4][i % 4];
            // Two conversions of 8-bit numbers, as the end-to-end colour test allows.
            EXPECT_LE(std::abs(got.r - want[0]), 4) << i;
            EXPECT_LE(std::abs(got.g - want[1]), 4) << i;
            EXPECT_LE(std::abs(got.b - want[2]), 4) << i;
        }
    }
}

// ---- The first bytes -----------------------------------------------------------------------

struct FirstBytesCase {
    const char* name;
    Bytes bytes;
    bool jxl;
};

class JxlFirstBytes : public testing::TestWithParam<FirstBytesCase> {};

TEST_P(JxlFirstBytes, RecognisesBothSignatures) { EXPECT_EQ(is_jxl(GetParam().bytes), GetParam().jxl); }

INSTANTIATE_TEST_SUITE_P(
    Jxl, JxlFirstBytes,
    testing::Values(
        FirstBytesCase{"codestream", {0xFF, 0x0A, 0xFA, 0x12}, true},
        FirstBytesCase{"codestream_signature_alone", {0xFF, 0x0A}, true},
        FirstBytesCase{"container", {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A, 0, 0, 0, 0x14}, true},
        FirstBytesCase{"container_cut_inside_its_signature", {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A}, false},
        FirstBytesCase{
            "container_damaged_signature", {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0B}, false},
        FirstBytesCase{"empty", {}, false}, FirstBytesCase{"one_byte", {0xFF}, false},
        FirstBytesCase{"jpeg", {0xFF, 0xD8, 0xFF, 0xE0}, false},
        FirstBytesCase{"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, false},
        FirstBytesCase{"heif", {0, 0, 0, 0x18, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c'}, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(JxlFirstBytes, EveryFixtureIsRecognised) {
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
        if (entry.path().extension() != ".jxl") continue;
        EXPECT_TRUE(is_jxl(read_bytes(entry.path().string()))) << entry.path();
    }
}

}  // namespace
