// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/core/bitmap.h"

#include <bit>
#include <cstring>
#include <new>

#include "platform/graphics/core/errors.h"

namespace graphics {

namespace {

std::unique_ptr<std::uint8_t[]> allocate(std::size_t bytes) {
    // nothrow new so that a failed allocation becomes the user's message, not std::bad_alloc.
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[bytes]);
    if (!block) throw Error(messages::kOutOfResources);
    return block;
}

}  // namespace

// Negative sizes are rejected before the size limit is checked. The product is taken in 64 bits
// because 65500 x 65500 is 4,290,250,000, which would overflow int.
Bitmap::Bitmap(int width, int height, int bits_per_pixel, Fill fill) : bits_per_pixel_(bits_per_pixel) {
    if (width < 0 || height < 0) throw Error(messages::kInvalidBitmap);
    if (static_cast<std::int64_t>(width) * height > kMaxPixels) throw Error(messages::kOutOfResources);
    switch (bits_per_pixel) {
        case 1:
        case 4:
        case 8:
        case 24: break;
        // Only the 16 and 32 bit formats get default masks; the palette and 24-bit formats keep
        // zero masks.
        case 16: masks_ = kMasks555; break;
        case 32: masks_ = kMasks888; break;
        default: throw Error(messages::kInvalidBitmap);
    }
    // A zero width or height keeps width_, height_ and stride_ at 0 and allocates nothing, so
    // empty() is true.
    if (width == 0 || height == 0) return;  // empty: no pixels

    width_ = width;
    height_ = height;
    // Example: width 3 at 24 bits is 72 bits; (72 + 31) / 32 * 4 gives a stride of 12 bytes.
    stride_ = stride_for(width, bits_per_pixel);
    const std::size_t bytes = stride_ * static_cast<std::size_t>(height);
    pixels_ = allocate(bytes);
    if (fill == Fill::White) {
        if (bits_per_pixel <= 8) {
            // index 0 everywhere, palette entry 0 white until the caller sets its own palette
            std::memset(pixels_.get(), 0, bytes);
            palette_.assign(1, Rgb{255, 255, 255});
        } else {
            // All 0xFF is white for 16, 24 and 32 bits alike; with kMasks888 the unused byte is
            // 0xFF as well.
            std::memset(pixels_.get(), 0xFF, bytes);
        }
    }
}

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_),
      height_(other.height_),
      bits_per_pixel_(other.bits_per_pixel_),
      stride_(other.stride_),
      palette_(other.palette_),
      masks_(other.masks_) {
    // An empty source leaves pixels_ null, so the copy is empty too.
    if (other.pixels_) {
        const std::size_t bytes = stride_ * static_cast<std::size_t>(height_);
        pixels_ = allocate(bytes);
        std::memcpy(pixels_.get(), other.pixels_.get(), bytes);
    }
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) {
        // The copy is built first, so if allocate throws, *this is left unchanged.
        Bitmap copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::uint8_t extract_channel(std::uint32_t pixel, std::uint32_t mask) {
    // A zero mask returns early; otherwise countr_zero would give 32 and the shift by 32 would be
    // undefined.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t shifted_mask = mask >> shift;
    const int bits = std::bit_width(shifted_mask);
    std::uint32_t value = (pixel & mask) >> shift;
    // Channels wider than 8 bits keep their top 8 bits.
    if (bits > 8) return static_cast<std::uint8_t>(value >> (bits - 8));
    const std::uint32_t max = (std::uint32_t{1} << bits) - 1;
    // This rounds to 0..255. Example: a 5-bit value of 16 gives (16 * 255 + 15) / 31 = 132, and 31
    // gives 255.
    return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
}

Rgb Bitmap::pixel(int column, int y) const {
    const std::uint8_t* line = row(y);
    const auto x = static_cast<std::size_t>(column);
    // An index past the palette's end reads black.
    auto from_palette = [this](unsigned index) { return index < palette_.size() ? palette_[index] : Rgb{0, 0, 0}; };
    switch (bits_per_pixel_) {
        // The leftmost pixel is the high bit. Example: x = 10 reads byte 1, shifted right by 5.
        case 1: return from_palette((line[x / 8] >> (7 - x % 8)) & 1);
        case 4: return from_palette((line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F);
        case 8: return from_palette(line[x]);
        case 16: {
            const std::uint32_t word = line[2 * x] | (line[2 * x + 1] << 8);
            return {extract_channel(word, masks_.red), extract_channel(word, masks_.green),
                    extract_channel(word, masks_.blue)};
        }
        case 24: return {line[3 * x + 2], line[3 * x + 1], line[3 * x]};
        case 32: {
            std::uint32_t word = 0;
            // memcpy is used to avoid an unaligned read.
            std::memcpy(&word, line + 4 * x, 4);  // little-endian machine
            return {extract_channel(word, masks_.red), extract_channel(word, masks_.green),
                    extract_channel(word, masks_.blue)};
        }
        default: return {};
    }
}

}  // namespace graphics
