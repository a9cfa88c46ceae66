// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/heif/heif_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "platform/graphics/formats/heif/heif_reader.h"

namespace graphics {

namespace {

constexpr std::array<std::string_view, 5> kExtensions{"heic", "heif", "hif", "avif", "avifs"};
constexpr std::array<std::string_view, 3> kMediaTypes{"image/heic", "image/heif", "image/avif"};

// An ISO media file whose ftyp box names a HEIF or AVIF brand, as its major brand or among the
// compatible ones (a video's ftyp names others).
bool has_signature(std::span<const std::uint8_t> first_bytes) {
    if (first_bytes.size() < 16 || std::memcmp(first_bytes.data() + 4, "ftyp", 4) != 0) return false;
    const std::size_t box_size = std::size_t{first_bytes[0]} << 24 | std::size_t{first_bytes[1]} << 16 |
                                 std::size_t{first_bytes[2]} << 8 | std::size_t{first_bytes[3]};
    const std::size_t end = std::min(box_size, first_bytes.size());
    constexpr std::array<std::string_view, 13> kBrands{"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm",
                                                       "hevs", "mif1", "msf1", "mif2", "avif", "avis"};
    const auto is_heif_brand = [&](std::size_t at) {
        const std::string_view brand(reinterpret_cast<const char*>(first_bytes.data() + at), 4);
        return std::find(kBrands.begin(), kBrands.end(), brand) != kBrands.end();
    };
    if (is_heif_brand(8)) return true;                   // major brand
    for (std::size_t at = 16; at + 4 <= end; at += 4) {  // after the minor version
        if (is_heif_brand(at)) return true;
    }
    return false;
}

}  // namespace

constinit const FileFormat kHeifFormat{"HEIF",        kExtensions, kMediaTypes,      "HEIF Image File",
                                       has_signature, read_heif,   read_heif_reduced};

}  // namespace graphics
