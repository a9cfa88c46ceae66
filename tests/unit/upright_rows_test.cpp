// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// UprightRows against the plain rule upright_position(): every orientation, every pixel size,
// and sizes around the strip height and the tile width, rows fed one at a time and several at
// once as decoders do. Every pixel codes its stored place, so a pixel put anywhere else shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/core/upright_rows.h"

using namespace graphics;

namespace {

// The byte b of stored pixel (x, y): different for every place and every byte.
std::uint8_t coded(int x, int y, int b) { return static_cast<std::uint8_t>(x * 7 + y * 13 + b * 101 + (x * y) / 5); }

// The pixel size is given in bytes, but Bitmap takes bits per pixel, so 3 bytes become 24.
int bits_for(int pixel_bytes) { return pixel_bytes * 8; }

struct Shape {
    std::string name;
    int width;
    int height;
    int pixel_bytes;
    int rows_at_once;  // the most rows handed over per call
};

struct UprightCase {
    Shape shape;
    Orientation orientation;
};

class UprightRowsTest : public testing::TestWithParam<UprightCase> {};

TEST_P(UprightRowsTest, EveryStoredPixelLandsWhereTheRuleSays) {
    const auto& [shape, orientation] = GetParam();
    const auto [width, height] = upright_size(orientation, shape.width, shape.height);
    // The bitmap has the upright size, with the axes swapped for turning orientations. It is not
    // filled, so any byte the writer misses keeps stale content, row padding included, which is
    // checked below.
    Bitmap bitmap(width, height, bits_for(shape.pixel_bytes), Bitmap::Fill::None);
    // UprightRows is given the stored size and the pixel size. It hands out buffers for stored
    // rows and places those rows upright in the bitmap.
    UprightRows upright(bitmap, orientation, shape.width, shape.height, static_cast<std::size_t>(shape.pixel_bytes));
    for (int y = 0; y < shape.height;) {
        // Rows per step are bounded by the case's rows_at_once, by what rows_free says can be
        // taken from row y, and by the rows left, as a decoder feeding strips would be.
        const int count = std::min({shape.rows_at_once, upright.rows_free(y), shape.height - y});
        for (int i = 0; i < count; ++i) {
            // Each stored row is written into the buffer row() gives for it, in stored order.
            // done(y) then reports how many rows are complete.
            std::uint8_t* row = upright.row(y + i);
            for (int x = 0; x < shape.width; ++x) {
                for (int b = 0; b < shape.pixel_bytes; ++b) row[x * shape.pixel_bytes + b] = coded(x, y + i, b);
            }
        }
        y += count;
        upright.done(y);
    }
    int wrong = 0;
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            const UprightPoint at = upright_position(orientation, x, y, shape.width, shape.height);
            const std::uint8_t* pixel = bitmap.row(at.y) + static_cast<std::size_t>(at.x) * shape.pixel_bytes;
            for (int b = 0; b < shape.pixel_bytes; ++b) {
                // Every wrong byte is counted, but only the first five are reported.
                if (pixel[b] != coded(x, y, b) && ++wrong <= 5) {
                    ADD_FAILURE() << "stored (" << x << ", " << y << ") byte " << b << " at upright (" << at.x << ", "
                                  << at.y << ")";
                }
            }
        }
    }
    // The row padding is zeroed.
    for (int y = 0; y < bitmap.height(); ++y) {
        // Bytes past width times pixel bytes, up to the stride, are padding. The bitmap was not
        // filled, so only UprightRows can have zeroed them.
        const std::size_t used = static_cast<std::size_t>(bitmap.width()) * shape.pixel_bytes;
        for (std::size_t i = used; i < bitmap.stride(); ++i) ASSERT_EQ(bitmap.row(y)[i], 0) << "padding of row " << y;
    }
    EXPECT_EQ(wrong, 0);
}

// The same picture decoded whole and then turned, or mirrored in place, ends up the same.
TEST_P(UprightRowsTest, WholePictureTurnedOrMirroredTheSame) {
    const auto& [shape, orientation] = GetParam();
    Bitmap stored(shape.width, shape.height, bits_for(shape.pixel_bytes), Bitmap::Fill::None);
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            for (int b = 0; b < shape.pixel_bytes; ++b) stored.row(y)[x * shape.pixel_bytes + b] = coded(x, y, b);
        }
    }
    // mirror_upright_in_place is checked only for orientations that keep the axes. For turning
    // orientations the bitmap must come back untouched.
    const bool turned = swaps_axes(orientation);
    Bitmap mirrored = stored;
    mirror_upright_in_place(mirrored, orientation);
    const Bitmap upright = turned_upright(stored, orientation);
    // For a turning orientation, the upright picture's width is the stored height.
    ASSERT_EQ(upright.width(), turned ? shape.height : shape.width);
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            const UprightPoint at = upright_position(orientation, x, y, shape.width, shape.height);
            const std::size_t place = static_cast<std::size_t>(at.x) * shape.pixel_bytes;
            for (int b = 0; b < shape.pixel_bytes; ++b) {
                ASSERT_EQ(upright.row(at.y)[place + b], coded(x, y, b)) << "turned: stored " << x << ", " << y;
                if (!turned) {
                    ASSERT_EQ(mirrored.row(at.y)[place + b], coded(x, y, b)) << "mirrored: " << x << ", " << y;
                }
            }
        }
    }
    if (turned) {
        for (int y = 0; y < shape.height; ++y) {
            ASSERT_EQ(std::memcmp(mirrored.row(y), stored.row(y), stored.stride()), 0) << "turns are left alone";
        }
    }
}

std::vector<UprightCase> cases() {
    // Heights sit just around one and two strip heights, so the last strip is either partial or
    // exactly full.
    constexpr int kStrip = UprightRows::kStripRows;
    const std::vector<Shape> shapes = {
        {"one_pixel", 1, 1, 3, 1},
        {"one_row", 37, 1, 3, 1},
        {"one_column", 1, 70, 3, 4},
        {"small_colour", 37, 23, 3, 1},
        {"strip_and_a_row_colour", 50, kStrip + 1, 3, 4},
        {"two_strips_exactly_colour", 33, 2 * kStrip, 3, 2},
        {"uneven_colour_several_rows", 131, 2 * kStrip + 17, 3, 4},
        {"uneven_gray", 131, kStrip + 17, 1, 1},
        {"uneven_four_bytes", 67, kStrip + 3, 4, 3},
        {"tile_wide_gray", 16, kStrip + 5, 1, 2},
    };
    std::vector<UprightCase> rows;
    for (const Shape& shape : shapes) {
        // Values 1 to 8 cover all eight orientations. Each runs on every one of the 10 shapes,
        // giving 80 cases.
        for (int value = 1; value <= 8; ++value) rows.push_back({shape, static_cast<Orientation>(value)});
    }
    return rows;
}

// Each test name joins the shape's name and the orientation number, for example
// one_pixel_orientation3.
INSTANTIATE_TEST_SUITE_P(Shapes, UprightRowsTest, testing::ValuesIn(cases()), [](const auto& param_info) {
    return param_info.param.shape.name + "_orientation" +
           std::to_string(static_cast<int>(param_info.param.orientation));
});

}  // namespace
