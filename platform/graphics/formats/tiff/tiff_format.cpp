// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/tiff/tiff_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "platform/graphics/formats/tiff/tiff_reader.h"

namespace graphics {

namespace {

// Endings are listed without the dot, and the media type without parameters; the table entry at
// the end of the file refers to both arrays.
constexpr std::array<std::string_view, 2> kExtensions{"tif", "tiff"};
constexpr std::array<std::string_view, 1> kMediaTypes{"image/tiff"};

// Byte order, then 42 (classic) or 43 (BigTIFF) in that order.
bool has_signature(std::span<const std::uint8_t> first_bytes) {
    // Four bytes are needed: two for the byte order and two for the version, so a shorter prefix
    // is never taken as TIFF.
    if (first_bytes.size() < 4) return false;
    // memcmp compares all four bytes, so the zero bytes inside the literals count, where a
    // C-string comparison would stop at the first one.
    const auto starts = [&](const char* four) { return std::memcmp(first_bytes.data(), four, 4) == 0; };
    return starts("II*\0") || starts("MM\0*") || starts("II+\0") || starts("MM\0+");
}

}  // namespace

// has_signature decides from the first bytes alone; a whole picture is read by read_tiff and a
// preview by read_tiff_reduced.
constinit const FileFormat kTiffFormat{"TIFF",        kExtensions, kMediaTypes,      "TIFF Image File",
                                       has_signature, read_tiff,   read_tiff_reduced};

}  // namespace graphics
