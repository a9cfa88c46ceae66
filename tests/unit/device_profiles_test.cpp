// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "device_profiles/device_profiles.h"

using namespace device_profiles;

// The three handheld modes, 0 to 2: output size, zoom step size and whether the picture may be
// turned. Each step is a tenth of the output on both axes (480/48, 320/32 and 240/24 all give 10),
// which is why a fresh crop of ten steps equals the output.
TEST(DeviceProfiles, RowsMatchTheTargets) {
    struct Row {
        std::uint8_t mode;
        int out_w, out_h, step_w, step_h;
        bool rotatable;
    };
    const Row rows[] = {{0, 480, 480, 48, 48, true}, {1, 320, 320, 32, 32, false}, {2, 320, 240, 32, 24, false}};
    for (const Row& row : rows) {
        // The mode is cast to int so the trace prints it as a number and not as a character.
        SCOPED_TRACE(int(row.mode));
        const DeviceProfile& p = profile_for(row.mode);
        EXPECT_EQ(p.DeviceMode, row.mode);
        EXPECT_EQ(p.OutputWidth, row.out_w);
        EXPECT_EQ(p.OutputHeight, row.out_h);
        EXPECT_EQ(p.ZoomStepWidth, row.step_w);
        EXPECT_EQ(p.ZoomStepHeight, row.step_h);
        EXPECT_EQ(p.Rotatable, row.rotatable);
        // ten zoom steps make the output, and a fresh crop equals it
        EXPECT_EQ(p.InitialCropWidth(), p.OutputWidth);
        EXPECT_EQ(p.InitialCropHeight(), p.OutputHeight);
    }
}

// layout_for takes a mode and whether the view is portrait: mode 0 picks its arrangement by that
// flag, mode 1 gives the same one for both, and mode 2 is checked only with false.
TEST(DeviceProfiles, ArrangementLookup) {
    EXPECT_EQ(layout_for(0, true), kT5Portrait);
    EXPECT_EQ(layout_for(0, false), kT5Landscape);
    EXPECT_EQ(layout_for(1, true), kPdaMode);
    EXPECT_EQ(layout_for(1, false), kPdaMode);  // not rotatable: always its portrait arrangement
    EXPECT_EQ(layout_for(2, false), kPhoneMode);
    // Two coordinates are pinned so that a change to the arrangement values shows here.
    EXPECT_EQ(kT5Landscape.PreviewLeft, 116);
    EXPECT_EQ(kPhoneMode.PreviewTop, 162);
}

// A picture size and the largest zoom position expected for modes 0, 1 and 2, in that order.
struct ZoomMaxCase {
    const char* name;
    int width, height;
    int t5, pda, phone;
};

class ZoomOutMax : public testing::TestWithParam<ZoomMaxCase> {};

// Every row's maxima equal the smaller of width over step width and height over step height,
// rounded down: 640x480 gives min(13, 10) = 10 for mode 0's 48x48 steps, min(20, 15) = 15 for mode
// 1's 32x32 and min(20, 20) = 20 for mode 2's 32x24.
TEST_P(ZoomOutMax, LargestPositionThatFits) {
    const ZoomMaxCase& c = GetParam();
    EXPECT_EQ(zoom_out_max(profile_for(0), c.width, c.height), c.t5);
    EXPECT_EQ(zoom_out_max(profile_for(1), c.width, c.height), c.pda);
    EXPECT_EQ(zoom_out_max(profile_for(2), c.width, c.height), c.phone);
}

