// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

// The file formats that can carry a colour profile, by where they keep it.
enum class ProfileContainer {
    Jpeg,  // APP2 "ICC_PROFILE" chunks before the first scan, joined in the order of their sequence numbers
    Png,   // iCCP before the pixels, zlib-compressed
    Webp,  // ICCP chunk of an extended file
    Tiff,  // tag 34675 of the first page
    Heif,  // colr "prof"/"rICC" of the primary image, or its nclx primaries and transfer curve
    None,  // Windows bitmaps: no profile is read
};

// The ICC profile embedded in a file in memory, as bytes, found by the code its format's reader
// finds it with. Empty when there is none or when its container is malformed (chunks missing,
// duplicated or out of range, lengths past their chunk, a bad checksum, a header the reader
// cannot read): such a picture is taken as sRGB. Never throws.
[[nodiscard]] std::vector<std::uint8_t> colour_profile_of(std::span<const std::uint8_t> data,
                                                          ProfileContainer container);

}  // namespace graphics
