// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/device_targets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdint>
#include <memory>
#include <string>

#include "builtin_pictures/builtin_pictures.h"
#include "main_window/Unit1.h"
#include "main_window/window_helpers.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/bmp/bmp_reader.h"

using device_profiles::DeviceProfile;

std::unique_ptr<graphics::Bitmap> SkinT5;
std::unique_ptr<graphics::Bitmap> SkinT5Rotated;
std::unique_ptr<graphics::Bitmap> SkinTreo650;

namespace device_targets {

namespace {

// The custom target's row, rebuilt whenever the user confirms a size or turns it.
DeviceProfile CustomProfile = device_profiles::custom_profile(1080, 2400);

// Where a device picture is read from: the working directory first, so that pictures placed
// there win, then the data folder of the installation this program belongs to
// (<prefix>/bin/.. -> <prefix>/share/zarvo, wherever the tree was put). When neither has it,
// the bare name, so that the report names the picture.
[[nodiscard]] std::string device_picture_path(const QString& name) {
    if (QFileInfo::exists(name)) return window_helpers::native_path(name);
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/zarvo/") + name);
    if (QFileInfo::exists(installed)) return window_helpers::native_path(QDir::cleanPath(installed));
    return window_helpers::native_path(name);
}

}  // namespace

const DeviceProfile& current_profile() {
    if (WorkspaceState.DeviceMode == device_profiles::kCustomDeviceMode) return CustomProfile;
    return device_profiles::profile_for(WorkspaceState.DeviceMode);
}

const device_profiles::DeviceLayout& current_layout() {
    if (WorkspaceState.DeviceMode == device_profiles::kCustomDeviceMode) return CustomProfile.PortraitLayout;
    return device_profiles::layout_for(WorkspaceState.DeviceMode, WorkspaceState.Portrait);
}

const DeviceProfile& custom_profile() { return CustomProfile; }

void set_custom_profile(int width, int height) { CustomProfile = device_profiles::custom_profile(width, height); }

void load_skins() {
    SkinT5 = std::make_unique<graphics::Bitmap>();
    SkinT5Rotated = std::make_unique<graphics::Bitmap>();
    SkinTreo650 = std::make_unique<graphics::Bitmap>();
    *SkinT5 = graphics::read_bmp_file(device_picture_path("t5.bmp"));
    *SkinT5Rotated = graphics::read_bmp_file(device_picture_path("t5_ro.bmp"));
    *SkinTreo650 = graphics::read_bmp_file(device_picture_path("Treo650.bmp"));
}

const graphics::Bitmap& skin(device_profiles::Skin which) {
    static const graphics::Bitmap none;
    const graphics::Bitmap* bitmap = nullptr;
    switch (which) {
        case device_profiles::Skin::T5: bitmap = SkinT5.get(); break;
        case device_profiles::Skin::T5Rotated: bitmap = SkinT5Rotated.get(); break;
        case device_profiles::Skin::Treo650: bitmap = SkinTreo650.get(); break;
        case device_profiles::Skin::Generic: break;  // painted for each arrangement
    }
    return bitmap != nullptr ? *bitmap : none;
}

void release_skins() {
    SkinT5.reset();
    SkinT5Rotated.reset();
    SkinTreo650.reset();
}

}  // namespace device_targets

// ---- Devices and the T5/TX orientation -------------------------------------------------------

void TForm1::T5TX1Click() { select_device(0); }
void TForm1::N320x3201Click() { select_device(1); }
void TForm1::N3202401Click() { select_device(2); }

void TForm1::BitBtn1Click() {
    keep_shown_frame();
    if (WorkspaceState.DeviceMode == device_profiles::kCustomDeviceMode) {
        select_custom(device_targets::custom_profile().OutputHeight, device_targets::custom_profile().OutputWidth);
        return;
    }
    if (WorkspaceState.DeviceMode != 0) return;
    WorkspaceState.Portrait = !WorkspaceState.Portrait;
    apply_arrangement();
    restart_crop();
}

void TForm1::select_device(std::uint8_t device_mode) {
    keep_shown_frame();
    WorkspaceState.DeviceMode = device_mode;
    WorkspaceState.Portrait = true;
    apply_arrangement();
    ui.BitBtn1->setEnabled(device_targets::current_profile().Rotatable);
    restart_crop();
}

// "Custom Size...": the size typed becomes a fourth target, set up as a device command does.
void TForm1::CustomSize1Click() {
    const bool confirmed = CustomSizeDialog1.Execute();
    take_keyboard();
    if (!confirmed) return;
    const window_helpers::BusyCursor busy;
    select_custom(CustomSizeDialog1.Width, CustomSizeDialog1.Height);
}

// Puts a custom target of width x height in force. A wallpaper that cannot be allocated
// fails before anything changes, so the previous target stays.
void TForm1::select_custom(int width, int height) {
    keep_shown_frame();
    if (static_cast<std::int64_t>(width) * height > WallpaperPixelLimit) {
        throw graphics::Error(graphics::messages::kOutOfResources);
    }
    { const graphics::Bitmap room(width, height, 32, graphics::Bitmap::Fill::None); }
    device_targets::set_custom_profile(width, height);
    WorkspaceState.DeviceMode = device_profiles::kCustomDeviceMode;
    WorkspaceState.Portrait = true;
    apply_arrangement();
    ui.BitBtn1->setEnabled(device_targets::custom_profile().Rotatable);
    restart_crop();
}

void TForm1::apply_arrangement() {
    const device_profiles::DeviceLayout& layout = device_targets::current_layout();
    set_outer_size(layout.WindowWidth, layout.WindowHeight);
    ui.Panel2->move(layout.Panel2Left, ui.Panel2->y());
    ui.Panel1->resize(layout.DeviceViewWidth, layout.DeviceViewHeight);
    ui.Image2->setGeometry(layout.PreviewLeft, layout.PreviewTop, layout.PreviewWidth, layout.PreviewHeight);
    if (layout.DeviceSkin == device_profiles::Skin::Generic) {
        const QRect screen(layout.PreviewLeft, layout.PreviewTop, layout.PreviewWidth, layout.PreviewHeight);
        ui.Image1->set_picture(builtin_pictures::generic_device(layout.DevicePictureWidth, layout.DevicePictureHeight,
                                                                screen, device_profiles::kGenericBezelWidth,
                                                                ui.Panel1->palette().window().color().rgb()));
    } else {
        ui.Image1->set_picture(device_targets::skin(layout.DeviceSkin));
    }
    ui.Image1->resize(layout.DevicePictureWidth, layout.DevicePictureHeight);
    ui.Image4->setVisible(layout.PortraitBezelVisible);
    ui.Image5->setVisible(layout.LandscapeBezelVisible);
}

QSize TForm1::outer_size() const {
    const QRect frame = frameGeometry();
    return frame.isValid() ? frame.size() : size();
}

void TForm1::set_outer_size(int width, int height) {
    // Without a window manager the frame geometry is the widget itself.
    const QSize decoration = outer_size() - size();
    setFixedSize(width - decoration.width(), height - decoration.height());
}
