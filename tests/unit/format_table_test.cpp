// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The format table: every format opens by its extension and, under another name or the JPEG
// filter, by its content; a file of no format keeps the named reader's report; the dialog's
// filter and the media types come from the table; a picture is opened once, and its pixels
// and profile come from one version of the file.
#include <gtest/gtest.h>

#include <jxl/encode.h>
#include <jxl/encode_cxx.h>
#include <webp/encode.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/colour_fixtures.h"
#include "tests/support/open_watch.h"
#include "tests/support/temp_file.h"

#include "main_window/picture_files.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/formats/format_table.h"

namespace {

using colour_fixtures::Bytes;
using graphics::Bitmap;
using graphics::Error;
using picture_files::open_picture_file;

const std::string kFixtures = ZARVO_PICTURE_FIXTURES;

// Display P3, made once: Little CMS stamps a profile with the time it was made, so two profiles
// made a second apart differ in their header.
const Bytes& p3_profile() {
    static const Bytes profile = colour_fixtures::display_p3_profile();
    return profile;
}

// The pixels of two bitmaps, row by row (each row's padding left out).
bool same_pixels(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.bits_per_pixel() != b.bits_per_pixel()) return false;
    const std::size_t row_bytes = (std::size_t(a.width()) * std::size_t(a.bits_per_pixel()) + 7) / 8;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.row(y), b.row(y), row_bytes) != 0) return false;
    }
    return true;
}

// A V5 bitmap, 24 bits, bottom-up, of `picture`, with `profile` embedded after the pixels.
Bytes bmp_v5_with_profile(const colour_fixtures::RgbPicture& picture, const Bytes& profile) {
    return colour_fixtures::bmp_file(picture.width, picture.height, colour_fixtures::bmp_pixel_rows(picture), 124,
                                     profile.empty() ? 0x73524742 : 0x4D424544,  // 'sRGB' or 'MBED'
                                     {}, {}, profile);
}

// A sample of each format: made here, tagged with Display P3, where we write the format; the
// fixtures otherwise.
Bytes tagged_jpeg() {
    const Bytes p3 = p3_profile();
    return colour_fixtures::with_segments(colour_fixtures::jpeg_file(colour_fixtures::coordinate_picture()),
                                          colour_fixtures::icc_chunks(p3, 2));
}
Bytes tagged_png() {
    return colour_fixtures::png_file(
        colour_fixtures::coordinate_picture(),
        colour_fixtures::png_chunk_bytes("iCCP", colour_fixtures::iccp_data(p3_profile())));
}
Bytes tagged_bmp() { return bmp_v5_with_profile(colour_fixtures::coordinate_picture(), p3_profile()); }
Bytes fixture(const char* name) { return read_bytes(kFixtures + "/" + name); }

// Tagged pictures of the formats whose writers are libraries rather than byte builders.
Bytes webp_of(const colour_fixtures::RgbPicture& picture, const Bytes& profile) {
    std::uint8_t* encoded = nullptr;
    const std::size_t size =
        WebPEncodeLosslessRGB(picture.rgb.data(), picture.width, picture.height, picture.width * 3, &encoded);
    const Bytes simple(encoded, encoded + size);
    WebPFree(encoded);
    return colour_fixtures::extended_webp(simple, picture.width, picture.height,
                                          colour_fixtures::riff_chunk("ICCP", profile));
}

Bytes tiff_of(const colour_fixtures::RgbPicture& picture, const Bytes& profile) {
    return colour_fixtures::tiff_file(picture, profile);
}

Bytes heif_of(const colour_fixtures::RgbPicture& picture, const Bytes& profile) {
    return colour_fixtures::heif_file(picture, profile);
}

