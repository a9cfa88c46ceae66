// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace graphics {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Bit positions of the colour channels in a 16 or 32 bits-per-pixel pixel (little-endian word).
struct ChannelMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    friend bool operator==(const ChannelMasks&, const ChannelMasks&) = default;
};

inline constexpr ChannelMasks kMasks555{0x7C00, 0x03E0, 0x001F};
inline constexpr ChannelMasks kMasks888{0x00FF0000, 0x0000FF00, 0x000000FF};

// A bigger picture is refused before anything is allocated. 300 megapixels is three times
// what today's largest camera sensors (100-150 MP) produce and still fits comfortably in
// memory at 24 bits (900 MB), while a hostile header declaring 65500 x 65500 is refused.
inline constexpr std::int64_t kMaxPixels = 300'000'000;

// A picture in memory, laid out as in a BMP file but top-down: rows of `stride()` bytes, each
// padded to a multiple of 4. Formats:
//   1, 4, 8 bits: palette indices (most significant bits first for 1 and 4)
//   16 bits:      little-endian words split by masks()
//   24 bits:      bytes blue, green, red
//   32 bits:      little-endian words split by masks(); with kMasks888 bytes blue, green, red, unused
//                 (the display format)
// A default-constructed Bitmap is empty (0 x 0) and holds no pixels.
class Bitmap {
public:
    enum class Fill { White, None };

    Bitmap() = default;
    // Throws Error("Out of system resources") when the size exceeds kMaxPixels or memory runs out.
    // Fill::None leaves the pixels unset (for decoders that write every byte anyway).
    Bitmap(int width, int height, int bits_per_pixel, Fill fill = Fill::White);

    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] int bits_per_pixel() const { return bits_per_pixel_; }
    [[nodiscard]] std::size_t stride() const { return stride_; }
    [[nodiscard]] bool empty() const { return pixels_ == nullptr; }

    [[nodiscard]] std::uint8_t* row(int y) { return pixels_.get() + static_cast<std::size_t>(y) * stride_; }
    [[nodiscard]] const std::uint8_t* row(int y) const { return pixels_.get() + static_cast<std::size_t>(y) * stride_; }

    // Palette of a 1, 4 or 8 bit bitmap; may be shorter than the depth allows (missing entries read black).
    [[nodiscard]] std::vector<Rgb>& palette() { return palette_; }
    [[nodiscard]] const std::vector<Rgb>& palette() const { return palette_; }

    // Channel masks of a 16 or 32 bit bitmap (555 and 888 by default).
    [[nodiscard]] const ChannelMasks& masks() const { return masks_; }
    void set_masks(const ChannelMasks& masks) { masks_ = masks; }

    // The colour of one pixel, whatever the format. Plain and slow: for tests and rare paths.
    [[nodiscard]] Rgb pixel(int x, int y) const;

    [[nodiscard]] static std::size_t stride_for(int width, int bits_per_pixel) {
        return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits_per_pixel) + 31) / 32) * 4;
    }

private:
    int width_ = 0;
    int height_ = 0;
    int bits_per_pixel_ = 0;
    std::size_t stride_ = 0;
    std::unique_ptr<std::uint8_t[]> pixels_;
    std::vector<Rgb> palette_;
    ChannelMasks masks_;
};

// Reads one channel of a masked pixel and scales it to 0..255 (a zero mask reads 0).
[[nodiscard]] std::uint8_t extract_channel(std::uint32_t pixel, std::uint32_t mask);

}  // namespace graphics
