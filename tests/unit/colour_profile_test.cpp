// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Colours as shot: a coordinate-coded sRGB picture converted into a wide-gamut profile and
// tagged with it must render back within a few levels of the sRGB original; the same picture
// untagged must render exactly as before, unconverted.

#include <gtest/gtest.h>

#include <libheif/heif.h>
#include <unistd.h>
#include <webp/encode.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "main_window/picture_files.h"
#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/pixel_ops.h"
#include "platform/graphics/formats/picture_loader.h"
#include "tests/support/colour_fixtures.h"

using namespace graphics;
using picture_files::filter_index_for;
using picture_files::load_colour_profile;
using picture_files::load_picture;
using namespace colour_fixtures;

namespace {

// A temporary folder for the files of one test, removed after it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zarvo-colour-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void write_bytes(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// ---- Writers of each format, tagged with `profile` unless it is empty ----

void write_jpeg(const std::string& path, const RgbPicture& picture, const Bytes& profile) {
    // In two chunks, so joining them is part of what is checked.
    write_bytes(path, profile.empty() ? jpeg_file(picture) : with_segments(jpeg_file(picture), icc_chunks(profile, 2)));
}

void write_png(const std::string& path, const RgbPicture& picture, const Bytes& profile) {
    write_bytes(path, png_file(picture, profile.empty() ? Bytes{} : png_chunk_bytes("iCCP", iccp_data(profile))));
}

void write_webp(const std::string& path, const RgbPicture& picture, const Bytes& profile) {
    std::uint8_t* encoded = nullptr;
    const std::size_t size =
        WebPEncodeLosslessRGB(picture.rgb.data(), picture.width, picture.height, picture.width * 3, &encoded);
    ASSERT_GT(size, 0u);
    const Bytes simple(encoded, encoded + size);
    WebPFree(encoded);
    write_bytes(path, profile.empty()
                          ? simple
                          : extended_webp(simple, picture.width, picture.height, riff_chunk("ICCP", profile)));
}

void write_tiff(const std::string& path, const RgbPicture& picture, const Bytes& profile) {
    const Bytes file = tiff_file(picture, profile);
    ASSERT_FALSE(file.empty());
    write_bytes(path, file);
}

void encode_heif(const std::string& path, const RgbPicture& picture, const Bytes& profile, int nclx_primaries) {
    const Bytes file = heif_file(picture, profile, nclx_primaries);
    ASSERT_FALSE(file.empty());
    write_bytes(path, file);
}

void write_heif(const std::string& path, const RgbPicture& picture, const Bytes& profile) {
    encode_heif(path, picture, profile, 0);
}

void write_heif_nclx_p3(const std::string& path, const RgbPicture& picture, const Bytes&) {
    encode_heif(path, picture, {}, heif_color_primaries_SMPTE_EG_432_1);
}

using Writer = std::function<void(const std::string& path, const RgbPicture&, const Bytes& profile)>;

struct TaggedCase {
    const char* name;
    const char* file;
    Writer write;
    std::function<Bytes()> profile;  // the profile the sRGB picture is converted into and tagged with
    int tolerance;                   // per channel, against the sRGB original
};

void PrintTo(const TaggedCase& c, std::ostream* os) { *os << c.name; }

Bytes no_profile() { return {}; }

struct Difference {
    int largest = 0;
    int x = 0, y = 0;
};

// The largest difference per channel between a display-format bitmap and an RGB picture.
Difference largest_difference(const Bitmap& bitmap, const RgbPicture& picture) {
    Difference d;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb got = bitmap.pixel(x, y);
            const std::uint8_t* want = &picture.rgb[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3];
            for (int v : {std::abs(got.r - want[0]), std::abs(got.g - want[1]), std::abs(got.b - want[2])}) {
                if (v > d.largest) d = {v, x, y};
            }
        }
    }
    return d;
}

class TaggedPicture : public testing::TestWithParam<TaggedCase> {};

