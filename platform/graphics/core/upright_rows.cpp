// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/core/upright_rows.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace graphics {

void prefer_huge_pages(Bitmap& bitmap) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bitmap.empty()) return;
    constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
    const auto begin = reinterpret_cast<std::uintptr_t>(bitmap.row(0));
    const std::uintptr_t end = begin + bitmap.stride() * static_cast<std::size_t>(bitmap.height());
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = end & ~(kHugePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)bitmap;
#endif
}

namespace {

// Stored columns handled together when a strip is turned: the strip's part (kStripRows rows of
// this many pixels) and the bitmap's part it lands in (this many rows of kStripRows pixels) both
// stay in the first-level cache, so every line is fetched once and written whole.
constexpr int kTileColumns = 16;

}  // namespace

UprightRows::UprightRows(Bitmap& bitmap, Orientation orientation, int stored_width, int stored_height,
                         std::size_t pixel_bytes)
    : bitmap_(bitmap),
      orientation_(orientation),
      width_(stored_width),
      height_(stored_height),
      pixel_bytes_(pixel_bytes),
      row_bytes_(static_cast<std::size_t>(stored_width) * pixel_bytes) {
    if (bitmap.empty()) return;
    prefer_huge_pages(bitmap);  // before anything touches the pixels
    const std::size_t used = static_cast<std::size_t>(bitmap.width()) * pixel_bytes;
    if (used < bitmap.stride()) {
        for (int y = 0; y < bitmap.height(); ++y) std::memset(bitmap.row(y) + used, 0, bitmap.stride() - used);
    }
    if (!in_place()) strip_.resize(row_bytes_ * kStripRows + sizeof(std::uint32_t));
}

void UprightRows::done(int end) {
    if (in_place() || (end % kStripRows != 0 && end != height_)) return;
    const int first = (end - 1) / kStripRows * kStripRows;
    if (!swaps_axes(orientation_)) {
        for (int y = first; y < end; ++y) place_mirrored(y, strip_row(y - first));
    } else if (pixel_bytes_ == 3) {
        place_as_columns<3>(first, end);
    } else if (pixel_bytes_ == 4) {
        place_as_columns<4>(first, end);
    } else {
        place_as_columns<1>(first, end);
    }
}

// A stored row into its upright row, mirrored left to right.
void UprightRows::place_mirrored(int y, const std::uint8_t* stored) {
    std::uint8_t* out = bitmap_.row(upright_position(orientation_, 0, y, width_, height_).y);
    for (int x = 0; x < width_; ++x) {
        std::memcpy(out + static_cast<std::size_t>(width_ - 1 - x) * pixel_bytes_,
                    stored + static_cast<std::size_t>(x) * pixel_bytes_, pixel_bytes_);
    }
}

