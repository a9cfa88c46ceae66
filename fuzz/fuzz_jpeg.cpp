// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the JPEG reader must turn any bytes into a picture or a graphics::Error.
// Seeds: fuzz/seeds/jpeg (`make seeds`).

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_decoder.h"
#include "fuzz/jpeg_frame_size.h"
#include "platform/graphics/formats/jpeg/jpeg_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (declares_huge_jpeg_frame(data, size)) return 0;
    return fuzz_decoder(graphics::decode_jpeg, data, size);
}