// The wallpaper of a tagged picture, rendered whole at its own size, comes back to the sRGB
// original; the stored picture keeps the wide-gamut values.
TEST_P(TaggedPicture, RendersWithinTolerance) {
    const TaggedCase& c = GetParam();
    const TempFolder folder;
    const std::string path = folder.file(c.file);
    const RgbPicture original = coordinate_picture();
    const Bytes profile = c.profile();
    const bool nclx = profile.empty();
    const Bytes wide_profile = nclx ? display_p3_profile() : profile;
    const RgbPicture wide = converted_into(original, wide_profile);
    ASSERT_NO_FATAL_FAILURE(c.write(path, wide, profile));

    const int filter = filter_index_for(path);
    const Bitmap picture = load_picture(path, filter);
    const auto transform = ColourTransform::to_srgb(load_colour_profile(path, filter));
    ASSERT_NE(transform, nullptr);

    Bitmap wallpaper = render_crop(picture, {0, 0, picture.width(), picture.height()}, original.width, original.height);
    EXPECT_GT(largest_difference(wallpaper, original).largest, 10) << "the profile makes no visible difference";
    transform->apply(wallpaper);
    const Difference d = largest_difference(wallpaper, original);
    EXPECT_LE(d.largest, c.tolerance) << "at (" << d.x << ", " << d.y << ")";

    Bitmap smooth =
        render_crop_smooth(picture, {0, 0, picture.width(), picture.height()}, original.width / 2, original.height / 2);
    const Rgb before = smooth.pixel(3, 2);
    transform->apply(smooth);
    EXPECT_NE(smooth.pixel(3, 2), before) << "the smooth render is converted too";
}

INSTANTIATE_TEST_SUITE_P(Formats, TaggedPicture,
                         testing::Values(TaggedCase{"JpegDisplayP3", "p3.jpg", write_jpeg, display_p3_profile, 3},
                                         TaggedCase{"JpegAdobeRgb", "adobe.jpeg", write_jpeg, adobe_rgb_profile, 3},
                                         TaggedCase{"PngDisplayP3", "p3.png", write_png, display_p3_profile, 3},
                                         TaggedCase{"PngAdobeRgb", "adobe.png", write_png, adobe_rgb_profile, 3},
                                         TaggedCase{"WebpDisplayP3", "p3.webp", write_webp, display_p3_profile, 3},
                                         TaggedCase{"TiffAdobeRgb", "adobe.tif", write_tiff, adobe_rgb_profile, 3},
                                         TaggedCase{"HeicDisplayP3", "p3.heic", write_heif, display_p3_profile, 3},
                                         TaggedCase{"HeicNclxDisplayP3", "nclx.heic", write_heif_nclx_p3, no_profile,
                                                    3}),
                         [](const auto& row) { return std::string(row.param.name); });

struct UntaggedCase {
    const char* name;
    const char* file;
    Writer write;
};

void PrintTo(const UntaggedCase& c, std::ostream* os) { *os << c.name; }

class UntaggedPicture : public testing::TestWithParam<UntaggedCase> {};

