// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes given to the JPEG XL reader give a picture with its profile or a
// graphics::Error, never a crash, a read outside the data or an undefined operation.
// Seeds: fuzz/seeds/jxl (the fixtures cjxl wrote).
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "fuzz/fuzz_decoder.h"
#include "platform/graphics/formats/jxl/jxl_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_decoder(
        [](std::span<const std::uint8_t> bytes) {
            graphics::DecodedPicture picture = graphics::decode_jxl(bytes);
            // The profile's every byte is read too.
            volatile std::uint8_t sum = 0;
            for (const std::uint8_t byte : picture.icc_profile) sum = static_cast<std::uint8_t>(sum + byte);
            return std::move(picture.picture);
        },
        data, size);
}
