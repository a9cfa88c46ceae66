// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

#include "platform/graphics/core/bitmap.h"
#include "platform/graphics/core/thumbnail.h"

namespace graphics {

// A picture as a format's reader returns it: upright, with the ICC profile its file carries
// (empty when it has none, or a malformed one: the picture is then taken as sRGB).
struct DecodedPicture {
    Bitmap picture;
    std::vector<std::uint8_t> icc_profile;
};

// The preview pane's read: the picture's upright size, a reduced upright copy (see Thumbnail)
// and the profile, from the same read.
struct DecodedPreview {
    Thumbnail thumbnail;
    std::vector<std::uint8_t> icc_profile;
};

// How many of a file's first bytes a format's signature test is given (fewer for a shorter file).
inline constexpr std::size_t kSignatureBytes = 64;

// One file format the program reads: what names it, how its files begin, and its reads. A read gets
// the file opened once, at its start, and takes pixels and profile from that one open: a file
// replaced meanwhile can never give the pixels of one version and the colours of another.
// Reads throw Error with the reader's report.
struct FileFormat {
    std::string_view name;                          // "PNG"
    std::span<const std::string_view> extensions;   // lower case, without the dot: "png"
    std::span<const std::string_view> media_types;  // "image/png"
    // The open dialog's own filter caption ("PNG Image File"); empty for the formats offered
    // by the dialog's first filters (JPEG and BMP).
    std::string_view filter_caption;

    // Whether a file starting with these bytes (at most kSignatureBytes) is of this format.
    bool (*has_signature)(std::span<const std::uint8_t> first_bytes);
    DecodedPicture (*read)(std::FILE* file);
    DecodedPreview (*read_reduced)(std::FILE* file, Size box);
};

}  // namespace graphics
