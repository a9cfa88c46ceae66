// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG, WebP, TIFF, HEIF and JPEG XL readers against files written by other programs' encoders
// (scripts/make-picture-fixtures.py): each picture codes its coordinates in its colours, and the
// same formulas here give the colour every pixel must read back as.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/support/pixel_compare.h"

#include "main_window/picture_files.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/picture_loader.h"

using namespace graphics;
using picture_files::load_picture;

namespace {

// Folder holding the fixture files, taken from the ZARVO_PICTURE_FIXTURES macro; each test appends
// "/" and a file name to it.
const std::string kFixtures = ZARVO_PICTURE_FIXTURES;
// Every fixture is 37 by 23 pixels: ReadsEveryPixel asserts this size before comparing any pixel,
// and the preview test derives its reduced height from it.
constexpr int kWidth = 37, kHeight = 23;

// The same formulas as scripts/make-picture-fixtures.py.
Rgb rgb8(int x, int y) { return {std::uint8_t(7 * x), std::uint8_t(11 * y), std::uint8_t(3 * x + 5 * y)}; }
// Masked to 0..255, so it wraps: at (36, 22) the sum is 468 + 154 = 622, which reads as 622 & 255
// = 110.
int alpha8(int x, int y) { return (x * 13 + y * 7) & 255; }
// Largest value at this size is 36 * 5 + 22 * 3 = 246, so the mask never changes a value here.
int grey8(int x, int y) { return (x * 5 + y * 3) & 255; }

// 16 bits per channel read back as 8, rounded.
int to8(int v16) { return (v16 * 255 + 32767) / 65535; }
// Each channel is masked to 16 bits before to8 rounds it to 8. Adding 32767, about half of 65535,
// before the division makes it round to nearest, so 128 reads as 0 and 129 as 1. At (36, 22) red
// is 63756 + 66 = 63822, read as 248. Blue is 36 * 22 * 97 = 76824, which wraps to 11288 and reads
// as 44.
Rgb rgb16(int x, int y) {
    return {std::uint8_t(to8((x * 1771 + y * 3) & 0xFFFF)), std::uint8_t(to8((y * 2857 + x) & 0xFFFF)),
            std::uint8_t(to8((x * y * 97) & 0xFFFF))};
}
// Wraps like the colours: at (36, 22) the sum 54000 + 19800 = 73800 masks to 8264, which to8 turns
// into 32, nearly transparent.
int alpha16(int x, int y) { return to8((x * 1500 + y * 900) & 0xFFFF); }

// The colour a pixel with alpha must read back as once composited onto white, rounded to nearest
// by the +127. Alpha 255 leaves the colour unchanged, alpha 0 gives 255 in every channel, and
// black at alpha 128 gives (255 * 127 + 127) / 255 = 127.
Rgb over_white(Rgb c, int alpha) {
    // The integer sum stays within int: at most 255 * 255 + 127.
    auto blend = [alpha](int v) { return std::uint8_t((v * alpha + 255 * (255 - alpha) + 127) / 255); };
    return {blend(c.r), blend(c.g), blend(c.b)};
}
// Grey samples are expected back as RGB with all three channels equal.
Rgb grey(int v) { return {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)}; }

// Lossy WebP: the largest error per channel dwebp shows on these files is 3 (grey) and 6
// (colour); a little more leaves room for another libwebp version.
constexpr int kLossyGreyTolerance = 4, kLossyColourTolerance = 8;

// One fixture file and the colour every one of its pixels must read back as; used by both
// PictureFormat tests.
struct FormatCase {
    // Becomes the test's name suffix through each instantiation's name lambda, so it must be
    // unique within one instantiation and hold only letters, digits and underscores.
    const char* name;
    // Relative to kFixtures.
    const char* file;
    // Called with column then row of the upright picture, so orientation fixtures expect the same
    // formula as their upright counterparts.
    std::function<Rgb(int x, int y)> expected;
    // Compared as the absolute difference of each channel, not of the summed channels.
    int tolerance;  // per channel: 0 for lossless files
    // The preview is sampled by nearest pixel; false where the library scales while decoding
    // (then only its size is checked).
    bool preview_sampled = true;
};

