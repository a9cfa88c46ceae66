// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The names Save Set gives its files, the rule for two photos that come to the same name, and
// which files it writes when some stand already.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "main_window/set_naming.h"

namespace {

using set_naming::ExistingFiles;

struct PhotoNameCase {
    const char* name;
    const char* path;
    const char* photo_name;
};

class PhotoName : public testing::TestWithParam<PhotoNameCase> {};

TEST_P(PhotoName, IsTheFileNameWithoutFolderAndExtension) {
    EXPECT_EQ(set_naming::photo_name(GetParam().path), GetParam().photo_name);
}

INSTANTIATE_TEST_SUITE_P(Paths, PhotoName,
                         testing::Values(PhotoNameCase{"plain", "/home/me/beach.jpg", "beach"},
                                         PhotoNameCase{"no_folder", "beach.png", "beach"},
                                         PhotoNameCase{"case_kept", "/x/Beach.JPG", "Beach"},
                                         PhotoNameCase{"last_extension_only", "/x/a.tar.gz", "a.tar"},
                                         PhotoNameCase{"no_extension", "/x/beach", "beach"},
                                         PhotoNameCase{"period_in_folder_only", "/x.y/beach", "beach"},
                                         PhotoNameCase{"trailing_period", "/x/beach.", "beach"},
                                         PhotoNameCase{"leading_period_kept", "/x/.jpg", ".jpg"},
                                         PhotoNameCase{"spaces_kept", "/x/my beach 2.jpg", "my beach 2"},
                                         PhotoNameCase{"utf8_kept", "/x/pl\xc3\xa1ya.jpg", "pl\xc3\xa1ya"}),
                         [](const testing::TestParamInfo<PhotoNameCase>& row) { return std::string(row.param.name); });

TEST(FileNameFor, JoinsNameSizeAndExtension) {
    EXPECT_EQ(set_naming::file_name_for("beach", 480, 480, ".jpg"), "beach_480x480.jpg");
    EXPECT_EQ(set_naming::file_name_for("beach", 1080, 2400, ".bmp"), "beach_1080x2400.bmp");
}

struct SetNamesCase {
    const char* name;
    std::vector<std::string> paths;
    std::set<std::string> taken;
    std::vector<std::string> file_names;
};

class SetNames : public testing::TestWithParam<SetNamesCase> {};

TEST_P(SetNames, GiveEachPhotoItsOwnName) {
    const SetNamesCase& row = GetParam();
    const std::vector<std::string> names = set_naming::file_names_for(
        row.paths, 480, 480, ".jpg", [&](const std::string& name) { return row.taken.contains(name); });
    EXPECT_EQ(names, row.file_names);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "two photos share a name";
}

INSTANTIATE_TEST_SUITE_P(
    Sets, SetNames,
    testing::Values(
        SetNamesCase{"empty_set", {}, {}, {}},
        SetNamesCase{"distinct", {"/a/beach.jpg", "/a/dunes.png"}, {}, {"beach_480x480.jpg", "dunes_480x480.jpg"}},
        SetNamesCase{"same_name_other_folders",
                     {"/a/beach.jpg", "/b/beach.jpg", "/c/beach.jpg"},
                     {},
                     {"beach_480x480.jpg", "beach_480x480_2.jpg", "beach_480x480_3.jpg"}},
        SetNamesCase{"same_name_other_types",
                     {"/a/beach.jpg", "/a/beach.png"},
                     {},
                     {"beach_480x480.jpg", "beach_480x480_2.jpg"}},
        SetNamesCase{
            "same_photo_twice", {"/a/beach.jpg", "/a/beach.jpg"}, {}, {"beach_480x480.jpg", "beach_480x480_2.jpg"}},
        SetNamesCase{"first_comer_keeps_the_plain_name",
                     {"/a/dunes.jpg", "/b/beach.jpg", "/a/beach.jpg"},
                     {},
                     {"dunes_480x480.jpg", "beach_480x480.jpg", "beach_480x480_2.jpg"}},
        SetNamesCase{"photo_named_like_a_suffixed_file",
                     {"/a/beach.jpg", "/b/beach.jpg", "/a/beach_480x480_2.jpg"},
                     {},
                     {"beach_480x480.jpg", "beach_480x480_2.jpg", "beach_480x480_2_480x480.jpg"}},
        SetNamesCase{"photo_named_like_an_output",
                     {"/a/beach_480x480.jpg", "/a/beach.jpg"},
                     {},
                     {"beach_480x480_480x480.jpg", "beach_480x480.jpg"}},
        SetNamesCase{"taken_name_moves_on", {"/a/beach.jpg"}, {"beach_480x480.jpg"}, {"beach_480x480_2.jpg"}},
        SetNamesCase{"taken_suffix_skipped",
                     {"/a/beach.jpg", "/b/beach.jpg"},
                     {"beach_480x480_2.jpg"},
                     {"beach_480x480.jpg", "beach_480x480_3.jpg"}}),
    [](const testing::TestParamInfo<SetNamesCase>& row) { return std::string(row.param.name); });

TEST(SetNames, WithoutATakenRuleOnlyTheSetCounts) {
    EXPECT_EQ(set_naming::file_names_for({"/a/beach.jpg", "/b/beach.jpg"}, 320, 240, ".bmp"),
              (std::vector<std::string>{"beach_320x240.bmp", "beach_320x240_2.bmp"}));
}

struct ExistingCase {
    const char* name;
    std::vector<bool> exists;
    ExistingFiles answer;
    std::vector<std::size_t> written;
};

class WhichFilesAreWritten : public testing::TestWithParam<ExistingCase> {};

TEST_P(WhichFilesAreWritten, FollowsTheAnswer) {
    EXPECT_EQ(set_naming::files_to_write(GetParam().exists, GetParam().answer), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WhichFilesAreWritten,
    testing::Values(ExistingCase{"none_exist_replace", {false, false, false}, ExistingFiles::ReplaceAll, {0, 1, 2}},
                    ExistingCase{"none_exist_skip", {false, false, false}, ExistingFiles::Skip, {0, 1, 2}},
                    ExistingCase{"replace_all", {false, true, false, true}, ExistingFiles::ReplaceAll, {0, 1, 2, 3}},
                    ExistingCase{"skip_existing", {false, true, false, true}, ExistingFiles::Skip, {0, 2}},
                    ExistingCase{"skip_all_existing", {true, true}, ExistingFiles::Skip, {}},
                    ExistingCase{"cancel", {false, true, false}, ExistingFiles::Cancel, {}},
                    ExistingCase{"empty_set", {}, ExistingFiles::ReplaceAll, {}}),
    [](const testing::TestParamInfo<ExistingCase>& row) { return std::string(row.param.name); });

}  // namespace
