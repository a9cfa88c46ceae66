// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Little-endian bytes for the test files made by hand, and the plain BMP headers most of them
// start with.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_bytes {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 or 32 bits of `v`, least significant byte first.
inline void put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Overwrites the bytes at `at`, which must already be there.
inline void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
inline void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// What the 14-byte file header and the 40-byte info header declare; one plane, no resolution,
// every colour important.
struct BmpInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bpp = 24;
    std::uint32_t compression = 0;
    std::uint32_t image_size = 0;
    std::uint32_t colours_used = 0;
    std::uint32_t pixel_offset = 14 + 40;
    std::uint32_t file_size = 14 + 40;
};

[[nodiscard]] inline Bytes bmp_headers(const BmpInfo& info) {
    Bytes b{'B', 'M'};
    put32(b, info.file_size);
    put32(b, 0);
    put32(b, info.pixel_offset);
    put32(b, 40);
    put32(b, std::uint32_t(info.width));
    put32(b, std::uint32_t(info.height));
    put16(b, 1);
    put16(b, info.bpp);
    put32(b, info.compression);
    put32(b, info.image_size);
    put32(b, 0);
    put32(b, 0);
    put32(b, info.colours_used);
    put32(b, 0);
    return b;
}

}  // namespace test_bytes
