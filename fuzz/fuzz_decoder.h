// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/core/bitmap.h"
#include "platform/graphics/core/errors.h"

// One fuzz input through a reader's decode from memory: it must give a picture or a
// graphics::Error, never a crash, a read outside the data or an undefined operation. The last
// byte of every picture is read, so a bitmap of the wrong size shows up under the sanitizers;
// every pixel of a small picture is read back and handed to `also_small` (large ones only keep
// the pace down).
template <class Decode, class AlsoSmall>
int fuzz_decoder(Decode decode, const std::uint8_t* data, std::size_t size, AlsoSmall also_small) {
    try {
        const graphics::Bitmap bitmap = decode(std::span<const std::uint8_t>(data, size));
        if (bitmap.empty()) return 0;
        volatile std::uint8_t last = bitmap.row(bitmap.height() - 1)[bitmap.stride() - 1];
        (void)last;
        if (static_cast<std::int64_t>(bitmap.width()) * bitmap.height() <= 1'000'000) {
            unsigned sum = 0;
            for (int y = 0; y < bitmap.height(); ++y) {
                for (int x = 0; x < bitmap.width(); ++x) sum += bitmap.pixel(x, y).g;
            }
            static volatile unsigned sink = 0;
            sink = sum;
            also_small(bitmap);
        }
    } catch (const graphics::Error&) {
    }
    return 0;
}

template <class Decode>
int fuzz_decoder(Decode decode, const std::uint8_t* data, std::size_t size) {
    return fuzz_decoder(decode, data, size, [](const graphics::Bitmap&) {});
}
