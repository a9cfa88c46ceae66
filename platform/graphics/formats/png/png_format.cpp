// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/png/png_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "platform/graphics/formats/png/png_reader.h"

namespace graphics {

namespace {

// The extension is listed without its dot and in lower case.
constexpr std::array<std::string_view, 1> kExtensions{"png"};
constexpr std::array<std::string_view, 1> kMediaTypes{"image/png"};

// Only the first eight bytes are compared; shorter input never matches.
bool has_signature(std::span<const std::uint8_t> first_bytes) {
    constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return first_bytes.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), first_bytes.begin());
}

}  // namespace

// constinit makes this row constant-initialised, so other static tables can refer to it whatever
// their initialisation order.
constinit const FileFormat kPngFormat{"PNG",         kExtensions, kMediaTypes,     "PNG Image File",
                                      has_signature, read_png,    read_png_reduced};

}  // namespace graphics
