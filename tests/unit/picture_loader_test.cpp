// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Which open-dialog filter a file named from outside (command line, a drop) is read with, and
// which names open: every extension in common use, and by content a name the table does not know.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "main_window/picture_files.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/formats/bmp/bmp_format.h"
#include "platform/graphics/formats/bmp/bmp_writer.h"
#include "platform/graphics/formats/format_table.h"
#include "platform/graphics/formats/heif/heif_format.h"
#include "platform/graphics/formats/jpeg/jpeg_format.h"
#include "platform/graphics/formats/jpeg/jpeg_writer.h"
#include "platform/graphics/formats/tiff/tiff_format.h"

namespace {

// One path and the filter index filter_index_for must return for it.
struct FilterCase {
    const char* name;
    const char* path;
    // 1 for .jpg, 2 for .jpeg, 3 for .bmp and for every name without a known extension.
    int filter_index;
};

// Pure name test: no file is created, so filter_index_for works from the string alone.
class FilterForPath : public testing::TestWithParam<FilterCase> {};

// Compares the index returned for the path with the one listed.
TEST_P(FilterForPath, FollowsTheExtension) {
    EXPECT_EQ(picture_files::filter_index_for(GetParam().path), GetParam().filter_index);
}

// Extension matching ignores case and reads only the last extension of the last path component:
// "photo.jpg.bmp" gives 3. A dot in a folder name, a trailing dot and no dot at all all fall back
// to 3, the same index as .bmp.
INSTANTIATE_TEST_SUITE_P(
    Names, FilterForPath,
    testing::Values(FilterCase{"jpg", "/home/me/photo.jpg", 1}, FilterCase{"jpg_upper_case", "PHOTO.JPG", 1},
                    FilterCase{"jpeg", "photo.jpeg", 2}, FilterCase{"jpeg_mixed_case", "photo.JpEg", 2},
                    FilterCase{"bmp", "photo.bmp", 3}, FilterCase{"bmp_upper_case", "PHOTO.BMP", 3},
                    FilterCase{"last_extension_counts", "photo.jpg.bmp", 3},
                    FilterCase{"unknown_extension", "photo.gif", 3}, FilterCase{"no_extension", "photo", 3},
                    FilterCase{"dot_only_in_folder", "/tmp/pictures.jpg/photo", 3},
                    FilterCase{"empty_extension", "photo.", 3}),
    [](const testing::TestParamInfo<FilterCase>& row) { return std::string(row.param.name); });

}  // namespace

namespace {

// The media types the desktop entry and the metadata declare name every format Zarvo opens (the
// open dialog's filters come from the same table: format_table_test).
TEST(OpenFormats, MediaTypesNameEveryFormatOpened) {
    // Nine media types, one per format family. HEIF is listed three times, as heif, heic and avif.
    const std::vector<std::string> expected{"image/jpeg", "image/bmp",  "image/png",  "image/webp", "image/heif",
                                            "image/heic", "image/avif", "image/tiff", "image/jxl"};
    // Both lists are sorted so their order does not matter, but a duplicate on either side still
    // fails the equality.
    std::vector<std::string> types = graphics::media_types();
    std::vector<std::string> sorted_expected = expected;
    std::sort(types.begin(), types.end());
    std::sort(sorted_expected.begin(), sorted_expected.end());
    EXPECT_EQ(types, sorted_expected);
}

}  // namespace

