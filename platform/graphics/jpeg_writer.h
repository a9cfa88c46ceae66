#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace graphics {

// Encodes a 24 or 32-bit bitmap as a baseline JFIF JPEG: jpeg_set_defaults, then
// jpeg_set_quality(quality, TRUE); three components, 2x2 luminance sampling, standard Huffman
// tables, no restart markers. Fatal errors throw Error("JPEG error #N").
[[nodiscard]] std::vector<std::uint8_t> encode_jpeg(const Bitmap& bitmap, int quality = 90);

}  // namespace graphics
