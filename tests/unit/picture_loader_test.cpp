// Which open-dialog filter a file named from outside (command line, a drop) is read with.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main_window/picture_files.h"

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

// The open dialog's "All pictures" filter and the media types the desktop entry declares come
// from one list of formats: each pattern of the filter is in the list, and each type in the
// list is a format the dialog offers.
TEST(OpenFormats, AllPicturesFilterIsBuiltFromTheList) {
    const std::string filter = picture_files::kPictureFilter;
    const std::string patterns = picture_files::all_pictures_patterns();
    EXPECT_NE(filter.find("|" + patterns + "|"), std::string::npos) << patterns;
}

TEST(OpenFormats, MediaTypesNameEveryFormatOpened) {
    const std::vector<std::string> expected{"image/jpeg", "image/bmp",  "image/png",  "image/webp",
                                            "image/heif", "image/heic", "image/avif", "image/tiff"};
    std::vector<std::string> types = picture_files::media_types();
    std::vector<std::string> sorted_expected = expected;
    std::sort(types.begin(), types.end());
    std::sort(sorted_expected.begin(), sorted_expected.end());
    EXPECT_EQ(types, sorted_expected);
}

}  // namespace
