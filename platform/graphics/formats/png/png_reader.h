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

// Decodes a PNG into a 24-bit bitmap: palettes and greyscale expanded, 16 bits per channel
// rounded to 8, transparency put over white. An interlaced PNG with transparency comes out as a
// 32-bit bitmap (blue, green, red, unused), composited once its last pass is in. The header's
// size is checked against kMaxPixels ("Out of system resources") before anything is allocated;
// libpng's faults throw Error("PNG error: <libpng's reason>").
[[nodiscard]] Bitmap decode_png(std::span<const std::uint8_t> data);

// The same from a file open at its start, streamed, with its colour profile and orientation
// from one walk over its chunks ahead of the pixels (see walk_chunks in png_reader.cpp): iCCP;
// else none for an sRGB chunk; else one built from cHRM and gAMA. The orientation is eXIf's,
// else that of ImageMagick's "Raw profile type exif" text chunk.
[[nodiscard]] DecodedPicture read_png(std::FILE* file);

// The same read for a preview: the file's size from its header and a 24-bit copy of exactly
// fit_inside(size, box), sampled by nearest pixel as the rows are decoded (decoding stops after
// the last row sampled), with the profile. An interlaced PNG is decoded whole first: its rows
// are only complete after the last pass.
[[nodiscard]] DecodedPreview read_png_reduced(std::FILE* file, Size box);

// The iCCP chunk's profile alone, found by read_png's walk over the chunks, from a file in
// memory: empty when the file has no iCCP ahead of its pixels or that chunk is malformed (the
// profile read_png builds from cHRM and gAMA is not one the file embeds). Never throws.
[[nodiscard]] std::vector<std::uint8_t> png_embedded_profile(std::span<const std::uint8_t> data);

}  // namespace graphics
