// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/jpeg/jpeg_common.h"
#include "platform/graphics/formats/jpeg/jpeg_reader.h"
#include "platform/graphics/formats/jpeg/jpeg_writer.h"

#include <jerror.h>

#include "tests/support/error_of.h"
#include "tests/support/jpeg_markers.h"
#include "tests/support/libjpeg_encoder.h"
#include "tests/support/peak_memory.h"
#include "tests/support/temp_file.h"

using namespace graphics;
using Bytes = std::vector<std::uint8_t>;
using test_jpeg::find_marker;
using test_jpeg::scan_data;
using test_jpeg::ScanData;
using test_jpeg::with_size;

namespace {

// ---- Fixtures made with libjpeg itself ----------------------------------------------------

// Interleaved samples, `components` per pixel, rows packed.
struct Samples {
    // Pixel count across, also the row length in pixels; `at` and `pattern` both take rows as
    // exactly width times components bytes, with no padding between rows.
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<std::uint8_t> data;
    [[nodiscard]] std::uint8_t at(int x, int y, int c) const {
        // Sample c of pixel (x, y) in the packed layout. For example, with width 67 and 3
        // components, (x 2, y 1, c 1) is at byte (67 + 2) * 3 + 1 = 208.
        return data[(std::size_t(y) * width + x) * components + c];
    }
};

// Smooth gradients plus a few hard edges, like a photo with some detail.
Samples pattern(int width, int height, int components) {
    // The buffer holds exactly width * height * components bytes, so every sample is written once
    // by the loops below.
    Samples s{width, height, components, std::vector<std::uint8_t>(std::size_t(width) * height * components)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) {
                // A ramp along x weighted by c + 1 and a ramp along y weighted by 3 - c, divided
                // by 4. Each part is at most 255 * 4, so v stays in 0 to 255 for up to four
                // components. For example, with c 0 at the right edge of the top row, v is (255 +
                // 0) / 4 = 63.
                int v = (x * 255 / std::max(1, width - 1) * (c + 1) + y * 255 / std::max(1, height - 1) * (3 - c)) / 4;
                // Tiles 16 wide and 12 tall whose tile column plus tile row is a multiple of 5 are
                // inverted, which gives the hard edges.
                if ((x / 16 + y / 12) % 5 == 0) v = 255 - v;
                s.data[(std::size_t(y) * width + x) * components + c] = static_cast<std::uint8_t>(v & 0xFF);
            }
        }
    }
    return s;
}

struct EncodeOptions {
    J_COLOR_SPACE input = JCS_RGB;
    // jpeg_set_colorspace is called only when this is set, so the input colour space alone decides
    // what is stored otherwise.
    J_COLOR_SPACE stored = JCS_UNKNOWN;  // JCS_UNKNOWN: libjpeg's default for the input
    bool progressive = false;
    bool plain_cmyk = false;   // no Adobe marker: samples are ink amounts, not inverted
    bool full_chroma = false;  // 1x1 sampling for all components instead of 2x2 luminance
    int quality = 90;
};

// test_jpeg::encode takes the image description, a callback that adjusts the compress settings,
// and a callback that fills one row at a time.
Bytes libjpeg_encode(const Samples& s, const EncodeOptions& options) {
    return test_jpeg::encode(
        {s.width, s.height, s.components, options.input},
        [&](jpeg_compress_struct& info) {
            // jpeg_set_colorspace rewrites the per-component settings, sampling factors included,
            // so it has to run before the full_chroma override below or that override would be
            // lost.
            if (options.stored != JCS_UNKNOWN) jpeg_set_colorspace(&info, options.stored);
            if (options.plain_cmyk) info.write_Adobe_marker = FALSE;
            // Passing TRUE forces baseline-compatible 8-bit quantisation values.
            jpeg_set_quality(&info, options.quality, TRUE);
            if (options.full_chroma) {
                for (int c = 0; c < info.num_components; ++c)
                    info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
            }
            // jpeg_simple_progression builds its scan script for the current component count, so
            // it runs last, after the colour space has been fixed.
            if (options.progressive) jpeg_simple_progression(&info);
        },
        [&](int y, JSAMPLE* row) {
            // One packed row: width times components bytes, copied from row y of the samples.
            const std::size_t length = std::size_t(s.width) * s.components;
            std::copy_n(&s.data[std::size_t(y) * length], length, row);
        });
}

// libjpeg's own decode with the settings the reader promises.
Samples libjpeg_decode(const Bytes& bytes, J_COLOR_SPACE out) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    // Warnings, such as those for damaged data, print nothing. Errors still go to libjpeg's
    // default error_exit.
    errors.emit_message = [](j_common_ptr, int) {};
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = out;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    info.do_block_smoothing = TRUE;
    jpeg_start_decompress(&info);
    // output_components follows out_color_space: 3 for JCS_RGB and 1 for JCS_GRAYSCALE.
    Samples s{int(info.output_width), int(info.output_height), info.output_components, {}};
    s.data.resize(std::size_t(s.width) * s.height * s.components);
    // One scanline per call. output_scanline advances by the number of lines read, which is also
    // the row that is filled next.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &s.data[std::size_t(info.output_scanline) * s.width * s.components];
        jpeg_read_scanlines(&info, &row, 1);
    }
    // Finish before destroy, so libjpeg reads on to the end of the image before its memory is
    // released.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return s;
}

