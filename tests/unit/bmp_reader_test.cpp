// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/bmp_bytes.h"

#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/bmp/bmp_reader.h"

using namespace graphics;

namespace {

using Bytes = std::vector<std::uint8_t>;
using test_bytes::put16;
using test_bytes::put32;

// Pictures are drawn as rows of colour letters, top row first.
Rgb colour_of(char letter) {
    // Each letter is a colour whose channels are all 0 or 255; any other letter records a
    // non-fatal failure and yields a default Rgb, so the test goes on and reports every bad
    // letter.
    switch (letter) {
        case 'K': return {0, 0, 0};
        case 'W': return {255, 255, 255};
        case 'R': return {255, 0, 0};
        case 'G': return {0, 255, 0};
        case 'B': return {0, 0, 255};
        case 'Y': return {255, 255, 0};
        case 'C': return {0, 255, 255};
        case 'M': return {255, 0, 255};
        default: ADD_FAILURE() << "no colour " << letter; return {};
    }
}

// Values of the compression field at offset 30 of the info header; 4 and 5 stand for JPEG and PNG
// content, which the refusal cases write by hand.
constexpr std::uint32_t kRgbCoding = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

// What the builder writes into the headers.
struct Layout {
    // Header sizes: 12 is the core header, 40 the info header, and 52, 56, 108 and 124 the longer
    // ones; whatever the builder does not write stays zero.
    std::uint32_t header = 40;  // 12, 40, 52, 56, 108, 124
    int bpp = 24;
    std::uint32_t compression = kRgbCoding;
    std::string palette;             // one letter per colour-table entry
    // Never derived from the palette, so cases can declare more or fewer colours than the table
    // holds.
    std::uint32_t colours_used = 0;  // written as is
    ChannelMasks masks{};            // inside headers of 52 bytes or more, else after the header
    std::uint32_t alpha_mask = 0;
    // Written as a negative height, and only in headers of 40 bytes or more; the core header's
    // 16-bit height has no sign.
    bool top_down = false;
    std::uint16_t planes = 1;
    // Lets a case point the pixels elsewhere, including zero, past the end or into the headers.
    std::optional<std::uint32_t> pixel_offset;  // default: right after the colour table
};

// The result is a complete file: a 14-byte file header, a zero-filled header of l.header bytes,
// optional masks, the colour table and then `pixels` unchanged. valid24(), for example, gives 54 +
// 3 rows of 16 = 102 bytes.
Bytes make_bmp(const Layout& l, std::int32_t width, std::int32_t height, const Bytes& pixels) {
    Bytes b(14 + l.header, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 14, l.header);
    // The core header holds only 16-bit width, height, planes and depth at 18..25, with no
    // compression or colour count.
    if (l.header == 12) {
        put16(b, 18, static_cast<std::uint32_t>(width));
        put16(b, 20, static_cast<std::uint32_t>(height));
        put16(b, 22, l.planes);
        put16(b, 24, static_cast<std::uint32_t>(l.bpp));
    } else {
        put32(b, 18, static_cast<std::uint32_t>(width));
        put32(b, 22, static_cast<std::uint32_t>(l.top_down ? -height : height));
        put16(b, 26, l.planes);
        put16(b, 28, static_cast<std::uint32_t>(l.bpp));
        put32(b, 30, l.compression);
        // The image size field counts the pixel or code bytes as given.
        put32(b, 34, static_cast<std::uint32_t>(pixels.size()));
        put32(b, 46, l.colours_used);
        // Masks sit in the header itself from 52 bytes up, and the alpha mask from 56 up.
        if (l.header >= 52) {
            put32(b, 54, l.masks.red);
            put32(b, 58, l.masks.green);
            put32(b, 62, l.masks.blue);
        }
        if (l.header >= 56) put32(b, 66, l.alpha_mask);
    }
    // A 40-byte header has no room for masks, so bit-field coding appends 12 bytes of masks after
    // it, or 16 when an alpha mask is included.
    if (l.header == 40 && (l.compression == kBitfields || l.compression == kAlphaBitfields)) {
        for (std::uint32_t m : {l.masks.red, l.masks.green, l.masks.blue}) {
            b.resize(b.size() + 4);
            put32(b, b.size() - 4, m);
        }
        if (l.compression == kAlphaBitfields) {
            b.resize(b.size() + 4);
            put32(b, b.size() - 4, l.alpha_mask);
        }
    }
    // Table entries are blue, green, red; the core header's entries are 3 bytes and the others add
    // a zero fourth byte.
    for (char letter : l.palette) {
        const Rgb c = colour_of(letter);
        b.push_back(c.b);
        b.push_back(c.g);
        b.push_back(c.r);
        if (l.header != 12) b.push_back(0);
    }
    // Written before the pixels are appended, so by default the offset is the current size, which
    // is just past the colour table.
    put32(b, 10, l.pixel_offset.value_or(static_cast<std::uint32_t>(b.size())));
    b.insert(b.end(), pixels.begin(), pixels.end());
    // The total size at offset 2 is written last because only now is the length known.
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

// Since channels are 0 or 255, a channel either fills its whole mask or leaves it empty; red (255,
// 0, 0) under 5-6-5 masks gives 0xF800.
std::uint32_t field(std::uint8_t value, std::uint32_t mask) { return value ? mask : 0; }

// Encodes a picture of letters as stored rows: indices into the palette letters for 1/4/8
// bits, masked words for 16/32 (5-5-5 and 8-8-8 without bit fields), blue-green-red for 24.
Bytes stored_rows(const Layout& l, const std::vector<std::string>& picture) {
    const int height = static_cast<int>(picture.size());
    const int width = static_cast<int>(picture[0].size());
    // Rows are padded out to the stride; a 5-pixel 24-bit row is 15 bytes in 16.
    const std::size_t stride = Bitmap::stride_for(width, l.bpp);
    ChannelMasks masks = l.masks;
    // Without bit-field coding the masks in the layout are ignored, and pixels are written as the
    // reader should assume them.
    if (l.compression == kRgbCoding) masks = l.bpp == 16 ? kMasks555 : kMasks888;
    Bytes out;
    for (int i = 0; i < height; ++i) {
        // Bottom-up files store the picture's last row first.
        const std::string& line = picture[l.top_down ? i : height - 1 - i];
        Bytes row(stride, 0);
        for (int x = 0; x < width; ++x) {
            // Palette depths pack indices from the high bits down. At 4 bits, x = 1 gives per_byte
            // 2 and shift 8 - 4*2 = 0, the low nibble; at 1 bit, x = 0 shifts by 7.
            if (l.bpp <= 8) {
                const std::size_t index = l.palette.find(line[x]);
                EXPECT_NE(index, std::string::npos) << line[x];
                const int per_byte = 8 / l.bpp;
                const int shift = 8 - l.bpp * (x % per_byte + 1);
                row[x / per_byte] |= static_cast<std::uint8_t>(index << shift);
                continue;
            }
            const Rgb c = colour_of(line[x]);
            if (l.bpp == 24) {
                row[3 * x] = c.b;
                row[3 * x + 1] = c.g;
                row[3 * x + 2] = c.r;
                continue;
            }
            const std::uint32_t word = field(c.r, masks.red) | field(c.g, masks.green) | field(c.b, masks.blue);
            // The masked word goes out little-endian, 2 bytes at 16 bits and 4 at 32.
            for (int k = 0; k < l.bpp / 8; ++k) row[x * (l.bpp / 8) + k] = static_cast<std::uint8_t>(word >> (8 * k));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Width comes from the first row's length and height from the row count; every row must be as long
// as the first.
Bytes make_picture(const Layout& l, const std::vector<std::string>& picture) {
    return make_bmp(l, static_cast<std::int32_t>(picture[0].size()), static_cast<std::int32_t>(picture.size()),
                    stored_rows(l, picture));
}

// A 5 x 3 picture: odd width so every depth has row padding and a half-used last byte.
const std::vector<std::string> kColourful = {"RGBWK", "YCMKW", "WKRGB"};
// Only black and white, so it fits 1-bit pictures with the two-entry "KW" table.
const std::vector<std::string> kTwoTone = {"WKWWK", "KWKKW", "WWKKW"};
// As a palette this fixes the indices K0 W1 R2 G3 B4 Y5 C6 M7, which the run-length codes use.
const std::string kEight = "KWRGBYCM";

// picture[y] is compared with bitmap row y, so the bitmap's top row must be the first string
// whatever the storage order; the size asserts stop the loop from indexing past a wrong-sized
// result.
void expect_picture(const Bitmap& bitmap, const std::vector<std::string>& picture) {
    ASSERT_EQ(bitmap.height(), static_cast<int>(picture.size()));
    ASSERT_EQ(bitmap.width(), static_cast<int>(picture[0].size()));
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            EXPECT_EQ(bitmap.pixel(x, y), colour_of(picture[y][x])) << "at " << x << "," << y;
        }
    }
}

// The file is built by a function, so each instantiation makes its own bytes when it runs; masks
// are checked only when the case sets them.
struct GoodCase {
    std::string name;
    std::function<Bytes()> file;
    int bpp;
    std::vector<std::string> picture;
    std::optional<ChannelMasks> masks = std::nullopt;
};
// Makes gtest print the case name rather than the bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

// Uncompressed coding, bottom-up, with no masks and a colour count of zero unless the caller
// changes them.
Layout with(std::uint32_t header, int bpp, std::string palette = {}) {
    Layout l;
    l.header = header;
    l.bpp = bpp;
    l.palette = std::move(palette);
    return l;
}

Layout bitfields(std::uint32_t header, int bpp, ChannelMasks masks) {
    Layout l = with(header, bpp);
    l.compression = kBitfields;
    l.masks = masks;
    return l;
}

// 5-6-5 masks: red in the top 5 bits, green in the middle 6 and blue in the low 5.
constexpr ChannelMasks kMasks565{0xF800, 0x07E0, 0x001F};
// Ten bits per channel with the top two bits unused, so the reader must scale wider channels down.
constexpr ChannelMasks kMasks101010{0x3FF00000, 0x000FFC00, 0x000003FF};
// Red in the lowest byte and blue in the third, the reverse of the usual 8-8-8 order.
constexpr ChannelMasks kMasksRgba{0x000000FF, 0x0000FF00, 0x00FF0000};

// Run-length codes go in as the pixel data, unchanged.
Bytes rle(const Layout& l, int width, int height, const Bytes& codes) { return make_bmp(l, width, height, codes); }

// RLE8 only at 8 bits and RLE4 only at 4; the refusal cases cross these.
Layout rle_layout(int bpp) {
    Layout l = with(40, bpp, kEight);
    l.compression = bpp == 8 ? kRle8 : kRle4;
    return l;
}

// 6 x 4, codes covering every escape. Indices: K0 W1 R2 G3 B4 Y5 C6 M7.
const Bytes kRle8Codes = {
    3, 2, 0, 3, 3, 4, 5,  // bottom row: RRR, then 3 literal G B Y
    0,                    // literal padding
    0, 0,                 // end of line
    0, 2, 2, 1,           // delta: 2 right, 1 up (to x 2 of the third row from the bottom)
    2, 6,                 // CC
    0, 0,                 // end of line
    6, 7,                 // top row: MMMMMM
    0, 1,                 // end of bitmap
    9, 9,                 // ignored after the end
};
// Traced from kRle8Codes: the bottom row is RRR then GBY; end of line moves to the next row up;
// the delta moves 2 right and 1 up to the third row from the bottom, where CC is drawn at x 2 and
// 3; the top row is all M. Pixels no code reaches read as K.
const std::vector<std::string> kRle8Picture = {"MMMMMM", "KKCCKK", "KKKKKK", "RRRGBY"};

// 5 x 3, RLE4: runs alternate their two nibbles; literal of 5 nibbles padded to 4 bytes.
const Bytes kRle4Codes = {
    5, 0x23,                          // bottom row: R G R G R
    0, 0,                             // end of line
    0, 5,    0x45, 0x67, 0x10, 0x00,  // literal B Y C M W, 3 bytes + 1 padding
    0, 0,                             // end of line
    0, 2,    1,    0,                 // delta: 1 right
    3, 0x71,                          // M W M
    0, 1,                             // end of bitmap
};
// The bottom row's run of 5 takes nibbles 2, 3, 2, 3, 2; the literal's nibbles 4 5 6 7 1 give
// BYCMW; the delta moves to x 1 of the top row, where 0x71 gives M W M and x 0 and 4 stay K.
const std::vector<std::string> kRle4Picture = {"KMWMK", "BYCMW", "RGRGR"};

std::vector<GoodCase> good_cases() {
    std::vector<GoodCase> cases;
    // core header: 3-byte colour table, 16-bit sizes
    cases.push_back({"Core1", [] { return make_picture(with(12, 1, "KW"), kTwoTone); }, 1, kTwoTone});
    cases.push_back({"Core4", [] { return make_picture(with(12, 4, kEight), kColourful); }, 4, kColourful});
    cases.push_back({"Core8", [] { return make_picture(with(12, 8, kEight), kColourful); }, 8, kColourful});
    cases.push_back({"Core24", [] { return make_picture(with(12, 24), kColourful); }, 24, kColourful});
    // Eight entries where 8 bits could index 256, and the colour count is not written, so only the
    // pixel offset written right after the table bounds it.
    cases.push_back(
        {"Core8ShortTableByOffset", [] { return make_picture(with(12, 8, "KWRGBYCM"), kColourful); }, 8, kColourful});
    // info header, each depth
    cases.push_back({"Info1", [] { return make_picture(with(40, 1, "KW"), kTwoTone); }, 1, kTwoTone});
    cases.push_back({"Info4", [] { return make_picture(with(40, 4, kEight), kColourful); }, 4, kColourful});
    cases.push_back({"Info8", [] { return make_picture(with(40, 8, kEight), kColourful); }, 8, kColourful});
    // Without bit fields, 16 bits are read as 5-5-5, and the bitmap reports those masks.
    cases.push_back({"Info16Is555", [] { return make_picture(with(40, 16), kColourful); }, 16, kColourful, kMasks555});
    cases.push_back({"Info24", [] { return make_picture(with(40, 24), kColourful); }, 24, kColourful});
    cases.push_back({"Info32Is888", [] { return make_picture(with(40, 32), kColourful); }, 32, kColourful, kMasks888});
    cases.push_back({"Info32AlphaByteIgnored",
                     [] {
                         Bytes b = make_picture(with(40, 32), kColourful);
                         // Pixels start at 54 with no table, so 54 + 3 is each 4-byte pixel's top
                         // byte; the colours must not change.
                         for (std::size_t i = 54 + 3; i < b.size(); i += 4) b[i] = 0x5A;
                         return b;
                     },
                     32, kColourful, kMasks888});
    cases.push_back({"TopDown24",
                     [] {
                         Layout l = with(40, 24);
                         l.top_down = true;
                         return make_picture(l, kColourful);
                     },
                     24, kColourful});
    cases.push_back({"TopDown8V5",
                     [] {
                         Layout l = with(124, 8, kEight);
                         l.top_down = true;
                         return make_picture(l, kColourful);
                     },
                     8, kColourful});
    cases.push_back({"ShortPaletteReadsBlackBeyond",
                     [] {
                         Layout l = with(40, 8, "WR");
                         l.colours_used = 2;
                         // One 8-bit row of 3 pixels padded to 4 bytes; index 7 lies past the
                         // two-entry table, yet the case expects K.
                         Bytes rows = {0, 1, 7, 0};  // 3 x 1: W R and an index past the table
                         return make_bmp(l, 3, 1, rows);
                     },
                     8,
                     {"WRK"}});
    cases.push_back({"ColoursUsedAboveDepthIsClamped",
                     [] {
                         Layout l = with(40, 1, "KW");
                         l.colours_used = 200;
                         // 14 + 40 + 8 points just past two 4-byte entries, so a 1-bit file's 200
                         // declared colours are cut to 2.
                         l.pixel_offset = 14 + 40 + 8;
                         return make_picture(l, kTwoTone);
                     },
                     1, kTwoTone});
    cases.push_back({"ZeroOffsetMeansAfterTable",
                     [] {
                         Layout l = with(40, 4, kEight);
                         l.colours_used = 8;
                         // The offset is 0, which is taken as 54 + 8 * 4 = 86, right after the
                         // table.
                         l.pixel_offset = 0;
                         return make_picture(l, kColourful);
                     },
                     4, kColourful});
    cases.push_back({"GapBeforePixels",
                     [] {
                         Layout l = with(40, 24);
                         Bytes rows = stored_rows(l, kColourful);
                         rows.insert(rows.begin(), 10, 0xEE);
                         // Ten filler bytes of 0xEE sit between the header and the pixels; the
                         // offset of 64 must skip them.
                         l.pixel_offset = 54 + 10;
                         return make_bmp(l, 5, 3, rows);
                     },
                     24, kColourful});
    cases.push_back({"LastRowWithoutPadding",
                     [] {
                         Bytes b = make_picture(with(40, 24), kColourful);
                         // Only the final row's padding byte is missing, which the reader accepts;
                         // dropping 4 bytes instead is a read error in TruncatedPixels.
                         b.resize(b.size() - 1);  // 15 pixel bytes in a 16-byte row
                         return b;
                     },
                     24, kColourful});
    // bit fields
    cases.push_back({"Bitfields565", [] { return make_picture(bitfields(40, 16, kMasks565), kColourful); }, 16,
                     kColourful, kMasks565});
    cases.push_back({"Bitfields555Explicit", [] { return make_picture(bitfields(40, 16, kMasks555), kColourful); }, 16,
                     kColourful, kMasks555});
    cases.push_back({"Bitfields101010", [] { return make_picture(bitfields(40, 32, kMasks101010), kColourful); }, 32,
                     kColourful, kMasks101010});
    cases.push_back({"AlphaBitfieldsAfterInfo",
                     [] {
                         Layout l = bitfields(40, 32, kMasksRgba);
                         // Compression 6 in a 40-byte header adds a fourth, alpha, mask after the
                         // header: 16 bytes in all.
                         l.compression = kAlphaBitfields;
                         l.alpha_mask = 0xFF000000;
                         return make_picture(l, kColourful);
                     },
                     32, kColourful, kMasksRgba});
    cases.push_back({"V2Bitfields565", [] { return make_picture(bitfields(52, 16, kMasks565), kColourful); }, 16,
                     kColourful, kMasks565});
    cases.push_back({"V3Bitfields32", [] { return make_picture(bitfields(56, 32, kMasksRgba), kColourful); }, 32,
                     kColourful, kMasksRgba});
    cases.push_back({"V4Bitfields32", [] { return make_picture(bitfields(108, 32, kMasksRgba), kColourful); }, 32,
                     kColourful, kMasksRgba});
    cases.push_back({"V5Bitfields16", [] { return make_picture(bitfields(124, 16, kMasks565), kColourful); }, 16,
                     kColourful, kMasks565});
    cases.push_back({"V5RgbIgnoresHeaderMasks",
                     [] {
                         Layout l = with(124, 32);
                         Bytes b = make_picture(l, kColourful);
                         // With plain coding these header masks must be ignored and 8-8-8
                         // reported.
                         put32(b, 54, 0xFF);  // masks without bit-field coding mean nothing
                         put32(b, 58, 0xFF00);
                         put32(b, 62, 0xFF0000);
                         return b;
                     },
                     32, kColourful, kMasks888});
    cases.push_back({"V4Palette4", [] { return make_picture(with(108, 4, kEight), kColourful); }, 4, kColourful});
    // run lengths
    cases.push_back({"Rle8AllEscapes", [] { return rle(rle_layout(8), 6, 4, kRle8Codes); }, 8, kRle8Picture});
    cases.push_back({"Rle4AllEscapes", [] { return rle(rle_layout(4), 5, 3, kRle4Codes); }, 4, kRle4Picture});
    cases.push_back({"Rle8WithoutEndOfBitmap",
                     [] {
                         // Bottom row WW from the run, then end of line and one R; the codes end
                         // without an end-of-bitmap marker, yet the picture is accepted.
                         return rle(rle_layout(8), 3, 2, {2, 1, 0, 0, 1, 2});
                     },
                     8,
                     {"RKK", "WWK"}});
    cases.push_back({"Rle8LastLiteralPaddingMissing",
                     [] {
                         // A literal of 3 would be padded to an even length, but the data stops
                         // after its last index and has no end marker.
                         return rle(rle_layout(8), 3, 1, {0, 3, 1, 2, 3});
                     },
                     8,
                     {"WRG"}});
    cases.push_back({"Rle8EndOfLineAfterLastRow",
                     [] {
                         // The run of R fills the single row, so end of line steps past it; one
                         // such step before the end is allowed, two are not
                         // (Rle8EndOfLinePastImage).
                         return rle(rle_layout(8), 2, 1, {2, 2, 0, 0, 0, 1});
                     },
                     8,
                     {"RR"}});
    cases.push_back({"Rle8DeltaToCorner",
                     [] {
                         // After W at x 0 the cursor is at x 1; the delta of 1 right and 1 up
                         // lands at x 2, equal to the width, on the top row. Landing on the row's
                         // end is accepted, while going beyond it is refused (Rle8DeltaPastRow).
                         return rle(rle_layout(8), 2, 2, {1, 1, 0, 2, 1, 1, 0, 1});
                     },
                     8,
                     {"KK", "WK"}});
    // A run alternates its byte's two nibbles, so 3 from 0x12 gives indices 1, 2, 1.
    cases.push_back({"Rle4OddRun", [] { return rle(rle_layout(4), 3, 1, {3, 0x12, 0, 1}); }, 4, {"WRW"}});
    return cases;
}

class BmpReadsLayout : public testing::TestWithParam<GoodCase> {};

TEST_P(BmpReadsLayout, Pixels) {
    const GoodCase& c = GetParam();
    const Bytes file = c.file();
    // Throws Error for any file this case expects to be accepted, failing the test.
    const Bitmap bitmap = decode_bmp(file);
    EXPECT_EQ(bitmap.bits_per_pixel(), c.bpp);
    expect_picture(bitmap, c.picture);
    if (c.masks) {
        EXPECT_EQ(bitmap.masks(), *c.masks);
    }
}

// The fourth argument names each test after its case, so names must be unique and usable as
// identifiers.
INSTANTIATE_TEST_SUITE_P(Fixtures, BmpReadsLayout, testing::ValuesIn(good_cases()),
                         [](const auto& row) { return row.param.name; });

// A preview's thumbnail samples the picture by nearest pixel as it reads: it must match the full
// decode sampled the same way, at every depth and coding, and keep the stored format.
class BmpThumbnail : public testing::TestWithParam<GoodCase> {};

TEST_P(BmpThumbnail, IsTheFullPictureSampled) {
    const Bytes file = GetParam().file();
    const Bitmap full = decode_bmp(file);
    // read_bmp_thumbnail takes a path, so the case's bytes are written to a temporary file named
    // after the case.
    const std::string path = std::filesystem::temp_directory_path() / ("bmp_thumbnail_" + GetParam().name + ".bmp");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    // Boxes smaller than the pictures in either direction, the smallest box, and one larger than
    // any picture.
    for (const Size box : {Size{3, 2}, Size{2, 3}, Size{1, 1}, Size{100, 100}}) {
        const Thumbnail thumbnail = read_bmp_thumbnail(path, box);
        const Bitmap& small = thumbnail.reduced;
        // size is the full picture's size, whatever the box.
        EXPECT_EQ(thumbnail.size, (Size{full.width(), full.height()}));
        ASSERT_EQ((Size{small.width(), small.height()}), fit_inside(thumbnail.size, box));
        EXPECT_EQ(small.bits_per_pixel(), full.bits_per_pixel());
        for (int y = 0; y < small.height(); ++y) {
            for (int x = 0; x < small.width(); ++x) {
                // Nearest sampling by floor: a 5-wide picture reduced to 3 takes source columns
                // 0*5/3 = 0, 1*5/3 = 1 and 2*5/3 = 3.
                EXPECT_EQ(small.pixel(x, y),
                          full.pixel(x * full.width() / small.width(), y * full.height() / small.height()))
                    << "at " << x << "," << y << " in a box of " << box.width << "x" << box.height;
            }
        }
    }
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BmpThumbnail, testing::ValuesIn(good_cases()),
                         [](const auto& row) { return row.param.name; });

// 300 megapixels declared in a two-byte RLE file: the thumbnail costs its own few pixels.
TEST(BmpThumbnailOf, HugeRunLengthPictureFromTwoBytes) {
    Layout l = rle_layout(8);
    // Codes {0, 1} are an immediate end of bitmap, so the file is tiny while declaring 20000 x
    // 15000.
    const Bytes file = rle(l, 20000, 15000, {0, 1});
    const std::string path = std::filesystem::temp_directory_path() / "bmp_thumbnail_huge.bmp";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    const Thumbnail thumbnail = read_bmp_thumbnail(path, {164, 164});
    std::filesystem::remove(path);
    EXPECT_EQ(thumbnail.size, (Size{20000, 15000}));
    // Scaled to the 164 width, the height is 15000 * 164 / 20000 = 123.
    EXPECT_EQ((Size{thumbnail.reduced.width(), thumbnail.reduced.height()}), (Size{164, 123}));
}

// message must equal what() exactly.
struct BadCase {
    std::string name;
    std::function<Bytes()> file;
    std::string message;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Roughly, a file cut short gives kRead, contradictory header values give kInvalid, and sizes too
// large to allocate give kResources.
const std::string kRead = messages::kStreamRead;
const std::string kInvalid = messages::kInvalidBitmap;
const std::string kResources = messages::kOutOfResources;

// 5 x 3 at 24 bits: 54 header bytes and three 16-byte rows, pixels at offset 54.
Bytes valid24() { return make_picture(with(40, 24), kColourful); }

// Takes the file by value, so patches chain, as in WidthAndHeightNear2To31.
Bytes patched32(Bytes b, std::size_t at, std::uint32_t value) {
    put32(b, at, value);
    return b;
}
Bytes patched16(Bytes b, std::size_t at, std::uint32_t value) {
    put16(b, at, value);
    return b;
}
Bytes cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// The lambda copies width, height and codes, so the function outlives this call's arguments.
BadCase rle_case(std::string name, int bpp, int width, int height, Bytes codes, std::string message) {
    return {std::move(name), [=] { return rle(rle_layout(bpp), width, height, codes); }, std::move(message)};
}

std::vector<BadCase> bad_cases() {
    std::vector<BadCase> cases = {
        {"OneByte", [] { return Bytes{'B'}; }, kRead},
        {"ThirteenBytes", [] { return cut(valid24(), 13); }, kRead},
        {"NotBm", [] { return Bytes(14, 'x'); }, kInvalid},
        {"TextFile",
         [] {
             // Long enough for a file header but not starting with BM, so it is invalid rather
             // than short.
             std::string t = "hello, this is text\n";
             return Bytes(t.begin(), t.end());
         },
         kInvalid},
        {"BmWithoutInfoHeader", [] { return cut(valid24(), 14); }, kRead},
        {"TruncatedHeaderSize", [] { return cut(valid24(), 16); }, kRead},
        {"TruncatedInfoHeader", [] { return cut(valid24(), 40); }, kRead},
        {"HeaderSizeZero", [] { return patched32(valid24(), 14, 0); }, kInvalid},
        {"HeaderSize41", [] { return patched32(valid24(), 14, 41); }, kInvalid},
        {"HeaderSizeHuge", [] { return patched32(valid24(), 14, 0xFFFFFFF0); }, kInvalid},
        {"TruncatedPixels",
         [] {
             Bytes b = valid24();
             // Four bytes is more than the last row's single padding byte, so pixel bytes are
             // missing.
             return cut(b, b.size() - 4);
         },
         kRead},
        {"NoPixelsAtAll", [] { return cut(valid24(), 54); }, kRead},
        {"OffsetPastEnd", [] { return patched32(valid24(), 10, 100000); }, kRead},
        {"OffsetMaximal", [] { return patched32(valid24(), 10, 0xFFFFFFFF); }, kRead},
        {"OffsetInsideHeaders", [] { return patched32(valid24(), 10, 20); }, kInvalid},
        {"OffsetInsideMasks", [] { return patched32(make_picture(bitfields(40, 16, kMasks565), kColourful), 10, 58); },
         kInvalid},
        {"WidthZero", [] { return patched32(valid24(), 18, 0); }, kInvalid},
        {"WidthNegative", [] { return patched32(valid24(), 18, static_cast<std::uint32_t>(-5)); }, kInvalid},
        {"WidthIntMin", [] { return patched32(valid24(), 18, 0x80000000u); }, kInvalid},
        {"HeightZero", [] { return patched32(valid24(), 22, 0); }, kInvalid},
        {"HeightIntMin", [] { return patched32(valid24(), 22, 0x80000000u); }, kInvalid},
        {"CoreWidthZero", [] { return patched16(make_picture(with(12, 24), kColourful), 18, 0); }, kInvalid},
        {"WidthAndHeightNear2To31", [] { return patched32(patched32(valid24(), 18, 0x7FFFFFFF), 22, 0x7FFFFFFF); },
         kResources},
        {"WidthNear2To31", [] { return patched32(valid24(), 18, 0x7FFFFFFF); }, kResources},
        {"TopDownHeightNear2To31", [] { return patched32(valid24(), 22, 0x80000001u); }, kResources},
        {"Huge65500Square", [] { return patched32(patched32(valid24(), 18, 65500), 22, 65500); }, kResources},
        {"Bpp0", [] { return patched16(valid24(), 28, 0); }, kInvalid},
        {"Bpp2", [] { return patched16(valid24(), 28, 2); }, kInvalid},
        {"Bpp7", [] { return patched16(valid24(), 28, 7); }, kInvalid},
        {"Bpp64", [] { return patched16(valid24(), 28, 64); }, kInvalid},
        {"CoreBpp16", [] { return patched16(make_picture(with(12, 24), kColourful), 24, 16); }, kInvalid},
        {"Planes0", [] { return patched16(valid24(), 26, 0); }, kInvalid},
        {"Planes2", [] { return patched16(valid24(), 26, 2); }, kInvalid},
        {"JpegInside", [] { return patched32(valid24(), 30, 4); }, kInvalid},
        {"PngInside", [] { return patched32(valid24(), 30, 5); }, kInvalid},
        {"UnknownCompression", [] { return patched32(valid24(), 30, 0x12345678); }, kInvalid},
        {"Rle8At24Bits", [] { return patched32(valid24(), 30, kRle8); }, kInvalid},
        {"Rle4At8Bits",
         [] {
             // RLE4 at 8 bits is refused even though the codes are only an end marker.
             Layout l = with(40, 8, kEight);
             l.compression = kRle4;
             return rle(l, 1, 1, {0, 1});
         },
         kInvalid},
        {"Rle8TopDown",
         [] {
             Layout l = rle_layout(8);
             // Run-length pictures are refused when stored top-down.
             l.top_down = true;
             return rle(l, 2, 2, {0, 1});
         },
         kInvalid},
        {"ColoursUsed2To32", [] { return patched32(valid24(), 46, 0xFFFFFFFF); }, kInvalid},
        {"ColoursUsed257", [] { return patched32(make_picture(with(40, 8, kEight), kColourful), 46, 257); }, kInvalid},
        {"PaletteCutShort",
         [] {
             Layout l = with(40, 8, kEight);
             // Eight 4-byte entries need bytes 54..85; only 10 of them are present.
             return cut(make_picture(l, kColourful), 54 + 10);
         },
         kRead},
        {"MasksZero",
         [] {
             // Every mask zero; the cases below have one zero mask, masks sharing a bit, a mask
             // with a hole, a mask above 16 bits, and overlap inside a 108-byte header.
             return make_picture(bitfields(40, 32, {0, 0, 0}), {"K"});
         },
         kInvalid},
        {"OneMaskZero",
         [] {
             return make_picture(bitfields(40, 16, {0xF800, 0x07E0, 0}), {"K"});
         },
         kInvalid},
        {"MasksOverlap",
         [] {
             // 0xFC00 and 0x07E0 share bit 10.
             return make_picture(bitfields(40, 16, {0xFC00, 0x07E0, 0x001F}), {"K"});
         },
         kInvalid},
        {"MaskWithGap",
         [] {
             // 0xF0F00000 has a run of zero bits between its set bits.
             return make_picture(bitfields(40, 32, {0xF0F00000, 0xFF00, 0xFF}), {"K"});
         },
         kInvalid},
        {"MaskBeyond16Bits",
         [] {
             // 0x7C0000 lies above the 16 bits a pixel holds.
             return make_picture(bitfields(40, 16, {0x7C0000, 0x03E0, 0x001F}), {"K"});
         },
         kInvalid},
        {"V4MasksOverlap",
         [] {
             return make_picture(bitfields(108, 32, {0xFF0000, 0xFFFF00, 0xFF}), {"K"});
         },
         kInvalid},
        {"BitfieldsAt24Bits", [] { return patched32(valid24(), 30, kBitfields); }, kInvalid},
        {"MasksCutShort", [] { return cut(make_picture(bitfields(40, 16, kMasks565), kColourful), 54 + 6); }, kRead},
    };
    // run-length faults; indices as in the good cases, picture bottom row first
    cases.push_back(rle_case("Rle8RunPastRow", 8, 3, 2, {4, 1, 0, 1}, kInvalid));
    // After 3 W the row is full; a further run without end of line is refused rather than wrapped
    // to the next row.
    cases.push_back(rle_case("Rle8RunAfterRowFull", 8, 3, 2, {3, 1, 1, 1, 0, 1}, kInvalid));
    // The first end of line already leaves the single row, so the run that follows has nowhere to
    // go.
    cases.push_back(rle_case("Rle8RunPastImage", 8, 2, 1, {0, 0, 1, 1, 0, 1}, kInvalid));
    cases.push_back(rle_case("Rle8LiteralPastRow", 8, 3, 1, {0, 4, 1, 1, 1, 1, 0, 1}, kInvalid));
    // The literal comes after end of line has left the only row.
    cases.push_back(rle_case("Rle8LiteralPastImage", 8, 3, 1, {0, 0, 0, 3, 1, 1, 1, 0}, kInvalid));
    // From row 0 a delta 3 up lands on row 3 of a 2-row picture.
    cases.push_back(rle_case("Rle8DeltaPastImage", 8, 3, 2, {0, 2, 0, 3, 0, 1}, kInvalid));
    // 4 right from x 0 passes the 3-wide row, not just reaching its end.
    cases.push_back(rle_case("Rle8DeltaPastRow", 8, 3, 2, {0, 2, 4, 0, 0, 1}, kInvalid));
    // A second end of line on a 1 x 1 picture; compare Rle8EndOfLineAfterLastRow.
    cases.push_back(rle_case("Rle8EndOfLinePastImage", 8, 1, 1, {0, 0, 0, 0, 0, 1}, kInvalid));
    // The literal announces 10 indices and only 3 follow: a read error, not an invalid file.
    cases.push_back(rle_case("Rle8LiteralLongerThanData", 8, 10, 1, {0, 10, 1, 2, 3}, kRead));
    // The second code has only its count byte.
    cases.push_back(rle_case("Rle8CodeCutInHalf", 8, 3, 1, {2, 1, 3}, kRead));
    // A delta needs two more bytes; only one is present.
    cases.push_back(rle_case("Rle8DeltaCutShort", 8, 3, 2, {0, 2, 1}, kRead));
    cases.push_back(rle_case("Rle4RunPastRow", 4, 3, 1, {4, 0x11, 0, 1}, kInvalid));
    // 8 nibbles need 4 bytes; only 2 follow.
    cases.push_back(rle_case("Rle4LiteralLongerThanData", 4, 8, 1, {0, 8, 0x12, 0x34}, kRead));
    // A literal of 5 nibbles in a 3-wide row.
    cases.push_back(rle_case("Rle4LiteralPastRow", 4, 3, 1, {0, 5, 0x12, 0x34, 0x50, 0}, kInvalid));
    return cases;
}

class BmpRefuses : public testing::TestWithParam<BadCase> {};

// Success fails the test, as does any exception other than Error.
TEST_P(BmpRefuses, WithMessage) {
    const BadCase& c = GetParam();
    const Bytes file = c.file();
    try {
        (void)decode_bmp(file);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Malformed, BmpRefuses, testing::ValuesIn(bad_cases()),
                         [](const auto& row) { return row.param.name; });

TEST(BmpReader, ZeroBytesIsAnEmptyPicture) {
    // No bytes at all is an empty picture rather than an error, unlike 1 to 13 bytes.
    const Bitmap bitmap = decode_bmp({});
    EXPECT_TRUE(bitmap.empty());
    EXPECT_EQ(bitmap.width(), 0);
    EXPECT_EQ(bitmap.height(), 0);
}

// Every prefix shorter than the 14-byte file header is a read error, even one that still starts
// with BM.
TEST(BmpReader, EveryShortLengthIsAReadError) {
    const Bytes file = valid24();
    for (std::size_t size = 1; size <= 13; ++size) {
        SCOPED_TRACE(size);
        try {
            (void)decode_bmp(std::span(file.data(), size));
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), messages::kStreamRead);
        }
    }
}

// The two-bit-field case uses the 124-byte header with 5-6-5 masks inside it.
TEST(BmpReader, EveryTruncationOfAFileIsRefusedCleanly) {
    // cut at every length: an error or (for run lengths) a picture, never a crash
    for (const Bytes& file : {valid24(), rle(rle_layout(8), 6, 4, kRle8Codes), rle(rle_layout(4), 5, 3, kRle4Codes),
                              make_picture(bitfields(124, 16, kMasks565), kColourful)}) {
        // Lengths from 1 up to one short of the whole file; an empty result or any exception other
        // than Error fails.
        for (std::size_t size = 1; size < file.size(); ++size) {
            try {
                const Bitmap bitmap = decode_bmp(std::span(file.data(), size));
                EXPECT_FALSE(bitmap.empty());
            } catch (const Error&) {
            }
        }
    }
}

// Each test gets a fresh folder, removed with its contents afterwards.
class BmpFile : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/bmp_reader_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT can only be used in functions
    // returning void.
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir_ + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        // An empty file is made by opening and closing it without writing.
        if (!bytes.empty()) {
            EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        }
        std::fclose(f);
        return path;
    }

    std::string dir_;
};

TEST_F(BmpFile, MissingFileNamesThePathAsPassed) {
    try {
        (void)read_bmp_file("no-such-folder/t5.bmp");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Cannot open file no-such-folder/t5.bmp");
    }
}

TEST_F(BmpFile, FolderCannotBeOpened) {
    try {
        (void)read_bmp_file(dir_);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir_);
    }
}

