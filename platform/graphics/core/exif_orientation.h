// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

namespace graphics {

// How a camera stored a picture relative to upright, as the Exif Orientation tag (0x0112) says:
// the value is the tag's, 1 (as stored) to 8.
enum class Orientation : std::uint8_t {
    Upright = 1,
    MirroredLeftRight = 2,
    UpsideDown = 3,
    MirroredTopBottom = 4,
    Transposed = 5,   // mirrored across the top-left to bottom-right diagonal
    TurnedLeft = 6,   // shown upright by turning it a quarter clockwise
    Transversed = 7,  // mirrored across the other diagonal
    TurnedRight = 8,  // shown upright by turning it a quarter anticlockwise
};

// The orientation an APP1 segment's payload records (the bytes after the segment's length,
// starting "Exif\0\0"). Reads only inside `app1` and only the first IFD; anything else than a
// well-formed Orientation of 1 to 8 (no Exif header, bad byte order mark, IFD or entry outside
// the segment, wrong type or count, value out of range) reads as Upright.
[[nodiscard]] Orientation exif_orientation(std::span<const std::uint8_t> app1);

// The same from a bare Exif block that starts with its TIFF header ("II*\0" or "MM\0*"), as a
// PNG eXIf chunk or a WebP EXIF chunk holds it. A block that starts "Exif\0\0" after all (some
// writers keep the JPEG prefix) is read as well.
[[nodiscard]] Orientation exif_block_orientation(std::span<const std::uint8_t> block);

// Whether upright width and height are the stored height and width.
[[nodiscard]] constexpr bool swaps_axes(Orientation o) { return static_cast<int>(o) >= 5; }

// Where the stored pixel (x, y) of a width x height picture lands in the upright picture.
struct UprightPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const UprightPoint&, const UprightPoint&) = default;
};
[[nodiscard]] constexpr UprightPoint upright_position(Orientation o, int x, int y, int width, int height) {
    switch (o) {
        case Orientation::Upright: break;
        case Orientation::MirroredLeftRight: return {width - 1 - x, y};
        case Orientation::UpsideDown: return {width - 1 - x, height - 1 - y};
        case Orientation::MirroredTopBottom: return {x, height - 1 - y};
        case Orientation::Transposed: return {y, x};
        case Orientation::TurnedLeft: return {height - 1 - y, x};
        case Orientation::Transversed: return {height - 1 - y, width - 1 - x};
        case Orientation::TurnedRight: return {y, width - 1 - x};
    }
    return {x, y};
}

}  // namespace graphics