// Mean of |a - b| over all channels of two 24-bit bitmaps of the same size.
double mean_difference(const Bitmap& a, const Bitmap& b) {
    // Iterates over a's size and reads b at the same coordinates, so b must be at least as large
    // as a. Both are read through pixel(), so any bit depth compares as RGB.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Rgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    }
    // For example, two 2 x 1 bitmaps that differ only by 3 in one red value give 3 / 6 = 0.5.
    return sum / (3.0 * a.width() * a.height());
}

// ---- Colour: exactly libjpeg's own decode ---------------------------------------------------

struct ColourCase {
    const char* name;
    int width, height;
    EncodeOptions options;
};

class JpegColour : public testing::TestWithParam<ColourCase> {};

// Both the in-memory and the file reader must reproduce libjpeg's own decode byte for byte, and
// must zero each row's bytes from width * 3 up to the stride.
TEST_P(JpegColour, MatchesLibjpegDecodeExactly) {
    const ColourCase& c = GetParam();
    const Bytes file = libjpeg_encode(pattern(c.width, c.height, 3), c.options);
    const Samples expected = libjpeg_decode(file, JCS_RGB);
    const TempFile temp(file);
    // Both bitmaps are decoded before the loop starts, and each one is checked in the same way.
    for (const Bitmap& bitmap : {decode_jpeg(file), read_jpeg_file(temp.path())}) {
        ASSERT_EQ(bitmap.width(), c.width);
        ASSERT_EQ(bitmap.height(), c.height);
        ASSERT_EQ(bitmap.bits_per_pixel(), 24);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const Rgb p = bitmap.pixel(x, y);
                ASSERT_EQ(p, (Rgb{expected.at(x, y, 0), expected.at(x, y, 1), expected.at(x, y, 2)})) << x << "," << y;
            }
            // row padding is defined (zero), not left over memory
            for (std::size_t i = std::size_t(c.width) * 3; i < bitmap.stride(); ++i) ASSERT_EQ(bitmap.row(y)[i], 0);
        }
    }
}

