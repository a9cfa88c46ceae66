// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

#include "platform/graphics/core/bitmap.h"

// The pictures compiled into the program (art/art.qrc), decoded by our own readers.
namespace builtin_pictures {

[[nodiscard]] graphics::Bitmap startup_device();   // JPEG 332 x 496
[[nodiscard]] graphics::Bitmap bezel_portrait();   // BMP 63 x 496
[[nodiscard]] graphics::Bitmap bezel_landscape();  // BMP 496 x 63
[[nodiscard]] graphics::Bitmap rotate_glyph();     // BMP 29 x 21
[[nodiscard]] graphics::Bitmap program_icon();     // BMP 32 x 32, 16 colours
[[nodiscard]] graphics::Bitmap about_picture();    // JPEG 336 x 225

// The generic device drawn around a custom target's screen: a dark rounded body, no marks,
// `bezel` pixels wide around `screen` (device-view pixels), on `background`.
[[nodiscard]] graphics::Bitmap generic_device(int width, int height, const QRect& screen, int bezel, QRgb background);

// The program icon for the windows' caption bars: its magenta background is transparent.
[[nodiscard]] QImage window_icon();

}  // namespace builtin_pictures