// No profile, no conversion: what is shown and saved is the render as it always was.
TEST_P(UntaggedPicture, IsTakenAsSrgbUnconverted) {
    const UntaggedCase& c = GetParam();
    const TempFolder folder;
    const std::string path = folder.file(c.file);
    ASSERT_NO_FATAL_FAILURE(c.write(path, coordinate_picture(), {}));
    const int filter = filter_index_for(path);
    EXPECT_TRUE(load_colour_profile(path, filter).empty());
    EXPECT_EQ(ColourTransform::to_srgb(load_colour_profile(path, filter)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formats, UntaggedPicture,
                         testing::Values(UntaggedCase{"Jpeg", "plain.jpg", write_jpeg},
                                         UntaggedCase{"Png", "plain.png", write_png},
                                         UntaggedCase{"Webp", "plain.webp", write_webp},
                                         UntaggedCase{"Tiff", "plain.tiff", write_tiff},
                                         UntaggedCase{"Heic", "plain.heic", write_heif}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Profiles Little CMS or we refuse, and the intent chosen ----

struct ProfileCase {
    const char* name;
    std::function<Bytes()> profile;
    bool converts;
};

void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

class ProfileChoice : public testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileChoice, ConvertsOrIsTakenAsSrgb) {
    const ProfileCase& c = GetParam();
    const auto transform = ColourTransform::to_srgb(c.profile());
    EXPECT_EQ(transform != nullptr, c.converts);
}

Bytes truncated_profile() {
    Bytes p = display_p3_profile();
    p.resize(p.size() / 2);
    return p;
}
Bytes garbage_profile() { return Bytes(600, 0x5A); }
Bytes header_only_profile() {
    Bytes p = display_p3_profile();
    p.resize(128);
    return p;
}
// Little CMS reads such a profile within the bytes it is given.
Bytes declared_size_past_end() {
    Bytes p = display_p3_profile();
    p[0] = 0x7F;  // the header's own size field: two gigabytes
    return p;
}
Bytes lab_profile() { return save_profile(cmsCreateLab4Profile(nullptr)); }
Bytes srgb_profile() { return save_profile(cmsCreate_sRGBProfile()); }
// sRGB's primaries and curve, built anew (as a camera's own sRGB profile is): not bit for bit
// Little CMS's sRGB.
Bytes srgb_rebuilt() {
    const cmsFloat64Number curve[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    return rgb_profile({{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}},
                       cmsBuildParametricToneCurve(nullptr, 4, curve));
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileChoice,
    testing::Values(ProfileCase{"DisplayP3", display_p3_profile, true},
                    ProfileCase{"AdobeRgb", adobe_rgb_profile, true}, ProfileCase{"Empty", no_profile, false},
                    ProfileCase{"Truncated", truncated_profile, false},
                    ProfileCase{"HeaderOnly", header_only_profile, false},
                    ProfileCase{"DeclaredSizePastEndReadWithinTheBytes", declared_size_past_end, true},
                    ProfileCase{"Garbage", garbage_profile, false}, ProfileCase{"GreyProfile", grey_profile, false},
                    ProfileCase{"LabProfile", lab_profile, false},
                    ProfileCase{"SrgbIsNotConverted", srgb_profile, false},
                    ProfileCase{"SrgbRebuiltIsNotConverted", srgb_rebuilt, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Matrix-shaper profiles convert the same under every intent; the perceptual one is taken.
TEST(ColourTransformIntent, PerceptualWhereTheProfileHasIt) {
    EXPECT_EQ(ColourTransform::to_srgb(adobe_rgb_profile())->intent(), std::uint32_t{INTENT_PERCEPTUAL});
}

// The matrix-shaper tables agree with Little CMS's own transform, over colours spread through
// the whole cube (both ends of every channel included).
struct AgreementCase {
    const char* name;
    std::function<Bytes()> profile;
};

void PrintTo(const AgreementCase& c, std::ostream* os) { *os << c.name; }

class MatrixShaperAgreement : public testing::TestWithParam<AgreementCase> {};

TEST_P(MatrixShaperAgreement, WithinOneLevelOfLittleCms) {
    const auto transform = ColourTransform::to_srgb(GetParam().profile());
    ASSERT_NE(transform, nullptr);
    ASSERT_TRUE(transform->uses_matrix_shaper());
    constexpr int kSteps = 52;  // 0, 5, ..., 255
    Bitmap ours(kSteps * kSteps, kSteps, 32);
    for (int b = 0; b < kSteps; ++b) {
        for (int g = 0; g < kSteps; ++g) {
            for (int r = 0; r < kSteps; ++r) {
                std::uint8_t* p = ours.row(b) + (g * kSteps + r) * 4;
                p[0] = std::uint8_t(b * 5);
                p[1] = std::uint8_t(g * 5);
                p[2] = std::uint8_t(r * 5);
                p[3] = 0;
            }
        }
    }
    Bitmap theirs = ours;
    transform->apply(ours);
    transform->apply_with_little_cms(theirs);
    int largest = 0;
    for (int y = 0; y < ours.height(); ++y) {
        for (std::size_t i = 0; i < ours.stride(); ++i)
            largest = std::max(largest, std::abs(ours.row(y)[i] - theirs.row(y)[i]));
    }
    EXPECT_LE(largest, 1);
}

INSTANTIATE_TEST_SUITE_P(Profiles, MatrixShaperAgreement,
                         testing::Values(AgreementCase{"DisplayP3", display_p3_profile},
                                         AgreementCase{"AdobeRgb", adobe_rgb_profile}),
                         [](const auto& row) { return std::string(row.param.name); });

// Bitmaps not in the display format are left alone rather than misread.
TEST(ColourTransformFormats, LeavesOtherFormatsAlone) {
    const auto transform = ColourTransform::to_srgb(display_p3_profile());
    Bitmap rgb24(4, 3, 24);
    rgb24.row(1)[0] = 17;
    const Bitmap before = rgb24;
    transform->apply(rgb24);
    EXPECT_EQ(std::memcmp(rgb24.row(0), before.row(0), before.stride() * 3), 0);
}

// The display format's unused byte is kept as it was.
TEST(ColourTransformFormats, KeepsTheUnusedByte) {
    const auto transform = ColourTransform::to_srgb(display_p3_profile());
    Bitmap display(5, 2, 32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) display.row(y)[x * 4 + 3] = std::uint8_t(x * 40 + y);
    }
    transform->apply(display);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(display.row(y)[x * 4 + 3], std::uint8_t(x * 40 + y));
    }
}

}  // namespace
