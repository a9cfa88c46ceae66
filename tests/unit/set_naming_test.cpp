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

// One row of the stem table. name also becomes the generated test's name through the lambda at
// instantiation, so each must be unique and made only of letters, digits and underscores.
struct PhotoNameCase {
    const char* name;
    const char* path;
    const char* photo_name;
};

class PhotoName : public testing::TestWithParam<PhotoNameCase> {};

// The expected stem drops everything up to the last slash and only the final extension:
// "/x/a.tar.gz" gives "a.tar", a period only in the folder ("/x.y/beach") is ignored, and a name
// that is all extension (".jpg") stays whole.
TEST_P(PhotoName, IsTheFileNameWithoutFolderAndExtension) {
    EXPECT_EQ(set_naming::photo_name(GetParam().path), GetParam().photo_name);
}

// "trailing_period" expects a lone final period to go, leaving "beach". The UTF-8 and space rows
// expect every byte of the stem to pass through unchanged.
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

// The size is written width first, then height, joined by "x" after an underscore. The extension
// arrives with its period, so 1080 by 2400 gives "beach_1080x2400.bmp" and swapping the two
// numbers would change the name.
TEST(FileNameFor, JoinsNameSizeAndExtension) {
    EXPECT_EQ(set_naming::file_name_for("beach", 480, 480, ".jpg"), "beach_480x480.jpg");
    EXPECT_EQ(set_naming::file_name_for("beach", 1080, 2400, ".bmp"), "beach_1080x2400.bmp");
}

// paths is the set in the order given, taken holds the names already in the folder, and file_names
// holds the expected result, one per path in the same order.
struct SetNamesCase {
    const char* name;
    std::vector<std::string> paths;
    std::set<std::string> taken;
    std::vector<std::string> file_names;
};

class SetNames : public testing::TestWithParam<SetNamesCase> {};

TEST_P(SetNames, GiveEachPhotoItsOwnName) {
    const SetNamesCase& row = GetParam();
    // Every row renders at 480x480 as ".jpg", so each expected name ends in "_480x480.jpg"
    // whatever the source's own extension. The predicate tells file_names_for whether a name
    // already stands in the folder.
    const std::vector<std::string> names = set_naming::file_names_for(
        row.paths, 480, 480, ".jpg", [&](const std::string& name) { return row.taken.contains(name); });
    EXPECT_EQ(names, row.file_names);
    // This check does not depend on the table: whatever is expected, no two names given out may be
    // equal.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "two photos share a name";
}

// Clashes take "_2", "_3" and so on after the size, counted in the order the photos arrive. In
// "photo_named_like_a_suffixed_file" the third stem is "beach_480x480_2", so its plain name
// "beach_480x480_2_480x480.jpg" never meets the second photo's "beach_480x480_2.jpg". In
// "taken_suffix_skipped" "_2" already stands, so the second beach moves on to "_3".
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

// A memory card's FAT or exFAT ignores case: names that differ only in it are one file there.
struct CaseCase {
    const char* name;
    std::vector<std::string> paths;
    std::set<std::string> standing;  // the folder's names, spelled as they stand
    // Expected names keep each photo's own spelling; case is ignored only when deciding whether
    // two names clash.
    std::vector<std::string> file_names;
};

class NamesWithoutRegardToCase : public testing::TestWithParam<CaseCase> {};

TEST_P(NamesWithoutRegardToCase, NeverShareAFileOnACardThatIgnoresCase) {
    const CaseCase& row = GetParam();
    // The standing names are folded once, up front, so the predicate compares folded key to folded
    // key. Without this, a standing "BEACH_480X480.JPG" would never match the folded probe
    // "beach_480x480.jpg".
    std::set<std::string> folded_standing;
    for (const std::string& name : row.standing) folded_standing.insert(set_naming::fold_case(name));
    const std::vector<std::string> names = set_naming::file_names_for(
        row.paths, 480, 480, ".jpg",
        [&](const std::string& name) { return folded_standing.contains(set_naming::fold_case(name)); });
    EXPECT_EQ(names, row.file_names);
    // Folding the results catches two outputs that differ only in case, which would still land on
    // one file on such a card.
    std::set<std::string> folded;
    for (const std::string& name : names) folded.insert(set_naming::fold_case(name));
    EXPECT_EQ(folded.size(), names.size()) << "two photos share a file on a card";
}

