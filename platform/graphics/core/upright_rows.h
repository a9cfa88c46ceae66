// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/graphics/core/bitmap.h"
#include "platform/graphics/core/exif_orientation.h"

namespace graphics {

// The bitmap size of a picture stored as `stored_width` x `stored_height` once turned upright.
[[nodiscard]] constexpr std::pair<int, int> upright_size(Orientation o, int stored_width, int stored_height) {
    return swaps_axes(o) ? std::pair{stored_height, stored_width} : std::pair{stored_width, stored_height};
}

// Turns a picture upright while a decoder hands over its rows in stored order, top-down. A row
// that stays a row (upright, or mirrored top to bottom) is decoded straight into its place;
// other rows pass through a strip of a few rows that is then spread into the bitmap, mirrored or
// turned into columns. No second picture-sized buffer exists at any time.
//
//   Bitmap bitmap(upright width, upright height, bits, Bitmap::Fill::None);
//   UprightRows upright(bitmap, orientation, stored_width, stored_height, pixel_bytes);
//   for each stored row y: decode into upright.row(y) (up to rows_free(y) rows at once), then
//                          upright.done(y + rows decoded)
//
// `pixel_bytes` is 1, 3 or 4; the bitmap's row padding is zeroed here.
class UprightRows {
public:
    static constexpr int kStripRows = 64;

    UprightRows(Bitmap& bitmap, Orientation orientation, int stored_width, int stored_height, std::size_t pixel_bytes);

    // Where the decoder writes stored row y (row_bytes() bytes).
    [[nodiscard]] std::uint8_t* row(int y) {
        if (orientation_ == Orientation::Upright) return bitmap_.row(y);
        if (orientation_ == Orientation::MirroredTopBottom) return bitmap_.row(height_ - 1 - y);
        return strip_.data() + static_cast<std::size_t>(y % kStripRows) * row_bytes_;
    }

    // How many rows from y the decoder may write at once.
    [[nodiscard]] int rows_free(int y) const { return in_place() ? height_ - y : kStripRows - y % kStripRows; }

    // Stored rows before `end` are complete: a full strip, or the last one, goes into the bitmap.
    void done(int end);

    [[nodiscard]] std::size_t row_bytes() const { return row_bytes_; }

private:
    [[nodiscard]] bool in_place() const {
        return orientation_ == Orientation::Upright || orientation_ == Orientation::MirroredTopBottom;
    }
    [[nodiscard]] const std::uint8_t* strip_row(int i) const {
        return strip_.data() + static_cast<std::size_t>(i) * row_bytes_;
    }
    void place_mirrored(int y, const std::uint8_t* stored);
    template <std::size_t PixelBytes>
    void place_as_columns(int first, int end);

    Bitmap& bitmap_;
    Orientation orientation_;
    int width_;
    int height_;
    std::size_t pixel_bytes_;
    std::size_t row_bytes_;
    std::vector<std::uint8_t> strip_;
};

// Asks the kernel to back a freshly allocated bitmap with 2 MB pages, before anything touches its
// pixels: a photo's bitmap is tens of megabytes of fresh memory, and faulting it in 4 KB pages
// costs about 40% on top of the decode itself, 2 MB pages almost nothing. Only a hint: failure
// is harmless. UprightRows asks for it itself.
void prefer_huge_pages(Bitmap& bitmap);

// A picture decoded whole in stored order, turned upright into a new bitmap of the same format:
// for a preview's reduced copy, or where a decoder offers no rows one by one.
[[nodiscard]] Bitmap turned_upright(const Bitmap& stored, Orientation orientation);

// A picture decoded whole in stored order and mirrored (orientations 2, 3 and 4), set upright in
// place; other orientations leave it untouched. 8, 24 or 32 bits per pixel.
void mirror_upright_in_place(Bitmap& bitmap, Orientation orientation);

}  // namespace graphics