TEST_F(BmpFile, ReadsLikeMemory) {
    // An uncompressed, a run-length and a core-header file; each rewrites a.bmp.
    const std::vector<Bytes> files = {valid24(), rle(rle_layout(8), 6, 4, kRle8Codes),
                                      make_picture(with(12, 4, kEight), kColourful)};
    for (const Bytes& bytes : files) {
        const Bitmap from_file = read_bmp_file(write("a.bmp", bytes));
        const Bitmap from_memory = decode_bmp(bytes);
        ASSERT_EQ(from_file.width(), from_memory.width());
        ASSERT_EQ(from_file.height(), from_memory.height());
        for (int y = 0; y < from_file.height(); ++y) {
            for (int x = 0; x < from_file.width(); ++x) EXPECT_EQ(from_file.pixel(x, y), from_memory.pixel(x, y));
        }
    }
}

TEST_F(BmpFile, FileFaultsGiveTheSameMessages) {
    // An empty file reads as an empty picture, as decode_bmp does with no bytes.
    EXPECT_TRUE(read_bmp_file(write("empty.bmp", {})).empty());
    const struct {
        Bytes bytes;
        const char* message;
    } rows[] = {
        {cut(valid24(), 5), messages::kStreamRead},
        {Bytes(20, 'x'), messages::kInvalidBitmap},
        {cut(valid24(), valid24().size() - 3), messages::kStreamRead},
        {patched32(valid24(), 10, 0xFFFFFFFF), messages::kStreamRead},
        {patched32(patched32(valid24(), 18, 65500), 22, 65500), messages::kOutOfResources},
    };
    for (const auto& row : rows) {
        try {
            (void)read_bmp_file(write("bad.bmp", row.bytes));
            ADD_FAILURE() << "no error for " << row.message;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
    }
}

TEST_F(BmpFile, ReadsFromAPipeOfUnknownSize) {
    // no size to check against: a gap is skipped by reading, a short file ends in a read error
    Layout l = with(40, 24);
    Bytes rows = stored_rows(l, kColourful);
    // 5000 filler bytes between header and pixels, which a pipe can only pass over by reading.
    rows.insert(rows.begin(), 5000, 0xEE);
    l.pixel_offset = 54 + 5000;
    const struct {
        Bytes bytes;
        const char* message;  // nullptr: reads kColourful
    } rows_table[] = {{make_bmp(l, 5, 3, rows), nullptr},
                      {cut(make_bmp(l, 5, 3, rows), 54 + 5000 + 20), messages::kStreamRead},
                      {patched32(valid24(), 10, 0xFFFFFF), messages::kStreamRead}};
    for (const auto& row : rows_table) {
        const std::string path = dir_ + "/pipe";
        // mkfifo fails if the path exists, so the previous row's pipe is removed first.
        std::filesystem::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        // A reader held open lets the writer in at once; the bytes (less than a pipe holds) wait
        // in the pipe for the reader under test, then it reads the end of the data.
        const int holder = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(holder, 0);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(row.bytes.data(), 1, row.bytes.size(), f);
        // Closing the writer lets the reader under test meet the end of the data after the bytes.
        std::fclose(f);
        try {
            const Bitmap bitmap = read_bmp_file(path);
            // Reaching this line means the read succeeded, which only the row without a message
            // allows.
            EXPECT_EQ(row.message, nullptr);
            expect_picture(bitmap, kColourful);
        } catch (const Error& e) {
            // For the good row the message is null, so any error there fails this comparison.
            EXPECT_STREQ(e.what(), row.message);
        }
        // Closed only after the read, so the pipe keeps a reader while the writer's bytes wait.
        close(holder);
    }
}

}  // namespace
