// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pictures encoded by libjpeg itself, so the readers are checked against files they did not make:
// test fixtures, benchmark photos and the fuzz seeds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace test_jpeg {

struct Frame {
    int width = 0;
    int height = 0;
    int components = 3;
    J_COLOR_SPACE input = JCS_RGB;
};

// Encodes `frame` into memory: `configure` runs after jpeg_set_defaults (quality, colour space,
// sampling, progression...), `fill` writes the width x components samples of row y, and
// `after_start`, when given, runs after jpeg_start_compress (to write markers).
inline std::vector<std::uint8_t> encode(const Frame& frame, const std::function<void(jpeg_compress_struct&)>& configure,
                                        const std::function<void(int y, JSAMPLE* row)>& fill,
                                        const std::function<void(jpeg_compress_struct&)>& after_start = {}) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(frame.width);
    info.image_height = JDIMENSION(frame.height);
    info.input_components = frame.components;
    info.in_color_space = frame.input;
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    if (after_start) after_start(info);
    std::vector<JSAMPLE> row(std::size_t(frame.width) * std::size_t(frame.components));
    while (info.next_scanline < info.image_height) {
        fill(int(info.next_scanline), row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

}  // namespace test_jpeg
