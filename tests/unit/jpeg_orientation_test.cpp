// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG files written by Pillow with each Exif Orientation (tests/unit/pillow_orientation.py, run
// before this test) decode upright, checked pixel by pixel against the coordinate-coded picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics/formats/jpeg/jpeg_reader.h"

using graphics::Bitmap;
using graphics::Rgb;

namespace {

// As pillow_orientation.py draws it: 5 x 3 flat blocks, coded by their place.
constexpr int kColumns = 5;
constexpr int kRows = 3;

Rgb block_colour(int column, int row) {
    return {static_cast<std::uint8_t>(30 + 50 * column), static_cast<std::uint8_t>(40 + 80 * row),
            static_cast<std::uint8_t>(200 - 30 * column)};
}

// Pillow's conversion to gray (ITU-R 601-2 luma).
Rgb gray_of(Rgb c) {
    const auto l = static_cast<std::uint8_t>((c.r * 299 + c.g * 587 + c.b * 114 + 500) / 1000);
    return {l, l, l};
}

struct OrientedFile {
    std::string name;
    int block;
    bool gray;
};

class UprightDecode : public testing::TestWithParam<OrientedFile> {};

TEST_P(UprightDecode, EveryPixelInItsBlock) {
    const OrientedFile& file = GetParam();
    const std::string path = std::string(ZARVO_ORIENTATION_FIXTURES) + "/" + file.name + ".jpg";
    const Bitmap picture = graphics::read_jpeg_file(path);
    ASSERT_EQ(picture.width(), kColumns * file.block) << path;
    ASSERT_EQ(picture.height(), kRows * file.block) << path;
    ASSERT_EQ(picture.bits_per_pixel(), file.gray ? 8 : 24);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb colour = block_colour(x / file.block, y / file.block);
            const Rgb want = file.gray ? gray_of(colour) : colour;
            const Rgb got = picture.pixel(x, y);
            // Flat 8 x 8 DCT blocks at quality 95 keep a few levels; neighbouring blocks differ by 30 or more.
            ASSERT_LE(std::abs(got.r - want.r), 6) << "pixel " << x << "," << y;
            ASSERT_LE(std::abs(got.g - want.g), 6) << "pixel " << x << "," << y;
            ASSERT_LE(std::abs(got.b - want.b), 6) << "pixel " << x << "," << y;
        }
    }
}

// The preview pane's read: the upright size, and a reduced copy that is upright too.
TEST_P(UprightDecode, ThumbnailIsUpright) {
    const OrientedFile& file = GetParam();
    const std::string path = std::string(ZARVO_ORIENTATION_FIXTURES) + "/" + file.name + ".jpg";
    const graphics::Thumbnail thumbnail = graphics::read_jpeg_thumbnail(path, {20, 20});
    EXPECT_EQ(thumbnail.size, (graphics::Size{kColumns * file.block, kRows * file.block}));
    const Bitmap& reduced = thumbnail.reduced;
    ASSERT_GE(reduced.width(), 20);
    ASSERT_LT(reduced.width(), thumbnail.size.width);  // reduced while decoding
    ASSERT_EQ(reduced.width() * kRows, reduced.height() * kColumns);
    // The middle of each block, scaled.
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int x = (2 * column + 1) * reduced.width() / (2 * kColumns);
            const int y = (2 * row + 1) * reduced.height() / (2 * kRows);
            const Rgb want = file.gray ? gray_of(block_colour(column, row)) : block_colour(column, row);
            const Rgb got = reduced.pixel(x, y);
            EXPECT_LE(std::abs(got.r - want.r), 8) << "block " << column << "," << row;
            EXPECT_LE(std::abs(got.g - want.g), 8) << "block " << column << "," << row;
            EXPECT_LE(std::abs(got.b - want.b), 8) << "block " << column << "," << row;
        }
    }
}

std::vector<OrientedFile> files() {
    std::vector<OrientedFile> rows;
    for (int value = 1; value <= 8; ++value) {
        rows.push_back({"orientation" + std::to_string(value), 16, false});
        rows.push_back({"small" + std::to_string(value), 8, false});  // 40 x 24: a last strip part full
    }
    rows.push_back({"gray3", 16, true});
    rows.push_back({"gray6", 16, true});
    rows.push_back({"orientation6_big_endian", 16, false});
    rows.push_back({"no_exif", 16, false});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Pillow, UprightDecode, testing::ValuesIn(files()),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
