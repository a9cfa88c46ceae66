// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/form_fixture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>

#include "platform/graphics/core/file_io.h"
#include "platform/graphics/formats/bmp/bmp_writer.h"
#include "platform/graphics/formats/jpeg/jpeg_writer.h"

// The report handler and dialog script are installed before the form is built, so anything its
// constructor reports or asks already goes to the test. WorkspaceState is reset first so no test
// sees the previous one's state.
void FormTest::SetUp() {
    WorkspaceState = TWorkspaceState{};
    forms::set_report_handler([this](const std::string& text, const std::string&) { reports.push_back(text); });
    forms::PictureDialog::set_script(
        [this](const forms::PictureDialog&) -> std::optional<forms::PictureDialog::Answer> {
            // An empty queue answers like a queued cancel_next: the dialog gets no answer, which
            // means Cancel.
            if (answers_.empty()) return std::nullopt;
            const bool cancel = !answers_.front().has_value();
            // The answer is copied out before erase, because erase removes the front element that
            // the reference points into.
            const forms::PictureDialog::Answer next = cancel ? forms::PictureDialog::Answer{} : *answers_.front();
            answers_.erase(answers_.begin());
            if (cancel) return std::nullopt;
            return next;
        });
    form = std::make_unique<TForm1>();
}

void FormTest::TearDown() {
    // The form is destroyed while the test's handlers are still installed, so reports made during
    // its teardown still land in reports.
    form.reset();
    forms::PictureDialog::set_script(nullptr);
    forms::set_report_handler(nullptr);
}

void FormTest::answer(const QString& file_name, int filter_index) {
    answers_.push_back(forms::PictureDialog::Answer{file_name, filter_index});
}

void FormTest::answer_files(const QStringList& file_names, int filter_index) {
    // The first file doubles as the single file name; an empty list gives an empty QString through
    // value(0).
    answers_.push_back(forms::PictureDialog::Answer{file_names.value(0), filter_index, file_names});
}

void FormTest::cancel_next() { answers_.push_back(std::nullopt); }

void FormTest::open(const QString& file_name, int filter_index) {
    // The answer is queued before the click so that the dialog Open1Click runs takes it.
    answer(file_name, filter_index);
    forms::guarded([this] { form->Open1Click(); });
}

bool FormTest::drag_and_drop(const QMimeData& data) {
    const QPoint middle = form->rect().center();
    // All three actions are offered so the window chooses; the drop then repeats whatever action
    // the enter event settled on.
    QDragEnterEvent enter(middle, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form.get(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(middle, enter.dropAction(), &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    QCoreApplication::processEvents();
    return true;
}

bool FormTest::drop_urls(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    return drag_and_drop(data);
}

graphics::Bitmap FormTest::patterned(int width, int height) {
    graphics::Bitmap bitmap(width, height, 24);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.row(y);
        for (int x = 0; x < width; ++x) {
            // Each pixel takes three bytes. For example, pixel (2, 1) holds 15, 3 and 2, and
            // larger coordinates wrap modulo 256 through the casts.
            row[3 * x] = static_cast<std::uint8_t>(x * 7 + y);
            row[3 * x + 1] = static_cast<std::uint8_t>(y * 3);
            row[3 * x + 2] = static_cast<std::uint8_t>(x);
        }
    }
    return bitmap;
}

QString FormTest::write_bmp(const QString& name, int width, int height) {
    const QString path = folder.filePath(name);
    graphics::write_file_atomically(path.toStdString(), graphics::encode_bmp(patterned(width, height)));
    return path;
}

QString FormTest::write_jpeg(const QString& name, int width, int height) {
    const QString path = folder.filePath(name);
    graphics::write_file_atomically(path.toStdString(), graphics::encode_jpeg(patterned(width, height), 95));
    return path;
}

QString FormTest::write_file(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    // A failed open counts as a test failure naming the path, and the path is returned anyway.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}
