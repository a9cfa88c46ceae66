// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/jpeg/jpeg_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "platform/graphics/formats/jpeg/jpeg_reader.h"

namespace graphics {

namespace {

// Kept lowercase, since format_for_extension lowercases the name before it compares.
constexpr std::array<std::string_view, 4> kExtensions{"jpg", "jpeg", "jpe", "jfif"};
constexpr std::array<std::string_view, 1> kMediaTypes{"image/jpeg"};

// Start of image, then the first marker.
bool has_signature(std::span<const std::uint8_t> first_bytes) {
    // Fewer than three bytes, as from an empty file or a pipe that gives none, never match.
    return first_bytes.size() >= 3 && first_bytes[0] == 0xFF && first_bytes[1] == 0xD8 && first_bytes[2] == 0xFF;
}

}  // namespace

// The empty caption leaves JPEG out of the open dialog's own filters, though its extensions still
// join "All pictures".
constinit const FileFormat kJpegFormat{"JPEG",        kExtensions, kMediaTypes,      "",
                                       has_signature, read_jpeg,   read_jpeg_reduced};

}  // namespace graphics
