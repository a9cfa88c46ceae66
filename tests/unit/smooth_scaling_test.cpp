// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Area-average reduction of a crop: against an exact reference computed in double precision at
// any ratio, and against Pillow's Image.BOX (written at test time by tests/unit/pillow_box.py) at
// whole-number ratios, where Pillow's box filter is the exact area mean.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/graphics/core/pixel_ops.h"

using graphics::Bitmap;
using graphics::Rgb;
using graphics::SourceRect;

namespace {

// Deterministic noise: neighbouring pixels differ widely, so every weight shows in the mean.
std::uint8_t noise(std::uint32_t x, std::uint32_t y, std::uint32_t channel) {
    // Multiplying each of x, y and channel by its own odd constant and xoring them sets neighbours
    // far apart. The shift, multiply and shift rounds then mix high bits into the low byte that is
    // returned.
    std::uint32_t h = x * 73856093u ^ y * 19349663u ^ channel * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<std::uint8_t>(h);
}

Bitmap noisy_picture(int width, int height, int bpp) {
    Bitmap bitmap(width, height, bpp);
    if (bpp == 8) {
        // noise can return any byte as an index, so all 256 palette entries are filled.
        for (int i = 0; i < 256; ++i) {
            bitmap.palette().push_back({noise(i, 0, 0), noise(i, 0, 1), noise(i, 0, 2)});
        }
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.row(y);
        for (int x = 0; x < width; ++x) {
            switch (bpp) {
                case 8: row[x] = noise(x, y, 3); break;
                case 16: {
                    // The 16-bit word is stored low byte first; how its bits split into channels
                    // is left to the Bitmap.
                    const auto word = static_cast<std::uint16_t>(noise(x, y, 0) | (noise(x, y, 1) << 8));
                    row[2 * x] = static_cast<std::uint8_t>(word);
                    row[2 * x + 1] = static_cast<std::uint8_t>(word >> 8);
                    break;
                }
                default:
                    // At 24 and 32 bits the three colour bytes open each pixel's bpp/8 bytes.
                    for (int c = 0; c < 3; ++c) row[x * (bpp / 8) + c] = noise(x, y, c);
                    if (bpp == 32) row[4 * x + 3] = noise(x, y, 4);  // the unused byte must not count
            }
        }
    }
    return bitmap;
}

// The definition itself: each output pixel is the mean of the crop's pixels weighted by the
// area of each that it covers, white outside the picture.
Rgb exact_box_mean(const Bitmap& picture, SourceRect s, int out_w, int out_h, int x, int y) {
    // Output pixel x covers the source span from left + x*width/out_w to left + (x+1)*width/out_w.
    // Casting to double before dividing keeps fractional edges for ratios such as 83 into 31.
    const double x0 = s.left + static_cast<double>(x) * s.width / out_w;
    const double x1 = s.left + static_cast<double>(x + 1) * s.width / out_w;
    const double y0 = s.top + static_cast<double>(y) * s.height / out_h;
    const double y1 = s.top + static_cast<double>(y + 1) * s.height / out_h;
    double sum[3] = {};
    // The loops start at the floor of each span and take every pixel that begins before its end.
    // Each weight is the overlap length, so a span from 2.5 to 5.25 weighs pixel 2 by 0.5, pixels
    // 3 and 4 by 1 and pixel 5 by 0.25.
    for (int py = static_cast<int>(std::floor(y0)); py < y1; ++py) {
        const double wy = std::min<double>(py + 1, y1) - std::max<double>(py, y0);
        for (int px = static_cast<int>(std::floor(x0)); px < x1; ++px) {
            const double w = wy * (std::min<double>(px + 1, x1) - std::max<double>(px, x0));
            const bool inside = px >= 0 && py >= 0 && px < picture.width() && py < picture.height();
            // Pixels beyond the picture count as white 255, so crops that run past an edge pale
            // toward white there.
            const Rgb c = inside ? picture.pixel(px, py) : Rgb{255, 255, 255};
            sum[0] += w * c.r;
            sum[1] += w * c.g;
            sum[2] += w * c.b;
        }
    }
    // The weights sum to this area, so the quotient is a weighted mean of bytes within 0 to 255.
    // lround sends halves away from zero.
    const double area = (x1 - x0) * (y1 - y0);
    auto level = [&](double v) { return static_cast<std::uint8_t>(std::lround(v / area)); };
    return {level(sum[0]), level(sum[1]), level(sum[2])};
}

int largest_difference(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// crop is in picture pixels and may reach past the picture or lie wholly outside it; out_w by
// out_h is the size asked for.
struct SmoothCase {
    const char* name;
    int bpp;
    SourceRect crop;
    int out_w, out_h;
};

class SmoothScaling : public testing::TestWithParam<SmoothCase> {};

TEST_P(SmoothScaling, IsTheExactAreaMean) {
    const SmoothCase& c = GetParam();
    // A 97x61 picture makes whole and odd ratios, and crops past each edge, all land on fractional
    // boundaries.
    const Bitmap picture = noisy_picture(97, 61, c.bpp);
    const Bitmap got = graphics::render_crop_smooth(picture, c.crop, c.out_w, c.out_h);
    ASSERT_EQ(got.width(), c.out_w);
    ASSERT_EQ(got.height(), c.out_h);
    ASSERT_EQ(got.bits_per_pixel(), 32);
    ASSERT_EQ(got.masks(), graphics::kMasks888);
    for (int y = 0; y < c.out_h; ++y) {
        for (int x = 0; x < c.out_w; ++x) {
            const Rgb want = exact_box_mean(picture, c.crop, c.out_w, c.out_h, x, y);
            // Only the last rounding may differ.
            ASSERT_LE(largest_difference(got.pixel(x, y), want), 1) << "pixel " << x << "," << y;
            // Whatever the source depth, the output is 32-bit with 8-8-8 masks, and its fourth
            // byte must be 0xFF.
            ASSERT_EQ(got.row(y)[4 * x + 3], 0xFF) << "unused byte at " << x << "," << y;
        }
    }
}

// "barely_reduced" maps 41 onto 40, spans of 1.025, so nearly every pixel blends two sources.
// "same_size_is_a_copy" has a ratio of 1, and "wholly_outside" must come out white. The last three
// rows read the other depths.
INSTANTIATE_TEST_SUITE_P(Crops, SmoothScaling,
                         testing::Values(SmoothCase{"whole_picture", 24, {0, 0, 97, 61}, 32, 24},
                                         SmoothCase{"whole_ratio_inside", 24, {10, 5, 60, 45}, 20, 15},
                                         SmoothCase{"odd_ratio_inside", 24, {3, 2, 83, 53}, 31, 29},
                                         SmoothCase{"barely_reduced", 24, {1, 1, 41, 41}, 40, 40},
                                         SmoothCase{"same_size_is_a_copy", 24, {5, 5, 32, 24}, 32, 24},
                                         SmoothCase{"past_left_edge", 24, {-13, 4, 50, 50}, 17, 17},
                                         SmoothCase{"past_right_edge", 24, {70, 4, 50, 50}, 17, 17},
                                         SmoothCase{"past_top_edge", 24, {4, -11, 50, 50}, 17, 17},
                                         SmoothCase{"past_bottom_edge", 24, {4, 40, 50, 50}, 17, 17},
                                         SmoothCase{"larger_than_picture", 24, {-20, -15, 140, 105}, 32, 24},
                                         SmoothCase{"wholly_outside", 24, {200, 200, 48, 48}, 16, 16},
                                         SmoothCase{"one_row_output", 24, {0, 0, 97, 61}, 7, 1},
                                         SmoothCase{"bits32", 32, {2, 3, 90, 55}, 23, 19},
                                         SmoothCase{"bits16", 16, {-5, 2, 90, 55}, 23, 19},
                                         SmoothCase{"palette8", 8, {2, -3, 90, 55}, 23, 19}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(SmoothScaling, EnlargingStaysNearestPixel) {
    const Bitmap picture = noisy_picture(97, 61, 24);
    // When the output is larger than the crop, including an empty crop and one at 90,50 that runs
    // past the 97x61 picture, the smooth result must equal render_crop byte for byte, 4 bytes per
    // pixel.
    for (const SourceRect crop : {SourceRect{10, 10, 48, 48}, SourceRect{90, 50, 24, 24}, SourceRect{0, 0, 0, 0}}) {
        const Bitmap smooth = graphics::render_crop_smooth(picture, crop, 480, 480);
        const Bitmap nearest = graphics::render_crop(picture, crop, 480, 480);
        for (int y = 0; y < 480; ++y) ASSERT_EQ(0, std::memcmp(smooth.row(y), nearest.row(y), 480 * 4)) << "row " << y;
    }
}

TEST(SmoothScaling, EmptyPictureGivesWhite) {
    // A default Bitmap has no pixels, so every output pixel, corners included, comes out white.
    const Bitmap out = graphics::render_crop_smooth(Bitmap(), {0, 0, 960, 960}, 480, 480);
    ASSERT_EQ(out.width(), 480);
    EXPECT_EQ(out.pixel(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(out.pixel(479, 479), (Rgb{255, 255, 255}));
}

// ---- Against Pillow's Image.BOX --------------------------------------------------------------

// A binary PPM (P6) as Pillow writes it.
Bitmap read_ppm(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, max_value = 0;
    // After the header tokens, get() eats the single whitespace byte before the raster; without it
    // that separator would be read as the first red byte.
    file >> magic >> width >> height >> max_value;
    file.get();
    // A bad header or a maximum other than 255 returns an empty Bitmap, which the caller's empty()
    // check turns into a hint to run the script.
    if (!file || magic != "P6" || max_value != 255) return {};
    Bitmap bitmap(width, height, 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            char rgb[3];
            file.read(rgb, 3);
            std::uint8_t* p = bitmap.row(y) + 3 * x;
            // The bitmap's 24-bit rows hold blue, green, red, so the PPM's red, green, blue bytes
            // are reversed.
            p[0] = static_cast<std::uint8_t>(rgb[2]);
            p[1] = static_cast<std::uint8_t>(rgb[1]);
            p[2] = static_cast<std::uint8_t>(rgb[0]);
        }
    }
    // A short raster leaves the stream failed, and the half-read bitmap is discarded.
    return file ? std::move(bitmap) : Bitmap();
}

struct PillowCase {
    const char* name;  // also the fixture's file name
    SourceRect crop;
    int out_w, out_h;
};

class AgainstPillowBox : public testing::TestWithParam<PillowCase> {};

TEST_P(AgainstPillowBox, WithinTwoLevels) {
    const PillowCase& c = GetParam();
    // ZARVO_PILLOW_FIXTURES names the folder the script writes to. Checking the fixture's size
    // against the row catches one written for another case.
    const std::string folder = ZARVO_PILLOW_FIXTURES;
    const Bitmap picture = read_ppm(folder + "/picture.ppm");
    const Bitmap want = read_ppm(folder + "/" + c.name + ".ppm");
    ASSERT_FALSE(picture.empty()) << "run tests/unit/pillow_box.py " << folder;
    ASSERT_EQ(want.width(), c.out_w);
    ASSERT_EQ(want.height(), c.out_h);
    const Bitmap got = graphics::render_crop_smooth(picture, c.crop, c.out_w, c.out_h);
    for (int y = 0; y < c.out_h; ++y)
        for (int x = 0; x < c.out_w; ++x)
            ASSERT_LE(largest_difference(got.pixel(x, y), want.pixel(x, y)), 2) << "pixel " << x << "," << y;
}

// Crops and sizes as tests/unit/pillow_box.py writes them (whole-number ratios only).
INSTANTIATE_TEST_SUITE_P(WholeRatios, AgainstPillowBox,
                         testing::Values(PillowCase{"whole_picture_by_5", {0, 0, 480, 360}, 96, 72},
                                         PillowCase{"inside_by_2", {37, 21, 320, 240}, 160, 120},
                                         PillowCase{"inside_by_3", {100, 60, 300, 300}, 100, 100},
                                         PillowCase{"t5_largest_by_10", {0, 0, 360, 360}, 36, 36},
                                         PillowCase{"by_7", {11, 13, 224, 168}, 32, 24}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
