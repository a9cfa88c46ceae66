// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/artgen/image_files.h"

#include <QImage>

namespace artgen {

// 29 x 21: the handheld upright and on its side, on blue, inside the outer two pixels that the
// button's border covers.
[[nodiscard]] QImage draw_rotate_glyph();

// The program icon's 16 colours (the classic 16-colour set, so every display shows them alike).
[[nodiscard]] const Palette16& icon_palette();

// The icon's background: a palette colour the buildings never use, shown transparent.
inline constexpr int kIconTransparentIndex = 13;  // magenta

// 32 x 32, only colours of icon_palette().
[[nodiscard]] QImage draw_icon();

// The icon with its background colour made transparent, for formats that keep an alpha channel.
[[nodiscard]] QImage with_transparent_background(const QImage& icon);

// 336 x 225, a desk scene for the About window.
[[nodiscard]] QImage draw_about();

}  // namespace artgen
