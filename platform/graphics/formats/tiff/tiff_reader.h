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

// Decodes the first page of a TIFF into a 24-bit bitmap, whatever its layout (strips or tiles),
// compression or depth, with transparency put over white. libtiff's RGBA interface turns every
// layout into 8-bit colour; it works a band of rows at a time, a band being one strip or one
// row of tiles, so besides the bitmap it holds 4 bytes a pixel of one band plus libtiff's own
// buffer of one decoded strip or tile (for a file stored as a single strip: 4 bytes a pixel of
// the whole picture and the decoded strip). A band or strip over 512 MB is refused. The size is
// checked against kMaxPixels before anything is allocated; libtiff's faults throw
// Error("TIFF error: <libtiff's reason>").
[[nodiscard]] Bitmap decode_tiff(std::span<const std::uint8_t> data);

// One read of a file open at its start, read as libtiff asks (the file is never held whole): the
// picture with the ICC profile of its first page (tag 34675, from the same open TIFF; one over
// kMaxProfileBytes is not taken).
[[nodiscard]] DecodedPicture read_tiff(std::FILE* file);

// The same read for a preview: the file's size from its header and a 24-bit copy of exactly
// fit_inside(size, box), sampled by nearest pixel band by band; bands holding no sampled row are
// not decoded.
[[nodiscard]] DecodedPreview read_tiff_reduced(std::FILE* file, Size box);

// The profile alone, by the same rules, from a file in memory; never throws.
[[nodiscard]] std::vector<std::uint8_t> tiff_embedded_profile(std::span<const std::uint8_t> data);

}  // namespace graphics
