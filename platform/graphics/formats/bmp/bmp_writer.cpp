// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/bmp/bmp_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/graphics/core/errors.h"

namespace graphics {

namespace {

constexpr std::uint32_t kCompressionRgb = 0;
constexpr std::uint32_t kCompressionBitfields = 3;

void put16(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}
void put32(std::uint8_t* p, std::uint32_t value) {
    put16(p, value);
    put16(p + 2, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> encode_bmp(const Bitmap& bitmap) {
    // An empty picture becomes an empty file, which reads back as an empty picture; a BMP
    // header cannot describe 0 x 0.
    if (bitmap.empty()) return {};

    const int bpp = bitmap.bits_per_pixel();
    const int width = bitmap.width();
    const int height = bitmap.height();
    // 16 and 32 bits without masks mean 5-5-5 and 8-8-8; anything else needs them spelled out.
    const bool with_masks = (bpp == 16 && bitmap.masks() != kMasks555) || (bpp == 32 && bitmap.masks() != kMasks888);
    std::size_t entries = 0;
    if (bpp <= 8) {
        entries = std::min(bitmap.palette().size(), std::size_t{1} << bpp);
        // A count of 0 would announce a full table; one black entry matches how missing ones read.
        if (entries == 0) entries = 1;
    }

    const std::size_t stride = bitmap.stride();
    const std::size_t row_bytes = (static_cast<std::size_t>(width) * bpp + 7) / 8;
    const std::uint64_t image_size = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height);
    const std::uint64_t pixel_offset = 14 + 40 + (with_masks ? 12 : 0) + 4 * entries;
    const std::uint64_t file_size = pixel_offset + image_size;
    if (file_size > std::numeric_limits<std::uint32_t>::max()) throw Error(messages::kOutOfResources);

    std::vector<std::uint8_t> out;
    try {
        out.assign(static_cast<std::size_t>(file_size), 0);
    } catch (const std::bad_alloc&) {
        throw Error(messages::kOutOfResources);
    }

    std::uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, static_cast<std::uint32_t>(file_size));
    put32(p + 10, static_cast<std::uint32_t>(pixel_offset));

    std::uint8_t* info = p + 14;
    put32(info, 40);
    put32(info + 4, static_cast<std::uint32_t>(width));
    put32(info + 8, static_cast<std::uint32_t>(height));  // positive: rows bottom-up
    put16(info + 12, 1);
    put16(info + 14, static_cast<std::uint32_t>(bpp));
    put32(info + 16, with_masks ? kCompressionBitfields : kCompressionRgb);
    put32(info + 20, static_cast<std::uint32_t>(image_size));
    put32(info + 32, static_cast<std::uint32_t>(entries));
    // resolution and important colours stay 0

    std::uint8_t* q = info + 40;
    if (with_masks) {
        put32(q, bitmap.masks().red);
        put32(q + 4, bitmap.masks().green);
        put32(q + 8, bitmap.masks().blue);
        q += 12;
    }
    for (std::size_t i = 0; i < entries; ++i) {
        const Rgb colour = i < bitmap.palette().size() ? bitmap.palette()[i] : Rgb{};
        q[0] = colour.b;
        q[1] = colour.g;
        q[2] = colour.r;
        q += 4;
    }

    // Only the pixel bytes are copied: padding stays zero, whatever the bitmap holds there.
    for (int i = 0; i < height; ++i) {
        std::memcpy(p + pixel_offset + static_cast<std::size_t>(i) * stride, bitmap.row(height - 1 - i), row_bytes);
    }
    return out;
}

}  // namespace graphics