// Small pictures reach zero where one step does not fit (40x30 under 48x48), and a 0x0 picture
// gives zero for every mode.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ZoomOutMax,
    testing::Values(ZoomMaxCase{"p640x480", 640, 480, 10, 15, 20}, ZoomMaxCase{"p800x600", 800, 600, 12, 18, 25},
                    ZoomMaxCase{"p2592x1944", 2592, 1944, 40, 60, 81}, ZoomMaxCase{"p300x300", 300, 300, 6, 9, 9},
                    ZoomMaxCase{"p40x30", 40, 30, 0, 0, 1}, ZoomMaxCase{"p1000x700", 1000, 700, 14, 21, 29},
                    ZoomMaxCase{"p400x300", 400, 300, 6, 9, 12}, ZoomMaxCase{"p50x40", 50, 40, 0, 1, 1},
                    ZoomMaxCase{"none", 0, 0, 0, 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- The custom target: steps as tenths of the output size ----------------------------------

struct StepCase {
    // The custom target's output size, a step count and the crop size expected at that count.
    const char* name;
    int output_width, output_height;
    int steps;
    int crop_width, crop_height;
};

class CustomSteps : public testing::TestWithParam<StepCase> {};

// Each expected crop is that many tenths of the output, rounded to the nearest pixel with a half
// going up: 2532 at 3 steps is 759.6, so 760; at 7 steps it is 1772.4, so 1772; 1365 at one step
// is 136.5, so 137.
TEST_P(CustomSteps, CropIsTenthsOfTheOutputRounded) {
    const StepCase& c = GetParam();
    const DeviceProfile profile = custom_profile(c.output_width, c.output_height);
    EXPECT_EQ(crop_width_at(profile, c.steps), c.crop_width);
    EXPECT_EQ(crop_height_at(profile, c.steps), c.crop_height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CustomSteps,
                         testing::Values(StepCase{"phone_ten_steps_is_the_output", 1080, 2400, 10, 1080, 2400},
                                         StepCase{"phone_three_steps", 1080, 2400, 3, 324, 720},
                                         StepCase{"odd_portrait_one_step", 1170, 2532, 1, 117, 253},
                                         StepCase{"odd_portrait_three_steps_rounds_up", 1170, 2532, 3, 351, 760},
                                         StepCase{"odd_portrait_seven_steps_rounds_down", 1170, 2532, 7, 819, 1772},
                                         StepCase{"odd_portrait_ten_steps_is_the_output", 1170, 2532, 10, 1170, 2532},
                                         StepCase{"odd_portrait_fifteen_steps", 1170, 2532, 15, 1755, 3798},
                                         StepCase{"odd_landscape_one_step", 1366, 768, 1, 137, 77},
                                         StepCase{"odd_landscape_three_steps", 1366, 768, 3, 410, 230},
                                         StepCase{"odd_landscape_seven_steps", 1366, 768, 7, 956, 538},
                                         StepCase{"odd_landscape_ten_steps_is_the_output", 1366, 768, 10, 1366, 768},
                                         StepCase{"half_pixel_rounds_up", 1365, 16, 1, 137, 2},
                                         StepCase{"zero_steps_is_empty", 1366, 768, 0, 0, 0},
                                         StepCase{"largest_size", 8192, 8192, 10, 8192, 8192}),
                         [](const testing::TestParamInfo<StepCase>& row) { return std::string(row.param.name); });

// The two axes round on their own, so the frame can drift from the output's ratio; either axis may
// be within a pixel of the ratio taken from the other. For 16x8192 at one step the crop is 2x819:
// the height worked out from the width would be 1024, far off, but the width from the height is
// 1.6, within a pixel of 2, so the step passes.
TEST(CustomSteps, FrameKeepsTheRatioWithinAPixelAtEveryStep) {
    const int sizes[][2] = {{1170, 2532}, {1366, 768}, {1080, 2400}, {2048, 1536}, {16, 8192}, {8191, 17}};
    for (const auto& size : sizes) {
        const DeviceProfile profile = custom_profile(size[0], size[1]);
        for (int steps = 1; steps <= 200; ++steps) {
            const double exact_height = crop_width_at(profile, steps) * double(size[1]) / size[0];
            const double exact_width = crop_height_at(profile, steps) * double(size[0]) / size[1];
            // one axis is within a pixel of the ratio taken from the other
            EXPECT_TRUE(std::abs(crop_height_at(profile, steps) - exact_height) <= 1.0 ||
                        std::abs(crop_width_at(profile, steps) - exact_width) <= 1.0)
                << size[0] << "x" << size[1] << " at " << steps;
        }
    }
}

// A custom output size, a picture size and the largest step count expected to fit it.
struct CustomMaxCase {
    const char* name;
    int output_width, output_height;
    int picture_width, picture_height;
    int zoom_max;
    int restart;  // steps a fresh crop starts with
};

class CustomZoomMax : public testing::TestWithParam<CustomMaxCase> {};

// The maximum is checked against crop_width_at and crop_height_at themselves, so it follows their
// rounding: the phone target on a 6000x4000 photo fits 16 steps, 1728x3840, while 17 steps would
// need 4080 pixels of height.
TEST_P(CustomZoomMax, LargestStepCountThatFits) {
    const CustomMaxCase& c = GetParam();
    const DeviceProfile profile = custom_profile(c.output_width, c.output_height);
    const int max = zoom_out_max(profile, c.picture_width, c.picture_height);
    EXPECT_EQ(max, c.zoom_max);
    // Every row expects the smaller of the maximum and ten: 16 gives 10, 11 gives 10, 4 gives 4
    // and 0 gives 0.
    EXPECT_EQ(restart_steps(max), c.restart);
    // the maximum fits and one step more does not
    EXPECT_LE(crop_width_at(profile, max), c.picture_width);
    EXPECT_LE(crop_height_at(profile, max), c.picture_height);
    EXPECT_TRUE(crop_width_at(profile, max + 1) > c.picture_width ||
                crop_height_at(profile, max + 1) > c.picture_height);
}

// At the edge the rounded crop decides: one step of 1366x768 is 137x77, so a picture of exactly
// that size takes one step and a picture one pixel narrower takes none.
INSTANTIATE_TEST_SUITE_P(
    Pictures, CustomZoomMax,
    testing::Values(CustomMaxCase{"phone_on_24mp_photo", 1080, 2400, 6000, 4000, 16, 10},
                    CustomMaxCase{"phone_on_small_photo", 1080, 2400, 1000, 1000, 4, 4},
                    CustomMaxCase{"phone_on_tiny_photo", 1080, 2400, 100, 100, 0, 0},
                    CustomMaxCase{"odd_portrait_on_landscape_photo", 1170, 2532, 4000, 3000, 11, 10},
                    CustomMaxCase{"odd_landscape_on_small_photo", 1366, 768, 1000, 700, 7, 7},
                    CustomMaxCase{"one_step_fits_exactly_after_rounding", 1366, 768, 137, 77, 1, 1},
                    CustomMaxCase{"one_pixel_short_after_rounding", 1366, 768, 136, 77, 0, 0},
                    CustomMaxCase{"desktop_on_its_own_size", 3840, 2160, 3840, 2160, 10, 10},
                    CustomMaxCase{"no_picture", 1080, 2400, 0, 0, 0, 0}),
    [](const testing::TestParamInfo<CustomMaxCase>& row) { return std::string(row.param.name); });

// The handheld profiles in kProfiles do no rounding: n steps crop exactly n whole step sizes, for
// every n from 0 to 100.
TEST(CustomZoomMax, HandheldsKeepWholeZoomSteps) {
    for (const DeviceProfile& profile : kProfiles) {
        for (int steps = 0; steps <= 100; ++steps) {
            EXPECT_EQ(crop_width_at(profile, steps), steps * profile.ZoomStepWidth);
            EXPECT_EQ(crop_height_at(profile, steps), steps * profile.ZoomStepHeight);
        }
    }
}

// A custom output size, the handheld arrangement whose window it should copy, and the preview
// rectangle expected.
struct CustomLayoutCase {
    const char* name;
    int width, height;
    DeviceLayout window;  // the handheld arrangement whose window and device view it takes
    int preview_left, preview_top, preview_width, preview_height;
};

class CustomLayout : public testing::TestWithParam<CustomLayoutCase> {};

// A custom layout copies the window and device view of a handheld arrangement, shows the picture
// at the view's size with the generic skin and both bezels hidden, and fits the output's shape
// into the preview.
TEST_P(CustomLayout, PreviewFitsTheGenericBezelCentred) {
    const CustomLayoutCase& c = GetParam();
    const DeviceLayout layout = custom_layout(c.width, c.height);
    EXPECT_EQ(layout.WindowWidth, c.window.WindowWidth);
    EXPECT_EQ(layout.WindowHeight, c.window.WindowHeight);
    EXPECT_EQ(layout.Panel2Left, c.window.Panel2Left);
    EXPECT_EQ(layout.DeviceViewWidth, c.window.DeviceViewWidth);
    EXPECT_EQ(layout.DeviceViewHeight, c.window.DeviceViewHeight);
    EXPECT_EQ(layout.DevicePictureWidth, c.window.DeviceViewWidth);
    EXPECT_EQ(layout.DevicePictureHeight, c.window.DeviceViewHeight);
    EXPECT_EQ(layout.DeviceSkin, Skin::Generic);
    EXPECT_FALSE(layout.PortraitBezelVisible);
    EXPECT_FALSE(layout.LandscapeBezelVisible);
    EXPECT_EQ(layout.PreviewLeft, c.preview_left);
    EXPECT_EQ(layout.PreviewTop, c.preview_top);
    EXPECT_EQ(layout.PreviewWidth, c.preview_width);
    EXPECT_EQ(layout.PreviewHeight, c.preview_height);
}

// In the first two rows the longer side of the preview is 448: 1080x2400 gives a width of
// 1080*448/2400 = 201.6, so 202, and 2560x1440 gives 252 high; 8192x16 still keeps one pixel of
// height. Equal sides take the portrait arrangement.
INSTANTIATE_TEST_SUITE_P(
    Targets, CustomLayout,
    testing::Values(CustomLayoutCase{"phone_portrait", 1080, 2400, kT5Portrait, 64, 24, 202, 448},
                    CustomLayoutCase{"monitor_landscape", 2560, 1440, kT5Landscape, 24, 39, 448, 252},
                    CustomLayoutCase{"square_is_portrait", 1000, 1000, kT5Portrait, 24, 106, 283, 283},
                    CustomLayoutCase{"thin_strip", 8192, 16, kT5Landscape, 24, 165, 448, 1}),
    [](const testing::TestParamInfo<CustomLayoutCase>& row) { return std::string(row.param.name); });