// The ASSERTs return only from this helper, so the pixel comparison never runs on a picture of the
// wrong size.
void expect_pixels(const Bitmap& picture, const FormatCase& c, int step = 1) {
    ASSERT_EQ(picture.width(), kWidth);
    ASSERT_EQ(picture.height(), kHeight);
    // The step argument is handed on unchanged; ReadsEveryPixel leaves it at 1.
    expect_pixels_near(picture, c.expected, c.tolerance, step);
}

// Empty fixture: each INSTANTIATE_TEST_SUITE_P below runs both tests on its list of FormatCase
// rows.
class PictureFormat : public testing::TestWithParam<FormatCase> {};

// Full decode through the same entry point the main window uses, checked pixel by pixel.
TEST_P(PictureFormat, ReadsEveryPixel) {
    const FormatCase& c = GetParam();
    // Filter index 4 is the one the reader-choice cases below name "all pictures", so the reader
    // is not narrowed by the dialog filter.
    const Bitmap picture = load_picture(kFixtures + "/" + c.file, 4);
    expect_pixels(picture, c);
}

// Checks the reduced preview against the full-size formula sampled at the nearest source pixel.
TEST_P(PictureFormat, PreviewIsTheSameColoursReduced) {
    const FormatCase& c = GetParam();
    // Asks for a preview that fits 18 by 18 and picks the reader by the file's extension.
    const Thumbnail thumbnail = load_thumbnail_by_extension(kFixtures + "/" + c.file, {18, 18});
    // The full picture size must be reported even though only the reduced bitmap is decoded.
    EXPECT_EQ(thumbnail.size, (Size{kWidth, kHeight}));
    const Bitmap& small = thumbnail.reduced;
    ASSERT_EQ(small.width(), 18);
    // Aspect kept by integer division: 18 * 23 / 37 = 414 / 37 = 11 rows.
    ASSERT_EQ(small.height(), 18 * kHeight / kWidth);
    // Libraries that scale while decoding blend neighbouring pixels, so their colours cannot match
    // one source pixel.
    if (!c.preview_sampled) return;
    for (int i = 0; i < small.height(); ++i) {
        for (int j = 0; j < small.width(); ++j) {
            const Rgb got = small.pixel(j, i);
            // Each preview pixel maps to the top-left source pixel of its cell: column 17 maps to
            // 17 * 37 / 18 = 34, row 10 to 10 * 23 / 11 = 20.
            const Rgb want = c.expected(j * kWidth / small.width(), i * kHeight / small.height());
            // The channels are promoted to int before subtracting, so the difference can be
            // negative and abs gives its size. The first bad pixel stops the test and reports its
            // column and row.
            ASSERT_LE(std::abs(got.r - want.r), c.tolerance) << j << ", " << i;
            ASSERT_LE(std::abs(got.g - want.g), c.tolerance) << j << ", " << i;
            ASSERT_LE(std::abs(got.b - want.b), c.tolerance) << j << ", " << i;
        }
    }
}

// Lossless PNG in 8 and 16 bits, interlaced and not, with and without alpha, grey and palette;
// every row must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Png, PictureFormat,
    testing::Values(
        FormatCase{"rgb8", "rgb8.png", rgb8, 0}, FormatCase{"rgb8_interlaced", "rgb8_interlaced.png", rgb8, 0},
        FormatCase{"rgb16", "rgb16.png", rgb16, 0},
        FormatCase{"rgba8_over_white", "rgba8.png", [](int x, int y) { return over_white(rgb8(x, y), alpha8(x, y)); },
                   0},
        FormatCase{"rgba8_interlaced", "rgba8_interlaced.png",
                   [](int x, int y) { return over_white(rgb8(x, y), alpha8(x, y)); }, 0},
        FormatCase{"rgba16_over_white", "rgba16.png",
                   [](int x, int y) { return over_white(rgb16(x, y), alpha16(x, y)); }, 0},
        FormatCase{"grey8", "grey8.png", [](int x, int y) { return grey(grey8(x, y)); }, 0},
        FormatCase{"grey_alpha8", "greya8.png",
                   [](int x, int y) { return over_white(grey(grey8(x, y)), alpha8(x, y)); }, 0},
        FormatCase{"grey4", "grey4.png", [](int x, int y) { return grey(((x + y) % 16) * 17); }, 0},
        FormatCase{
            "palette", "palette.png",
            [](int x, int y) {
                // Palette colours: red steps 0, 85, 170, 255 with the column, green the same with
                // the row, and blue alternates 0 and 255 like a checkerboard. grey4 above works
                // the same way: its 16 levels times 17 span 0 to 255.
                return Rgb{std::uint8_t((x % 4) * 85), std::uint8_t((y % 4) * 85), std::uint8_t(((x + y) % 2) * 255)};
            },
            0}),
    [](const auto& row) { return std::string(row.param.name); });

