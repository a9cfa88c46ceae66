// libFuzzer target: the JPEG reader must turn any bytes into a picture or a graphics::Error.
// Seeds: fuzz/seeds/jpeg (made by make_jpeg_seeds.cpp).

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/errors.h"
#include "platform/graphics/jpeg_reader.h"

namespace {

// The reader accepts pictures up to kMaxPixels; decoding one that large under the sanitizers
// takes minutes and exercises nothing a small one does not, so such inputs are skipped.
constexpr std::int64_t kFuzzMaxPixels = 1'000'000;

bool declares_huge_frame(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i + 9 <= size; ++i) {
        const std::uint8_t marker = data[i + 1];
        if (data[i] != 0xFF || (marker & 0xF0) != 0xC0 || marker == 0xC4 || marker == 0xC8 || marker == 0xCC) continue;
        const std::int64_t height = data[i + 5] << 8 | data[i + 6];
        const std::int64_t width = data[i + 7] << 8 | data[i + 8];
        if (width * height > kFuzzMaxPixels) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (declares_huge_frame(data, size)) return 0;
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
