// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window for the benchmarks that drive it (they link the window's layer).

#include <QCoreApplication>
#include <QDir>
#include <memory>

#include "main_window/Unit1.h"

namespace bench {

// Built as the program builds it, in the art folder (it reads the device pictures from there),
// and shown.
inline std::unique_ptr<TForm1> make_window() {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QStringLiteral(ZARVO_ART_DIR));
    auto form = std::make_unique<TForm1>();
    QDir::setCurrent(previous);
    form->show();
    return form;
}

// Lets the read-ahead decode finish.
inline void wait_read_ahead(TForm1& form) {
    while (form.reading_ahead()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace bench
