// libFuzzer target: any bytes given to the HEIF reader give a picture or a graphics::Error,
// never a crash, a read outside the data or an undefined operation. Seeds: fuzz/seeds/heif.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/errors.h"
#include "platform/graphics/heif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const graphics::Bitmap bitmap = graphics::decode_heif(std::span(data, size));
        // Touch every pixel of the small ones (to keep the pace).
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