// A PNG that ImageMagick made from a quality 100 JPEG without chroma subsampling keeps the
// JPEG's error: at most 3 levels per channel on this picture.
constexpr int kFromJpegTolerance = 4;

// The upright picture stored turned or mirrored with the orientation that shows it upright again
// (PNG eXIf and WebP EXIF chunks written by Pillow, TIFF tags by ImageMagick), and upright ones
// whose tag is out of range or damaged, which read as stored.
INSTANTIATE_TEST_SUITE_P(
    PngOrientation, PictureFormat,
    testing::Values(FormatCase{"orientation1", "rgb8_orientation1.png", rgb8, 0},
                    FormatCase{"orientation2", "rgb8_orientation2.png", rgb8, 0},
                    FormatCase{"orientation3", "rgb8_orientation3.png", rgb8, 0},
                    FormatCase{"orientation4", "rgb8_orientation4.png", rgb8, 0},
                    FormatCase{"orientation5", "rgb8_orientation5.png", rgb8, 0},
                    FormatCase{"orientation6", "rgb8_orientation6.png", rgb8, 0},
                    FormatCase{"orientation7", "rgb8_orientation7.png", rgb8, 0},
                    FormatCase{"orientation8", "rgb8_orientation8.png", rgb8, 0},
                    FormatCase{"orientation5_alpha_over_white", "rgba8_orientation5.png",
                               [](int x, int y) { return over_white(rgb8(x, y), alpha8(x, y)); }, 0},
                    FormatCase{"orientation6_interlaced", "rgb8_orientation6_interlaced.png", rgb8, 0},
                    FormatCase{"orientation5_interlaced_alpha_over_white", "rgba8_orientation5_interlaced.png",
                               [](int x, int y) { return over_white(rgb8(x, y), alpha8(x, y)); }, 0},
                    FormatCase{"orientation6_exif_after_pixels", "rgb8_orientation6_exif_after_pixels.png", rgb8,
                               kFromJpegTolerance},
                    FormatCase{"out_of_range_9_as_stored", "rgb8_orientation9.png", rgb8, 0},
                    FormatCase{"out_of_range_0_as_stored", "rgb8_orientation0.png", rgb8, 0},
                    FormatCase{"garbage_exif_as_stored", "rgb8_exif_garbage.png", rgb8, 0},
                    FormatCase{"cut_exif_as_stored", "rgb8_exif_cut.png", rgb8, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// Every WebP row sets preview_sampled to false, so its preview is checked only for size.
INSTANTIATE_TEST_SUITE_P(
    WebPOrientation, PictureFormat,
    testing::Values(FormatCase{"orientation3", "rgb8_orientation3.webp", rgb8, 0, false},
                    FormatCase{"orientation6", "rgb8_orientation6.webp", rgb8, 0, false},
                    FormatCase{"orientation7", "rgb8_orientation7.webp", rgb8, 0, false},
                    FormatCase{"orientation8_alpha_over_white", "rgba8_orientation8.webp",
                               [](int x, int y) { return over_white(rgb8(x, y), alpha8(x, y)); }, 0, false},
                    FormatCase{"out_of_range_9_as_stored", "rgb8_orientation9.webp", rgb8, 0, false},
                    FormatCase{"garbage_exif_as_stored", "rgb8_exif_garbage.webp", rgb8, 0, false}),
    [](const auto& row) { return std::string(row.param.name); });

// TIFF orientations, including the out-of-range 0 and 9 that must read as stored; previews are
// sampled, as in PNG.
INSTANTIATE_TEST_SUITE_P(TiffOrientation, PictureFormat,
                         testing::Values(FormatCase{"orientation1", "rgb8_orientation1.tif", rgb8, 0},
                                         FormatCase{"orientation2", "rgb8_orientation2.tif", rgb8, 0},
                                         FormatCase{"orientation3", "rgb8_orientation3.tif", rgb8, 0},
                                         FormatCase{"orientation4", "rgb8_orientation4.tif", rgb8, 0},
                                         FormatCase{"orientation5", "rgb8_orientation5.tif", rgb8, 0},
                                         FormatCase{"orientation6", "rgb8_orientation6.tif", rgb8, 0},
                                         FormatCase{"orientation7", "rgb8_orientation7.tif", rgb8, 0},
                                         FormatCase{"orientation8", "rgb8_orientation8.tif", rgb8, 0},
                                         FormatCase{"out_of_range_0_as_stored", "rgb8_orientation0.tif", rgb8, 0},
                                         FormatCase{"out_of_range_9_as_stored", "rgb8_orientation9.tif", rgb8, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

// Lossy rows use the tolerances above; animated.webp must read back as its first frame, which is
// the rgb8 picture.
INSTANTIATE_TEST_SUITE_P(
    WebP, PictureFormat,
    testing::Values(FormatCase{"lossless", "rgb8_lossless.webp", rgb8, 0, false},
                    FormatCase{"lossless_alpha_over_white", "rgba8_lossless.webp",
                               [](int x, int y) { return over_white(rgb8(x, y), alpha8(x, y)); }, 0, false},
                    FormatCase{"animation_first_frame", "animated.webp", rgb8, 0, false},
                    FormatCase{"lossy_grey", "grey8_lossy.webp", [](int x, int y) { return grey(grey8(x, y)); },
                               kLossyGreyTolerance, false},
                    FormatCase{"lossy_colour", "rgb8_lossy.webp", rgb8, kLossyColourTolerance, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Strip, LZW and tiled layouts must all decode exactly. two_pages.tif must read as its first page.
// The grey row uses the .tiff extension, so both TIFF extensions are exercised.
INSTANTIATE_TEST_SUITE_P(
    Tiff, PictureFormat,
    testing::Values(FormatCase{"strips", "rgb8_strips.tif", rgb8, 0}, FormatCase{"lzw", "rgb8_lzw.tif", rgb8, 0},
                    FormatCase{"tiles", "rgb8_tiles.tif", rgb8, 0}, FormatCase{"rgb16", "rgb16.tif", rgb16, 0},
                    FormatCase{"alpha_over_white", "rgba8.tif",
                               [](int x, int y) { return over_white(rgb8(x, y), alpha8(x, y)); }, 0},
                    FormatCase{"grey", "grey8.tiff", [](int x, int y) { return grey(grey8(x, y)); }, 0},
                    FormatCase{"first_of_two_pages", "two_pages.tif", rgb8, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// Debian's heif-enc writes its "lossless" files without the colour box that marks them as RGB,
// so they go through YCbCr and come back within 1 level (its own heif-convert shows the same).
constexpr int kHeifLosslessTolerance = 1;

// HEIF previews keep the default nearest-pixel sampling, so the preview test compares them with
// the same tolerance as the full decode. The lossy grey HEIC row reuses the lossy WebP grey
// tolerance of 4.
INSTANTIATE_TEST_SUITE_P(
    Heif, PictureFormat,
    testing::Values(FormatCase{"heic_lossless", "rgb8_lossless.heic", rgb8, kHeifLosslessTolerance},
                    FormatCase{"avif_lossless", "rgb8_lossless.avif", rgb8, kHeifLosslessTolerance},
                    FormatCase{"avif_lossless_alpha_over_white", "rgba8_lossless.avif",
                               [](int x, int y) { return over_white(rgb8(x, y), alpha8(x, y)); },
                               kHeifLosslessTolerance},
                    FormatCase{"heic_lossy_grey", "grey8_lossy.heic", [](int x, int y) { return grey(grey8(x, y)); },
                               kLossyGreyTolerance}),
    [](const auto& row) { return std::string(row.param.name); });

// JPEG XL by cjxl, lossless. The lossy files (XYB at distance 1) move this busy picture's
// colours by up to about 25 levels at its edges: jxl_reader_test checks them against djxl.
INSTANTIATE_TEST_SUITE_P(Jxl, PictureFormat,
                         testing::Values(FormatCase{"lossless", "rgb8_lossless.jxl", rgb8, 0},
                                         FormatCase{"lossless_alpha_over_white", "rgba8_lossless.jxl",
                                                    [](int x, int y) { return over_white(rgb8(x, y), alpha8(x, y)); },
                                                    0},
                                         FormatCase{"lossless_grey", "grey8_lossless.jxl",
                                                    [](int x, int y) { return grey(grey8(x, y)); }, 0},
                                         FormatCase{"animation_first_frame", "animated.jxl", rgb8, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

// The orientation goes into the codestream (cjxl takes it from the PNG's eXIf chunk); libjxl
// turns the picture upright.
INSTANTIATE_TEST_SUITE_P(JxlOrientation, PictureFormat,
                         testing::Values(FormatCase{"orientation1", "rgb8_orientation1.jxl", rgb8, 0},
                                         FormatCase{"orientation2", "rgb8_orientation2.jxl", rgb8, 0},
                                         FormatCase{"orientation3", "rgb8_orientation3.jxl", rgb8, 0},
                                         FormatCase{"orientation4", "rgb8_orientation4.jxl", rgb8, 0},
                                         FormatCase{"orientation5", "rgb8_orientation5.jxl", rgb8, 0},
                                         FormatCase{"orientation6", "rgb8_orientation6.jxl", rgb8, 0},
                                         FormatCase{"orientation7", "rgb8_orientation7.jxl", rgb8, 0},
                                         FormatCase{"orientation8", "rgb8_orientation8.jxl", rgb8, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Reader choice ---------------------------------------------------------------------------

struct ChoiceCase {
    // Test name suffix; must be unique and a valid identifier.
    const char* name;
    // Copied into testing::TempDir() under this name, so only the name and filter change while the
    // bytes stay PNG.
    const char* file;  // a copy of rgb8.png under this name
    // Handed to load_picture as the open dialog's filter.
    int filter_index;
    // When set, load_picture must throw a graphics Error with exactly this message; compared with
    // EXPECT_STREQ.
    const char* error;  // nullptr: opens
};

// Checks that a file's content decides the reader when the filter or extension names another
// format.
class ReaderChoice : public testing::TestWithParam<ChoiceCase> {};

// Each run writes, loads and removes its own copy, so cases do not share files.
TEST_P(ReaderChoice, FollowsTheFilterThenTheExtension) {
    const ChoiceCase& c = GetParam();
    // The file name is appended directly to the temporary folder path.
    const std::string path = testing::TempDir() + c.file;
    {
        // Binary mode on both ends, so the bytes are copied unchanged.
        std::FILE* in = std::fopen((kFixtures + "/rgb8.png").c_str(), "rb");
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(in && out);
        // Copies in 4096-byte chunks until fread returns 0 at end of file.
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, n, out);
        // Closing the output flushes its buffered bytes, so load_picture reads the whole file and
        // not a short one.
        std::fclose(in);
        std::fclose(out);
    }
    // Width 37 is enough to show the PNG was decoded rather than refused.
    if (c.error == nullptr) {
        EXPECT_EQ(load_picture(path, c.filter_index).width(), kWidth);
    } else {
        // A load that returns is a failure. A graphics Error is checked by message, and any other
        // exception escapes to gtest, which reports it.
        try {
            (void)load_picture(path, c.filter_index);
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // The copy is removed so the next run starts without it.
    std::remove(path.c_str());
}

// Filters 1 and 2 (JPEG) and 3 (bitmap) still open PNG bytes by content. Case does not matter
// under filters 4 and 5. A .bmp or .gif name holding PNG bytes also opens.
INSTANTIATE_TEST_SUITE_P(
    Names, ReaderChoice,
    testing::Values(ChoiceCase{"png_under_jpeg_filter_opens_by_content", "a.png", 1, nullptr},
                    ChoiceCase{"png_under_second_jpeg_filter_opens_by_content", "b.png", 2, nullptr},
                    ChoiceCase{"png_under_bitmap_filter", "c.png", 3, nullptr},
                    ChoiceCase{"upper_case_under_all_pictures", "D.PNG", 4, nullptr},
                    ChoiceCase{"mixed_case_under_png_filter", "e.Png", 5, nullptr},
                    ChoiceCase{"png_bytes_named_bmp_open_by_content", "f.bmp", 5, nullptr},
                    // A name whose extension names no format opens by its content.
                    ChoiceCase{"png_bytes_under_unknown_extension_open_by_content", "g.gif", 4, nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