// Lossless, so libjxl keeps the profile as given.
Bytes jxl_of(const colour_fixtures::RgbPicture& picture, const Bytes& profile) {
    const JxlEncoderPtr encoder = JxlEncoderMake(nullptr);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = std::uint32_t(picture.width);
    info.ysize = std::uint32_t(picture.height);
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    info.uses_original_profile = JXL_TRUE;
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    if (JxlEncoderSetBasicInfo(encoder.get(), &info) != JXL_ENC_SUCCESS ||
        JxlEncoderSetICCProfile(encoder.get(), profile.data(), profile.size()) != JXL_ENC_SUCCESS ||
        JxlEncoderSetFrameLossless(settings, JXL_TRUE) != JXL_ENC_SUCCESS ||
        JxlEncoderAddImageFrame(settings, &format, picture.rgb.data(), picture.rgb.size()) != JXL_ENC_SUCCESS) {
        return {};
    }
    JxlEncoderCloseInput(encoder.get());
    Bytes out(64 * 1024);
    std::uint8_t* next = out.data();
    std::size_t room = out.size();
    JxlEncoderStatus status = JXL_ENC_NEED_MORE_OUTPUT;
    while ((status = JxlEncoderProcessOutput(encoder.get(), &next, &room)) == JXL_ENC_NEED_MORE_OUTPUT) {
        const std::size_t used = std::size_t(next - out.data());
        out.resize(out.size() * 2);
        next = out.data() + used;
        room = out.size() - used;
    }
    if (status != JXL_ENC_SUCCESS) return {};
    out.resize(std::size_t(next - out.data()));
    return out;
}

struct FormatCase {
    const char* name;
    std::function<Bytes()> sample;
    const char* extension;        // its own
    const char* other_extension;  // another format's
    bool tagged;                  // carries Display P3
};

class FormatTable : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, OpensByItsExtension) {
    const FormatCase& c = GetParam();
    const TempFile file(c.sample(), c.extension);
    const picture_files::OpenedPicture opened = open_picture_file(file.path(), 4);
    EXPECT_FALSE(opened.picture.empty());
    if (c.tagged) {
        EXPECT_EQ(opened.icc_profile, p3_profile());
    }
}

TEST_P(FormatTable, OpensByItsContentUnderAnotherNameOrTheJpegFilter) {
    const FormatCase& c = GetParam();
    const Bytes bytes = c.sample();
    const TempFile own(bytes, c.extension);
    const TempFile renamed(bytes, c.other_extension);
    const picture_files::OpenedPicture expected = open_picture_file(own.path(), 4);
    for (const auto& [path, filter] : {std::pair{renamed.path(), 4}, std::pair{own.path(), 1}}) {
        SCOPED_TRACE(path + " under filter " + std::to_string(filter));
        const picture_files::OpenedPicture opened = open_picture_file(path, filter);
        EXPECT_TRUE(same_pixels(opened.picture, expected.picture));
        EXPECT_EQ(opened.icc_profile, expected.icc_profile);
    }
}

// Text is no picture in any format: the reader the name asks for gives its own report, as it
// does when called on its own.
TEST_P(FormatTable, AFileOfNoFormatKeepsTheNamedReadersReport) {
    const FormatCase& c = GetParam();
    const std::string text = "Not a picture at all, just a few words of text.\n";
    const TempFile file(Bytes(text.begin(), text.end()), c.extension);
    const graphics::FileFormat* named = graphics::format_for_extension(std::string(c.extension).substr(1));
    ASSERT_NE(named, nullptr);
    std::string expected = "(opened)";
    {
        const graphics::UniqueFile opened = graphics::open_for_reading(file.path());
        try {
            (void)named->read(opened.get());
        } catch (const Error& e) {
            expected = e.what();
        }
    }
    try {
        (void)open_picture_file(file.path(), 4);
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_EQ(e.what(), expected);
    }
}

