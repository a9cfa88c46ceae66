// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace artgen {

// Where the parts of the handheld lie on its canvas (all bounds inclusive, portrait orientation).
// Everything right of the screen is placed relative to `right_shift`, so a wider screen opening
// can be drawn while the right-hand bezel keeps its look.
struct HandheldGeometry {
    int canvas_width = 332;
    int canvas_height = 496;
    int right_shift = 0;
    int body_left = 12, body_top = 6, body_bottom = 488;
    int frame_left = 54, frame_top = 52, frame_bottom = 380;
    int screen_left = 60, screen_top = 58, screen_bottom = 375;
    // Right edges before the shift.
    int body_right = 320, frame_right = 276, screen_right = 271;
};

// The start-up picture's handheld, 332 x 496.
[[nodiscard]] QImage draw_handheld(const HandheldGeometry& g = {});

// The right-hand strip laid over the preview: columns 272..330 of the start-up drawing, then 4 white.
[[nodiscard]] QImage portrait_overlay(const QImage& startup);

// The width of the dark frame around the screen in the device pictures: the width the portrait
// overlay shows on the screen's right (start-up columns 272..276).
inline constexpr int kScreenFrameWidth = 5;

// 331 x 496, the handheld with its screen under the portrait preview and the overlay pasted
// where the window shows it (x = 270).
[[nodiscard]] QImage t5_portrait(const QImage& overlay);

// 496 x 331, the handheld on its side with the screen under the landscape preview.
[[nodiscard]] QImage t5_landscape(const QImage& overlay);

// 331 x 496, the keyboard smartphone whose screen is exactly 80..239 x 142..301.
[[nodiscard]] QImage draw_phone();

}  // namespace artgen
