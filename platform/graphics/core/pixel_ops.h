// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/core/bitmap.h"

namespace graphics {

// A rectangle in picture pixels; it may reach outside the picture or lie wholly outside it.
struct SourceRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Renders `source` of `picture` into a new display-format bitmap (32 bpp, kMasks888) of
// out_width x out_height by nearest pixel: output column x reads source column
// source.left + x * source.width / out_width (rows likewise), so whole rows and columns are
// repeated or dropped. Pixels outside the picture, and everything when the source rectangle is
// empty, come out white. Any picture format is read; nothing of the picture is copied first, so
// the cost depends on the output size only.
[[nodiscard]] Bitmap render_crop(const Bitmap& picture, SourceRect source, int out_width, int out_height);

// The same crop by area averaging: each output pixel is the exact area-weighted mean of the
// picture pixels it covers (a source pixel covered in part counts with that part), white where
// the crop lies outside the picture. It reads every pixel of the crop once, row by row, and
// copies nothing of the picture. Enlarging on either axis (a crop smaller than the output) stays
// nearest pixel, as does a crop too tall for exact 32-bit column sums (over 16 million rows).
[[nodiscard]] Bitmap render_crop_smooth(const Bitmap& picture, SourceRect source, int out_width, int out_height);

// render_crop into `out`, which is kept when it already is a display-format bitmap of
// out_width x out_height: a render on every drag move then allocates nothing, and every pixel
// is written once (white only where the crop has no picture).
void render_crop_into(Bitmap& out, const Bitmap& picture, SourceRect source, int out_width, int out_height);

// The whole picture reduced or enlarged to width x height by the same nearest-pixel rule.
[[nodiscard]] inline Bitmap stretch_to_display(const Bitmap& picture, int width, int height) {
    return render_crop(picture, {0, 0, picture.width(), picture.height()}, width, height);
}

}  // namespace graphics
