// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/core/bitmap.h"
#include "platform/graphics/core/thumbnail.h"
#include "platform/graphics/formats/file_format.h"

namespace graphics {

// Decodes a JPEG at full size: colour to 24 bits, grayscale to an 8-bit palette of 236 grays
// with Floyd-Steinberg dithering, CMYK/YCCK converted to colour. Warnings are ignored, so a
// truncated file decodes with the decoder's filler. Fatal errors throw Error("JPEG error #N").
[[nodiscard]] Bitmap decode_jpeg(std::span<const std::uint8_t> data);

// The same from a file open at its start, streamed, with the ICC profile of its APP2 markers
// (kept while the header is read, so no second pass): empty when there is none or its chunks
// are malformed.
[[nodiscard]] DecodedPicture read_jpeg(std::FILE* file);

// The upright size and a copy decoded at a reduced scale for a box of `box` (see Thumbnail),
// with the profile as read_jpeg reads it.
[[nodiscard]] DecodedPreview read_jpeg_reduced(std::FILE* file, Size box);

// The profile alone, read from the header by the same rules, from a file in memory: empty also
// when the header cannot be read. Never throws.
[[nodiscard]] std::vector<std::uint8_t> jpeg_embedded_profile(std::span<const std::uint8_t> data);

// The picture from a file by its name, streamed: the file is never held in memory as a whole.
// "Cannot open file <path>" when it cannot be opened.
[[nodiscard]] Bitmap read_jpeg_file(const std::string& path);

// The file's size from its header and a copy decoded at a reduced scale for a box of `box`
// (see Thumbnail). Fails as read_jpeg_file does.
[[nodiscard]] Thumbnail read_jpeg_thumbnail(const std::string& path, Size box);

}  // namespace graphics
