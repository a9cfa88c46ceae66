// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes, read as a JPEG, PNG, WebP, TIFF or HEIF file for its embedded
// colour profile and as a profile themselves, give a transform to sRGB or none, never a crash,
// a read outside the data or an undefined operation. Seeds: fuzz/seeds/colour_profile.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/formats/embedded_profile.h"

namespace {

void convert_a_few_pixels(std::span<const std::uint8_t> icc_profile) {
    const auto transform = graphics::ColourTransform::to_srgb(icc_profile);
    if (!transform) return;
    graphics::Bitmap display(7, 3, 32);
    for (int y = 0; y < display.height(); ++y) {
        for (std::size_t i = 0; i < display.stride(); ++i) display.row(y)[i] = std::uint8_t(i * 37 + y);
    }
    transform->apply(display);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    for (const auto container :
         {graphics::ProfileContainer::Jpeg, graphics::ProfileContainer::Png, graphics::ProfileContainer::Webp,
          graphics::ProfileContainer::Tiff, graphics::ProfileContainer::Heif}) {
        const auto profile = graphics::colour_profile_of(bytes, container);
        if (!profile.empty()) convert_a_few_pixels(profile);
    }
    convert_a_few_pixels(bytes);
    return 0;
}
