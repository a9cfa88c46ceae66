#pragma once

#include <array>
#include <cstdint>

// The three targets Zarvo makes wallpapers for and the window arrangement that shows each.
namespace device_profiles {

enum class Skin { T5, T5Rotated, Treo650 };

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
    [[nodiscard]] int InitialCropWidth() const { return 10 * ZoomStepWidth; }
    [[nodiscard]] int InitialCropHeight() const { return 10 * ZoomStepHeight; }
};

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

// The row for a DeviceMode (0 T5/TX, 1 Treo 650 PDA Mode, 2 Treo 650 Phone Mode); any other
// value falls back to row 0, which cannot happen while the commands keep DeviceMode in range.
[[nodiscard]] constexpr const DeviceProfile& profile_for(std::uint8_t device_mode) {
    return kProfiles[device_mode < kProfiles.size() ? device_mode : 0];
}

[[nodiscard]] constexpr const DeviceLayout& layout_for(std::uint8_t device_mode, bool portrait) {
    const DeviceProfile& profile = profile_for(device_mode);
    return profile.Rotatable && !portrait ? profile.LandscapeLayout : profile.PortraitLayout;
}

// The largest zoom position whose crop fits inside a picture of the given size.
[[nodiscard]] constexpr int zoom_out_max(const DeviceProfile& profile, int picture_width, int picture_height) {
    const int by_height = picture_height / profile.ZoomStepHeight;
    const int by_width = picture_width / profile.ZoomStepWidth;
    return by_height < by_width ? by_height : by_width;
}

}  // namespace device_profiles
