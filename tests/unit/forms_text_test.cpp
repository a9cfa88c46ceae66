// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/forms/access_keys.h"
#include "platform/forms/report.h"

using Captions = std::vector<std::string>;

// Tests three text helpers of the forms library, each as a parameterised suite. Every suite pairs
// a case struct (a name, the input and the expected output) with an empty fixture class and one
// test that compares the helper's result with the expected value. Each instantiation names its
// generated tests after the case's name field, so a failure reports, say,
// "Menus/AccessKeys.FirstFreeLetterOrDigitPerLevel/device_menu".
struct AccessKeyCase {
    const char* name;
    Captions captions;
    Captions expected;
};

class AccessKeys : public testing::TestWithParam<AccessKeyCase> {};

TEST_P(AccessKeys, FirstFreeLetterOrDigitPerLevel) {
    EXPECT_EQ(forms::assign_access_keys(GetParam().captions), GetParam().expected);
}

// Captions at one level share their keys, ignoring case: "T5/TX" takes T, so "Treo 650" gets r;
// "ABC" cannot take a, so it gets B. Punctuation is never a key: "/1" takes the digit, and "//" is
// left without a mark. A caption whose letters are all taken, like the second "ab", is returned
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Menus, AccessKeys,
    testing::Values(AccessKeyCase{"menu_bar", {"File", "Device", "About"}, {"&File", "&Device", "&About"}},
                    AccessKeyCase{"file_menu", {"Open", "Save", "Exit"}, {"&Open", "&Save", "&Exit"}},
                    AccessKeyCase{"device_menu", {"T5/TX", "Treo 650"}, {"&T5/TX", "T&reo 650"}},
                    AccessKeyCase{"treo_menu", {"PDA Mode", "Phone Mode"}, {"&PDA Mode", "P&hone Mode"}},
                    AccessKeyCase{"case_ignored", {"abc", "ABC", "Cab"}, {"&abc", "A&BC", "&Cab"}},
                    AccessKeyCase{"digit_and_punctuation", {"/1", "//"}, {"/&1", "//"}},
                    AccessKeyCase{"nothing_free", {"ab", "ba", "ab"}, {"&ab", "&ba", "ab"}}),
    [](const auto& row) { return std::string(row.param.name); });

struct TextCase {
    const char* name;
    const char* message;
    const char* expected;
};

class ReportText : public testing::TestWithParam<TextCase> {};

TEST_P(ReportText, FullStopWhenLastCharacterSortsAfterPeriod) {
    EXPECT_EQ(forms::report_text(GetParam().message), GetParam().expected);
}

// The full stop follows the ASCII order of the last character. Letters, digits and '/' (0x2F) sort
// after '.' (0x2E) and gain one. A space, ')' and ',' sort before it and are kept as they are, as
// is the empty message.
INSTANTIATE_TEST_SUITE_P(Messages, ReportText,
                         testing::Values(TextCase{"letter", "Cannot open file t5.bmp", "Cannot open file t5.bmp."},
                                         TextCase{"period", "Stream read error.", "Stream read error."},
                                         TextCase{"space", "Trailing space ", "Trailing space "},
                                         TextCase{"closing_bracket", "Unknown picture file extension (.gif)",
                                                  "Unknown picture file extension (.gif)"},
                                         TextCase{"digit", "JPEG error #52", "JPEG error #52."},
                                         TextCase{"comma_sorts_before_period", "odd,", "odd,"},
                                         TextCase{"slash_sorts_after_period", "a/", "a/."}, TextCase{"empty", "", ""}),
                         [](const auto& row) { return std::string(row.param.name); });

struct TitleCase {
    const char* name;
    const char* path;
    const char* expected;
};

class ApplicationTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitle, FileNameUpToFirstPeriodCapitalised) {
    EXPECT_EQ(forms::application_title(GetParam().path), GetParam().expected);
}

// The cases expect the name after the last '/' or '\\', cut at its first period. Its first letter
// is kept as written ("zarvo" stays lower case), and the rest is lowered ("ZARVO" becomes
// "Zarvo").
INSTANTIATE_TEST_SUITE_P(Programs, ApplicationTitle,
                         testing::Values(TitleCase{"plain", "Zarvo", "Zarvo"},
                                         TitleCase{"folder", "/usr/local/bin/Zarvo", "Zarvo"},
                                         TitleCase{"upper_with_extension", "C:\\Tools\\ZARVO.EXE", "Zarvo"},
                                         TitleCase{"first_period_first_letter_kept", "./zarvo.app.bin", "zarvo"},
                                         TitleCase{"relative_build", "../build/app/Zarvo", "Zarvo"}),
                         [](const auto& row) { return std::string(row.param.name); });
