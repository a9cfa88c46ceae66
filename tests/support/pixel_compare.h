// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every pixel of a bitmap against the colour it must read back as, within a tolerance per channel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/graphics/core/bitmap.h"

// Checks every `step`th pixel of every `step`th row of `picture` against `want`: no channel may be
// more than `tolerance` away. The first five wrong pixels are reported, then the count of them.
inline void expect_pixels_near(const graphics::Bitmap& picture, const std::function<graphics::Rgb(int x, int y)>& want,
                               int tolerance, int step = 1) {
    int wrong = 0;
    for (int y = 0; y < picture.height(); y += step) {
        for (int x = 0; x < picture.width(); x += step) {
            const graphics::Rgb got = picture.pixel(x, y);
            const graphics::Rgb expected = want(x, y);
            if (std::abs(got.r - expected.r) > tolerance || std::abs(got.g - expected.g) > tolerance ||
                std::abs(got.b - expected.b) > tolerance) {
                if (++wrong <= 5) {
                    ADD_FAILURE() << "(" << x << ", " << y << "): got " << int(got.r) << "," << int(got.g) << ","
                                  << int(got.b) << " want " << int(expected.r) << "," << int(expected.g) << ","
                                  << int(expected.b);
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}
