// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The set of photos: moving through it, the frame each photo keeps for each target, where a
// photo seen for the first time starts, the caption, and the order of names given from outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_window/picture_set.h"

using namespace picture_set;
using device_profiles::kProfiles;

namespace {

[[nodiscard]] PictureSet set_of(std::size_t count) {
    std::vector<Photo> photos;
    for (std::size_t i = 0; i < count; ++i) photos.push_back({"photo" + std::to_string(i) + ".jpg", 1});
    return PictureSet(std::move(photos));
}

// ---- Moving through the set --------------------------------------------------------------------

struct MoveCase {
    const char* name;
    std::size_t count;
    const char* moves;    // 'n' Next Photo, 'p' Previous Photo
    std::string refused;  // one character per move: '-' moved, 'x' refused at an end
    std::size_t current;
    bool can_next, can_previous;
    int ahead;  // -1: nothing to read ahead
};

class Moves : public testing::TestWithParam<MoveCase> {};

TEST_P(Moves, StopAtTheEndsAndReadAheadInTheDirectionOfTravel) {
    const MoveCase& c = GetParam();
    PictureSet set = set_of(c.count);
    std::string refused;
    for (const char* move = c.moves; *move != '\0'; ++move) {
        const bool moved = *move == 'n' ? set.go_next() : set.go_previous();
        refused += moved ? '-' : 'x';
    }
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(set.current(), c.current);
    EXPECT_EQ(set.can_go_next(), c.can_next);
    EXPECT_EQ(set.can_go_previous(), c.can_previous);
    EXPECT_EQ(set.ahead() ? static_cast<int>(*set.ahead()) : -1, c.ahead);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, Moves,
    testing::Values(MoveCase{"fresh_set_of_four", 4, "", "", 0, true, false, 1},
                    MoveCase{"previous_at_the_start_is_refused", 4, "p", "x", 0, true, false, 1},
                    MoveCase{"next_twice", 4, "nn", "--", 2, true, true, 3},
                    MoveCase{"next_at_the_end_does_not_wrap", 4, "nnnn", "---x", 3, false, true, -1},
                    MoveCase{"back_reads_behind", 4, "nnp", "---", 1, true, true, 0},
                    MoveCase{"back_to_the_start_reads_nothing_ahead", 4, "np", "--", 0, true, false, -1},
                    MoveCase{"turning_forward_again", 4, "nnpn", "----", 2, true, true, 3},
                    MoveCase{"refused_move_keeps_the_direction", 3, "nnnp", "--x-", 1, true, true, 0},
                    MoveCase{"set_of_one", 1, "np", "xx", 0, false, false, -1},
                    MoveCase{"empty_set", 0, "np", "xx", 0, false, false, -1}),
    [](const testing::TestParamInfo<MoveCase>& row) { return std::string(row.param.name); });

// ---- Frames kept for each photo and target -----------------------------------------------------

TEST(KeptFrames, EachPhotoAndTargetKeepsItsOwn) {
    PictureSet set = set_of(3);
    const Target t5 = target_of(kProfiles[0]);
    const Target phone = target_of(kProfiles[2]);
    const Target custom = target_of(device_profiles::custom_profile(1080, 2400));
    const Target custom_turned = target_of(device_profiles::custom_profile(2400, 1080));
    set.keep_frame(0, t5, {5, 6, 7});
    set.keep_frame(2, t5, {1, 2, 3});
    set.keep_frame(0, phone, {9, 9, 4});
    set.keep_frame(1, custom, {0, 3, 10});
    set.keep_frame(0, t5, {8, 6, 7});  // framed again: the later frame stays

    EXPECT_EQ(set.kept_frame(0, t5), (Frame{8, 6, 7}));
    EXPECT_EQ(set.kept_frame(2, t5), (Frame{1, 2, 3}));
    EXPECT_EQ(set.kept_frame(0, phone), (Frame{9, 9, 4}));
    EXPECT_EQ(set.kept_frame(1, custom), (Frame{0, 3, 10}));
    EXPECT_EQ(set.kept_frame(1, t5), std::nullopt);
    EXPECT_EQ(set.kept_frame(1, custom_turned), std::nullopt);
    EXPECT_EQ(set.kept_frame(2, phone), std::nullopt);
    set.keep_frame(3, t5, {1, 1, 1});  // no such photo: nothing kept
    EXPECT_EQ(set.kept_frame(3, t5), std::nullopt);
}

TEST(KeptFrames, MovingDoesNotTouchThem) {
    PictureSet set = set_of(3);
    const Target t5 = target_of(kProfiles[0]);
    set.keep_frame(1, t5, {4, 5, 6});
    set.go_next();
    set.go_next();
    set.go_previous();
    EXPECT_EQ(set.kept_frame(1, t5), (Frame{4, 5, 6}));
}

// ---- Where a frame starts, and the crop a frame gives -----------------------------------------

struct StartCase {
    const char* name;
    int width, height;
    std::uint8_t device;
    StartRule rule;
    Frame frame;
    graphics::SourceRect crop;
};

class StartFrames : public testing::TestWithParam<StartCase> {};

TEST_P(StartFrames, CornerOrCentredAtTenStepsOrWhatThePhotoAllows) {
    const StartCase& c = GetParam();
    const graphics::Size picture{c.width, c.height};
    const auto& profile = kProfiles[c.device];
    EXPECT_EQ(start_frame(picture, profile, c.rule), c.frame);
    const graphics::SourceRect crop = crop_for(std::nullopt, picture, profile, c.rule);
    EXPECT_EQ(crop.left, c.crop.left);
    EXPECT_EQ(crop.top, c.crop.top);
    EXPECT_EQ(crop.width, c.crop.width);
    EXPECT_EQ(crop.height, c.crop.height);
}

INSTANTIATE_TEST_SUITE_P(
    Photos, StartFrames,
    testing::Values(
        // 800 x 600 fits the view at 240 x 180 (scale 10/3): ten steps of 48 make a 144-pixel frame.
        StartCase{"corner_800x600_t5", 800, 600, 0, StartRule::Corner, {0, 0, 10}, {0, 0, 480, 480}},
        // Scale is a 32-bit float a hair below 10/3, so 48 view pixels make 159 picture pixels.
        StartCase{"centred_800x600_t5", 800, 600, 0, StartRule::Centred, {48, 18, 10}, {159, 59, 480, 480}},
        // 640 x 480 allows ten steps only just: the frame fills the view's height.
        StartCase{"centred_640x480_t5", 640, 480, 0, StartRule::Centred, {30, 0, 10}, {80, 0, 480, 480}},
        // Phone Mode's crop is wider than high: a 38 x 28 frame in a 240 x 120 view.
        StartCase{"centred_2000x1000_phone", 2000, 1000, 2, StartRule::Centred, {101, 46, 10}, {841, 383, 320, 240}},
        // A portrait photo sits in the middle of the area; its offsets count from the view's corner.
        StartCase{"centred_portrait_300x600_pda", 300, 600, 1, StartRule::Centred, {2, 47, 9}, {6, 156, 288, 288}},
        StartCase{"corner_portrait_300x600_pda", 300, 600, 1, StartRule::Corner, {0, 0, 9}, {0, 0, 288, 288}},
        // Too small for a single step: an empty crop at the corner either way.
        StartCase{"centred_tiny_40x30", 40, 30, 0, StartRule::Centred, {120, 89, 0}, {20, 14, 0, 0}}),
    [](const testing::TestParamInfo<StartCase>& row) { return std::string(row.param.name); });

TEST(LayFrame, KeepsAFrameThatFitsAsItIs) {
    const auto& profile = kProfiles[0];
    const FrameGeometry laid = lay_frame({30, 20, 8}, {800, 600}, profile);
    EXPECT_EQ(laid.steps, 8);
    EXPECT_EQ(laid.frame_left, 30);
    EXPECT_EQ(laid.frame_top, 20);
    EXPECT_EQ(laid.frame_width, 115);
    EXPECT_EQ(laid.crop.left, 99);
    EXPECT_EQ(laid.crop.top, 66);
    EXPECT_EQ(laid.crop.width, 384);
}

TEST(LayFrame, HoldsStepsAndPlaceToWhatThePhotoAllows) {
    // A frame kept for a larger photo of the same name, laid on a smaller one.
    const FrameGeometry laid = lay_frame({200, 170, 20}, {800, 600}, kProfiles[0]);
    EXPECT_EQ(laid.steps, 12);
    EXPECT_EQ(laid.frame_width, 172);
    EXPECT_EQ(laid.frame_left, 240 - 172);
    EXPECT_EQ(laid.frame_top, 180 - 172);
    EXPECT_EQ(laid.crop.left, 800 - 576);
    EXPECT_EQ(laid.crop.top, 600 - 576);
}

// ---- The caption -------------------------------------------------------------------------------

struct CaptionCase {
    const char* name;
    const char* file;
    std::size_t index, count;
    const char* caption;
};

class Captions : public testing::TestWithParam<CaptionCase> {};

TEST_P(Captions, NameAndPlaceOnlyForTwoOrMore) {
    const CaptionCase& c = GetParam();
    EXPECT_EQ(caption(c.file, c.index, c.count), c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, Captions,
    testing::Values(CaptionCase{"single_photo", "beach.jpg", 0, 1, "Zarvo"}, CaptionCase{"no_photo", "", 0, 0, "Zarvo"},
                    CaptionCase{"third_of_forty", "beach.jpg", 2, 40, "Zarvo - beach.jpg (3 of 40)"},
                    CaptionCase{"first_of_two", "a b.png", 0, 2, "Zarvo - a b.png (1 of 2)"}),
    [](const testing::TestParamInfo<CaptionCase>& row) { return std::string(row.param.name); });

// ---- Names from a drop or the command line -----------------------------------------------------

struct NamesCase {
    const char* name;
    std::vector<std::string> paths;
    std::vector<Photo> photos;
};

class Names : public testing::TestWithParam<NamesCase> {};

TEST_P(Names, KeepTheOrderGivenAndTakeTheFilterTheirNameSuits) {
    const NamesCase& c = GetParam();
    EXPECT_EQ(photos_named(c.paths), c.photos);
    const PictureSet set(photos_named(c.paths));
    ASSERT_EQ(set.size(), c.photos.size());
    if (!set.empty()) {
        EXPECT_EQ(set.photo(set.current()), c.photos.front());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Given, Names,
    testing::Values(
        NamesCase{
            "not_sorted", {"/p/c.jpg", "/p/a.jpg", "/p/b.jpg"}, {{"/p/c.jpg", 1}, {"/p/a.jpg", 1}, {"/p/b.jpg", 1}}},
        NamesCase{"mixed_types",
                  {"/p/B.JPEG", "/p/a.png", "/p/c.JPG", "/p/d.bmp"},
                  {{"/p/B.JPEG", 2}, {"/p/a.png", 3}, {"/p/c.JPG", 1}, {"/p/d.bmp", 3}}},
        NamesCase{"same_file_twice_stays_twice", {"/p/a.jpg", "/p/a.jpg"}, {{"/p/a.jpg", 1}, {"/p/a.jpg", 1}}},
        NamesCase{"none", {}, {}}),
    [](const testing::TestParamInfo<NamesCase>& row) { return std::string(row.param.name); });

}  // namespace
