// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What is read from a PNG's ancillary chunks here, rather than through libpng: the colour
// profile (iCCP; or cHRM and gAMA) and the Exif orientation's block (eXIf, or the text chunk
// ImageMagick writes).
namespace graphics::png {

// The profile an iCCP chunk's data holds: a name of 1 to 79 bytes, its terminator, compression
// method 0 and a zlib stream. Empty when malformed or when it inflates past kMaxProfileBytes.
[[nodiscard]] std::vector<std::uint8_t> iccp_profile(std::span<const std::uint8_t> chunk_data);

// The Exif block of a tEXt or zTXt chunk keyed "Raw profile type exif", ImageMagick's way of
// keeping a JPEG's Exif: "\nexif\n", the byte count, then the bytes in hexadecimal. At most
// `max_bytes` of the block; none for another keyword or a malformed chunk.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> raw_profile_exif(bool compressed,
                                                                        std::span<const std::uint8_t> chunk_data,
                                                                        std::size_t max_bytes);

// A chunk's stored CRC against the one of its type and data (`typed`: the type, then the data).
[[nodiscard]] bool crc_matches(std::span<const std::uint8_t> typed, std::uint32_t stored_crc);

// The profile a PNG without iCCP and without sRGB gets from its cHRM (32 bytes) and gAMA
// (4 bytes) chunks' data, either possibly missing: sRGB's primaries without cHRM, sRGB's curve
// without gAMA. Empty when neither is given or they describe no usable space.
[[nodiscard]] std::vector<std::uint8_t> chrm_gama_profile(std::optional<std::span<const std::uint8_t>> chrm,
                                                          std::optional<std::span<const std::uint8_t>> gama);

}  // namespace graphics::png