// Case variants of one name number on as if equal, each keeping its spelling. In
// "a_photo_of_the_set_in_other_case" the first stem "BEACH_480X480" gives
// "BEACH_480X480_480x480.jpg", which folds to a free key. "beach" would fold to the standing
// "beach_480x480.jpg", so it moves to "_2". The rows named for accented and Cyrillic capitals
// expect the same of two-byte UTF-8 letters.
INSTANTIATE_TEST_SUITE_P(
    Sets, NamesWithoutRegardToCase,
    testing::Values(
        CaseCase{"capitals_and_small_letters",
                 {"/a/Beach.JPG", "/b/beach.jpg"},
                 {},
                 {"Beach_480x480.jpg", "beach_480x480_2.jpg"}},
        CaseCase{
            "small_letters_first", {"/b/beach.jpg", "/a/BEACH.jpg"}, {}, {"beach_480x480.jpg", "BEACH_480x480_2.jpg"}},
        CaseCase{"three_spellings",
                 {"/a/beach.jpg", "/b/Beach.jpg", "/c/bEACH.png"},
                 {},
                 {"beach_480x480.jpg", "Beach_480x480_2.jpg", "bEACH_480x480_3.jpg"}},
        CaseCase{"accented_capitals",
                 {"/a/\xc3\x89t\xc3\xa9.jpg", "/b/\xc3\xa9t\xc3\xa9.jpg"},
                 {},
                 {"\xc3\x89t\xc3\xa9_480x480.jpg", "\xc3\xa9t\xc3\xa9_480x480_2.jpg"}},
        CaseCase{"cyrillic_capitals",
                 {"/a/\xd0\x9c\xd0\xbe\xd1\x80\xd0\xb5.jpg", "/b/\xd0\xbc\xd0\xbe\xd1\x80\xd0\xb5.jpg"},
                 {},
                 {"\xd0\x9c\xd0\xbe\xd1\x80\xd0\xb5_480x480.jpg", "\xd0\xbc\xd0\xbe\xd1\x80\xd0\xb5_480x480_2.jpg"}},
        CaseCase{"different_names_stay_apart",
                 {"/a/Beach.jpg", "/a/Dunes.jpg"},
                 {},
                 {"Beach_480x480.jpg", "Dunes_480x480.jpg"}},
        // The folder on the card holds one of the set's photos under another spelling.
        CaseCase{"a_photo_of_the_set_in_other_case",
                 {"/card/BEACH_480X480.JPG", "/a/beach.jpg"},
                 {"BEACH_480X480.JPG"},
                 {"BEACH_480X480_480x480.jpg", "beach_480x480_2.jpg"}}),
    [](const testing::TestParamInfo<CaseCase>& row) { return std::string(row.param.name); });

// text is the input and folded is the expected key.
struct FoldCase {
    const char* name;
    const char* text;
    const char* folded;
};

class FoldCaseOfNames : public testing::TestWithParam<FoldCase> {};

TEST_P(FoldCaseOfNames, GivesOneKeyForEverySpelling) {
    EXPECT_EQ(set_naming::fold_case(GetParam().text), GetParam().folded);
}

// ASCII letters and the two-byte letters each row names are expected to become small letters,
// while digits and signs are kept. "times_sign_kept" holds a two-byte character that must stay as
// it is, three-byte sequences pass unchanged, and in "broken_utf8_kept" the ASCII before a cut-off
// sequence is still lowered while its lone lead byte is kept.
INSTANTIATE_TEST_SUITE_P(Texts, FoldCaseOfNames,
                         testing::Values(FoldCase{"ascii", "Beach_480X480.JPG", "beach_480x480.jpg"},
                                         FoldCase{"digits_and_signs_kept", "A-1 (2)_3.jpg", "a-1 (2)_3.jpg"},
                                         FoldCase{"latin1", "\xc3\x80\xc3\x89\xc3\x96\xc3\x9e",
                                                  "\xc3\xa0\xc3\xa9\xc3\xb6\xc3\xbe"},
                                         FoldCase{"times_sign_kept", "\xc3\x97", "\xc3\x97"},
                                         FoldCase{"latin_extended_a",
                                                  "\xc5\x81\xc3\xb3"
                                                  "d\xc5\xba",
                                                  "\xc5\x82\xc3\xb3"
                                                  "d\xc5\xba"},
                                         FoldCase{"greek", "\xce\xa3\xce\x91", "\xcf\x83\xce\xb1"},
                                         FoldCase{"cyrillic", "\xd0\x81\xd0\xaf", "\xd1\x91\xd1\x8f"},
                                         FoldCase{"three_byte_kept", "\xe6\xb5\xb7.jpg", "\xe6\xb5\xb7.jpg"},
                                         FoldCase{"broken_utf8_kept", "A\xc3", "a\xc3"}),
                         [](const testing::TestParamInfo<FoldCase>& row) { return std::string(row.param.name); });

// With no predicate, clashes are counted only among names given earlier in the same call. The size
// and extension arguments reach every name, here 320x240 and ".bmp".
TEST(SetNames, WithoutATakenRuleOnlyTheSetCounts) {
    EXPECT_EQ(set_naming::file_names_for({"/a/beach.jpg", "/b/beach.jpg"}, 320, 240, ".bmp"),
              (std::vector<std::string>{"beach_320x240.bmp", "beach_320x240_2.bmp"}));
}

// exists holds one flag per file of the set, and written holds the indices expected to be written,
// in ascending order.
struct ExistingCase {
    const char* name;
    std::vector<bool> exists;
    ExistingFiles answer;
    std::vector<std::size_t> written;
};

class WhichFilesAreWritten : public testing::TestWithParam<ExistingCase> {};

TEST_P(WhichFilesAreWritten, FollowsTheAnswer) {
    // By the table, ReplaceAll writes every index, Skip drops those whose flag is true, Cancel
    // writes nothing even though only one file stands, and an empty set writes nothing. When no
    // file exists, Skip and ReplaceAll agree.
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