// 67 x 45 is a multiple of neither 8 nor 16, so the edge blocks are partial. StoredAsRgb keeps RGB
// in the file with no YCbCr step, and OnePixel is the smallest picture.
INSTANTIATE_TEST_SUITE_P(Files, JpegColour,
                         testing::Values(ColourCase{"Baseline420", 67, 45, {}},
                                         ColourCase{"Baseline444", 40, 33, {.full_chroma = true}},
                                         ColourCase{"Progressive420", 67, 45, {.progressive = true}},
                                         ColourCase{"OnePixel", 1, 1, {}},
                                         ColourCase{"StoredAsRgb", 30, 17, {.stored = JCS_RGB}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(JpegReader, ProgressiveDecodesLikeBaseline) {
    const Samples source = pattern(96, 64, 3);
    // Same samples and quality 90 for both encodes; only the scan structure differs.
    const Bitmap baseline = decode_jpeg(libjpeg_encode(source, {}));
    const Bitmap progressive = decode_jpeg(libjpeg_encode(source, {.progressive = true}));
    ASSERT_EQ(progressive.width(), 96);
    ASSERT_EQ(progressive.height(), 64);
    // A mean channel difference under one level is allowed between the two decodes.
    EXPECT_LT(mean_difference(baseline, progressive), 1.0);
}

// ---- Grayscale: 236 dithered levels -----------------------------------------------------------

TEST(JpegReader, GrayscaleIsDitheredTo236Levels) {
    const int width = 80, height = 48;
    // Width 80 and height 48 are multiples of 8, so the 8 x 8 block loops below cover every pixel
    // without a bounds check.
    const Bytes file = libjpeg_encode(pattern(width, height, 1), {.input = JCS_GRAYSCALE});
    const Samples gray = libjpeg_decode(file, JCS_GRAYSCALE);
    const Bitmap bitmap = decode_jpeg(file);
    ASSERT_EQ(bitmap.bits_per_pixel(), 8);
    ASSERT_EQ(bitmap.width(), width);
    ASSERT_EQ(bitmap.height(), height);
    // 236 palette entries, with entry i holding the gray level i * 255 / 235 rounded.
    ASSERT_EQ(bitmap.palette().size(), 236u);
    for (int i = 0; i < 236; ++i) {
        // For example, i 88 gives 95.49, so 95, and i 89 gives 96.57, so 97; this is why 96 has no
        // entry of its own.
        const auto level = static_cast<std::uint8_t>(std::lround(i * 255.0 / 235.0));
        ASSERT_EQ(bitmap.palette()[i], (Rgb{level, level, level})) << i;
    }
    // Every pixel stays near its source; 8x8 block means match within a fraction of a step.
    for (int by = 0; by < height; by += 8) {
        for (int bx = 0; bx < width; bx += 8) {
            double ours = 0, theirs = 0;
            for (int y = by; y < by + 8; ++y) {
                for (int x = bx; x < bx + 8; ++x) {
                    // The raw byte is the palette index and has to name one of the 236 entries.
                    ASSERT_LT(bitmap.row(y)[x], 236);
                    const int v = bitmap.pixel(x, y).r;
                    // Dithering may move a single pixel by at most 2 from libjpeg's gray value.
                    ASSERT_LE(std::abs(v - gray.at(x, y, 0)), 2) << x << "," << y;
                    ours += v;
                    theirs += gray.at(x, y, 0);
                }
            }
            // Over each block of 64 pixels, the dithered mean must stay within half a level of the
            // source mean.
            EXPECT_NEAR(ours / 64, theirs / 64, 0.5) << bx << "," << by;
        }
    }
}

TEST(JpegReader, GrayscaleFlatAreaMeanIsKept) {
    // 96 is no level (95 and 97 are): dithering has to mix the two.
    Samples flat{64, 64, 1, std::vector<std::uint8_t>(64 * 64, 96)};
    // Quality 100 keeps the flat area at 96 through the codec, so any change in the mean comes
    // from the palette step.
    const Bitmap bitmap = decode_jpeg(libjpeg_encode(flat, {.input = JCS_GRAYSCALE, .quality = 100}));
    double sum = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) sum += bitmap.pixel(x, y).r;
    }
    // A mix of 95s and 97s can average 96 only when both appear in about equal numbers; a mean
    // within 0.1 of 96 is required.
    EXPECT_NEAR(sum / (64 * 64), 96.0, 0.1);
}

// ---- Four components ----------------------------------------------------------------------------

struct CmykCase {
    const char* name;
    EncodeOptions options;
    bool inverted;  // samples stored as 255 - ink, as Adobe writes them
};

class JpegCmyk : public testing::TestWithParam<CmykCase> {};

TEST_P(JpegCmyk, DecodesToTheInkColours) {
    const CmykCase& c = GetParam();
    // Four 16x16 patches of ink (c, m, y, k): red, green, blue and a 50% gray.
    const std::uint8_t inks[4][4] = {{0, 255, 255, 0}, {255, 0, 255, 0}, {255, 255, 0, 0}, {0, 0, 0, 128}};
    // The gray is 255 - 128 = 127, which is what half black leaves.
    const Rgb expected[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {127, 127, 127}};
    Samples s{32, 32, 4, std::vector<std::uint8_t>(32 * 32 * 4)};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Patch index from the quadrant: for example, x 20 and y 5 give 0 * 2 + 1 = 1, the
            // green patch at the top right.
            const int patch = (y / 16) * 2 + x / 16;
            for (int k = 0; k < 4; ++k) {
                const std::uint8_t ink = inks[patch][k];
                // Inverted cases store 255 - ink, so the same inks table serves both Adobe and
                // plain files.
                s.data[(std::size_t(y) * 32 + x) * 4 + k] = c.inverted ? std::uint8_t(255 - ink) : ink;
            }
        }
    }
    const Bitmap bitmap = decode_jpeg(libjpeg_encode(s, c.options));
    ASSERT_EQ(bitmap.bits_per_pixel(), 24);
    for (int patch = 0; patch < 4; ++patch) {
        // Sampled at the centre, offset 8 into its 16 x 16 patch, to stay clear of compression
        // ringing at the patch edges.
        const Rgb p = bitmap.pixel((patch % 2) * 16 + 8, (patch / 2) * 16 + 8);  // patch centre
        EXPECT_NEAR(p.r, expected[patch].r, 8) << patch;
        EXPECT_NEAR(p.g, expected[patch].g, 8) << patch;
        EXPECT_NEAR(p.b, expected[patch].b, 8) << patch;
    }
}

