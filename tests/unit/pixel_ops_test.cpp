// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <cstring>

#include "platform/graphics/core/pixel_ops.h"

using graphics::Bitmap;
using graphics::Rgb;
using graphics::SourceRect;

namespace {

// A picture whose every pixel has a colour derived from its place, in any format.
Bitmap patterned(int width, int height, int bpp) {
    // Each case builds its picture here, and render_crop and the reference below then read the
    // same picture.
    Bitmap bitmap(width, height, bpp);
    // Palette formats get 2^bpp - 1 entries, for example 15 for 4 bits, so some pixel bytes index
    // past the palette and both renderers must agree on how such an index reads.
    if (bpp <= 8) {
        const int colours = 1 << bpp;
        bitmap.palette().clear();
        for (int i = 0; i < colours - 1; ++i) {  // one entry short: the last index reads black
            bitmap.palette().push_back({static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i),
                                        static_cast<std::uint8_t>(i * 11)});
        }
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.row(y);
        // Every byte of the row, padding included, gets y*31 + i*7 + i/8 cut to 8 bits; for
        // example, row 1, byte 8 holds 31 + 56 + 1 = 88. This gives neighbouring pixels different
        // colours, so a shifted or misread pixel changes the output.
        for (std::size_t i = 0; i < bitmap.stride(); ++i) row[i] = static_cast<std::uint8_t>(y * 31 + i * 7 + (i >> 3));
    }
    return bitmap;
}

// The plain way: copy the crop into a white bitmap, then stretch it by the same nearest rule.
Bitmap reference_render(const Bitmap& picture, SourceRect s, int out_w, int out_h) {
    // Negative sides are clamped to zero, giving an empty buffer. Every cell starts white, so the
    // parts of the crop outside the picture stay white: for {-10, -7, 40, 30}, the first 10
    // columns and 7 rows.
    std::vector<Rgb> crop(static_cast<std::size_t>(std::max(0, s.width) * std::max(0, s.height)), Rgb{255, 255, 255});
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const int px = s.left + x, py = s.top + y;
            // Only places inside the picture are read through pixel(), which does the format and
            // palette lookup for both renderers alike.
            if (px >= 0 && py >= 0 && px < picture.width() && py < picture.height()) {
                crop[static_cast<std::size_t>(y * s.width + x)] = picture.pixel(px, py);
            }
        }
    }
    Bitmap out(out_w, out_h, 32);
    for (int y = 0; y < out_h; ++y) {
        for (int x = 0; x < out_w; ++x) {
            Rgb c{255, 255, 255};
            // A crop with no width or no height leaves the whole output white, as the zero_width
            // and zero_sized cases expect.
            if (s.width > 0 && s.height > 0) {
                // Nearest source column is floor(x * crop width / out width), worked out in 64
                // bits so the product cannot overflow; a 48-wide crop at 480 maps x = 479 to 22992
                // / 480 = 47.
                const auto cx = static_cast<std::int64_t>(x) * s.width / out_w;
                const auto cy = static_cast<std::int64_t>(y) * s.height / out_h;
                c = crop[static_cast<std::size_t>(cy * s.width + cx)];
            }
            // The output bytes go blue, green, red, then 0xFF, and the memcmp in the test holds
            // render_crop to this byte for byte, alpha included.
            std::uint8_t* p = out.row(y) + 4 * x;
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
            p[3] = 0xFF;
        }
    }
    return out;
}

}  // namespace

struct RenderCase {
    const char* name;
    int bpp;
    SourceRect crop;
    int out_w, out_h;
    int picture_w = 97;  // 24-bit rows of 97 pixels end in padding; of 96, they do not
    int picture_h = 61;
};

class RenderCrop : public testing::TestWithParam<RenderCase> {};

