// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

namespace graphics {

// A picture without alpha marks its see-through part with one colour its drawing never uses.
// Every pixel of `pixels` (32-bit 0xAARRGGBB words) of `key`'s colour, whatever its alpha,
// becomes fully transparent; the others are kept as they are.
inline void clear_colour_key(std::span<std::uint32_t> pixels, std::uint32_t key) {
    constexpr std::uint32_t kColour = 0x00FFFFFF;
    for (std::uint32_t& pixel : pixels) {
        if ((pixel & kColour) == (key & kColour)) pixel = 0;
    }
}

}  // namespace graphics
