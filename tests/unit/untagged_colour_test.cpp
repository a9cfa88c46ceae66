// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures without an ICC profile that still say which colours they hold: a PNG's cHRM and gAMA
// (an sRGB chunk meaning sRGB), a Windows bitmap's calibrated endpoints or embedded profile.
// And a PNG's orientation kept in ImageMagick's "Raw profile type exif" text.
#include <gtest/gtest.h>

#include <lcms2.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/bmp_bytes.h"
#include "tests/support/colour_fixtures.h"
#include "tests/support/temp_file.h"

#include "main_window/picture_files.h"
#include "platform/graphics/colour/colour_profile.h"

namespace {

using colour_fixtures::Bytes;
using colour_fixtures::put32be;
using graphics::Bitmap;
using graphics::ColourTransform;

// cHRM data: white, red, green, blue, each x and y times 100000.
Bytes chrm(std::initializer_list<double> values) {
    Bytes data;
    // Each value is stored as a big-endian 32-bit count of hundred-thousandths, and the added half
    // rounds to nearest: 0.3127 becomes 31270 and 0.060 becomes 6000.
    for (const double v : values) put32be(data, std::uint32_t(v * 100000 + 0.5));
    return data;
}
// Eight values in chrm's order: the white point, then red, green and blue, each as x then y.
const Bytes kP3Chromaticities = chrm({0.3127, 0.3290, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060});
const Bytes kGamma22 = [] {
    Bytes data;
    // gAMA holds the encoding exponent times 100000, so 45455 stands for 0.45455. Its inverse is
    // the 2.2 curve that p3_gamma22_profile builds.
    put32be(data, 45455);
    return data;
}();

// Display P3's primaries with a plain 2.2 curve, as cHRM and gAMA above describe them.
Bytes p3_gamma22_profile() {
    // The three primaries repeat the x and y of kP3Chromaticities. The curve's exponent, 1 /
    // 0.45455, inverts kGamma22's stored value. A reader that turns those two chunks into a
    // profile should therefore convert like this one.
    return colour_fixtures::rgb_profile({{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}},
                                        cmsBuildGamma(nullptr, 1 / 0.45455));
}

// Converts the same few colours through both profiles' transforms: within a level of each other.
void expect_same_conversion(const std::vector<std::uint8_t>& profile, const Bytes& expected) {
    // Both profiles must give a transform. A null from either ends the test here instead of
    // comparing nothing.
    const auto transform = ColourTransform::to_srgb(profile);
    const auto reference = ColourTransform::to_srgb(expected);
    ASSERT_NE(transform, nullptr);
    ASSERT_NE(reference, nullptr);
    // Five pixels of 32 bits make one row of 20 bytes. The same five colours are written into both
    // bitmaps before each one is converted.
    Bitmap a(5, 1, 32), b(5, 1, 32);
    const std::uint8_t colours[5][3] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {128, 128, 128}, {20, 30, 40}};
    for (int x = 0; x < 5; ++x) {
        for (int c = 0; c < 3; ++c) a.row(0)[4 * x + c] = b.row(0)[4 * x + c] = colours[x][c];
    }
    transform->apply(a);
    reference->apply(b);
    // The fourth byte of every pixel is skipped, so only the three colour bytes are compared. A
    // difference of one level is allowed for rounding between the two profiles.
    for (int i = 0; i < 20; ++i) {
        if (i % 4 != 3) {
            EXPECT_NEAR(a.row(0)[i], b.row(0)[i], 1) << "byte " << i;
        }
    }
}

// Chunks in before_pixels go ahead of the pixel data and chunks in after_pixels go behind it,
// around an 8 x 6 picture.
Bytes png_with(const Bytes& before_pixels, const Bytes& after_pixels = {}) {
    return colour_fixtures::png_file(colour_fixtures::coordinate_picture(8, 6), before_pixels, after_pixels);
}
Bytes chunk(const char* type, const Bytes& data, bool good_crc = true) {
    return colour_fixtures::png_chunk_bytes(type, data, good_crc);
}
// Joins byte strings in order, which is how the tests lay chunks one after another. The left
// operand is taken by value and returned with the right one appended.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

