// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/core/bitmap.h"

namespace graphics {

// The bitmap as a BMP file: 14-byte file header, 40-byte info header, colour table for palette
// bitmaps, rows bottom-up. A 32-bit bitmap in the display format (kMasks888) is written without
// masks or colour table, so its pixels start at offset 54.
[[nodiscard]] std::vector<std::uint8_t> encode_bmp(const Bitmap& bitmap);

}  // namespace graphics
