// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/core/thumbnail.h"

#include <algorithm>
#include <cstdint>

namespace graphics {

Size fit_inside(Size picture, Size box) {
    if (picture.width <= box.width && picture.height <= box.height) return picture;
    // Scaled to the box's height unless that makes it too wide; fractions are dropped.
    const std::int64_t width_at_box_height = std::int64_t{box.height} * picture.width / picture.height;
    Size fitted = width_at_box_height <= box.width
                      ? Size{static_cast<int>(width_at_box_height), box.height}
                      : Size{box.width, static_cast<int>(std::int64_t{box.width} * picture.height / picture.width)};
    fitted.width = std::max(fitted.width, 1);
    fitted.height = std::max(fitted.height, 1);
    return fitted;
}

}  // namespace graphics