picture_files::OpenedPicture open_bytes(const Bytes& bytes, const char* extension) {
    // The temporary file lives until this function returns, so it still exists while
    // open_picture_file reads it.
    const TempFile file(bytes, extension);
    return picture_files::open_picture_file(file.path(), 4);
}

// ---- PNG: cHRM and gAMA ----------------------------------------------------------------------

TEST(PngColourChunks, ChromaticitiesAndGammaBecomeAProfile) {
    // cHRM and gAMA together must yield a profile that converts the sample colours like Display
    // P3's primaries on a 2.2 curve.
    const auto opened = open_bytes(png_with(chunk("cHRM", kP3Chromaticities) + chunk("gAMA", kGamma22)), ".png");
    expect_same_conversion(opened.icc_profile, p3_gamma22_profile());
}

TEST(PngColourChunks, GammaAloneKeepsSrgbsPrimaries) {
    // With gAMA alone, the primaries fall back to sRGB's (0.64/0.33, 0.30/0.60 and 0.15/0.06)
    // under the chunk's 2.2 curve.
    const auto opened = open_bytes(png_with(chunk("gAMA", kGamma22)), ".png");
    expect_same_conversion(opened.icc_profile,
                           colour_fixtures::rgb_profile({{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}},
                                                        cmsBuildGamma(nullptr, 1 / 0.45455)));
}

struct NoProfileCase {
    const char* name;
    std::function<Bytes()> png;
};

class PngWithoutProfile : public testing::TestWithParam<NoProfileCase> {};

TEST_P(PngWithoutProfile, IsTakenAsSrgb) {
    // In every case the pixels still decode. An empty icc_profile is how the opened picture marks
    // itself as sRGB.
    const auto opened = open_bytes(GetParam().png(), ".png");
    EXPECT_FALSE(opened.picture.empty());
    EXPECT_TRUE(opened.icc_profile.empty());
}

