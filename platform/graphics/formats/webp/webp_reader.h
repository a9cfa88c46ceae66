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

// Decodes a WebP (lossy or lossless; of an animation, the first frame on its canvas) into a
// 24-bit bitmap, or a 32-bit one (blue, green, red, unused) when it has transparency: libwebp
// decodes a frame whole, so the alpha is decoded along with the colours into the picture's own
// bitmap and then put over white in place (a byte a pixel more than 24 bits, no second frame).
// The size is checked against kMaxPixels before anything is allocated; libwebp's faults throw
// Error("WebP error: <reason>").
[[nodiscard]] Bitmap decode_webp(std::span<const std::uint8_t> data);

// The same from a file. The compressed file is held in memory while it decodes.
[[nodiscard]] Bitmap read_webp_file(const std::string& path);

// One read of a file open at its start: the picture with the profile of its ICCP chunk, from
// the demuxer that reads its EXIF chunk. The chunk is taken only before the picture's data and
// within kMaxProfileBytes; none, or a file the demuxer refuses, gives no profile.
[[nodiscard]] DecodedPicture read_webp(std::FILE* file);

// The same read for a preview: the file's size from its header and a 24-bit copy of exactly
// fit_inside(size, box), scaled by libwebp while decoding (the full-size picture is never held).
[[nodiscard]] DecodedPreview read_webp_reduced(std::FILE* file, Size box);

// The profile alone, by the same rules, from a file in memory; never throws.
[[nodiscard]] std::vector<std::uint8_t> webp_embedded_profile(std::span<const std::uint8_t> data);

}  // namespace graphics
