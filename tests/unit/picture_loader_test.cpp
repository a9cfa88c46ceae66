// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Which open-dialog filter a file named from outside (command line, a drop) is read with.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main_window/picture_files.h"
#include "platform/graphics/formats/format_table.h"

namespace {

struct FilterCase {
    const char* name;
    const char* path;
    int filter_index;
};

class FilterForPath : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterForPath, FollowsTheExtension) {
    EXPECT_EQ(picture_files::filter_index_for(GetParam().path), GetParam().filter_index);
}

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
    const std::vector<std::string> expected{"image/jpeg", "image/bmp",  "image/png",  "image/webp", "image/heif",
                                            "image/heic", "image/avif", "image/tiff", "image/jxl"};
    std::vector<std::string> types = graphics::media_types();
    std::vector<std::string> sorted_expected = expected;
    std::sort(types.begin(), types.end());
    std::sort(sorted_expected.begin(), sorted_expected.end());
    EXPECT_EQ(types, sorted_expected);
}

}  // namespace