// Each row holds colour chunks the reader must set aside: an sRGB chunk ahead of cHRM and gAMA, a
// cHRM with a wrong CRC, a cHRM whose primaries form no triangle, a zero gAMA, a cHRM after the
// pixel data, and an iCCP that does not decompress placed ahead of a cHRM.
INSTANTIATE_TEST_SUITE_P(
    Chunks, PngWithoutProfile,
    testing::Values(
        NoProfileCase{"no_colour_chunks", [] { return png_with({}); }},
        NoProfileCase{
            "srgb_chunk_wins_over_chromaticities",
            [] { return png_with(chunk("sRGB", {0}) + chunk("cHRM", kP3Chromaticities) + chunk("gAMA", kGamma22)); }},
        NoProfileCase{"chromaticities_with_a_bad_crc",
                      [] { return png_with(chunk("cHRM", kP3Chromaticities, false)); }},
        NoProfileCase{"primaries_on_one_line",
                      [] {
                          // Red at 0.2/0.2, green at 0.3/0.3 and blue at 0.4/0.4 all lie on the
                          // line y = x, so they span no gamut.
                          return png_with(chunk("cHRM", chrm({0.3127, 0.3290, 0.2, 0.2, 0.3, 0.3, 0.4, 0.4})));
                      }},
        NoProfileCase{"zero_gamma",
                      [] {
                          return png_with(chunk("gAMA", {0, 0, 0, 0}));
                      }},
        NoProfileCase{"chromaticities_after_the_pixels", [] { return png_with({}, chunk("cHRM", kP3Chromaticities)); }},
        NoProfileCase{"malformed_iccp_wins_over_chromaticities",
                      [] {
                          // An iCCP chunk holds a keyword, a zero, the compression method, then
                          // the compressed profile. Here the keyword is x, and the three bytes
                          // after the method are not a zlib stream.
                          return png_with(chunk("iCCP", {'x', 0, 0, 1, 2, 3}) + chunk("cHRM", kP3Chromaticities));
                      }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PngColourChunks, AnEmbeddedProfileWinsOverChromaticities) {
    const Bytes p3 = colour_fixtures::display_p3_profile();
    // The cHRM carries sRGB's primaries and comes first, yet the embedded Display P3 profile must
    // be returned byte for byte.
    const auto opened = open_bytes(png_with(chunk("cHRM", chrm({0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06})) +
                                            chunk("iCCP", colour_fixtures::iccp_data(p3))),
                                   ".png");
    EXPECT_EQ(opened.icc_profile, p3);
}

// A damaged chunk read along the way (here a comment) does not end the search for the profile.
TEST(PngColourChunks, AProfileAfterADamagedTextIsStillRead) {
    const Bytes p3 = colour_fixtures::display_p3_profile();
    const std::string comment = "Comment";
    // The text is the keyword Comment, its zero separator and one character. It is written with a
    // wrong CRC.
    Bytes text(comment.begin(), comment.end());
    text.push_back(0);
    text.push_back('x');
    const auto opened =
        open_bytes(png_with(chunk("tEXt", text, false) + chunk("iCCP", colour_fixtures::iccp_data(p3))), ".png");
    EXPECT_EQ(opened.icc_profile, p3);
}

// ---- PNG: ImageMagick's Exif text ------------------------------------------------------------

// A bare Exif block (little-endian TIFF header, one IFD) holding one Orientation.
Bytes exif_block(std::uint16_t orientation) {
    return {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, std::uint8_t(orientation),
            0,   0,   0,  0, 0, 0, 0};
}

// The text ImageMagick 6 writes for a JPEG's Exif: "\nexif\n", the count, hex in lines of 72.
Bytes raw_profile_text(const Bytes& exif) {
    // The count covers the Exif bytes plus the six-byte Exif header added below, so the 26-byte
    // block from exif_block is announced as 32.
    std::string text = "\nexif\n      " + std::to_string(exif.size() + 6) + "\n";
    Bytes with_header{'E', 'x', 'i', 'f', 0, 0};
    with_header.insert(with_header.end(), exif.begin(), exif.end());
    for (std::size_t i = 0; i < with_header.size(); ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", with_header[i]);
        text += hex;
        // A line break after every 36th byte gives lines of 72 hex digits.
        if (i % 36 == 35) text += "\n";
    }
    text += "\n";
    // The keyword and its zero separator open a tEXt chunk's data. The hex text follows them.
    Bytes data{'R', 'a', 'w', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e',
               ' ', 't', 'y', 'p', 'e', ' ', 'e', 'x', 'i', 'f', 0};
    return data + Bytes(text.begin(), text.end());
}

Bytes ztxt(const Bytes& text_data) {
    // keyword and its terminator, compression method 0, then the text compressed
    const auto keyword_end = std::find(text_data.begin(), text_data.end(), 0) + 1;
    Bytes data(text_data.begin(), keyword_end);
    data.push_back(0);
    return data + colour_fixtures::zlib_compressed(Bytes(keyword_end, text_data.end()));
}

struct TextCase {
    const char* name;
    std::function<Bytes()> png;
    int width, height;  // as opened, of a stored 8 x 6
};

class PngExifText : public testing::TestWithParam<TextCase> {};

TEST_P(PngExifText, TurnsThePictureUpright) {
    const auto opened = open_bytes(GetParam().png(), ".png");
    // Orientations 6 and 8 turn the stored 8 x 6 picture into 6 x 8, while 3 and 1 keep 8 x 6.
    // Every case the reader must ignore also expects 8 x 6.
    EXPECT_EQ(opened.picture.width(), GetParam().width);
    EXPECT_EQ(opened.picture.height(), GetParam().height);
}

// In the eXIf row, the chunk's orientation 1 must win over the text's 6, so that picture stays 8 x
// 6.
INSTANTIATE_TEST_SUITE_P(
    Chunks, PngExifText,
    testing::Values(
        TextCase{"text_before_the_pixels", [] { return png_with(chunk("tEXt", raw_profile_text(exif_block(6)))); }, 6,
                 8},
        TextCase{"compressed_text_after_the_pixels",
                 [] { return png_with({}, chunk("zTXt", ztxt(raw_profile_text(exif_block(8))))); }, 6, 8},
        TextCase{"orientation_3_keeps_the_shape",
                 [] { return png_with(chunk("zTXt", ztxt(raw_profile_text(exif_block(3))))); }, 8, 6},
        TextCase{"exif_chunk_wins_over_the_text",
                 [] { return png_with(chunk("tEXt", raw_profile_text(exif_block(6))) + chunk("eXIf", exif_block(1))); },
                 8, 6},
        TextCase{"another_keyword_is_ignored",
                 [] {
                     Bytes text = raw_profile_text(exif_block(6));
                     // Index 12 is the t of type. The expected 8 x 6 shows that the keyword has to
                     // match case for case.
                     text[12] = 'T';  // "Raw profile Type exif"
                     return png_with(chunk("tEXt", text));
                 },
                 8, 6},
        TextCase{"text_with_a_bad_crc_is_ignored",
                 [] { return png_with(chunk("tEXt", raw_profile_text(exif_block(6)), false)); }, 8, 6},
        TextCase{"text_cut_short_is_ignored",
                 [] {
                     Bytes text = raw_profile_text(exif_block(6));
                     // Dropping the last 20 bytes leaves fewer hex digits than the count
                     // announces, so the text is not used.
                     text.resize(text.size() - 20);
                     return png_with(chunk("tEXt", text));
                 },
                 8, 6}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- BMP: V4 and V5 colour spaces ------------------------------------------------------------

using test_bytes::put32;

// A bitmap of 4 x 2 pixels, 24 bits, with a V4 (108) or V5 (124) header naming `colour_space`,
// its endpoints and gammas; `profile` goes after the pixels (`profile_first`: before them).
Bytes bmp_with_colour_space(std::uint32_t header_size, std::uint32_t colour_space,
                            const std::vector<std::int32_t>& endpoints, const std::vector<std::uint32_t>& gammas,
                            const Bytes& profile = {}, bool profile_first = false) {
    Bytes pixels;
    // Two rows of 12 bytes hold four 24-bit pixels each, filled with a ramp of differing values.
    for (std::uint32_t i = 0; i < 2 * 12; ++i) pixels.push_back(std::uint8_t(40 + i * 7));
    return colour_fixtures::bmp_file(4, 2, pixels, header_size, colour_space, endpoints, gammas, profile,
                                     profile_first);
}

// kCalibrated is zero. The others are the colour-space values the BMP header takes, used as they
// stand.
constexpr std::uint32_t kCalibrated = 0, kSrgb = 0x73524742, kEmbedded = 0x4D424544, kLinked = 0x4C494E4B;

// The reference profile's colorants (D50 XYZ) as fixed point 2.30 endpoints.
std::vector<std::int32_t> endpoints_of(const Bytes& profile) {
    // The profile must open and carry all three colorant tags, because neither the handle nor the
    // tag pointers are checked.
    cmsHPROFILE handle = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
    std::vector<std::int32_t> endpoints;
    for (const cmsTagSignature tag : {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag}) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(handle, tag));
        // Each X, Y and Z becomes a 2.30 fixed-point value rounded to nearest, so 0.5 becomes
        // 536870912. The nine values come out as red, green, then blue, each in X, Y, Z order.
        for (const double v : {xyz->X, xyz->Y, xyz->Z}) endpoints.push_back(std::int32_t(v * (1 << 30) + 0.5));
    }
    cmsCloseProfile(handle);
    return endpoints;
}

TEST(BmpColourSpace, CalibratedEndpointsAndGammasBecomeAProfile) {
    const Bytes reference = p3_gamma22_profile();
    // The header's gammas are 16.16 fixed point. 65536 / 0.45455 is about 144177.8, which rounds
    // to 144178, the same 2.2 curve as the reference.
    const std::uint32_t gamma = std::uint32_t(65536 / 0.45455 + 0.5);
    // 108 and 124 are the V4 and V5 header sizes. Both must turn endpoints and gammas into the
    // same conversion.
    for (const std::uint32_t header_size : {108u, 124u}) {
        SCOPED_TRACE(header_size);
        const auto opened = open_bytes(
            bmp_with_colour_space(header_size, kCalibrated, endpoints_of(reference), {gamma, gamma, gamma}), ".bmp");
        EXPECT_EQ(opened.picture.width(), 4);
        expect_same_conversion(opened.icc_profile, reference);
    }
}

TEST(BmpColourSpace, AnEmbeddedProfileIsReadAfterThePixelsOrBeforeThem) {
    const Bytes p3 = colour_fixtures::display_p3_profile();
    for (const bool first : {false, true}) {
        SCOPED_TRACE(first ? "before the pixels" : "after the pixels");
        // The embedded profile must come back byte for byte whether it lies after the pixels or
        // before them.
        const auto opened = open_bytes(bmp_with_colour_space(124, kEmbedded, {}, {}, p3, first), ".bmp");
        EXPECT_EQ(opened.picture.width(), 4);
        EXPECT_EQ(opened.icc_profile, p3);
    }
}

struct BmpCase {
    const char* name;
    std::function<Bytes()> bmp;
};

class BmpWithoutProfile : public testing::TestWithParam<BmpCase> {};

TEST_P(BmpWithoutProfile, OpensAsSrgb) {
    const auto opened = open_bytes(GetParam().bmp(), ".bmp");
    // Every row must still decode as a picture 4 pixels wide, and none may yield a profile.
    EXPECT_EQ(opened.picture.width(), 4);
    EXPECT_TRUE(opened.icc_profile.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Headers, BmpWithoutProfile,
    testing::Values(
        BmpCase{"srgb", [] { return bmp_with_colour_space(124, kSrgb, {}, {}); }},
        // A linked profile names a file elsewhere: never opened.
        BmpCase{"linked_profile",
                [] {
                    // The linked profile's data is a path with its terminating zero. The expected
                    // empty profile shows the named file is not read.
                    const std::string name = "/etc/passwd";
                    return bmp_with_colour_space(124, kLinked, {}, {}, Bytes(name.begin(), name.end() + 1));
                }},
        BmpCase{"calibrated_with_zero_gammas",
                [] { return bmp_with_colour_space(108, kCalibrated, endpoints_of(p3_gamma22_profile()), {}); }},
        BmpCase{"calibrated_with_zero_endpoints",
                [] {
                    // This is the opposite case: the gammas are given and the endpoints are left
                    // empty.
                    return bmp_with_colour_space(108, kCalibrated, {}, {0x23333, 0x23333, 0x23333});
                }},
        BmpCase{"embedded_profile_past_the_end",
                [] {
                    Bytes bmp = bmp_with_colour_space(124, kEmbedded, {}, {}, colour_fixtures::display_p3_profile());
                    // Cutting 100 bytes off the end leaves the embedded profile running past the
                    // end of the file.
                    bmp.resize(bmp.size() - 100);
                    return bmp;
                }},
        BmpCase{"embedded_profile_inside_the_headers",
                [] {
                    Bytes bmp = bmp_with_colour_space(124, kEmbedded, {}, {}, colour_fixtures::display_p3_profile());
                    // 14 is the file header's size, and 112 is the place of the V5 header's
                    // profile-offset field. That offset counts from the V5 header's start, so 0
                    // points back into the headers.
                    put32(bmp, 14 + 112, 0);  // the profile "at" the header's start
                    return bmp;
                }}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
