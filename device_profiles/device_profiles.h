// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// The three targets Zarvo makes wallpapers for and the window arrangement that shows each.
namespace device_profiles {

enum class Skin { T5, T5Rotated, Treo650, Generic };

// One arrangement of the main window (sizes in pixels; the window size is its outer size).
struct DeviceLayout {
    int WindowWidth, WindowHeight;
    int Panel2Left;
    int DeviceViewWidth, DeviceViewHeight;
    int PreviewLeft, PreviewTop, PreviewWidth, PreviewHeight;
    Skin DeviceSkin;
    int DevicePictureWidth, DevicePictureHeight;
    bool PortraitBezelVisible, LandscapeBezelVisible;
    friend bool operator==(const DeviceLayout&, const DeviceLayout&) = default;
};

struct DeviceProfile {
    std::uint8_t DeviceMode;
    int OutputWidth, OutputHeight;
    int ZoomStepWidth, ZoomStepHeight;
    bool Rotatable;
    DeviceLayout PortraitLayout;
    DeviceLayout LandscapeLayout;  // meaningful only when Rotatable

    // Ten zoom steps: the crop a fresh workspace starts with, equal to the output size.
    [[nodiscard]] constexpr int InitialCropWidth() const { return OutputWidth; }
    [[nodiscard]] constexpr int InitialCropHeight() const { return OutputHeight; }
};

// The crop length (picture pixels) of `steps` zoom steps on an axis whose output measures
// `output` pixels: steps/10 of it, rounded to the nearest pixel (halves up). For the handhelds
// the output is a multiple of ten, so this is steps times the zoom step.
[[nodiscard]] constexpr int crop_extent(int output, int steps) {
    return static_cast<int>((static_cast<std::int64_t>(output) * steps + 5) / 10);
}

// The largest number of steps whose crop length fits in `picture` pixels on that axis:
// round(output * n / 10) <= picture exactly when output * n <= 10 * picture + 4.
[[nodiscard]] constexpr int steps_that_fit(int output, int picture) {
    if (output <= 0 || picture < 0) return 0;
    return static_cast<int>((static_cast<std::int64_t>(picture) * 10 + 4) / output);
}

inline constexpr DeviceLayout kT5Portrait{583, 571, 335, 331, 496, 58, 52, 330, 330, Skin::T5, 331, 496, true, false};
inline constexpr DeviceLayout kT5Landscape{749, 407, 500,   496, 331, 116, 57, 330, 330, Skin::T5Rotated,
                                           496, 331, false, true};
inline constexpr DeviceLayout kPdaMode{583, 571, 335,           331, 496, 80,    142,
                                       160, 160, Skin::Treo650, 331, 496, false, false};
inline constexpr DeviceLayout kPhoneMode{583, 571, 335,           331, 496, 80,    162,
                                         160, 120, Skin::Treo650, 331, 496, false, false};

inline constexpr std::array<DeviceProfile, 3> kProfiles{{
    {0, 480, 480, 48, 48, true, kT5Portrait, kT5Landscape},
    {1, 320, 320, 32, 32, false, kPdaMode, kPdaMode},
    {2, 320, 240, 32, 24, false, kPhoneMode, kPhoneMode},
}};

// The target whose size the user types.
inline constexpr std::uint8_t kCustomDeviceMode = 3;
inline constexpr int kCustomMinSide = 16;
inline constexpr int kCustomMaxSide = 8192;

// The generic device drawn around a custom target: a dark rounded body whose border is
// kGenericBezelWidth wide around the screen, kGenericBodyMargin inside the device view.
inline constexpr int kGenericBezelWidth = 18;
inline constexpr int kGenericBodyMargin = 6;

// The arrangement for a custom target of width x height: the handheld portrait window for a
// target at least as tall as wide, the landscape one for a wider target, with the wallpaper
// preview scaled to fit inside the generic bezel, keeping its proportions, centred.
[[nodiscard]] constexpr DeviceLayout custom_layout(int width, int height) {
    DeviceLayout layout = width > height ? kT5Landscape : kT5Portrait;
    layout.DeviceSkin = Skin::Generic;
    layout.DevicePictureWidth = layout.DeviceViewWidth;
    layout.DevicePictureHeight = layout.DeviceViewHeight;
    layout.PortraitBezelVisible = false;
    layout.LandscapeBezelVisible = false;
    const int inset = kGenericBezelWidth + kGenericBodyMargin;
    const int box_width = layout.DeviceViewWidth - 2 * inset;
    const int box_height = layout.DeviceViewHeight - 2 * inset;
    // Fit by the axis that limits: compare width/box_width with height/box_height exactly.
    const bool width_limits =
        static_cast<std::int64_t>(width) * box_height >= static_cast<std::int64_t>(height) * box_width;
    int preview_width = box_width;
    int preview_height = box_height;
    if (width_limits) {
        preview_height = static_cast<int>((static_cast<std::int64_t>(height) * box_width + width / 2) / width);
    } else {
        preview_width = static_cast<int>((static_cast<std::int64_t>(width) * box_height + height / 2) / height);
    }
    if (preview_width < 1) preview_width = 1;
    if (preview_height < 1) preview_height = 1;
    layout.PreviewWidth = preview_width;
    layout.PreviewHeight = preview_height;
    layout.PreviewLeft = (layout.DeviceViewWidth - preview_width) / 2;
    layout.PreviewTop = (layout.DeviceViewHeight - preview_height) / 2;
    return layout;
}

// The custom target's row: its output is the typed size; its zoom step is a tenth of it,
// rounded (crop_extent gives the exact crop of each step count).
[[nodiscard]] constexpr DeviceProfile custom_profile(int width, int height) {
    const DeviceLayout layout = custom_layout(width, height);
    return {kCustomDeviceMode, width, height, crop_extent(width, 1), crop_extent(height, 1), true, layout, layout};
}

// The row for a DeviceMode (0 T5/TX, 1 Treo 650 PDA Mode, 2 Treo 650 Phone Mode); any other
// value falls back to row 0, which cannot happen while the commands keep DeviceMode in range.
[[nodiscard]] constexpr const DeviceProfile& profile_for(std::uint8_t device_mode) {
    return kProfiles[device_mode < kProfiles.size() ? device_mode : 0];
}

[[nodiscard]] constexpr const DeviceLayout& layout_for(std::uint8_t device_mode, bool portrait) {
    const DeviceProfile& profile = profile_for(device_mode);
    return profile.Rotatable && !portrait ? profile.LandscapeLayout : profile.PortraitLayout;
}

// The crop of `steps` zoom steps of a row, in picture pixels.
[[nodiscard]] constexpr int crop_width_at(const DeviceProfile& profile, int steps) {
    return crop_extent(profile.OutputWidth, steps);
}
[[nodiscard]] constexpr int crop_height_at(const DeviceProfile& profile, int steps) {
    return crop_extent(profile.OutputHeight, steps);
}

// The largest zoom position whose crop fits inside a picture of the given size (0 when not
// even one step fits).
[[nodiscard]] constexpr int zoom_out_max(const DeviceProfile& profile, int picture_width, int picture_height) {
    const int by_height = steps_that_fit(profile.OutputHeight, picture_height);
    const int by_width = steps_that_fit(profile.OutputWidth, picture_width);
    return by_height < by_width ? by_height : by_width;
}

// Where a fresh crop starts: ten steps, or the zoom maximum where that is lower.
[[nodiscard]] constexpr int restart_steps(int zoom_max) { return zoom_max < 10 ? zoom_max : 10; }

}  // namespace device_profiles
