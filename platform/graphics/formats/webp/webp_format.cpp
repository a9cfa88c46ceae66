// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/webp/webp_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "platform/graphics/formats/webp/webp_reader.h"

namespace graphics {

namespace {

constexpr std::array<std::string_view, 1> kExtensions{"webp"};
constexpr std::array<std::string_view, 1> kMediaTypes{"image/webp"};

// A RIFF file of form WEBP.
bool has_signature(std::span<const std::uint8_t> first_bytes) {
    // Needs twelve bytes: the RIFF tag, a four-byte size that is not checked, then the form type
    // WEBP at offset 8.
    return first_bytes.size() >= 12 && std::memcmp(first_bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(first_bytes.data() + 8, "WEBP", 4) == 0;
}

}  // namespace

// Whole reads go to read_webp and previews to read_webp_reduced; both read the whole file into
// memory before decoding.
constinit const FileFormat kWebpFormat{"WebP",        kExtensions, kMediaTypes,      "WebP Image File",
                                       has_signature, read_webp,   read_webp_reduced};

}  // namespace graphics