// Builds the picture, renders it both ways and compares the two results row by row.
TEST_P(RenderCrop, MatchesCopyThenStretch) {
    const RenderCase& c = GetParam();
    const Bitmap picture = patterned(c.picture_w, c.picture_h, c.bpp);
    const Bitmap got = graphics::render_crop(picture, c.crop, c.out_w, c.out_h);
    const Bitmap want = reference_render(picture, c.crop, c.out_w, c.out_h);
    ASSERT_EQ(got.width(), c.out_w);
    ASSERT_EQ(got.height(), c.out_h);
    ASSERT_EQ(got.bits_per_pixel(), 32);
    for (int y = 0; y < c.out_h; ++y) {
        // Only out_w * 4 bytes of each row are compared, and the first differing row stops the
        // test and is named.
        ASSERT_EQ(0, std::memcmp(got.row(y), want.row(y), static_cast<std::size_t>(c.out_w) * 4)) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Crops, RenderCrop,
                         testing::Values(RenderCase{"inside_same_size", 24, {10, 5, 48, 48}, 48, 48},
                                         RenderCase{"inside_enlarged_t5", 24, {10, 5, 48, 48}, 480, 480},
                                         RenderCase{"reduced", 24, {0, 0, 97, 61}, 32, 24},
                                         RenderCase{"past_right_edge", 24, {80, 10, 32, 32}, 320, 320},
                                         RenderCase{"past_bottom_edge", 24, {10, 50, 32, 24}, 320, 240},
                                         RenderCase{"past_top_left", 24, {-10, -7, 40, 30}, 320, 240},
                                         RenderCase{"wholly_outside", 24, {200, 200, 48, 48}, 480, 480},
                                         RenderCase{"zero_width", 24, {10, 10, 0, 48}, 480, 480},
                                         RenderCase{"zero_sized", 24, {0, 0, 0, 0}, 320, 240},
                                         RenderCase{"larger_than_picture", 24, {-20, -20, 200, 150}, 320, 240},
                                         RenderCase{"palette1", 1, {3, 2, 64, 48}, 320, 240},
                                         RenderCase{"palette4", 4, {3, 2, 64, 48}, 320, 320},
                                         RenderCase{"palette8_short_palette", 8, {0, 0, 97, 61}, 480, 480},
                                         RenderCase{"bits16", 16, {5, 5, 40, 30}, 320, 240},
                                         RenderCase{"bits32", 32, {5, 5, 40, 40}, 480, 480},
                                         RenderCase{"bits32_past_right_edge", 32, {80, 10, 32, 32}, 320, 320},
                                         RenderCase{"unpadded_last_column_and_row", 24, {48, 30, 48, 31}, 48, 31, 96},
                                         RenderCase{"unpadded_enlarged_corner", 24, {90, 55, 6, 6}, 480, 480, 96},
                                         RenderCase{"unpadded_reduced", 24, {0, 0, 96, 61}, 31, 17, 96}),
                         [](const auto& row) { return std::string(row.param.name); });

// A default Bitmap has no pixels; the output still takes the requested size and is white in every
// corner checked.
TEST(RenderCrop, EmptyPictureGivesWhiteWallpaper) {
    const Bitmap out = graphics::render_crop(Bitmap(), {0, 0, 480, 480}, 480, 480);
    ASSERT_EQ(out.width(), 480);
    EXPECT_EQ(out.pixel(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(out.pixel(479, 479), (Rgb{255, 255, 255}));
}

// The crop is as large as the output, so the scale is exactly 1 and output (x, y) must equal
// picture (160 + x, y).
TEST(RenderCrop, TenStepCropIsCopiedPixelForPixel) {
    const Bitmap picture = patterned(640, 480, 24);
    const Bitmap out = graphics::render_crop(picture, {160, 0, 480, 480}, 480, 480);
    for (int y : {0, 17, 479})
        for (int x : {0, 1, 300, 479}) EXPECT_EQ(out.pixel(x, y), picture.pixel(160 + x, y)) << x << "," << y;
}

TEST(RenderCrop, Masked32BitPicture) {
    Bitmap picture(2, 1, 32);
    picture.set_masks({0x000003FF, 0x000FFC00, 0x3FF00000});  // 10-10-10, red lowest
    // With these masks, red is a full 10-bit field and reads 255, green 0x200 (half of 0x3FF)
    // reads 128, and blue 0 reads 0.
    const std::uint32_t word = 0x3FFu | (0x200u << 10) | (0u << 20);
    std::memcpy(picture.row(0), &word, 4);
    const Bitmap out = graphics::render_crop(picture, {0, 0, 1, 1}, 1, 1);
    EXPECT_EQ(out.pixel(0, 0), (Rgb{255, 128, 0}));
}

// Rendering into a kept buffer: same pixels as a fresh render, no new allocation at the same
// size, every pixel rewritten (nothing of the last render stays), a new size gets its own buffer.
TEST(RenderCropInto, ReusesTheBufferAndRewritesEveryPixel) {
    graphics::Bitmap picture(50, 40, 24);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x * 5);
            p[1] = static_cast<std::uint8_t>(y * 6);
            p[2] = static_cast<std::uint8_t>(x + y);
        }
    }
    // The crops in order: the whole picture, one running past the right and bottom, one running
    // past the top-left, and an empty one.
    const graphics::SourceRect crops[] = {{0, 0, 50, 40}, {30, 20, 40, 30}, {-10, -5, 20, 20}, {0, 0, 0, 0}};
    graphics::Bitmap out;
    // The first render sizes the buffer at 64 x 48; the address of its first row is kept to check
    // later renders against.
    graphics::render_crop_into(out, picture, crops[0], 64, 48);
    const std::uint8_t* buffer = out.row(0);
    for (const graphics::SourceRect& crop : crops) {
        graphics::render_crop_into(out, picture, crop, 64, 48);
        // An unchanged address at the same size shows the buffer was kept rather than allocated
        // again.
        EXPECT_EQ(out.row(0), buffer);
        const graphics::Bitmap fresh = graphics::render_crop(picture, crop, 64, 48);
        // Comparing with a fresh render proves nothing of the previous crop's pixels survives in
        // the kept buffer.
        for (int y = 0; y < 48; ++y) ASSERT_EQ(std::memcmp(out.row(y), fresh.row(y), 64 * 4), 0) << y;
    }
    // Rendering with no picture into the used buffer has to overwrite it with white.
    graphics::render_crop_into(out, graphics::Bitmap(), crops[0], 64, 48);  // no picture: all white
    EXPECT_EQ(out.pixel(10, 10), (graphics::Rgb{255, 255, 255}));
    // A different size has to give a bitmap of that new size.
    graphics::render_crop_into(out, picture, crops[0], 30, 20);
    EXPECT_EQ(out.width(), 30);
    EXPECT_EQ(out.height(), 20);
}
