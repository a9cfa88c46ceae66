// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "device_profiles/device_profiles.h"
#include "platform/graphics/core/bitmap.h"

// The device and target the main window works for: the device table's row in force (or the
// custom size the user typed), its window arrangement, and the device pictures read at
// start-up. TForm1's device commands live in device_targets.cpp beside them.
// The device pictures, read once at start-up (the working directory's copies win).
extern std::unique_ptr<graphics::Bitmap> SkinT5;
extern std::unique_ptr<graphics::Bitmap> SkinT5Rotated;
extern std::unique_ptr<graphics::Bitmap> SkinTreo650;

namespace device_targets {

// The target in force: the device command's row, or the custom size.
[[nodiscard]] const device_profiles::DeviceProfile& current_profile();
// The arrangement the window takes for it (the T5/TX's turns with WorkspaceState.Portrait).
[[nodiscard]] const device_profiles::DeviceLayout& current_layout();

// The custom target's row, rebuilt whenever the user confirms a size or turns it.
[[nodiscard]] const device_profiles::DeviceProfile& custom_profile();
void set_custom_profile(int width, int height);

// Reads "t5.bmp", "t5_ro.bmp" and "Treo650.bmp" from the working directory or, where it has
// none, from the installation's data folder; the first that fails throws.
void load_skins();
// The device bitmap an arrangement shows (an empty one once the skins have been released).
[[nodiscard]] const graphics::Bitmap& skin(device_profiles::Skin which);
void release_skins();

}  // namespace device_targets
