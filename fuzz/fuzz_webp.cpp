// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes given to the WebP reader give a picture or a graphics::Error,
// never a crash, a read outside the data or an undefined operation. Seeds: fuzz/seeds/webp.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_decoder.h"
#include "platform/graphics/formats/webp/webp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_decoder(graphics::decode_webp, data, size);
}