// Stored rows first..end-1 become neighbouring upright columns, stored column x the upright row
// upright_position(x, ...).y. Done a tile of kTileColumns stored columns at a time: each upright
// row then receives one run of (end - first) neighbouring pixels.
template <std::size_t PixelBytes>
void UprightRows::place_as_columns(int first, int end) {
    const int count = end - first;
    const UprightPoint start = upright_position(orientation_, 0, first, width_, height_);
    const bool rightwards = count < 2 || upright_position(orientation_, 0, first + 1, width_, height_).x > start.x;
    const int leftmost = rightwards ? start.x : start.x - (count - 1);
    const bool downwards = upright_position(orientation_, 1, first, width_, height_).y > start.y;
    std::array<const std::uint8_t*, kStripRows> in{};  // the strip's rows, left to right as placed
    for (int i = 0; i < count; ++i) in[static_cast<std::size_t>(i)] = strip_row(rightwards ? i : count - 1 - i);
    for (int x0 = 0; x0 < width_; x0 += kTileColumns) {
        const int columns = std::min(kTileColumns, width_ - x0);
        std::array<std::uint8_t*, kTileColumns> out{};  // the tile's upright rows, at the strip's first column
        for (int t = 0; t < columns; ++t) {
            const int x = x0 + t;
            out[static_cast<std::size_t>(t)] =
                bitmap_.row(downwards ? start.y + x : start.y - x) + static_cast<std::size_t>(leftmost) * PixelBytes;
        }
        // The next tile's runs lie rows apart, too far for the processor to see them coming.
        const std::size_t run = static_cast<std::size_t>(count) * PixelBytes;
        for (int x = x0 + kTileColumns; x < std::min(x0 + 2 * kTileColumns, width_); ++x) {
            const std::uint8_t* ahead =
                bitmap_.row(downwards ? start.y + x : start.y - x) + static_cast<std::size_t>(leftmost) * PixelBytes;
            for (std::size_t b = 0; b < run; b += 64) __builtin_prefetch(ahead + b, 1);
            __builtin_prefetch(ahead + run - 1, 1);
        }
        const std::size_t offset = static_cast<std::size_t>(x0) * PixelBytes;
        for (int i = 0; i < count; ++i) {
            const std::uint8_t* from = in[static_cast<std::size_t>(i)] + offset;
            const std::size_t to = static_cast<std::size_t>(i) * PixelBytes;
            if (PixelBytes == 3 && i + 1 < count) {
                // Four bytes at once: the fourth lands on the next pixel of the run, written next.
                // (The strip has a spare word at its end for the read past the last pixel.)
                for (int t = 0; t < columns; ++t) std::memcpy(out[std::size_t(t)] + to, from + 3 * t, 4);
            } else {
                for (int t = 0; t < columns; ++t) {
                    std::memcpy(out[std::size_t(t)] + to, from + PixelBytes * std::size_t(t), PixelBytes);
                }
            }
        }
    }
}

Bitmap turned_upright(const Bitmap& stored, Orientation orientation) {
    if (stored.empty() || orientation == Orientation::Upright) return stored;
    const auto [width, height] = upright_size(orientation, stored.width(), stored.height());
    Bitmap upright(width, height, stored.bits_per_pixel(), Bitmap::Fill::None);
    upright.palette() = stored.palette();
    upright.set_masks(stored.masks());
    const auto pixel_bytes = static_cast<std::size_t>(stored.bits_per_pixel() / 8);
    UprightRows rows(upright, orientation, stored.width(), stored.height(), pixel_bytes);
    for (int y = 0; y < stored.height(); ++y) {
        std::memcpy(rows.row(y), stored.row(y), rows.row_bytes());
        rows.done(y + 1);
    }
    return upright;
}

void mirror_upright_in_place(Bitmap& bitmap, Orientation orientation) {
    if (bitmap.empty() || bitmap.bits_per_pixel() < 8) return;
    const auto pixel_bytes = static_cast<std::size_t>(bitmap.bits_per_pixel() / 8);
    const std::size_t row_bytes = static_cast<std::size_t>(bitmap.width()) * pixel_bytes;
    if (orientation == Orientation::MirroredLeftRight || orientation == Orientation::UpsideDown) {
        std::array<std::uint8_t, 4> pixel{};
        for (int y = 0; y < bitmap.height(); ++y) {
            std::uint8_t* row = bitmap.row(y);
            for (std::size_t left = 0, right = row_bytes - pixel_bytes; left < right;
                 left += pixel_bytes, right -= pixel_bytes) {
                std::memcpy(pixel.data(), row + left, pixel_bytes);
                std::memcpy(row + left, row + right, pixel_bytes);
                std::memcpy(row + right, pixel.data(), pixel_bytes);
            }
        }
    }
    if (orientation == Orientation::MirroredTopBottom || orientation == Orientation::UpsideDown) {
        for (int top = 0, bottom = bitmap.height() - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(bitmap.row(top), bitmap.row(top) + row_bytes, bitmap.row(bottom));
        }
    }
}

}  // namespace graphics
