// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Zarvo: turns a photograph into a wallpaper for a handheld device.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <cstdio>
#include <exception>

#include "about_window/Unit2.h"
#include "app/command_line.h"
#include "builtin_pictures/builtin_pictures.h"
#include "main_window/Unit1.h"
#include "platform/forms/report.h"

namespace {

QStringList arguments_of(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments += QString::fromLocal8Bit(argv[i]);
    return arguments;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The command line is read before Qt starts, so --help and --version need no display.
    const command_line::Request request = command_line::read(arguments_of(argc, argv), QStringLiteral(ZARVO_VERSION));
    if (request.action != command_line::Request::Action::Run) {
        std::FILE* out = request.action == command_line::Request::Action::Mistake ? stderr : stdout;
        std::fputs(request.text.toLocal8Bit().constData(), out);
        return command_line::exit_status(request.action);
    }

    QApplication application(argc, argv);
    // Window titles and report captions read "Zarvo", whatever the command is called.
    application.setApplicationName(QStringLiteral("Zarvo"));
    // The menu entry's name: the Wayland app id, so the shell shows the window as that entry (on
    // X11 the entry's StartupWMClass matches the window's class, "Zarvo", instead).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zarvo.Zarvo"));
    // The About window must not keep the program alive once the main window has closed.
    application.setQuitOnLastWindowClosed(false);

    try {
        application.setWindowIcon(QPixmap::fromImage(builtin_pictures::window_icon()));
        TForm1 main_window;
        Form1 = &main_window;
        TForm2 about_window;
        Form2 = &about_window;
        main_window.show();
        // Photos named on the command line open as a set, in their order, as soon as the loop runs.
        if (!request.photos.isEmpty()) emit main_window.files_to_open(request.photos);
        const int status = application.exec();
        Form1 = nullptr;
        Form2 = nullptr;
        return status;
    } catch (const std::exception& e) {
        // Start-up failed (a device picture is missing or unreadable): report it and say so.
        forms::show_report(e.what());
        return 1;
    }
}
