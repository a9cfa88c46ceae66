// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes given as an APP1 payload, or as a bare Exif block (PNG eXIf, WebP
// EXIF), to the Exif Orientation reader give one of the eight orientations, never a crash, a read
// outside the data or an undefined operation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/graphics/core/exif_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto value = static_cast<int>(graphics::exif_orientation(std::span(data, size)));
    if (value < 1 || value > 8) std::abort();
    const auto bare = static_cast<int>(graphics::exif_block_orientation(std::span(data, size)));
    if (bare < 1 || bare > 8) std::abort();
    return 0;
}
