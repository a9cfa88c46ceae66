// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/core/exif_orientation.h"

#include <array>
#include <cstring>
#include <optional>

namespace graphics {

namespace {

constexpr std::array<std::uint8_t, 6> kExifHeader{'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::size_t kEntrySize = 12;

// Reads the TIFF structure inside the segment in its own byte order; every read is checked
// against the end of the segment.
class TiffReader {
public:
    TiffReader(std::span<const std::uint8_t> tiff, bool big_endian) : tiff_(tiff), big_endian_(big_endian) {}

    [[nodiscard]] std::optional<std::uint16_t> u16(std::size_t offset) const {
        if (offset > tiff_.size() || tiff_.size() - offset < 2) return std::nullopt;
        const std::uint8_t* p = tiff_.data() + offset;
        return static_cast<std::uint16_t>(big_endian_ ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
    }

    [[nodiscard]] std::optional<std::uint32_t> u32(std::size_t offset) const {
        const auto high = u16(big_endian_ ? offset : offset + 2);
        const auto low = u16(big_endian_ ? offset + 2 : offset);
        if (!high || !low) return std::nullopt;
        return (std::uint32_t{*high} << 16) | *low;
    }

    [[nodiscard]] std::size_t size() const { return tiff_.size(); }

private:
    std::span<const std::uint8_t> tiff_;
    bool big_endian_;
};

bool has_exif_header(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kExifHeader.size() && std::memcmp(bytes.data(), kExifHeader.data(), kExifHeader.size()) == 0;
}

// The Orientation in the first IFD of a TIFF structure.
Orientation tiff_orientation(std::span<const std::uint8_t> tiff) {
    if (tiff.size() < 8) return Orientation::Upright;
    bool big_endian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M') {
        big_endian = true;
    } else if (!(tiff[0] == 'I' && tiff[1] == 'I')) {
        return Orientation::Upright;
    }
    const TiffReader reader(tiff, big_endian);
    if (reader.u16(2) != 42) return Orientation::Upright;

    // The Orientation belongs to the first IFD; no other IFD is followed, so no chain of
    // offsets can loop.
    const std::optional<std::uint32_t> ifd = reader.u32(4);
    if (!ifd) return Orientation::Upright;
    const std::optional<std::uint16_t> count = reader.u16(*ifd);
    if (!count) return Orientation::Upright;
    const std::size_t entries = std::size_t{*ifd} + 2;
    if (entries + std::size_t{*count} * kEntrySize > reader.size()) return Orientation::Upright;  // IFD past the end

    for (std::size_t i = 0; i < *count; ++i) {
        const std::size_t entry = entries + i * kEntrySize;
        if (reader.u16(entry) != kOrientationTag) continue;
        if (reader.u16(entry + 2) != kTypeShort || reader.u32(entry + 4) != 1u) return Orientation::Upright;
        const std::uint16_t value = reader.u16(entry + 8).value_or(1);
        if (value < 1 || value > 8) return Orientation::Upright;
        return static_cast<Orientation>(value);
    }
    return Orientation::Upright;
}

}  // namespace

Orientation exif_orientation(std::span<const std::uint8_t> app1) {
    if (!has_exif_header(app1)) return Orientation::Upright;
    return tiff_orientation(app1.subspan(kExifHeader.size()));
}

Orientation exif_block_orientation(std::span<const std::uint8_t> block) {
    return tiff_orientation(has_exif_header(block) ? block.subspan(kExifHeader.size()) : block);
}

}  // namespace graphics
