// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/reader_texts.h"

#include "device_profiles/device_profiles.h"
#include "platform/forms/accessibility.h"
#include "ui_Unit1.h"

namespace reader_texts {

namespace {

// A size of 6000 by 4000 reads "6000 by 4000".
[[nodiscard]] QString size_text(QSize size) { return QStringLiteral("%1 by %2").arg(size.width()).arg(size.height()); }

[[nodiscard]] QString device_name(std::uint8_t device_mode, bool portrait) {
    // Only mode 0 is told apart by orientation. Any mode not listed, other than the custom one, is
    // read as plain "Device".
    switch (device_mode) {
        case 0: return portrait ? QStringLiteral("T5/TX portrait") : QStringLiteral("T5/TX landscape");
        case 1: return QStringLiteral("Treo 650 PDA Mode");
        case 2: return QStringLiteral("Treo 650 Phone Mode");
        case device_profiles::kCustomDeviceMode: return QStringLiteral("Custom Size");
        default: return QStringLiteral("Device");
    }
}

}  // namespace

QString picture_view_name(const QString& photo_file, QSize picture) {
    // The size is not read when there is no photo file.
    if (photo_file.isEmpty()) return QStringLiteral("No photo");
    return QStringLiteral("%1, %2").arg(photo_file, size_text(picture));
}

QString frame_value(QPoint corner, QSize crop) {
    // A corner at (162, 0) with a 480 by 480 crop gives "162, 0, 480 by 480".
    return QStringLiteral("%1, %2, %3").arg(corner.x()).arg(corner.y()).arg(size_text(crop));
}

QString target_text(std::uint8_t device_mode, bool portrait, QSize output) {
    return QStringLiteral("%1, %2").arg(device_name(device_mode, portrait), size_text(output));
}

void name_controls(Ui::TForm1& ui) {
    // Only fixed names and status bar panel captions are set here; describe sets everything that
    // follows the workspace.
    ui.Panel1->setAccessibleName(QStringLiteral("Device"));
    ui.Image1->setAccessibleName(QStringLiteral("Device picture"));
    ui.Image4->setAccessibleName(QStringLiteral("Portrait bezel"));
    ui.Image5->setAccessibleName(QStringLiteral("Landscape bezel"));
    ui.Image2->setAccessibleName(QStringLiteral("Wallpaper preview"));
    ui.Panel2->setAccessibleName(QStringLiteral("Workspace"));
    ui.Shape1->setAccessibleName(QStringLiteral("Crop frame"));
    ui.ScrollBar1->setAccessibleName(QStringLiteral("Zoom"));
    ui.BitBtn1->setAccessibleName(QStringLiteral("Rotate"));
    ui.BitBtn1->setAccessibleDescription(QStringLiteral("Turns the wallpaper preview between portrait and landscape"));
    ui.StatusBar1->setAccessibleName(QStringLiteral("Status"));
    ui.StatusBar1->set_panel_caption(0, QStringLiteral("Left edge of the crop in photo pixels"));
    ui.StatusBar1->set_panel_caption(1, QStringLiteral("Top edge of the crop in photo pixels"));
}

void describe(Ui::TForm1& ui, const Workspace& workspace) {
    // Every text is rebuilt from the Workspace snapshot on each call, so a field left stale in it
    // shows up in what the reader says.
    const QString place = frame_value(workspace.crop_corner, workspace.crop);
    const QString frame_text = QStringLiteral("%1 photo pixels from %2, %3")
                                   .arg(size_text(workspace.crop))
                                   .arg(workspace.crop_corner.x())
                                   .arg(workspace.crop_corner.y());
    // A frame shown without a photo file counts as no frame: the descriptions fall back to the
    // no-photo texts and the values are empty.
    const bool framed = workspace.frame_shown && !workspace.photo_file.isEmpty();

    forms::set_accessible_name(ui.Image3, picture_view_name(workspace.photo_file, workspace.picture));
    forms::set_accessible_description(
        ui.Image3,
        framed ? QStringLiteral("Crop frame: %1. Arrows move it, Shift with them by ten; + and - zoom.").arg(frame_text)
               : QStringLiteral("Open a photo to frame it"));
    forms::set_accessible_value(ui.Image3, framed ? place : QString());

    forms::set_accessible_description(ui.Shape1, framed ? frame_text : QStringLiteral("No photo"));
    forms::set_accessible_value(ui.Shape1, framed ? place : QString());

    const QString target = target_text(workspace.device_mode, workspace.portrait, workspace.output);
    // The preview gets the same target text as both its description and its value.
    forms::set_accessible_description(ui.Image2, target);
    forms::set_accessible_value(ui.Image2, target);

    // At step 3 of 10 with a 480 by 480 crop this reads "Step 3 of 10, crop 480 by 480 photo
    // pixels; + zooms in, - out".
    forms::set_accessible_description(ui.ScrollBar1,
                                      QStringLiteral("Step %1 of %2, crop %3 photo pixels; + zooms in, - out")
                                          .arg(workspace.zoom_position)
                                          .arg(workspace.zoom_max)
                                          .arg(size_text(workspace.crop)));
}

}  // namespace reader_texts
