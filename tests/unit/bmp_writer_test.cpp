// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/bmp/bmp_reader.h"
#include "platform/graphics/formats/bmp/bmp_writer.h"

using namespace graphics;

namespace {

// Reads a little-endian 32-bit field at byte offset `at`. The top byte is cast before the 24-bit
// shift, so a byte of 0x80 or more is not shifted into the sign bit of an int. There is no bounds
// check, so `at + 3` must lie inside `b`.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
// Reads a little-endian 16-bit field; `at + 1` must lie inside `b`.
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// One round-trip case. `palette_size` entries are made by `pattern`. `expect_bitfields` says
// whether the compression field at offset 30 must read 3 rather than 0.
struct RoundTrip {
    std::string name;
    int bpp;
    ChannelMasks masks{};  // for 16 and 32 bits
    std::size_t palette_size = 0;
    bool expect_bitfields = false;
};
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

// A picture whose every byte differs from its neighbours, so a swapped row or a shifted
// pixel shows; padding bytes are set to garbage that must not reach the file.
Bitmap pattern(const RoundTrip& c, int width, int height) {
    // `Fill::None` leaves the contents to the loop below, which writes every byte up to the
    // stride, padding included.
    Bitmap bitmap(width, height, c.bpp, Bitmap::Fill::None);
    if (c.bpp == 16 || c.bpp == 32) bitmap.set_masks(c.masks);
    for (int y = 0; y < height; ++y) {
        // Byte i of row y is (y*37 + i*11 + 5) mod 256. Row 1, byte 2 gives 37 + 22 + 5 = 64.
        // Neighbouring bytes differ by 11 and neighbouring rows by 37.
        for (std::size_t i = 0; i < bitmap.stride(); ++i)
            bitmap.row(y)[i] = static_cast<std::uint8_t>(y * 37 + i * 11 + 5);
    }
    // Cleared first, so indexed cases have exactly `palette_size` entries and direct-colour cases
    // have none.
    bitmap.palette().clear();
    for (std::size_t i = 0; i < c.palette_size; ++i) {
        // Entry i is {3i, 255-i, 7i} narrowed to a byte, so with 256 entries the first and third
        // components wrap.
        bitmap.palette().push_back(
            {static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7)});
    }
    return bitmap;
}

class BmpWriterRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(BmpWriterRoundTrip, ReadsBackTheSamePixels) {
    const RoundTrip& c = GetParam();
    const Bitmap original = pattern(c, 7, 5);  // odd width: padding and half-used bytes
    const std::vector<std::uint8_t> file = encode_bmp(original);
    // Offset 2 holds the file size, which must equal the whole vector's length.
    EXPECT_EQ(u32(file, 2), file.size());
    // Offset 30 holds the compression. Only the 565 and 101010 cases expect 3; the 555 and 888
    // masks are written with 0.
    EXPECT_EQ(u32(file, 30), c.expect_bitfields ? 3u : 0u);

    const Bitmap copy = decode_bmp(file);
    ASSERT_EQ(copy.width(), 7);
    ASSERT_EQ(copy.height(), 5);
    EXPECT_EQ(copy.bits_per_pixel(), c.bpp);
    if (c.bpp <= 8) {
        EXPECT_EQ(copy.palette(), original.palette());
    }
    if (c.bpp == 16 || c.bpp == 32) {
        EXPECT_EQ(copy.masks(), original.masks());
    }
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) EXPECT_EQ(copy.pixel(x, y), original.pixel(x, y)) << x << "," << y;
    }
    // rows bottom-up, padding zero
    const std::size_t row_bytes = (7 * c.bpp + 7) / 8;
    // Offset 10 is where the pixel rows start.
    const std::size_t offset = u32(file, 10);
    for (int i = 0; i < 5; ++i) {
        const std::uint8_t* stored = file.data() + offset + i * original.stride();
        // File row i holds bitmap row 4 - i, so the bottom row is stored first.
        EXPECT_EQ(std::memcmp(stored, original.row(4 - i), row_bytes), 0) << "row " << i;
        // `pattern` filled these bytes, so zeros here show the writer does not copy padding from
        // memory.
        for (std::size_t k = row_bytes; k < original.stride(); ++k) EXPECT_EQ(stored[k], 0) << "row " << i;
    }
}

