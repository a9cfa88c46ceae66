// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The arithmetic of the workspace, apart from any widget. Floating-point values are turned
// into integers by truncating toward zero, and Scale is a 32-bit float used in double.
namespace workspace {

// The preview area: the top-left rectangle of Panel2 the picture view is fitted into.
inline constexpr int kPreviewAreaWidth = 240;
inline constexpr int kPreviewAreaHeight = 180;

// numerator / denominator, divided in double and rounded once to a 32-bit float.
[[nodiscard]] inline float scale_of(int numerator, int denominator) {
    return static_cast<float>(static_cast<double>(numerator) / static_cast<double>(denominator));
}

// Where the picture view lands for a picture (Panel2 client pixels) and the Scale it fixes
// (picture pixels per view pixel). Width and height must be at least 1.
struct ViewFit {
    float scale = 0.0f;
    int left = 0;
    int top = 0;
    int width = kPreviewAreaWidth;
    int height = kPreviewAreaHeight;
};

[[nodiscard]] inline ViewFit fit_picture(int width, int height) {
    ViewFit fit;
    if (width < height) {
        fit.scale = scale_of(height, kPreviewAreaHeight);
        fit.width = static_cast<int>(width / static_cast<double>(fit.scale));
        fit.left = (kPreviewAreaWidth - fit.width) / 2;
    } else {
        fit.scale = scale_of(width, kPreviewAreaWidth);
        fit.height = static_cast<int>(height / static_cast<double>(fit.scale));
        fit.top = (kPreviewAreaHeight - fit.height) / 2;
    }
    return fit;
}

// A crop length in picture pixels as a frame length in view pixels.
[[nodiscard]] inline int frame_extent(int crop, float scale) {
    return static_cast<int>(crop / static_cast<double>(scale));
}

// A frame offset from the view in view pixels as picture pixels.
[[nodiscard]] inline int to_picture(int view_offset, float scale) {
    return static_cast<int>(view_offset * static_cast<double>(scale));
}

// The crop's start along one axis in picture pixels. Truncating the frame's size lets a frame
// at the view's far edge reach a few pixels past the picture; whenever the crop fits inside
// the picture its start is held inside it, so the wallpaper never shows a band of nothing.
[[nodiscard]] inline int crop_start(int view_offset, float scale, int crop, int picture) {
    const int start = to_picture(view_offset, scale);
    if (crop > picture) return start;
    if (start > picture - crop) return picture - crop;
    return start < 0 ? 0 : start;
}

// The frame's new start along one axis (Panel2 client pixels) when dragged to `wanted`:
// held between the view's start and the last place where the frame ends with the view. The
// far limit is tested first, so a frame larger than the view sticks out at the near side.
[[nodiscard]] inline int place_frame(int wanted, int view_start, int view_extent, int frame_extent) {
    const int max_start = view_start + view_extent - frame_extent;
    if (wanted > max_start) return max_start;
    if (wanted < view_start) return view_start;
    return wanted;
}

}  // namespace workspace
