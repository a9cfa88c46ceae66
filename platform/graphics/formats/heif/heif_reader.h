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

// Decodes the primary image of a HEIF file (HEIC, AVIF) into a 24-bit bitmap, turned upright by
// its rotation and mirror boxes, with transparency put over white. libheif hands over the whole
// decoded frame: besides the bitmap it holds 3 bytes a pixel (4 with alpha) of colour, as
// planes (as interleaved pixels past 8 bits a sample), and the codec's own planes while it
// decodes. The size is checked against kMaxPixels
// before the decode; libheif's faults throw Error("HEIF error: <libheif's reason>").
[[nodiscard]] Bitmap decode_heif(std::span<const std::uint8_t> data);

// The same from a file. The compressed file is held in memory while it decodes.
[[nodiscard]] Bitmap read_heif_file(const std::string& path);

// The primary image's size and a 24-bit copy of exactly fit_inside(size, box), from the file's
// own thumbnail when it is big enough, else from a decode of the whole picture.
[[nodiscard]] Thumbnail read_heif_thumbnail(const std::string& path, Size box);

// One read of a file open at its start: the picture with the primary image's colour profile,
// from the same libheif context: its colr "prof"/"rICC" bytes, or a profile built from its nclx
// primaries and transfer curve (none for BT.709 primaries, unspecified ones, or a curve we do not
// convert); one over kMaxProfileBytes is not taken.
[[nodiscard]] DecodedPicture read_heif(std::FILE* file);
[[nodiscard]] DecodedPreview read_heif_reduced(std::FILE* file, Size box);

// The profile alone, by the same rules, from a file in memory; never throws.
[[nodiscard]] std::vector<std::uint8_t> heif_embedded_profile(std::span<const std::uint8_t> data);

}  // namespace graphics