namespace {

// The names a file manager hands over: each format's extensions in common use, and names with no
// extension the table knows, which are read by their content.
struct OpenedNameCase {
    // Test name suffix.
    const char* name;
    // Joined under the temporary folder with "/", and may include a subfolder.
    const char* file_name;
    // "jpeg" and "bmp" are encoded from an 8 by 6 bitmap; anything else is written as its own
    // bytes. Empty means no file is written.
    const char* content;  // "jpeg", "bmp", or text
    // Otherwise the exact text the graphics Error must carry.
    const char* report;   // null: it opens
};

// Runs the same path a name from outside takes: filter from the name, then open_picture_file.
class OpenedByName : public testing::TestWithParam<OpenedNameCase> {};

// Builds the file, derives the filter as filter_index_for does for any outside name, and expects
// either the 8 by 6 picture or the listed message.
TEST_P(OpenedByName, OpensByExtensionOrContent) {
    const OpenedNameCase& row = GetParam();
    // 8 by 6, the size the opened picture is checked against.
    const graphics::Bitmap picture(8, 6, 24);
    const std::string content = row.content;
    // The JPEG bytes are encoded with 90 as the second argument; text rows become raw bytes, so no
    // decoder can accept them.
    const std::vector<std::uint8_t> bytes = content == "jpeg" ? graphics::encode_jpeg(picture, 90)
                                            : content == "bmp"
                                                ? graphics::encode_bmp(picture)
                                                : std::vector<std::uint8_t>(content.begin(), content.end());
    const std::string folder = ::testing::TempDir();
    const std::string path = folder + "/" + row.file_name;
    // With empty content nothing is written, and the folder "gone" is never created here, so that
    // path names no file.
    if (!content.empty()) graphics::write_file_atomically(path, bytes);
    // Unknown or missing extensions give index 3 here, so content decides the reader.
    const int filter = picture_files::filter_index_for(path);
    if (row.report == nullptr) {
        // Opened size must match the encoded 8 by 6 bitmap, whichever reader was chosen.
        const picture_files::OpenedPicture opened = picture_files::open_picture_file(path, filter);
        EXPECT_EQ(opened.picture.width(), 8);
        EXPECT_EQ(opened.picture.height(), 6);
    } else {
        // Any return is a failure; only a graphics Error counts as the expected refusal.
        try {
            static_cast<void>(picture_files::open_picture_file(path, filter));
            ADD_FAILURE() << "opened";
        } catch (const graphics::Error& e) {
            // Compared as whole strings: for a name with no extension the message shows only the
            // dot.
            EXPECT_EQ(std::string(e.what()), row.report);
        }
    }
    // For the missing-file row there is nothing to remove, and the result of std::remove is not
    // checked.
    std::remove(path.c_str());
}

// JPEG under .jfif and .JPE, and BMP under .dib, open by extension. Names without an extension or
// with an unknown one open by content when it is a picture. Text is refused with the
// unknown-extension message. .ico is refused by name whatever it holds. A missing extensionless
// file reports the unknown extension rather than a read failure.
INSTANTIATE_TEST_SUITE_P(
    Names, OpenedByName,
    testing::Values(
        OpenedNameCase{"jfif", "photo.jfif", "jpeg", nullptr}, OpenedNameCase{"jpe", "photo.JPE", "jpeg", nullptr},
        OpenedNameCase{"dib", "photo.dib", "bmp", nullptr},
        OpenedNameCase{"jpeg_without_extension", "photo", "jpeg", nullptr},
        OpenedNameCase{"bmp_without_extension", "scan", "bmp", nullptr},
        OpenedNameCase{"jpeg_under_unknown_extension", "photo.download", "jpeg", nullptr},
        OpenedNameCase{"text_without_extension", "notes", "Buy milk.\n", "Unknown picture file extension (.)"},
        OpenedNameCase{"text_under_unknown_extension", "notes.txt", "Buy milk.\n",
                       "Unknown picture file extension (.txt)"},
        OpenedNameCase{"icon_stays_refused", "app.ico", "not an icon either",
                       "Icons and metafiles cannot be used as a wallpaper source (.ico)"},
        OpenedNameCase{"missing_without_extension", "gone/notes", "", "Unknown picture file extension (.)"}),
    [](const testing::TestParamInfo<OpenedNameCase>& row) { return std::string(row.param.name); });

// Order matters: each list is compared element by element, so the first extension of each format
// is fixed too.
TEST(OpenFormats, EachRowListsTheExtensionsInCommonUse) {
    // Copies into a vector of strings so the extensions compare with the literal lists whatever
    // container FileFormat keeps them in.
    const auto extensions_of = [](const graphics::FileFormat& format) {
        return std::vector<std::string>(format.extensions.begin(), format.extensions.end());
    };
    // jpg first, then jpeg, matching filter indices 1 and 2 above.
    EXPECT_EQ(extensions_of(graphics::kJpegFormat), (std::vector<std::string>{"jpg", "jpeg", "jpe", "jfif"}));
    EXPECT_EQ(extensions_of(graphics::kBmpFormat), (std::vector<std::string>{"bmp", "dib"}));
    // HEIC, HEIF and AVIF, including the sequence extensions hif and avifs, share one row and one
    // reader.
    EXPECT_EQ(extensions_of(graphics::kHeifFormat), (std::vector<std::string>{"heic", "heif", "hif", "avif", "avifs"}));
    EXPECT_EQ(extensions_of(graphics::kTiffFormat), (std::vector<std::string>{"tif", "tiff"}));
}

}  // namespace
