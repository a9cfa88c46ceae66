// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

namespace forms {

// The pane beside a picture dialog's file list: a caption with the picture's size
// (" (640x480)", or "Picture:" when the file is no readable picture, with "(None)" below),
// the picture at natural size when it fits or reduced keeping its proportions, and a
// "Preview" button (or a double-click) showing the picture in its own window that Esc closes.
// Selecting a file reads only its header and a reduced decode; the whole picture is decoded
// for the Preview window alone.
class PicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);

    void show_file(const QString& path);

    [[nodiscard]] QString caption() const;
    [[nodiscard]] bool has_picture() const { return !path_.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open_full_view();

    QLabel* caption_;
    QLabel* image_;
    QWidget* preview_button_;
    QString path_;  // the picture shown, empty for none
};

// The size a picture is shown at inside a box: natural when it fits, else reduced keeping
// its proportions.
[[nodiscard]] QSize fit_inside(QSize picture, QSize box);

}  // namespace forms
