#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics/bitmap.h"

namespace graphics {

// Reads a Windows bitmap (BMP) held in memory: core, info, V4 and V5 headers; 1/4/8/16/24/32
// bits per pixel; RLE4 and RLE8; bit-field masks; bottom-up and top-down rows. The pixels keep
// their stored depth. Zero bytes give an empty bitmap; 1-13 bytes "Stream read error"; a file
// not starting with "BM" "Bitmap image is not valid"; any other fault a clear Error.
[[nodiscard]] Bitmap decode_bmp(std::span<const std::uint8_t> data);

// The same from a file; "Cannot open file <path>" when it cannot be opened.
[[nodiscard]] Bitmap read_bmp_file(const std::string& path);

}  // namespace graphics
