// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Zarvo's command line: `zarvo [options] [--] [photo...]`. Read before any window or display
// exists, so that --help, --version and a mistyped option answer without one.
namespace command_line {

struct Request {
    enum class Action {
        Run,      // start the window with `photos`
        Help,     // print `text` (the usage) to standard output, exit 0
        Version,  // print `text` to standard output, exit 0
        Mistake,  // print `text` (what was wrong, then the hint) to standard error, exit 2
    };
    Action action = Action::Run;
    QString text;
    QStringList photos;  // in the order given
};

// Reads the arguments (the program's name first). Qt's own options (-platform, -display and
// the like, with one dash or two) are passed over here: QApplication takes them itself.
[[nodiscard]] Request read(const QStringList& arguments, const QString& version);

// The exit status for a request that ends before the window starts.
[[nodiscard]] int exit_status(Request::Action action);

}  // namespace command_line