// ShortPalette4 gives a 4-bit image only 5 of its 16 possible entries. The lambda turns each
// case's name into the test name.
INSTANTIATE_TEST_SUITE_P(Depths, BmpWriterRoundTrip,
                         testing::Values(RoundTrip{"Mono", 1, {}, 2}, RoundTrip{"Sixteen", 4, {}, 16},
                                         RoundTrip{"ShortPalette4", 4, {}, 5}, RoundTrip{"Indexed8", 8, {}, 256},
                                         RoundTrip{"Bits555", 16, kMasks555},
                                         RoundTrip{"Bits565", 16, {0xF800, 0x07E0, 0x001F}, 0, true},
                                         RoundTrip{"True24", 24}, RoundTrip{"Display32", 32, kMasks888},
                                         RoundTrip{"Bits101010", 32, {0x3FF00000, 0x000FFC00, 0x000003FF}, 0, true}),
                         [](const auto& row) { return row.param.name; });

TEST(BmpWriter, DisplayBitmapHeaderIsExact) {
    // Byte 0 of the bottom-left pixel is set. Byte 55 checks that its second byte keeps 0xFF from
    // the default fill.
    Bitmap wallpaper(480, 480, 32);
    wallpaper.row(479)[0] = 0x12;  // bottom-left pixel is the first one stored
    const std::vector<std::uint8_t> file = encode_bmp(wallpaper);
    // The file is 54 header bytes with no colour table, plus 4 * 480 * 480 = 921600 pixel bytes,
    // giving 921654.
    ASSERT_EQ(file.size(), 54u + 4u * 480u * 480u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32(file, 2), 921654u);
    EXPECT_EQ(u32(file, 6), 0u);  // reserved words
    EXPECT_EQ(u32(file, 10), 54u);
    // The 40-byte info header follows: width and height are positive, 1 plane and 32 bpp,
    // compression 0, image size 921600, and zero for resolution and colour counts.
    EXPECT_EQ(u32(file, 14), 40u);
    EXPECT_EQ(u32(file, 18), 480u);
    EXPECT_EQ(u32(file, 22), 480u);
    EXPECT_EQ(u16(file, 26), 1);
    EXPECT_EQ(u16(file, 28), 32);
    EXPECT_EQ(u32(file, 30), 0u);
    EXPECT_EQ(u32(file, 34), 4u * 480u * 480u);
    EXPECT_EQ(u32(file, 38), 0u);
    EXPECT_EQ(u32(file, 42), 0u);
    EXPECT_EQ(u32(file, 46), 0u);
    EXPECT_EQ(u32(file, 50), 0u);
    EXPECT_EQ(file[54], 0x12);
    EXPECT_EQ(file[55], 0xFF);
}

TEST(BmpWriter, PaletteBecomesTheColourTable) {
    Bitmap bitmap(3, 2, 8);
    bitmap.palette() = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    // Top row, pixel 2 gets index 2.
    bitmap.row(0)[2] = 2;
    const std::vector<std::uint8_t> file = encode_bmp(bitmap);
    EXPECT_EQ(u32(file, 46), 3u);  // colours used
    // Three entries of 4 bytes each push the pixels to 54 + 12 = 66.
    EXPECT_EQ(u32(file, 10), 54u + 12u);
    const std::vector<std::uint8_t> table(file.begin() + 54, file.begin() + 66);
    // Each entry is written in reverse component order with a zero fourth byte, so {10, 20, 30}
    // becomes 30, 20, 10, 0.
    EXPECT_EQ(table, (std::vector<std::uint8_t>{30, 20, 10, 0, 60, 50, 40, 0, 90, 80, 70, 0}));
    // Each 3-byte row is padded to 4, and there are two rows.
    EXPECT_EQ(file.size(), 66u + 2u * 4u);
    // The top row is the second stored row, starting at 66 + 4; its byte 2 holds index 2.
    EXPECT_EQ(file[66 + 4 + 2], 2);  // top row stored last
}

TEST(BmpWriter, IndexedWithoutPaletteGetsOneBlackEntry) {
    Bitmap bitmap(2, 1, 4);
    bitmap.palette().clear();
    const std::vector<std::uint8_t> file = encode_bmp(bitmap);
    EXPECT_EQ(u32(file, 46), 1u);  // 0 would announce a full table of 16
    // The single table entry at offset 54 is all zero, that is, black.
    EXPECT_EQ(u32(file, 54), 0u);
    const Bitmap copy = decode_bmp(file);
    EXPECT_EQ(copy.pixel(0, 0), (Rgb{0, 0, 0}));
}

TEST(BmpWriter, EmptyBitmapIsAnEmptyFileThatReadsBackEmpty) {
    // A default Bitmap encodes to no bytes, and decoding zero bytes gives back an empty bitmap
    // rather than failing.
    const std::vector<std::uint8_t> file = encode_bmp(Bitmap{});
    EXPECT_TRUE(file.empty());
    EXPECT_TRUE(decode_bmp(file).empty());
}

}  // namespace
