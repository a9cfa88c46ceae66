// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finding and patching the marker segments of a JPEG file, for tests that damage real files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test_jpeg {

using Bytes = std::vector<std::uint8_t>;

// Where the segment whose marker is at `marker` ends (its two length bytes count themselves).
[[nodiscard]] inline std::size_t segment_end(const Bytes& file, std::size_t marker) {
    return marker + 2 + (std::size_t(file[marker + 2]) << 8 | file[marker + 3]);
}

// The first marker `code` at a segment boundary (after SOI, up to the first scan's data), or
// std::string::npos.
[[nodiscard]] inline std::size_t find_marker(const Bytes& file, std::uint8_t code) {
    std::size_t pos = 2;
    while (pos + 4 <= file.size() && file[pos] == 0xFF) {
        if (file[pos + 1] == code) return pos;
        pos = segment_end(file, pos);
    }
    return std::string::npos;
}

// Offsets of every marker `code` in the file, scans included (coded data never holds 0xFF
// followed by a marker code).
[[nodiscard]] inline std::vector<std::size_t> markers(const Bytes& file, std::uint8_t code) {
    std::vector<std::size_t> found;
    for (std::size_t i = 2; i + 1 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == code) found.push_back(i);
    }
    return found;
}

// The file with its frame header (baseline or progressive) declaring `width` x `height`.
[[nodiscard]] inline Bytes with_size(Bytes file, int width, int height) {
    std::size_t sof = find_marker(file, 0xC0);
    if (sof == std::string::npos) sof = find_marker(file, 0xC2);
    if (sof == std::string::npos || sof + 9 > file.size()) return file;
    file[sof + 5] = std::uint8_t(height >> 8);
    file[sof + 6] = std::uint8_t(height);
    file[sof + 7] = std::uint8_t(width >> 8);
    file[sof + 8] = std::uint8_t(width);
    return file;
}

struct ScanData {
    std::size_t begin = 0, end = 0;  // compressed bytes of one scan
};

// Walks the whole file: marker segments, and after each SOS its compressed data up to the next
// marker that is neither a stuffed byte nor a restart.
[[nodiscard]] inline std::vector<ScanData> scan_data(const Bytes& file) {
    std::vector<ScanData> scans;
    std::size_t pos = 2;
    while (pos + 4 <= file.size() && file[pos] == 0xFF && file[pos + 1] != 0xD9) {
        const bool sos = file[pos + 1] == 0xDA;
        pos = segment_end(file, pos);
        if (!sos) continue;
        ScanData scan{pos, pos};
        while (scan.end + 1 < file.size() &&
               !(file[scan.end] == 0xFF && file[scan.end + 1] != 0 && (file[scan.end + 1] & 0xF8) != 0xD0)) {
            ++scan.end;
        }
        scans.push_back(scan);
        pos = scan.end;
    }
    return scans;
}

}  // namespace test_jpeg
