// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QFile>
#include <QString>
#include <string>

// Small helpers the main window's files share (in a namespace of their own: a test's fixture
// may well be called BusyCursor too).
namespace window_helpers {

// The wait cursor while it lives: from the moment a dialog closes until the handler returns,
// on every path. Unwinding restores it before the standard report is shown.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// File names go to the C library in the system's file name encoding.
[[nodiscard]] inline std::string native_path(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace window_helpers