// Both Adobe cases keep libjpeg's Adobe marker and inverted samples, one stored as CMYK and one as
// YCCK. PlainCmyk has no Adobe marker and uses raw ink values.
INSTANTIATE_TEST_SUITE_P(
    Files, JpegCmyk,
    testing::Values(CmykCase{"AdobeCmyk", {.input = JCS_CMYK, .quality = 95}, true},
                    CmykCase{"AdobeYcck", {.input = JCS_CMYK, .stored = JCS_YCCK, .quality = 95}, true},
                    CmykCase{"PlainCmyk", {.input = JCS_CMYK, .plain_cmyk = true, .quality = 95}, false}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Damaged and hostile files ------------------------------------------------------------------

Bytes small_colour_file() { return libjpeg_encode(pattern(64, 48, 3), {}); }

// A progressive file whose first scan is repeated many times: each repeat only draws a warning
// from libjpeg, so without a limit the decoder would run through all of them.
Bytes many_scans_file(int repeats) {
    // A 16 x 16 progressive picture, the source of the first scan that is copied.
    const Bytes file = libjpeg_encode(pattern(16, 16, 3), {.progressive = true});
    // Everything before the first SOS, namely SOI, tables and frame header, is kept once.
    const std::size_t sos = find_marker(file, 0xDA);
    const std::size_t end = scan_data(file).front().end;
    Bytes out(file.begin(), file.begin() + std::ptrdiff_t(sos));
    // Each copy runs from the SOS marker to the end of the first scan's compressed data. The later
    // scans of the file are left out entirely.
    for (int i = 0; i < repeats; ++i)
        out.insert(out.end(), file.begin() + std::ptrdiff_t(sos), file.begin() + std::ptrdiff_t(end));
    // EOI closes the file after the last copy.
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// One hostile or damaged input: a function that builds the bytes, and the exact message both
// readers must give.
struct ErrorCase {
    const char* name;
    Bytes (*make)();
    const char* message;
};

class JpegReadError : public testing::TestWithParam<ErrorCase> {};

TEST_P(JpegReadError, FromMemoryAndFromFile) {
    // The bytes are built once and written to a temporary file, so both entry points see identical
    // input.
    const Bytes file = GetParam().make();
    const TempFile temp(file);
    EXPECT_EQ(error_of([&] { return decode_jpeg(file); }), GetParam().message);
    EXPECT_EQ(error_of([&] { return read_jpeg_file(temp.path()); }), GetParam().message);
}

// The numbers in these messages match the table further down, for example 41 for empty input, 52
// for a missing SOI and 59 for an unsupported SOF. The last two cases use the reader's own
// messages rather than libjpeg's.
INSTANTIATE_TEST_SUITE_P(
    Files, JpegReadError,
    testing::Values(
        ErrorCase{"BitmapFile", [] { return Bytes{'B', 'M', 0x3E, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0}; },
                  "JPEG error #52"},
        ErrorCase{"EmptyFile", [] { return Bytes{}; }, "JPEG error #41"},
        ErrorCase{"OnlyStartMarker",
                  [] {
                      // SOI alone, with no frame or scan after it.
                      return Bytes{0xFF, 0xD8};
                  },
                  "JPEG error #50"},                                                                     // no image
        ErrorCase{"ZeroWidth", [] { return with_size(small_colour_file(), 0, 48); }, "JPEG error #31"},  // empty image
        ErrorCase{"LosslessProcess",
                  [] {
                      Bytes f = small_colour_file();
                      // find_marker gives the position of the 0xFF byte, so + 1 is the marker
                      // code. Changing SOF0 into 0xC3 declares the lossless process, while the
                      // rest of the file stays as it was.
                      f[find_marker(f, 0xC0) + 1] = 0xC3;
                      return f;
                  },
                  "JPEG error #59"},  // unsupported SOF type
        ErrorCase{"HugeDeclaredSize", [] { return with_size(small_colour_file(), 65500, 65500); },
                  messages::kOutOfResources},
        ErrorCase{"TooManyScans", [] { return many_scans_file(1100); }, messages::kJpegTooManyScans}),
    [](const auto& row) { return std::string(row.param.name); });

// 169 megapixels, well inside the pixel limit: its coefficients (1 GB at 4:4:4) and the bitmap
// (500 MB) fit on any machine that can hold such a photo, so it opens, here with filler.
TEST(JpegReader, LargeProgressiveFullChromaOpens) {
    // 13000 x 13000 is 169 million pixels. At 4:4:4, three components of 2-byte coefficients come
    // to about 1 GB, and the 3-byte bitmap to about 507 MB.
    const Bytes file =
        with_size(libjpeg_encode(pattern(16, 16, 3), {.progressive = true, .full_chroma = true}), 13000, 13000);
    const Bitmap bitmap = decode_jpeg(file);
    EXPECT_EQ(bitmap.width(), 13000);
    EXPECT_EQ(bitmap.height(), 13000);
}

TEST(JpegReader, ManyScansBelowTheLimitStillDecode) {
    // 200 copies of the first scan stay under the limit, so the file still opens at its declared
    // size.
    const Bitmap bitmap = decode_jpeg(many_scans_file(200));
    EXPECT_EQ(bitmap.width(), 16);
}

TEST(JpegReader, HugeDeclaredSizeIsRefusedQuicklyWithoutAllocating) {
    // 65500 x 65500 is about 4.3 billion pixels, which has to be refused as out of resources
    // before any pixel buffer is made.
    const Bytes file = with_size(small_colour_file(), 65500, 65500);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(error_of([&] { return decode_jpeg(file); }), messages::kOutOfResources);
    // The refusal has to come from the size check, well before the 5 seconds are up.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));  // a hang, not a slow machine
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is the peak resident size in kilobytes, so the peak may grow by at most 20 MB
    // during the call.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 20 * 1024);  // kilobytes
}

TEST(JpegReader, JunkAfterTheLastScanKeepsThePicture) {
    const Bytes clean = small_colour_file();
    // The last two bytes are the EOI marker.
    Bytes junk(clean.begin(), clean.end() - 2);  // without EOI
    // 300 bytes of i * 7 truncated to 8 bits, so the run also contains 0xFF bytes that can look
    // like markers.
    for (int i = 0; i < 300; ++i) junk.push_back(static_cast<std::uint8_t>(i * 7));
    const Bitmap want = decode_jpeg(clean);
    const Bitmap got = decode_jpeg(junk);
    ASSERT_EQ(got.width(), want.width());
    // The junk after the last scan must not change a single pixel.
    EXPECT_EQ(mean_difference(got, want), 0.0);
}

TEST(JpegReader, MissingFile) {
    const std::string path = "/nonexistent/zarvo/picture.jpg";
    // The message names the path it was given, exactly as passed.
    EXPECT_EQ(error_of([&] { return read_jpeg_file(path); }), "Cannot open file " + path);
}

// ---- Thumbnails ----------------------------------------------------------------------------

struct ThumbnailCase {
    const char* name;
    int width, height;  // the picture
    int components;
    // fit_inside keeps the aspect ratio, so 1600 x 1200 becomes 164 x 123.
    Size at_least;  // the reduced copy's smallest allowed size: the picture fitted in 164 x 164
    // libjpeg rounds a scaled size up, so 437 at 3/8 is 163.875, which becomes 164.
    Size expected;  // libjpeg's smallest scale n/8 that still gives that much
};

class JpegThumbnail : public testing::TestWithParam<ThumbnailCase> {};

// The reported size comes from the header. The reduced copy is the smallest n/8 decode that
// reaches the fitted size in both directions.
TEST_P(JpegThumbnail, SizeFromTheHeaderAndTheSmallestScaleThatFillsTheBox) {
    const ThumbnailCase& c = GetParam();
    const Samples source = pattern(c.width, c.height, c.components);
    const TempFile temp(libjpeg_encode(source, {.input = c.components == 1 ? JCS_GRAYSCALE : JCS_RGB}));
    // The 164 x 164 box is passed through to fit_inside below to check the case's at_least figure.
    const Thumbnail thumbnail = read_jpeg_thumbnail(temp.path(), {164, 164});
    EXPECT_EQ(thumbnail.size, (Size{c.width, c.height}));
    EXPECT_EQ(fit_inside(thumbnail.size, {164, 164}), c.at_least);
    EXPECT_EQ((Size{thumbnail.reduced.width(), thumbnail.reduced.height()}), c.expected);

    // The reduced copy shows the picture: compare it with the full decode sampled down.
    const Bitmap full = read_jpeg_file(temp.path());
    const Bitmap& small = thumbnail.reduced;
    ASSERT_EQ(small.bits_per_pixel(), full.bits_per_pixel());
    double difference = 0;
    int samples = 0;
    // Every third pixel, with a 2-pixel margin left out so that edge effects of the scaling don't
    // count.
    for (int y = 2; y < small.height() - 2; y += 3) {
        for (int x = 2; x < small.width() - 2; x += 3) {
            const Rgb a = small.pixel(x, y);
            // Scaled back to the full picture: for example, with 200 across out of 1600, x 5 reads
            // full column 40.
            const Rgb b = full.pixel(x * c.width / small.width(), y * c.height / small.height());
            difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            ++samples;
        }
    }
    // 40 levels per channel leaves room for the differences scaling causes near the hard tile
    // edges.
    EXPECT_LT(difference / (3 * samples), 40.0) << "mean difference per channel";
}

INSTANTIATE_TEST_SUITE_P(Pictures, JpegThumbnail,
                         testing::Values(ThumbnailCase{"CameraShapedEighth", 1600, 1200, 3, {164, 123}, {200, 150}},
                                         ThumbnailCase{"JustOverTheBoxWhole", 170, 100, 3, {164, 96}, {170, 100}},
                                         ThumbnailCase{"SmallerThanTheBoxWhole", 120, 90, 3, {120, 90}, {120, 90}},
                                         ThumbnailCase{"HalfIsEnough", 400, 300, 3, {164, 123}, {200, 150}},
                                         ThumbnailCase{"HalfForANearSquare", 400, 420, 3, {156, 164}, {200, 210}},
                                         ThumbnailCase{"ThreeEighths", 437, 437, 3, {164, 164}, {164, 164}},
                                         ThumbnailCase{"TallGray", 300, 1400, 1, {35, 164}, {38, 175}}),
                         [](const auto& row) { return std::string(row.param.name); });

// A 629-byte file declaring 16000 x 12000: the pane reads its header and decodes an eighth of it
// (filler), never the 576 MB bitmap a full decode would make.
TEST(JpegThumbnail, HostileDeclaredSizeCostsOnlyTheReducedDecode) {
    // The declared 16000 x 12000 replaces the real size, so the scan data behind it is only
    // filler.
    const TempFile temp(with_size(small_colour_file(), 16000, 12000));
    const PeakMemory memory;
    const Thumbnail thumbnail = read_jpeg_thumbnail(temp.path(), {164, 164});
    EXPECT_EQ(thumbnail.size, (Size{16000, 12000}));
    // 16000 / 8 = 2000: the eighth-scale decode, a 2000 x 1500 bitmap of about 9 MB.
    EXPECT_EQ(thumbnail.reduced.width(), 2000);
    // grown_kb is measured from the PeakMemory made just before the read, so only this call's
    // growth counts.
    EXPECT_LT(memory.grown_kb(), 64 * 1024);  // the full decode: 576 MB
}

struct TruncatedCase {
    const char* name;
    bool progressive;
    bool last_scan;  // cut in the last scan rather than the first
    double kept;     // fraction of that scan's compressed data kept
};

class JpegTruncated : public testing::TestWithParam<TruncatedCase> {};

TEST_P(JpegTruncated, DecodesToFullSizeWithoutError) {
    // 64 x 160 gives ten rows of 16-pixel blocks, so a cut still leaves rows that are missing.
    const Bytes whole = libjpeg_encode(pattern(64, 160, 3), {.progressive = GetParam().progressive});
    // cut inside a scan's compressed data (a cut inside a table is a real error)
    const std::vector<ScanData> scans = scan_data(whole);
    const ScanData& scan = GetParam().last_scan ? scans.back() : scans.front();
    // For example, 1000 bytes of scan data with 0.3 kept ends the file 300 bytes into the scan.
    // The cast to size_t rounds down.
    const std::size_t end = scan.begin + std::size_t(double(scan.end - scan.begin) * GetParam().kept);
    const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(end));
    const TempFile temp(cut);
    const Bitmap complete = decode_jpeg(whole);
    // Both readers must still give the full declared size with no error.
    for (const Bitmap& bitmap : {decode_jpeg(cut), read_jpeg_file(temp.path())}) {
        ASSERT_EQ(bitmap.width(), 64);
        ASSERT_EQ(bitmap.height(), 160);
        // A progressive cut also loses refinement data for the rows that did arrive, so only the
        // baseline cases compare pixels.
        if (!GetParam().progressive) {
            // the first block row arrived whole (rows 14-15 may still feel the missing ones)
            for (int x = 0; x < 64; ++x) ASSERT_EQ(bitmap.pixel(x, 0), complete.pixel(x, 0));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, JpegTruncated,
                         testing::Values(TruncatedCase{"Baseline60Percent", false, false, 0.6},
                                         TruncatedCase{"Baseline30Percent", false, false, 0.3},
                                         TruncatedCase{"ProgressiveInFirstScan", true, false, 0.5},
                                         TruncatedCase{"ProgressiveInLastScan", true, true, 0.5}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Message numbers ------------------------------------------------------------------------------

struct NumberCase {
    const char* name;
    // The code as defined by the jerror.h this test is built with.
    int turbo_code;
    // The number that the reader's "JPEG error #N" messages show for that code.
    int shown;
};

class JpegMessageNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(JpegMessageNumber, AsTheOlderLibraryNumberedThem) {
    EXPECT_EQ(jpeg::classic_message_number(GetParam().turbo_code), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, JpegMessageNumber,
    testing::Values(
        NumberCase{"BadComponentId", JERR_BAD_COMPONENT_ID, 5}, NumberCase{"BadDctSize", JERR_BAD_DCTSIZE, 6},
        NumberCase{"BadInColorspace", JERR_BAD_IN_COLORSPACE, 7}, NumberCase{"DacValue", JERR_DAC_VALUE, 27},
        NumberCase{"BadHuffTable", JERR_BAD_HUFF_TABLE, 28}, NumberCase{"DhtIndex", JERR_DHT_INDEX, 29},
        NumberCase{"InputEmpty", JERR_INPUT_EMPTY, 41}, NumberCase{"InputEof", JERR_INPUT_EOF, 42},
        NumberCase{"NoSoi", JERR_NO_SOI, 52}, NumberCase{"OutOfMemory", JERR_OUT_OF_MEMORY, 53},
        NumberCase{"SofUnsupported", JERR_SOF_UNSUPPORTED, 59}, NumberCase{"XmsWrite", JERR_XMS_WRITE, 71},
        NumberCase{"Version", JMSG_VERSION, 73}, NumberCase{"JfifThumbnail", JTRC_JFIF_THUMBNAIL, 89},
        NumberCase{"UnknownIds", JTRC_UNKNOWN_IDS, 107}, NumberCase{"TooMuchData", JWRN_TOO_MUCH_DATA, 119},
        NumberCase{"NewDctCoef", JERR_BAD_DCT_COEF, 120}, NumberCase{"NewCropSpec", JERR_BAD_CROP_SPEC, 125}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Writer -----------------------------------------------------------------------------------------

// The luminance quantisation table of the JPEG standard (Annex K), in natural order.
constexpr int kStdLuminance[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                   14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                   18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                   49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
// Entry i is the natural-order position of the i-th coefficient in zigzag order. DQT stores its
// values in zigzag order, so this table is used to look up the matching standard value.
constexpr int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                             41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                             30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

struct Segment {
    std::uint8_t marker;
    // Segment lengths count their own two bytes, so a length of 16 leaves a 14-byte body, as with
    // the JFIF segment below.
    Bytes body;  // without the length field
};

// The marker segments up to and including the first SOS.
std::vector<Segment> header_segments(const Bytes& file) {
    std::vector<Segment> segments;
    // Starts past the two bytes of SOI.
    std::size_t pos = 2;
    // Stops when fewer than four bytes remain or when the next byte isn't 0xFF, which is the case
    // for fill bytes or scan data.
    while (pos + 4 <= file.size() && file[pos] == 0xFF) {
        const std::size_t length = std::size_t(file[pos + 2]) << 8 | file[pos + 3];
        segments.push_back({file[pos + 1], Bytes(file.begin() + std::ptrdiff_t(pos + 4),
                                                 file.begin() + std::ptrdiff_t(pos + 2 + length))});
        // Stops after the first SOS is stored, because scan data follows it and not more segments.
        if (file[pos + 1] == 0xDA) break;
        // Jumps past the marker (2 bytes) plus the length, which already includes its own field.
        pos += 2 + length;
    }
    return segments;
}

Bitmap display_bitmap(int width, int height) {
    // 32 bits per pixel, four bytes each.
    Bitmap bitmap(width, height, 32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bitmap.row(y) + 4 * x;
            p[0] = std::uint8_t(x * 255 / width);
            p[1] = std::uint8_t(y * 255 / height);
            // The third channel combines a soft ramp below 127 with a 60-pixel checker that adds
            // 128, so the picture has hard edges too; the sum stays within 255.
            p[2] = std::uint8_t((x + y) * 127 / (width + height) + ((x / 60 + y / 60) % 2) * 128);
            // The fourth byte is always 0.
            p[3] = 0;
        }
    }
    return bitmap;
}

TEST(JpegWriter, BaselineJfifFileWithStandardTables) {
    // 480 x 480 at quality 90.
    const Bytes file = encode_jpeg(display_bitmap(480, 480), 90);
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
    EXPECT_EQ(file[file.size() - 2], 0xFF);
    EXPECT_EQ(file[file.size() - 1], 0xD9);

    // libjpeg's own default encode gives the standard Huffman tables to compare with.
    Samples rgb{8, 8, 3, std::vector<std::uint8_t>(8 * 8 * 3, 100)};
    std::vector<Bytes> standard_dht;
    for (const Segment& s : header_segments(libjpeg_encode(rgb, {}))) {
        if (s.marker == 0xC4) standard_dht.push_back(s.body);
    }

    const std::vector<Segment> segments = header_segments(file);
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments.back().marker, 0xDA);
    EXPECT_EQ(segments.back().body[0], 3);  // one interleaved scan of all three components

    const Bytes jfif{'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};  // 1.01, units 0, 1x1, no thumbnail
    EXPECT_EQ(segments[0].marker, 0xE0);
    EXPECT_EQ(segments[0].body, jfif);

    int dqt = 0, sof0 = 0, sos = 0;
    std::vector<Bytes> dht;
    for (const Segment& s : segments) {
        EXPECT_NE(s.marker, 0xDD) << "restart interval";
        // 0xC1 to 0xCF are the other start-of-frame kinds, with the exceptions of DHT (0xC4) and
        // DAC (0xCC).
        EXPECT_TRUE(s.marker < 0xC1 || s.marker > 0xCF || s.marker == 0xC4 || s.marker == 0xCC) << "not baseline";
        if (s.marker == 0xDB) {
            // may hold several tables: precision/id byte then 64 values each
            for (std::size_t at = 0; at + 65 <= s.body.size(); at += 65, ++dqt) {
                EXPECT_EQ(s.body[at] >> 4, 0) << "8-bit values";
                // Only table id 0, the luminance table, is checked value by value.
                if ((s.body[at] & 0x0F) != 0) continue;
                for (int i = 0; i < 64; ++i) {
                    // Quality 90 gives a scale of 200 - 2 * 90 = 20 percent, rounded and clamped
                    // to 1 to 255. For example, the first value 16 becomes (320 + 50) / 100 = 3.
                    const int scaled = std::clamp((kStdLuminance[kZigzag[i]] * 20 + 50) / 100, 1, 255);
                    EXPECT_EQ(s.body[at + 1 + i], scaled) << i;
                }
            }
        } else if (s.marker == 0xC0) {
            ++sof0;
            // Precision 8, 480 for both sizes (1 and 224), three components: component 1 at 2x2
            // sampling with table 0, components 2 and 3 at 1x1 sampling with table 1.
            const Bytes expected{8, 480 >> 8, 480 & 0xFF, 480 >> 8, 480 & 0xFF, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
            EXPECT_EQ(s.body, expected);
        } else if (s.marker == 0xC4) {
            dht.push_back(s.body);
        } else if (s.marker == 0xDA) {
            ++sos;
        }
    }
    EXPECT_EQ(dqt, 2);
    EXPECT_EQ(sof0, 1);
    EXPECT_EQ(sos, 1);
    // The writer's DHT bodies must equal libjpeg's defaults, in the same order and split the same
    // way.
    EXPECT_EQ(dht, standard_dht);
    ASSERT_FALSE(dht.empty());
    // the DC luminance table of Annex K: class 0, id 0, code counts 0 1 5 1 1 1 1 1 1 0...
    const Bytes dc_luminance_start{0x00, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(dht[0].begin(), dht[0].begin() + 17), dc_luminance_start);
}

struct WriterCase {
    const char* name;
    int bits;
};

class JpegWriterFormats : public testing::TestWithParam<WriterCase> {};

TEST_P(JpegWriterFormats, DecodesBackCloseToTheSource) {
    // Each format is filled from this same picture, so all four cases hold the same content.
    const Bitmap display = display_bitmap(120, 90);
    // the same picture in the format under test
    Bitmap source(display.width(), display.height(), GetParam().bits);
    if (GetParam().bits == 8) {
        // The 8-bit case uses its own palette, where index i is (i, 255 - i, i / 2), so pixel
        // indexes stand for colours other than the display's.
        source.palette().clear();
        for (int i = 0; i < 256; ++i)
            source.palette().push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)});
    }
    for (int y = 0; y < display.height(); ++y) {
        for (int x = 0; x < display.width(); ++x) {
            const Rgb p = display.pixel(x, y);
            std::uint8_t* out = source.row(y);
            switch (GetParam().bits) {
                // The red value serves as the palette index.
                case 8: out[x] = p.r; break;
                case 16: {
                    // Five bits per channel, with the top bit of the word 0. For example, (255,
                    // 128, 8) gives 31 << 10 | 16 << 5 | 1 = 0x7E01.
                    const int word = (p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3);
                    // Low byte first.
                    out[2 * x] = std::uint8_t(word);
                    out[2 * x + 1] = std::uint8_t(word >> 8);
                    break;
                }
                // Byte order blue, green, red.
                case 24: out[3 * x] = p.b, out[3 * x + 1] = p.g, out[3 * x + 2] = p.r; break;
                // The 32-bit case copies the display's four bytes unchanged.
                default: std::memcpy(out + 4 * x, display.row(y) + 4 * x, 4); break;
            }
        }
    }
    const Bitmap decoded = decode_jpeg(encode_jpeg(source, 90));
    ASSERT_EQ(decoded.width(), source.width());
    ASSERT_EQ(decoded.height(), source.height());
    // The comparison is against the source bitmap, so each format is read back through its own
    // pixel() conversion.
    EXPECT_LT(mean_difference(decoded, source), 2.5);
}

INSTANTIATE_TEST_SUITE_P(Formats, JpegWriterFormats,
                         testing::Values(WriterCase{"Display32", 32}, WriterCase{"Rgb24", 24},
                                         WriterCase{"Masks16", 16}, WriterCase{"Palette8", 8}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(JpegWriter, EmptyBitmapIsTheEncodersError) {
    // An empty bitmap reaches libjpeg and gets the same #31 as a zero-width file.
    EXPECT_EQ(error_of([] { return encode_jpeg(Bitmap(), 90); }), "JPEG error #31");  // empty image
}

TEST(JpegWriter, LargeOutputGrowsTheBuffer) {
    // noise compresses badly: several times the first 64 KB buffer
    Bitmap noise(400, 300, 24);
    // A 32-bit linear congruential generator that wraps modulo 2^32. Its top byte is the sample.
    std::uint32_t state = 1;
    for (int y = 0; y < 300; ++y) {
        // 1200 bytes is 400 pixels times 3 bytes: each row's pixel bytes, without the padding.
        for (std::size_t i = 0; i < 1200; ++i)
            noise.row(y)[i] = std::uint8_t((state = state * 1103515245 + 12345) >> 24);
    }
    // Quality 100 keeps most of the noise, so the output grows well past the first buffer.
    const Bytes file = encode_jpeg(noise, 100);
    // More than 128 KB, so the buffer has to grow at least twice beyond 64 KB.
    EXPECT_GT(file.size(), 128u * 1024);
    const Bitmap decoded = decode_jpeg(file);
    EXPECT_EQ(decoded.width(), 400);
    EXPECT_EQ(decoded.height(), 300);
}

}  // namespace
