// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/bmp/bmp_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "platform/graphics/formats/bmp/bmp_reader.h"

namespace graphics {

namespace {

constexpr std::array<std::string_view, 2> kExtensions{"bmp", "dib"};
constexpr std::array<std::string_view, 1> kMediaTypes{"image/bmp"};

// "BM", then (after the file's size, two reserved words and the pixels' offset) an info header
// of one of the sizes the reader knows: two letters alone are too common a start for a text.
bool has_signature(std::span<const std::uint8_t> first_bytes) {
    if (first_bytes.size() < 18 || first_bytes[0] != 'B' || first_bytes[1] != 'M') return false;
    const std::uint32_t header_size = std::uint32_t{first_bytes[14]} | std::uint32_t{first_bytes[15]} << 8 |
                                      std::uint32_t{first_bytes[16]} << 16 | std::uint32_t{first_bytes[17]} << 24;
    constexpr std::array<std::uint32_t, 7> kHeaderSizes{12, 40, 52, 56, 64, 108, 124};
    return std::find(kHeaderSizes.begin(), kHeaderSizes.end(), header_size) != kHeaderSizes.end();
}

}  // namespace

constinit const FileFormat kBmpFormat{"BMP", kExtensions, kMediaTypes, "", has_signature, read_bmp, read_bmp_reduced};

}  // namespace graphics
