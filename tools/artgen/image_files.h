// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <array>

namespace artgen {

// Qt picks the BMP depth itself; the program's pictures must be 24 bpp, so the bytes are ours.
void write_bmp24(const QImage& image, const QString& path);

// A 16-colour picture for the program icon. Every pixel is mapped to the nearest palette entry.
using Palette16 = std::array<QColor, 16>;
void write_bmp4(const QImage& image, const Palette16& palette, const QString& path);

void write_jpeg(const QImage& image, const QString& path, int quality = 95);

// A quarter turn clockwise, pixel for pixel (no resampling).
[[nodiscard]] QImage rotated_clockwise(const QImage& image);

}  // namespace artgen
