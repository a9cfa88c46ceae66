// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what each form of it asks for, read before Qt or any display exists.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>

#include "app/command_line.h"

namespace {

using Action = command_line::Request::Action;

// One form of the command line: the arguments after the program's name, the action and the photos,
// in order, that reading it must give, and a piece of the text it must print.
struct CommandLineCase {
    const char* name;
    QStringList arguments;  // after the program's name
    Action action;
    QStringList photos;
    const char* text_has = "";  // a part of the text printed
};

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

// Every row goes through read with the program's name put in front, because read takes the whole
// argument list with the name first; the version passed here is the one the version rows expect to
// see printed.
TEST_P(CommandLine, AsksForWhatItSays) {
    const CommandLineCase& c = GetParam();
    const command_line::Request request = command_line::read(QStringList{"zarvo"} + c.arguments, "2.0.0");
    EXPECT_EQ(request.action, c.action);
    EXPECT_EQ(request.photos, c.photos);
    // On a failure the whole text is printed, so a missing piece shows against what was actually
    // written.
    EXPECT_TRUE(request.text.contains(QString::fromUtf8(c.text_has))) << request.text.toStdString();
}

// Rows to note: a help option wins even after a photo and drops it; an unknown option is named
// without its dashes, so "-x.jpg" is reported as option 'x.jpg'; after "--" every word is a photo,
// Qt's options included; a lone "-" is a photo name.
INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLine,
    testing::Values(
        CommandLineCase{"nothing", {}, Action::Run, {}},
        CommandLineCase{"one_photo", {"/home/me/photo.jpg"}, Action::Run, {"/home/me/photo.jpg"}},
        CommandLineCase{"photos_in_order", {"b.png", "a.jpg", "c.heic"}, Action::Run, {"b.png", "a.jpg", "c.heic"}},
        CommandLineCase{"help", {"--help"}, Action::Help, {}, "Usage: zarvo [options]"},
        CommandLineCase{"help_short", {"-h"}, Action::Help, {}, "--version"},
        CommandLineCase{"help_among_photos", {"a.jpg", "--help"}, Action::Help, {}, "Usage:"},
        CommandLineCase{"version", {"--version"}, Action::Version, {}, "Zarvo 2.0.0\n"},
        CommandLineCase{"version_short", {"-v"}, Action::Version, {}, "Zarvo 2.0.0"},
        CommandLineCase{"unknown_option", {"--frobnicate"}, Action::Mistake, {}, "Unknown option 'frobnicate'"},
        CommandLineCase{"unknown_option_hint", {"--frobnicate"}, Action::Mistake, {}, "Try 'zarvo --help'"},
        CommandLineCase{"dash_photo_is_an_option", {"-x.jpg"}, Action::Mistake, {}, "'x.jpg'"},
        CommandLineCase{"double_dash_ends_options", {"--", "-x.jpg", "--help"}, Action::Run, {"-x.jpg", "--help"}},
        CommandLineCase{"lone_dash_is_a_name", {"-"}, Action::Run, {"-"}},
        // Qt's own options stay for QApplication, with their values, in either form.
        CommandLineCase{"qt_platform", {"-platform", "offscreen", "a.jpg"}, Action::Run, {"a.jpg"}},
        CommandLineCase{"qt_display_double_dash", {"--display", ":3", "a.jpg"}, Action::Run, {"a.jpg"}},
        CommandLineCase{"qt_style_equals", {"-style=fusion", "a.jpg"}, Action::Run, {"a.jpg"}},
        CommandLineCase{"qt_flag", {"-reverse", "a.jpg"}, Action::Run, {"a.jpg"}},
        CommandLineCase{"qt_option_after_double_dash_is_a_photo", {"--", "-platform"}, Action::Run, {"-platform"}}),
    [](const testing::TestParamInfo<CommandLineCase>& row) { return std::string(row.param.name); });

// Help and version exit with 0 and a mistake with 2; no status is checked for Run.
TEST(CommandLine, ExitStatusFollowsTheAction) {
    EXPECT_EQ(command_line::exit_status(Action::Help), 0);
    EXPECT_EQ(command_line::exit_status(Action::Version), 0);
    EXPECT_EQ(command_line::exit_status(Action::Mistake), 2);
}

// The version text is compared whole, each line ending in a newline, with the version number taken
// from the argument given to read.
TEST(CommandLine, VersionIsTheGnuNotice) {
    const command_line::Request request = command_line::read({"zarvo", "--version"}, "2.0.0");
    EXPECT_EQ(request.text.toStdString(),
              "Zarvo 2.0.0\n"
              "Copyright (C) 2026 Zarvo developers.\n"
              "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.\n");
}

TEST(CommandLine, MistakeIsOneLineThenTheHint) {
    const command_line::Request request = command_line::read({"zarvo", "--nope"}, "2.0.0");
    // Empty parts are skipped, so the newline that ends the text adds no third line.
    const QStringList lines = request.text.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).startsWith("zarvo: ")) << lines.at(0).toStdString();
}

}  // namespace
