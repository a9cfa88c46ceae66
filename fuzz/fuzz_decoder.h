#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/errors.h"

// One fuzz input through a reader's decode from memory: it must give a picture or a
// graphics::Error, never a crash, a read outside the data or an undefined operation. Every pixel
// of a small picture is read back (large ones only keep the pace down).
template <class Decode>
int fuzz_decoder(Decode decode, const std::uint8_t* data, std::size_t size) {
    try {
        const graphics::Bitmap bitmap = decode(std::span<const std::uint8_t>(data, size));
        if (!bitmap.empty() && static_cast<std::int64_t>(bitmap.width()) * bitmap.height() <= 1'000'000) {
            unsigned sum = 0;
            for (int y = 0; y < bitmap.height(); ++y) {
                for (int x = 0; x < bitmap.width(); ++x) sum += bitmap.pixel(x, y).g;
            }
            static volatile unsigned sink = 0;
            sink = sum;
        }
    } catch (const graphics::Error&) {
    }
    return 0;
}
