// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineParser>
#include <array>
#include <string_view>

namespace command_line {

namespace {

// One entry of the table below: an option's name without its dashes, and whether it takes a value
// from the next argument when it is written without '='.
struct QtOption {
    std::string_view name;
    bool takes_value;
};

// The options QApplication and its platform plugins read from the command line. They stay in
// the arguments for QApplication, which takes them out before the program sees them.
constexpr std::array kQtOptions{
    QtOption{"platform", true},
    QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},
    QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true},
    QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},
    QtOption{"session", true},
    QtOption{"display", true},
    QtOption{"geometry", true},
    QtOption{"style", true},
    QtOption{"stylesheet", true},
    QtOption{"name", true},
    QtOption{"title", true},
    QtOption{"visual", true},
    QtOption{"reverse", false},
    QtOption{"widgetcount", false},
    QtOption{"nograb", false},
    QtOption{"dograb", false},
    QtOption{"sync", false},
    QtOption{"qmljsdebugger", false},
    QtOption{"dialogs", false},
    QtOption{"fontengine", false},
};

// How many arguments from `at` a Qt option takes (itself and any value); 0 when it is none.
qsizetype qt_option_length(const QStringList& arguments, qsizetype at) {
    // A copy, because its dashes are cut off below. For example, "--platform=xcb" gives the name
    // "platform" and a length of 1, and "-platform xcb" gives a length of 2.
    QString word = arguments.at(at);
    // Plain words, a lone "-" and "--" are never Qt options. The caller handles "--" itself.
    if (!word.startsWith(QLatin1Char('-')) || word == QLatin1String("-") || word == QLatin1String("--")) return 0;
    word.remove(0, word.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = word.indexOf(QLatin1Char('='));
    const QString name = equals < 0 ? word : word.left(equals);
    for (const QtOption& option : kQtOptions) {
        // The names must match exactly, case included, so "-Platform" stays for the parser to
        // refuse.
        if (name != QLatin1String(option.name.data(), static_cast<qsizetype>(option.name.size()))) continue;
        // A value is taken from the next argument only when none came after '=' and there is a
        // next argument, so "-platform" as the last word counts as 1.
        const bool value_follows = option.takes_value && equals < 0 && at + 1 < arguments.size();
        return value_follows ? 2 : 1;
    }
    // Anything not in the table stays, so QCommandLineParser can accept it or report it.
    return 0;
}

// The arguments without Qt's own options; everything after "--" is kept as it is.
QStringList without_qt_options(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size();) {
        if (arguments.at(i) == QLatin1String("--")) {
            kept += arguments.mid(i);
            break;
        }
        // Index 0 is the program's name and is always kept, even if it starts with a dash.
        const qsizetype length = i == 0 ? 0 : qt_option_length(arguments, i);
        if (length == 0) kept += arguments.at(i);
        // The loop steps past the option and its value together. For example, ["zarvo",
        // "-platform", "xcb", "a.jpg"] keeps ["zarvo", "a.jpg"].
        i += length == 0 ? 1 : length;
    }
    return kept;
}

// The GNU form: the version, the copyright, the licence and what it allows.
QString version_notice(const QString& version) {
    return QStringLiteral(
               "Zarvo %1\n"
               "Copyright (C) 2026 Zarvo developers.\n"
               "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(version);
}

}  // namespace

// The checks run in a fixed order: a parse error first, then help, then version. So "-h -v" prints
// the usage, and a bad option beside "-h" reports the mistake.
Request read(const QStringList& arguments, const QString& version) {
    QCommandLineParser parser;
    // "-x.jpg" is named whole in the report, not as five short options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Turns a photograph into a wallpaper for a handheld: frame the crop, see it\n"
                       "at the screen's own resolution, save it as JPEG or BMP. The photos named\n"
                       "open when the window shows."));
    parser.addPositionalArgument(QStringLiteral("photos"), QStringLiteral("The photos to open."),
                                 QStringLiteral("[photo...]"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption show_version({QStringLiteral("v"), QStringLiteral("version")},
                                          QStringLiteral("Show the program's version and exit."));
    parser.addOption(help);
    parser.addOption(show_version);

    // The fixed command name is used in the messages rather than argv[0], so the text stays the
    // same however the program was started.
    const QString program = QStringLiteral("zarvo");
    // This fails on any option not declared here. In the single-dash word mode an undeclared
    // "-x.jpg" is refused, not taken as a photo.
    if (!parser.parse(without_qt_options(arguments))) {
        return {Request::Action::Mistake,
                program + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n') +
                    QStringLiteral("Try '%1 --help' for more information.\n").arg(program),
                {}};
    }
    if (parser.isSet(help)) {
        // The usage text is built by hand rather than with parser.helpText(), so it can add the
        // "--" line and the note on Qt's options.
        QString usage = QStringLiteral("Usage: %1 [options] [--] [photo...]\n").arg(program);
        usage += parser.applicationDescription() + QStringLiteral("\n\nOptions:\n");
        usage += QStringLiteral("  -h, --help     Show this help and exit.\n");
        usage += QStringLiteral("  -v, --version  Show the program's version and exit.\n");
        usage += QStringLiteral("  --             End of options: every argument after it is a photo.\n");
        usage += QStringLiteral("\nQt's own options (-platform, -display and the like) work as in every Qt program.\n");
        return {Request::Action::Help, usage, {}};
    }
    if (parser.isSet(show_version)) return {Request::Action::Version, version_notice(version), {}};
    // The photos are the positional arguments in their given order. After "--" this includes words
    // that start with a dash.
    return {Request::Action::Run, {}, parser.positionalArguments()};
}

// Run also maps to 0. main calls this only for the other actions, and Mistake alone gives 2.
int exit_status(Request::Action action) {
    switch (action) {
        case Request::Action::Help:
        case Request::Action::Version: return 0;
        case Request::Action::Mistake: return 2;
        case Request::Action::Run: break;
    }
    return 0;
}

}  // namespace command_line
