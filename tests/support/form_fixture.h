// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMimeData;

#include "main_window/Unit1.h"
#include "platform/forms/picture_dialog.h"
#include "platform/forms/report.h"
#include "platform/graphics/core/bitmap.h"

// A fresh main window per test, built offscreen from the device pictures in the working
// directory, with reports collected instead of shown and dialogs answered by script.
class FormTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The next dialog answers: each Execute takes the first; nothing means Cancel.
    void answer(const QString& file_name, int filter_index);
    void cancel_next();
    // The next dialog answers with several files (File > Open Set...).
    void answer_files(const QStringList& file_names, int filter_index);

    // Opens a picture file through the open dialog, as File > Open would.
    void open(const QString& file_name, int filter_index);

    // Drags `data` onto the window; true when its cursor takes it. A taken drag is dropped and the
    // program's work after the drop (the files open once it is over) is let run.
    bool drag_and_drop(const QMimeData& data);
    bool drop_urls(const QList<QUrl>& urls);

    // Writes the bytes to a file in the test's folder and gives its full path.
    QString write_file(const QString& name, const QByteArray& bytes);

    // Writes a 24-bit BMP (or a JPEG) of the given size whose pixels follow their place.
    QString write_bmp(const QString& name, int width, int height);
    QString write_jpeg(const QString& name, int width, int height);
    [[nodiscard]] static graphics::Bitmap patterned(int width, int height);

    std::unique_ptr<TForm1> form;
    std::vector<std::string> reports;
    QTemporaryDir folder;

private:
    std::vector<std::optional<forms::PictureDialog::Answer>> answers_;
};
