// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "platform/graphics/core/bitmap.h"
#include "platform/graphics/core/thumbnail.h"
#include "platform/graphics/formats/file_format.h"

namespace graphics {

// Reads a Windows bitmap (BMP) held in memory: core, info, V4 and V5 headers; 1/4/8/16/24/32
// bits per pixel; RLE4 and RLE8; bit-field masks; bottom-up and top-down rows. The pixels keep
// their stored depth. Zero bytes give an empty bitmap; 1-13 bytes "Stream read error"; a file
// not starting with "BM" "Bitmap image is not valid"; any other fault a clear Error.
[[nodiscard]] Bitmap decode_bmp(std::span<const std::uint8_t> data);

// The same from a file open at its start, with the colour profile a V4 or V5 header names: the
// one embedded in the file (read in the same pass, after the pixels or on the way to them), or
// one built from calibrated endpoints and gammas. sRGB, a profile in another file (never
// opened) and any profile that cannot be read leave it empty.
[[nodiscard]] DecodedPicture read_bmp(std::FILE* file);

// The reduced copy read_bmp_thumbnail describes, with the profile, from a file open at its start.
[[nodiscard]] DecodedPreview read_bmp_reduced(std::FILE* file, Size box);

// The picture from a file by its name; "Cannot open file <path>" when it cannot be opened.
[[nodiscard]] Bitmap read_bmp_file(const std::string& path);

// The file's size from its header and a copy of exactly fit_inside(size, box), sampled by
// nearest pixel as the rows are read: rows not sampled are skipped, never held. An empty file
// gives an empty Thumbnail; faults as read_bmp_file.
[[nodiscard]] Thumbnail read_bmp_thumbnail(const std::string& path, Size box);

}  // namespace graphics
