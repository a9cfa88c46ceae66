// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/embedded_profile.h"

#include <exception>

#include "platform/graphics/formats/heif/heif_reader.h"
#include "platform/graphics/formats/jpeg/jpeg_reader.h"
#include "platform/graphics/formats/png/png_reader.h"
#include "platform/graphics/formats/tiff/tiff_reader.h"
#include "platform/graphics/formats/webp/webp_reader.h"

namespace graphics {

// Hands the bytes to the matching format reader's profile extractor and returns what it gives
// unchanged; an empty result means the picture is taken as sRGB.
std::vector<std::uint8_t> colour_profile_of(std::span<const std::uint8_t> data, ProfileContainer container) {
    try {
        // The readers' own rules, on the bytes given.
        switch (container) {
            case ProfileContainer::Jpeg: return jpeg_embedded_profile(data);
            case ProfileContainer::Png: return png_embedded_profile(data);
            case ProfileContainer::Webp: return webp_embedded_profile(data);
            case ProfileContainer::Tiff: return tiff_embedded_profile(data);
            case ProfileContainer::Heif: return heif_embedded_profile(data);
            // Bitmaps carry no profile here, so the data is not inspected at all.
            case ProfileContainer::None: return {};
        }
    } catch (const std::exception&) {
    }
    // Reached after an extractor throws a std::exception, or for a container value matching no
    // case; either way the result is empty.
    return {};
}

}  // namespace graphics
