// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Our HEIF reader takes libheif's red, green and blue planes and interleaves them itself, to
// spare a second full-size frame; deeper pictures still go through libheif's interleaved frame.
// Either way the pixels must be exactly the ones libheif's own interleaved decode gives (alpha
// put over white, as every reader does): a table of the HEIC and AVIF fixtures and a 10-bit
// picture written here by libheif's encoder.
#include <gtest/gtest.h>

#include <libheif/heif.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/core/row_sampler.h"
#include "platform/graphics/formats/heif/heif_reader.h"
#include "tests/support/temp_file.h"

using namespace graphics;

namespace {

// The fixture directory comes in as a string-literal macro defined by the build.
const std::string kFixtures = ZARVO_PICTURE_FIXTURES;

struct ContextDeleter {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageDeleter {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct EncoderDeleter {
    void operator()(heif_encoder* e) const { heif_encoder_release(e); }
};

// libheif's interleaved decode of the primary image as 24-bit blue, green, red over white.
Bitmap libheif_reference(const std::string& path) {
    const std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    // EXPECT rather than ASSERT, since ASSERT macros can only return from functions returning
    // void. A failure is recorded and the function goes on.
    EXPECT_EQ(heif_context_read_from_file(context.get(), path.c_str(), nullptr).code, heif_error_Ok);
    heif_image_handle* raw_handle = nullptr;
    EXPECT_EQ(heif_context_get_primary_image_handle(context.get(), &raw_handle).code, heif_error_Ok);
    const std::unique_ptr<heif_image_handle, HandleDeleter> handle(raw_handle);
    // The interleaved layout asked for depends on alpha, so each pixel is 4 bytes with alpha and 3
    // without.
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    heif_image* raw_image = nullptr;
    EXPECT_EQ(heif_decode_image(handle.get(), &raw_image, heif_colorspace_RGB,
                                alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
                  .code,
              heif_error_Ok);
    const std::unique_ptr<heif_image, ImageDeleter> image(raw_image);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    Bitmap reference(width, height, 24);
    // A single BGRA row buffer is reused for every row and composited into the 24-bit reference.
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = pixels + static_cast<std::size_t>(y) * stride;
        const int step = alpha ? 4 : 3;
        for (int x = 0; x < width; ++x) {
            bgra[4 * x] = in[step * x + 2];
            bgra[4 * x + 1] = in[step * x + 1];
            bgra[4 * x + 2] = in[step * x];
            // Pictures without alpha get 255, so they pass through the same compositing as the
            // RGBA fixture.
            bgra[4 * x + 3] = alpha ? in[step * x + 3] : 255;
        }
        composite_over_white(bgra.data(), reference.row(y), width);
    }
    return reference;
}

// A 10-bit HEIC of a smooth ramp, lossy 4:2:0 as cameras write them.
void write_ten_bit_heic(const std::string& path) {
    constexpr int kWidth = 64, kHeight = 48;
    heif_image* raw = nullptr;
    // RRGGBB_LE holds each sample in two little-endian bytes, of which the plane's 10 bits are
    // used.
    ASSERT_EQ(heif_image_create(kWidth, kHeight, heif_colorspace_RGB, heif_chroma_interleaved_RRGGBB_LE, &raw).code,
              heif_error_Ok);
    const std::unique_ptr<heif_image, ImageDeleter> image(raw);
    ASSERT_EQ(heif_image_add_plane(image.get(), heif_channel_interleaved, kWidth, kHeight, 10).code, heif_error_Ok);
    int stride = 0;
    std::uint8_t* pixels = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(pixels + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < kWidth; ++x) {
            // All values stay within 10 bits. Red reaches 16 * 63 = 1008, green 21 * 47 = 987, and
            // blue falls to 1023 - 504 - 470 = 49 at the far corner.
            row[3 * x] = static_cast<std::uint16_t>(16 * x);
            row[3 * x + 1] = static_cast<std::uint16_t>(21 * y);
            row[3 * x + 2] = static_cast<std::uint16_t>(1023 - 8 * x - 10 * y);
        }
    }
    const std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    heif_encoder* raw_encoder = nullptr;
    ASSERT_EQ(heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &raw_encoder).code,
              heif_error_Ok);
    const std::unique_ptr<heif_encoder, EncoderDeleter> encoder(raw_encoder);
    // Quality 80 with null encoding options leaves libheif's default chroma, which is the 4:2:0 of
    // the comment above.
    heif_encoder_set_lossy_quality(encoder.get(), 80);
    ASSERT_EQ(heif_context_encode_image(context.get(), image.get(), encoder.get(), nullptr, nullptr).code,
              heif_error_Ok);
    ASSERT_EQ(heif_context_write_to_file(context.get(), path.c_str()).code, heif_error_Ok);
}

void expect_same_pixels(const Bitmap& got, const Bitmap& want) {
    ASSERT_EQ(got.width(), want.width());
    ASSERT_EQ(got.height(), want.height());
    // The reader must produce 24-bit pixels, the same format as the reference built by
    // libheif_reference.
    ASSERT_EQ(got.bits_per_pixel(), 24);
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            const Rgb g = got.pixel(x, y), w = want.pixel(x, y);
            // The comparison is exact, not a tolerance, because both sides decode the same
            // bitstream with libheif. The first differing pixel ends the test and reports its
            // position.
            ASSERT_TRUE(g.r == w.r && g.g == w.g && g.b == w.b) << "at " << x << ", " << y;
        }
    }
}

class HeifPixels : public testing::TestWithParam<const char*> {};

TEST_P(HeifPixels, AreLibheifsOwn) {
    const std::string path = kFixtures + "/" + GetParam();
    // Both bitmaps come from the same file, one through the reader and one through libheif's
    // interleaved decode.
    expect_same_pixels(read_heif_file(path), libheif_reference(path));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HeifPixels,
                         testing::Values("rgb8_lossless.heic", "rgb8_lossless.avif", "grey8_lossy.heic",
                                         "rgba8_lossless.avif", "colour_p3_mosaic.heic"),
                         [](const auto& param_info) {
                             std::string name = param_info.param;
                             for (char& c : name) {
                                 // Test parameter names may hold only letters, digits and
                                 // underscores, so rgb8_lossless.heic becomes rgb8_lossless_heic.
                                 if (c == '.') c = '_';
                             }
                             return name;
                         });

TEST(HeifPixels, TenBitPictureIsLibheifsOwn) {
    const TempFile file({}, ".heic");
    // The 10-bit file is written by libheif's encoder at test time and then read back both ways.
    write_ten_bit_heic(file.path());
    expect_same_pixels(read_heif_file(file.path()), libheif_reference(file.path()));
}

}  // namespace
