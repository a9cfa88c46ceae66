// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/core/bitmap.h"

namespace graphics {

// Encodes a bitmap of any depth (24 and 32-bit rows as they are, others converted row by row)
// as a baseline JFIF JPEG: jpeg_set_defaults, then
// jpeg_set_quality(quality, TRUE); three components, 2x2 luminance sampling, standard Huffman
// tables, no restart markers. Fatal errors throw Error("JPEG error #N").
[[nodiscard]] std::vector<std::uint8_t> encode_jpeg(const Bitmap& bitmap, int quality = 90);

}  // namespace graphics
