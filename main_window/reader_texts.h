// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>

namespace Ui {
class TForm1;
}

// What a screen reader says of the main window's controls: their names, descriptions and
// values, kept up to date as the photo, the frame, the zoom and the target change.
namespace reader_texts {

// The workspace as a reader is told about it.
struct Workspace {
    QString photo_file;  // the photo's file name, empty when none is shown
    QSize picture;       // its upright size in pixels
    bool frame_shown = false;
    QPoint crop_corner;  // photo pixels
    QSize crop;          // photo pixels
    int zoom_position = 0, zoom_max = 0;
    std::uint8_t device_mode = 0;
    bool portrait = true;
    QSize output;  // the wallpaper's size
};

// "beach.jpg, 6000 by 4000"; "No photo" before one is shown.
[[nodiscard]] QString picture_view_name(const QString& photo_file, QSize picture);
// The crop frame's place and size in photo pixels: "162, 0, 480 by 480".
[[nodiscard]] QString frame_value(QPoint corner, QSize crop);
// The target the wallpaper is for: "T5/TX portrait, 480 by 480".
[[nodiscard]] QString target_text(std::uint8_t device_mode, bool portrait, QSize output);

// The names that never change; once, when the window is built.
void name_controls(Ui::TForm1& ui);
// Names, descriptions and values for the workspace now; each change is announced.
void describe(Ui::TForm1& ui, const Workspace& workspace);

}  // namespace reader_texts
