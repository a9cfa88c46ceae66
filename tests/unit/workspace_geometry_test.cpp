// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "main_window/workspace_geometry.h"

using namespace workspace;

// Each row holds a picture size, the expected scale, and the view's expected left, top, width and
// height.
struct FitCase {
    const char* name;
    int width, height;
    float scale;
    int left, top, view_width, view_height;
};

class FitPicture : public testing::TestWithParam<FitCase> {};

TEST_P(FitPicture, ViewAndScale) {
    const FitCase& c = GetParam();
    const ViewFit fit = fit_picture(c.width, c.height);
    EXPECT_FLOAT_EQ(fit.scale, c.scale);
    EXPECT_EQ(fit.left, c.left);
    EXPECT_EQ(fit.top, c.top);
    EXPECT_EQ(fit.width, c.view_width);
    EXPECT_EQ(fit.height, c.view_height);
}

// Pictures at least as wide as high get a scale of width / 240, and portrait ones get height /
// 180. The view is centred: 300 x 200 is 160 high with top (180 − 160) / 2 = 10, and 200 x 300 is
// 120 wide with left 60. Taller views get a negative top: 1000 x 1000 is 240 high at −30, and 1280
// x 1024 is 191 high at −5.
const FitCase kFits[] = {FitCase{"p800x600", 800, 600, 3.3333333f, 0, 0, 240, 180},
                         FitCase{"p640x480_one_short", 640, 480, 2.6666667f, 0, 0, 240, 179},
                         FitCase{"p2592x1944", 2592, 1944, 10.8f, 0, 0, 240, 179},
                         FitCase{"p300x200", 300, 200, 1.25f, 0, 10, 240, 160},
                         FitCase{"p1280x1024_taller_than_area", 1280, 1024, 5.3333335f, 0, -5, 240, 191},
                         FitCase{"square", 1000, 1000, 4.1666665f, 0, -30, 240, 240},
                         FitCase{"portrait200x300", 200, 300, 1.6666666f, 60, 0, 120, 180},
                         FitCase{"portrait480x640", 480, 640, 3.5555556f, 53, 0, 134, 180},
                         FitCase{"enlarged100x75", 100, 75, 0.41666666f, 0, 0, 240, 180},
                         FitCase{"one_pixel", 1, 1, 0.004166667f, 0, -29, 240, 239}};

INSTANTIATE_TEST_SUITE_P(Pictures, FitPicture, testing::ValuesIn(kFits),
                         [](const auto& row) { return std::string(row.param.name); });

[[nodiscard]] const FitCase& fit_row(const std::string& name) {
    for (const FitCase& row : kFits) {
        if (name == row.name) return row;
    }
    // A misspelt name throws rather than testing a row that does not exist.
    throw std::logic_error("no fit row " + name);
}

TEST(FitPicture, ScaleIsRoundedToFloatOnce) {
    // 640/240 in double is 2.666..., as a float 2.6666667461...; 480 divided by that float
    // gives 179.99999 and truncates to 179: the 640 x 480 row's view is one row short.
    const FitCase& row = fit_row("p640x480_one_short");
    // The comparison is exact: the table's scale must be the very float that scale_of gives.
    EXPECT_EQ(scale_of(row.width, kPreviewAreaWidth), row.scale);
    EXPECT_EQ(frame_extent(row.height, scale_of(row.width, kPreviewAreaWidth)), row.view_height);
}

struct PlaceCase {
    const char* name;
    int wanted, view_start, view_extent, frame_extent, expected;
};

class PlaceFrame : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceFrame, HeldWithinTheView) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(place_frame(c.wanted, c.view_start, c.view_extent, c.frame_extent), c.expected);
}

// Frames are held within the view: 500 stops at 240 − 179 = 61. A frame wider than its view (179
// in 120) is held to cover the view, so 60 becomes 60 + 120 − 179 = 1, and −100 goes back to the
// near side at 60.
INSTANTIATE_TEST_SUITE_P(Moves, PlaceFrame,
                         testing::Values(PlaceCase{"inside", 30, 0, 240, 179, 30},
                                         PlaceCase{"right_limit_640x480", 500, 0, 240, 179, 61},
                                         PlaceCase{"left_limit", -20, 0, 240, 179, 0},
                                         PlaceCase{"negative_view_top", -40, -30, 240, 100, -30},
                                         PlaceCase{"frame_wider_than_view_sticks_out_left", 60, 60, 120, 179, 1},
                                         PlaceCase{"frame_wider_than_view_back_to_near_side", -100, 60, 120, 179, 60},
                                         PlaceCase{"phone_mode_full_crop_moves_one", 5, 0, 240, 239, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

struct CropStartCase {
    const char* name;
    int offset;
    float scale;
    int crop, picture, expected;
};

class CropStart : public testing::TestWithParam<CropStartCase> {};

TEST_P(CropStart, HeldInsideThePictureWhenItFits) {
    const CropStartCase& c = GetParam();
    EXPECT_EQ(crop_start(c.offset, c.scale, c.crop, c.picture), c.expected);
}

// Offsets are view pixels times the scale: 30 × 2.6667 gives 80. A crop as wide as the picture is
// held at 0, while a crop larger than the picture keeps −59 × 1.6667, about −98. A scale of 0
// gives 0.
INSTANTIATE_TEST_SUITE_P(Corners, CropStart,
                         testing::Values(
                             // 640 x 480 under T5/TX at the right limit: 61 view pixels are 162 picture pixels, but a
                             // 480-wide crop must start at 160 to stay inside.
                             CropStartCase{"right_limit_held", 61, scale_of(640, 240), 480, 640, 160},
                             CropStartCase{"inside_unchanged", 30, scale_of(640, 240), 480, 640, 80},
                             CropStartCase{"whole_picture_phone_mode", 1, scale_of(2592, 240), 2592, 2592, 0},
                             CropStartCase{"crop_larger_than_picture_goes_negative", -59, scale_of(300, 180), 480, 200,
                                           -98},
                             CropStartCase{"no_picture", 0, 0.0f, 480, 0, 0}),
                         [](const auto& row) { return std::string(row.param.name); });
