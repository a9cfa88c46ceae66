// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// The readers accept pictures up to kMaxPixels; decoding one that large under the sanitizers
// takes minutes and reaches nothing a small one does not, so the fuzz targets skip inputs whose
// JPEG frame header declares more than this.
inline constexpr std::int64_t kFuzzMaxPixels = 1'000'000;

// True when any start-of-frame marker in the bytes declares more than kFuzzMaxPixels.
inline bool declares_huge_jpeg_frame(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i + 9 <= size; ++i) {
        const std::uint8_t marker = data[i + 1];
        if (data[i] != 0xFF || (marker & 0xF0) != 0xC0 || marker == 0xC4 || marker == 0xC8 || marker == 0xCC) continue;
        const std::int64_t height = data[i + 5] << 8 | data[i + 6];
        const std::int64_t width = data[i + 7] << 8 | data[i + 8];
        if (width * height > kFuzzMaxPixels) return true;
    }
    return false;
}
