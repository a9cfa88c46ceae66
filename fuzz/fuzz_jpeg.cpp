// libFuzzer target: the JPEG reader must turn any bytes into a picture or a graphics::Error.
// Seeds: fuzz/seeds/jpeg (made by make_jpeg_seeds.cpp).

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/jpeg_frame_size.h"
#include "platform/graphics/errors.h"
#include "platform/graphics/jpeg_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (declares_huge_jpeg_frame(data, size)) return 0;
    try {
        const graphics::Bitmap bitmap = graphics::decode_jpeg(std::span<const std::uint8_t>(data, size));
        // touch the result so that a bitmap of the wrong size shows up under the sanitizers
        if (!bitmap.empty()) {
            volatile std::uint8_t last = bitmap.row(bitmap.height() - 1)[bitmap.stride() - 1];
            (void)last;
        }
    } catch (const graphics::Error&) {
    }
    return 0;
}
