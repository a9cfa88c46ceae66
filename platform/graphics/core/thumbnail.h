// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/core/bitmap.h"

namespace graphics {

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// The size a picture is shown at inside a box: natural when it fits, else reduced keeping its
// proportions (the longer side fills the box, the other rounded down, at least 1).
[[nodiscard]] Size fit_inside(Size picture, Size box);

// What a preview pane shows of a picture file without decoding it whole: the size, read from the
// header, and a copy reduced while decoding to no less than fit_inside(size, box) on each side,
// in the picture's own pixel format. Both are upright: a JPEG's Exif orientation is applied.
struct Thumbnail {
    Size size;
    Bitmap reduced;
};

}  // namespace graphics
