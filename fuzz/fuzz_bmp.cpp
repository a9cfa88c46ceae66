// libFuzzer target: any bytes given to the BMP reader give a picture or a graphics::Error,
// never a crash, a read outside the data or an undefined operation.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/bmp_writer.h"
#include "platform/graphics/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const graphics::Bitmap bitmap = graphics::decode_bmp(std::span(data, size));
        // Touch every pixel and write the picture back out (small ones only, to keep the pace).
        if (!bitmap.empty() && static_cast<std::int64_t>(bitmap.width()) * bitmap.height() <= 1'000'000) {
            unsigned sum = 0;
            for (int y = 0; y < bitmap.height(); ++y) {
                for (int x = 0; x < bitmap.width(); ++x) sum += bitmap.pixel(x, y).g;
            }
            static volatile unsigned sink = 0;
            sink = sum;
            (void)graphics::encode_bmp(bitmap);
        }
    } catch (const graphics::Error&) {
    }
    return 0;
}
