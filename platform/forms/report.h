// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// How failures reach the user: every exception that leaves an event handler ends that handler
// and is shown in one standard message box; the program then goes on.
namespace forms {

// "C:/x/PAINT.EXE" -> "Paint": the file name without folder and from its first period on,
// every letter after the first in lower case.
[[nodiscard]] std::string application_title(std::string_view program_path);

// The message with a full stop appended when its last character sorts after '.'.
[[nodiscard]] std::string report_text(std::string_view message);

// Shows the standard report (stop icon, one OK button, the application's title) after
// releasing any mouse grab. Tests replace the box with `set_report_handler`.
void show_report(std::string_view message);

using ReportHandler = std::function<void(const std::string& text, const std::string& caption)>;
// Replaces the message box (pass nullptr to restore it); returns the previous handler.
ReportHandler set_report_handler(ReportHandler handler);

// A failure of the control layer itself; reported like any other.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs one event handler; an exception leaving it is reported and goes no further. This is the
// one place where a handler's exception becomes the standard report. Returns whether the
// handler finished.
template <typename Handler>
bool guarded(Handler&& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        show_report(e.what());
        return false;
    }
}

// Connects a signal to a handler that runs through `guarded`: every handler a control or menu
// item calls is connected this way, so no exception ever goes back into Qt.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connect_guarded(Sender* sender, Signal signal, const QObject* context, Handler handler,
                                        Qt::ConnectionType type = Qt::AutoConnection) {
    return QObject::connect(
        sender, signal, context,
        [handler = std::move(handler)](const auto&... arguments) { guarded([&] { handler(arguments...); }); }, type);
}

}  // namespace forms
