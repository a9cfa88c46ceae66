// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// HEIF pictures whose irot/imir boxes turn them upright open upright, through the reader and the
// preview. No packaged tool writes those boxes (heif-enc has no option for them), so libheif's
// own encoder writes the files here, lossless, from the coordinate-coded picture stored turned.
#include <gtest/gtest.h>

#include <libheif/heif.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/graphics/core/exif_orientation.h"
#include "platform/graphics/formats/heif/heif_reader.h"

using namespace graphics;

namespace {

// The sides differ, so a turn that swaps axes changes the stored size. A reader that ignored the
// boxes would fail the width and height checks before any pixel is compared.
constexpr int kWidth = 37, kHeight = 23;  // upright

// As in picture_formats_test.
Rgb rgb8(int x, int y) { return {std::uint8_t(7 * x), std::uint8_t(11 * y), std::uint8_t(3 * x + 5 * y)}; }

// Debian's libheif takes RGB lossless files through YCbCr: within 1 level.
constexpr int kLosslessTolerance = 1;

struct ContextDeleter {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct ImageDeleter {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct EncoderDeleter {
    void operator()(heif_encoder* e) const { heif_encoder_release(e); }
};
struct OptionsDeleter {
    void operator()(heif_encoding_options* o) const { heif_encoding_options_free(o); }
};

// Writes the upright picture stored so that `orientation` shows it upright, with the boxes.
void write_turned_heif(const std::string& path, Orientation orientation) {
    // Orientations that swap axes store the picture 23 wide and 37 high. The others keep 37 by 23
    // and only mirror or flip the pixels.
    const bool turned = swaps_axes(orientation);
    const int width = turned ? kHeight : kWidth, height = turned ? kWidth : kHeight;
    heif_image* raw = nullptr;
    ASSERT_EQ(heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &raw).code,
              heif_error_Ok);
    const std::unique_ptr<heif_image, ImageDeleter> image(raw);
    ASSERT_EQ(heif_image_add_plane(image.get(), heif_channel_interleaved, width, height, 8).code, heif_error_Ok);
    int stride = 0;
    std::uint8_t* pixels = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each stored pixel is painted with the colour of the upright point it maps to.
            // Reading the file back and finding rgb8(x, y) at every upright (x, y) therefore shows
            // the turn was undone.
            const UprightPoint at = upright_position(orientation, x, y, width, height);
            const Rgb c = rgb8(at.x, at.y);
            // Rows start at multiples of the plane's stride, which may exceed 3 * width. Each
            // pixel takes three bytes, red first.
            std::uint8_t* p = pixels + static_cast<std::size_t>(y) * stride + 3 * x;
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    }
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    // RGB_GBR matrix coefficients mark the planes as RGB rather than YCbCr, so the lossless encode
    // can keep the sample values.
    nclx->matrix_coefficients = heif_matrix_coefficients_RGB_GBR;
    heif_image_set_nclx_color_profile(image.get(), nclx);
    heif_nclx_color_profile_free(nclx);

    const std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    heif_encoder* raw_encoder = nullptr;
    ASSERT_EQ(heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &raw_encoder).code,
              heif_error_Ok);
    const std::unique_ptr<heif_encoder, EncoderDeleter> encoder(raw_encoder);
    heif_encoder_set_lossless(encoder.get(), 1);
    // With 4:4:4 chroma no colour is shared between neighbouring pixels, so a mismatch points at
    // orientation, not subsampling.
    heif_encoder_set_parameter(encoder.get(), "chroma", "444");
    const std::unique_ptr<heif_encoding_options, OptionsDeleter> options(heif_encoding_options_alloc());
    // The cast takes the enumerator's number as libheif's orientation value, so Orientation must
    // number its cases the way heif_orientation does.
    options->image_orientation = static_cast<heif_orientation>(orientation);
    ASSERT_EQ(heif_context_encode_image(context.get(), image.get(), encoder.get(), options.get(), nullptr).code,
              heif_error_Ok);
    ASSERT_EQ(heif_context_write_to_file(context.get(), path.c_str()).code, heif_error_Ok);
}

class HeifOrientation : public testing::TestWithParam<Orientation> {
protected:
    void SetUp() override {
        // The process id and the orientation's number go into the name, so parallel runs and the
        // instances of this suite do not write the same file.
        path_ = (std::filesystem::temp_directory_path() / ("zarvo_heif_orientation_" + std::to_string(getpid()) + "_" +
                                                           std::to_string(static_cast<int>(GetParam())) + ".heic"))
                    .string();
        write_turned_heif(path_, GetParam());
    }
    void TearDown() override { std::filesystem::remove(path_); }
    std::string path_;
};

TEST_P(HeifOrientation, OpensUpright) {
    // read_heif_file has to apply irot and imir itself to return 37 x 23 whatever way the pixels
    // were stored.
    const Bitmap picture = read_heif_file(path_);
    ASSERT_EQ(picture.width(), kWidth);
    ASSERT_EQ(picture.height(), kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb got = picture.pixel(x, y), want = rgb8(x, y);
            // Each channel may differ by kLosslessTolerance, because of the YCbCr round trip noted
            // above.
            ASSERT_LE(std::abs(got.r - want.r), kLosslessTolerance) << x << ", " << y;
            ASSERT_LE(std::abs(got.g - want.g), kLosslessTolerance) << x << ", " << y;
            ASSERT_LE(std::abs(got.b - want.b), kLosslessTolerance) << x << ", " << y;
        }
    }
}

TEST_P(HeifOrientation, PreviewIsUpright) {
    // The preview asks for an 18 x 18 bound and must report the upright full size.
    const Thumbnail thumbnail = read_heif_thumbnail(path_, {18, 18});
    EXPECT_EQ(thumbnail.size, (Size{kWidth, kHeight}));
    EXPECT_EQ(thumbnail.reduced.width(), 18);
    // 18 * 23 / 37 = 414 / 37, which is 11 in integer division, so the preview is 18 x 11. Had the
    // turned 23 x 37 shape been used, it would be 11 x 18.
    EXPECT_EQ(thumbnail.reduced.height(), 18 * kHeight / kWidth);
}

INSTANTIATE_TEST_SUITE_P(Boxes, HeifOrientation,
                         testing::Values(Orientation::MirroredLeftRight, Orientation::UpsideDown,
                                         Orientation::Transposed, Orientation::TurnedLeft, Orientation::TurnedRight),
                         [](const auto& param_info) {
                             // Each instance is named by the enumerator's number, for example
                             // orientation followed by that value.
                             return "orientation" + std::to_string(static_cast<int>(param_info.param));
                         });

}  // namespace