// A file that starts as another format but is broken further on: that format fails, and the
// report is the named reader's, as before files opened by their content.
TEST(FormatTableRows, ABrokenFileOfAnotherFormatKeepsTheNamedReadersReport) {
    Bytes broken = tagged_png();
    broken.resize(40);
    const TempFile file(broken, ".jpg");
    std::string expected = "(opened)";
    {
        const graphics::UniqueFile opened = graphics::open_for_reading(file.path());
        try {
            (void)graphics::format_for_extension("jpg")->read(opened.get());
        } catch (const Error& e) {
            expected = e.what();
        }
    }
    EXPECT_NE(expected, "(opened)");
    try {
        (void)open_picture_file(file.path(), 4);
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_EQ(e.what(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTable,
    testing::Values(FormatCase{"jpeg", tagged_jpeg, ".jpg", ".png", true},
                    FormatCase{"png", tagged_png, ".png", ".jpg", true},
                    FormatCase{"bmp", tagged_bmp, ".bmp", ".tif", true},
                    FormatCase{"webp", [] { return fixture("rgb8_lossless.webp"); }, ".webp", ".jpeg", false},
                    FormatCase{"heif", [] { return fixture("rgb8_lossless.heic"); }, ".heic", ".bmp", false},
                    FormatCase{"avif", [] { return fixture("rgb8_lossless.avif"); }, ".avif", ".webp", false},
                    FormatCase{"tiff", [] { return fixture("rgb8_lzw.tif"); }, ".tif", ".heic", false},
                    FormatCase{"jxl", [] { return jxl_of(colour_fixtures::coordinate_picture(), p3_profile()); },
                               ".jxl", ".png", true},
                    FormatCase{"jxl_container", [] { return fixture("rgb8_orientation6.jxl"); }, ".jxl", ".tif",
                               false}),
    [](const auto& row) { return std::string(row.param.name); });

// Every format of the table has a row above, and each extension names its own format.
TEST(FormatTableRows, EveryExtensionNamesItsFormat) {
    for (const graphics::FileFormat* format : graphics::file_formats()) {
        for (const std::string_view extension : format->extensions) {
            EXPECT_EQ(graphics::format_for_extension(extension), format) << extension;
            std::string upper(extension);
            for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            EXPECT_EQ(graphics::format_for_extension(upper), format) << upper;
        }
    }
    EXPECT_EQ(graphics::format_for_extension("gif"), nullptr);
}

TEST(FormatTableRows, TheOpenDialogsFiltersComeFromTheTable) {
    EXPECT_EQ(
        picture_files::open_picture_filter(),
        "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp"
        "|All pictures (*.jpg *.jpeg *.jpe *.jfif *.bmp *.dib *.png *.webp *.heic *.heif *.hif *.avif *.avifs *.tif "
        "*.tiff *.jxl)"
        "|*.jpg;*.jpeg;*.jpe;*.jfif;*.bmp;*.dib;*.png;*.webp;*.heic;*.heif;*.hif;*.avif;*.avifs;*.tif;*.tiff;*.jxl"
        "|PNG Image File (*.png)|*.png"
        "|WebP Image File (*.webp)|*.webp"
        "|HEIF Image File (*.heic *.heif *.hif *.avif *.avifs)|*.heic;*.heif;*.hif;*.avif;*.avifs"
        "|TIFF Image File (*.tif *.tiff)|*.tif;*.tiff"
        "|JPEG XL (*.jxl)|*.jxl");
    EXPECT_STREQ(picture_files::kPictureFilter, picture_files::open_picture_filter().c_str());
}

TEST(FormatTableRows, MediaTypesComeFromTheTableEachOnce) {
    const std::vector<std::string> expected{"image/jpeg", "image/bmp",  "image/png",  "image/webp", "image/heic",
                                            "image/heif", "image/avif", "image/tiff", "image/jxl"};
    EXPECT_EQ(graphics::media_types(), expected);
}

// ---- One open, one version ---------------------------------------------------------------------

struct TaggedCase {
    const char* name;
    std::function<Bytes(const colour_fixtures::RgbPicture&, const Bytes& profile)> make;
    const char* extension;
};

Bytes jpeg_of(const colour_fixtures::RgbPicture& picture, const Bytes& profile) {
    return colour_fixtures::with_segments(colour_fixtures::jpeg_file(picture), colour_fixtures::icc_chunks(profile, 1));
}
Bytes png_of(const colour_fixtures::RgbPicture& picture, const Bytes& profile) {
    return colour_fixtures::png_file(picture,
                                     colour_fixtures::png_chunk_bytes("iCCP", colour_fixtures::iccp_data(profile)));
}
Bytes png_interlaced_of(const colour_fixtures::RgbPicture& picture, const Bytes& profile) {
    return colour_fixtures::interlaced_png_file(
        picture, colour_fixtures::png_chunk_bytes("iCCP", colour_fixtures::iccp_data(profile)));
}

class OnePass : public testing::TestWithParam<TaggedCase> {};

TEST_P(OnePass, OpensATaggedPictureOnce) {
    const TaggedCase& c = GetParam();
    const TempFile file(c.make(colour_fixtures::coordinate_picture(), p3_profile()), c.extension);
    {
        const OpenWatch watch;
        const picture_files::OpenedPicture opened = open_picture_file(file.path(), 4);
        EXPECT_EQ(watch.opens(), 1);
        EXPECT_EQ(opened.icc_profile, p3_profile());
    }
    {
        const OpenWatch watch;
        const graphics::DecodedPreview preview = graphics::open_preview(
            file.path(), *graphics::format_for_extension(std::string(c.extension).substr(1)), {20, 20});
        EXPECT_EQ(watch.opens(), 1);
        EXPECT_EQ(preview.icc_profile, p3_profile());
    }
}

// The file is replaced by another picture with another profile as soon as it is open: what was
// read is the first version, pixels and profile alike.
TEST_P(OnePass, PixelsAndProfileComeFromOneVersionOfTheFile) {
    const TaggedCase& c = GetParam();
    const colour_fixtures::RgbPicture first = colour_fixtures::coordinate_picture();
    colour_fixtures::RgbPicture second = first;
    for (std::uint8_t& value : second.rgb) value = static_cast<std::uint8_t>(255 - value);
    const Bytes first_version = c.make(first, p3_profile());
    const TempFile file(first_version, c.extension);
    const TempFile reference(first_version, c.extension);
    const TempFile replacement(c.make(second, colour_fixtures::adobe_rgb_profile()), c.extension);

    picture_files::OpenedPicture opened;
    {
        const OpenWatch watch([&](const std::string& path) {
            std::filesystem::copy_file(replacement.path(), path + ".new");
            std::filesystem::rename(path + ".new", path);
        });
        opened = open_picture_file(file.path(), 4);
    }
    EXPECT_EQ(read_bytes(file.path()), read_bytes(replacement.path()));  // it was replaced
    EXPECT_TRUE(same_pixels(opened.picture, open_picture_file(reference.path(), 4).picture));
    EXPECT_EQ(opened.icc_profile, p3_profile());
}

INSTANTIATE_TEST_SUITE_P(Formats, OnePass,
                         testing::Values(TaggedCase{"jpeg", jpeg_of, ".jpg"}, TaggedCase{"png", png_of, ".png"},
                                         TaggedCase{"png_interlaced", png_interlaced_of, ".png"},
                                         TaggedCase{"bmp", bmp_v5_with_profile, ".bmp"},
                                         TaggedCase{"webp", webp_of, ".webp"}, TaggedCase{"tiff", tiff_of, ".tif"},
                                         TaggedCase{"heif", heif_of, ".heic"}, TaggedCase{"jxl", jxl_of, ".jxl"}),
                         [](const auto& row) { return std::string(row.param.name); });

// An interlaced PNG's rows are complete only after the last pass, so its preview is decoded whole
// and then sampled: the full read's pixels, each preview pixel the nearest one, and its profile.
TEST(InterlacedPng, PreviewIsTheFullReadReducedWithTheProfile) {
    const colour_fixtures::RgbPicture picture = colour_fixtures::coordinate_picture(37, 23);
    const TempFile file(png_interlaced_of(picture, p3_profile()), ".png");
    const TempFile stored_in_rows(png_of(picture, p3_profile()), ".png");
    const picture_files::OpenedPicture full = open_picture_file(file.path(), 4);
    ASSERT_EQ(full.picture.width(), 37);
    ASSERT_EQ(full.picture.height(), 23);
    EXPECT_TRUE(same_pixels(full.picture, open_picture_file(stored_in_rows.path(), 4).picture));
    EXPECT_EQ(full.icc_profile, p3_profile());

    const graphics::DecodedPreview preview =
        graphics::open_preview(file.path(), *graphics::format_for_extension("png"), {20, 20});
    EXPECT_EQ(preview.thumbnail.size, (graphics::Size{37, 23}));
    const Bitmap& small = preview.thumbnail.reduced;
    const graphics::Size fitted = graphics::fit_inside({37, 23}, {20, 20});
    ASSERT_EQ(small.width(), fitted.width);
    ASSERT_EQ(small.height(), fitted.height);
    for (int i = 0; i < small.height(); ++i) {
        for (int j = 0; j < small.width(); ++j) {
            EXPECT_TRUE(small.pixel(j, i) == full.picture.pixel(j * 37 / small.width(), i * 23 / small.height()))
                << j << ", " << i;
        }
    }
    EXPECT_EQ(preview.icc_profile, p3_profile());
}

}  // namespace
