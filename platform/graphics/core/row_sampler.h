// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/core/bitmap.h"
#include "platform/graphics/core/exif_orientation.h"
#include "platform/graphics/core/thumbnail.h"

namespace graphics {

// Builds a preview's reduced copy by nearest pixel while a decoder hands over the picture's rows
// top-down: thumbnail row (or column) i shows picture row i * height / thumbnail height. Rows not
// sampled are never kept. The copy is 24 bits (blue, green, red).
//
// For a picture stored turned or mirrored, the copy stays in stored order (turned upright
// afterwards) while the rows and columns taken are those the upright picture's sampling would
// take: an axis that runs backwards upright counts from its far end.
class RowSampler {
public:
    RowSampler(Size picture, Size thumbnail, Orientation orientation = Orientation::Upright)
        : picture_(picture), thumbnail_(thumbnail.width, thumbnail.height, 24, Bitmap::Fill::White) {
        const UprightPoint origin = upright_position(orientation, 0, 0, 2, 2);
        const UprightPoint right = upright_position(orientation, 1, 0, 2, 2);
        const UprightPoint down = upright_position(orientation, 0, 1, 2, 2);
        columns_backwards_ = right.x < origin.x || right.y < origin.y;
        rows_backwards_ = down.x < origin.x || down.y < origin.y;
        columns_.resize(static_cast<std::size_t>(thumbnail.width));
        for (int i = 0; i < thumbnail.width; ++i) {
            columns_[static_cast<std::size_t>(i)] = sample(i, thumbnail.width, picture.width, columns_backwards_);
        }
    }

    // Offers picture row y, `bytes_per_pixel` bytes blue, green, red (and one more for 4).
    // Returns false once every thumbnail row is filled: the decoder may stop there.
    bool offer(int y, const std::uint8_t* row, int bytes_per_pixel) {
        while (next_ < thumbnail_.height() && picture_row(next_) == y) {
            std::uint8_t* out = thumbnail_.row(next_);
            for (std::size_t x = 0; x < columns_.size(); ++x) {
                const std::uint8_t* in = row + static_cast<std::size_t>(columns_[x]) * bytes_per_pixel;
                out[3 * x] = in[0];
                out[3 * x + 1] = in[1];
                out[3 * x + 2] = in[2];
            }
            ++next_;
        }
        return next_ < thumbnail_.height();
    }

    // The picture row the next thumbnail row shows; past the picture once all are filled.
    [[nodiscard]] int next_wanted() const { return next_ < thumbnail_.height() ? picture_row(next_) : picture_.height; }

    [[nodiscard]] Bitmap result() && { return std::move(thumbnail_); }

private:
    // The picture's row or column shown by the copy's i-th of `count`.
    [[nodiscard]] static std::int64_t sample(int i, int count, int picture, bool backwards) {
        if (!backwards) return std::int64_t{i} * picture / count;
        return picture - 1 - std::int64_t{count - 1 - i} * picture / count;
    }

    [[nodiscard]] int picture_row(int i) const {
        return static_cast<int>(sample(i, thumbnail_.height(), picture_.height, rows_backwards_));
    }

    Size picture_;
    Bitmap thumbnail_;
    std::vector<std::int64_t> columns_;
    bool columns_backwards_ = false;
    bool rows_backwards_ = false;
    int next_ = 0;
};

// Puts `bgra` (blue, green, red, alpha) over white as blue, green, red, `out_bytes` (3 or 4)
// bytes a pixel; a fourth byte is set to 0. `out` may be `bgra` itself: each pixel is read
// before it is written.
inline void composite_over_white(const std::uint8_t* bgra, std::uint8_t* out, int width, int out_bytes = 3) {
    for (int x = 0; x < width; ++x) {
        const unsigned alpha = bgra[4 * x + 3];
        std::uint8_t* pixel = out + static_cast<std::size_t>(x) * out_bytes;
        for (int c = 0; c < 3; ++c) {
            pixel[c] = static_cast<std::uint8_t>((bgra[4 * x + c] * alpha + 255 * (255 - alpha) + 127) / 255);
        }
        if (out_bytes == 4) pixel[3] = 0;
    }
}

}  // namespace graphics
