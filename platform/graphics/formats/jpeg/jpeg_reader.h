#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics/core/bitmap.h"
#include "platform/graphics/core/thumbnail.h"

namespace graphics {

// Decodes a JPEG at full size: colour to 24 bits, grayscale to an 8-bit palette of 236 grays
// with Floyd-Steinberg dithering, CMYK/YCCK converted to colour. Warnings are ignored, so a
// truncated file decodes with the decoder's filler. Fatal errors throw Error("JPEG error #N").
[[nodiscard]] Bitmap decode_jpeg(std::span<const std::uint8_t> data);

// The same from a file, streamed: the file is never held in memory as a whole.
// "Cannot open file <path>" when it cannot be opened.
[[nodiscard]] Bitmap read_jpeg_file(const std::string& path);

// The file's size from its header and a copy decoded at a reduced scale for a box of `box`
// (see Thumbnail). Fails as read_jpeg_file does.
[[nodiscard]] Thumbnail read_jpeg_thumbnail(const std::string& path, Size box);

}  // namespace graphics
