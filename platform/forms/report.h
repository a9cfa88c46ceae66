#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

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

// Runs one event handler; an exception leaving it is reported and goes no further.
template <typename Handler>
void guarded(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        show_report(e.what());
    }
}

}  // namespace forms
