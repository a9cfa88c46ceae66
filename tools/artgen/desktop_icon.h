// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace artgen {

// The program icon for desktop menus at `size` x `size` (a multiple of 32): the skyline of the
// 32 x 32 icon drawn anew at that size, with finer windows, in full colour.
[[nodiscard]] QImage draw_desktop_icon(int size);

// PNG, the format icon themes take.
void write_png(const QImage& image, const QString& path);

}  // namespace artgen
