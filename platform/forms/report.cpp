// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/report.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <cctype>

namespace forms {

namespace {
// There is one handler per process. An empty handler means the message box is shown.
ReportHandler& report_handler() {
    static ReportHandler handler;
    return handler;
}
}  // namespace

std::string application_title(std::string_view program_path) {
    const std::size_t slash = program_path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? program_path : program_path.substr(slash + 1);
    // Example: "C:/x/PAINT.EXE" gives "PAINT.EXE", then "PAINT", then "Paint". Without a period,
    // find gives npos and the whole name is kept. The first character is never changed, so
    // "paint.exe" stays "paint".
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i) {
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    }
    return title;
}

std::string report_text(std::string_view message) {
    std::string text(message);
    // The byte is compared unsigned, so bytes above 127 count as after '.'. "Failed" becomes
    // "Failed.", while "Done." and "Stop!" are unchanged because '!' sorts before '.'. An empty
    // message stays empty.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

void show_report(std::string_view message) {
    // The mouse grab is released before the modal box, so the box receives the mouse.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    const std::string text = report_text(message);
    const std::string caption = QApplication::applicationName().toStdString();
    if (report_handler()) {
        report_handler()(text, caption);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.exec();
}

ReportHandler set_report_handler(ReportHandler handler) {
    // The static is left moved-from only until the next line assigns it.
    ReportHandler previous = std::move(report_handler());
    report_handler() = std::move(handler);
    return previous;
}

}  // namespace forms
