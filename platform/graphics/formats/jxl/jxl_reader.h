// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "platform/graphics/core/thumbnail.h"
#include "platform/graphics/formats/file_format.h"

namespace graphics {

// Whether `first_bytes` start a JPEG XL file: a bare codestream (FF 0A) or the ISO BMFF
// container that wraps one (its 12-byte "JXL " signature box).
[[nodiscard]] bool is_jxl(std::span<const std::uint8_t> first_bytes);

// Decodes a JPEG XL file (bare codestream or container; of an animation, its first frame) into a
// 24-bit bitmap, turned upright by the orientation its codestream records, transparency put over
// white, with the ICC profile of the colour space libjxl decodes into: the file's own (embedded,
// or built from the colour space it names), or for lossy (XYB) files one of libjxl's choosing.
// The profile is empty when that space is sRGB. The declared size is checked against kMaxPixels
// before anything is allocated; other faults throw Error("JPEG XL error: <reason>").
[[nodiscard]] DecodedPicture decode_jxl(std::span<const std::uint8_t> data);

// The upright size and a 24-bit copy of exactly fit_inside(size, box), sampled by nearest pixel
// as libjxl hands over its pixels (the full-size picture is never held), with the same profile.
[[nodiscard]] DecodedPreview decode_jxl_reduced(std::span<const std::uint8_t> data, Size box);

// The same from a file open at its start, read whole into memory while it decodes.
[[nodiscard]] DecodedPicture read_jxl(std::FILE* file);
[[nodiscard]] DecodedPreview read_jxl_reduced(std::FILE* file, Size box);

}  // namespace graphics
