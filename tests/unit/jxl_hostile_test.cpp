// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile and broken JPEG XL files, made here bit by bit or cut from a fixture: each gives a
// clear message, quickly and without taking gigabytes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/error_of.h"
#include "tests/support/peak_memory.h"
#include "tests/support/temp_file.h"

#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/formats/jxl/jxl_reader.h"

using namespace graphics;
using Bytes = std::vector<std::uint8_t>;

namespace {

const std::string kFixtures = ZARVO_PICTURE_FIXTURES;

Bytes fixture(const std::string& name) { return read_bytes(kFixtures + "/" + name); }

// A codestream's fields are packed least significant bit first.
class BitWriter {
public:
    void put(std::uint64_t value, int bits) {
        for (int i = 0; i < bits; ++i, ++used_) {
            if (used_ % 8 == 0) bytes_.push_back(0);
            bytes_.back() |= static_cast<std::uint8_t>(((value >> i) & 1) << (used_ % 8));
        }
    }
    // A size field: two bits choose 9, 13, 18 or 30 bits, which hold the size less one.
    void put_size(std::uint32_t size) {
        constexpr int kBits[] = {9, 13, 18, 30};
        for (int selector = 0; selector < 4; ++selector) {
            if (size - 1 < (1u << kBits[selector])) {
                put(static_cast<std::uint64_t>(selector), 2);
                put(size - 1, kBits[selector]);
                return;
            }
        }
    }
    [[nodiscard]] const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    int used_ = 0;
};

// The start of a codestream declaring `width` x `height` with default metadata, and nothing of
// its frames.
Bytes declared_codestream(std::uint32_t width, std::uint32_t height) {
    BitWriter bits;
    bits.put(0, 1);  // not a small size (a multiple of 8 up to 256)
    bits.put_size(height);
    bits.put(0, 3);  // no aspect ratio: the width follows
    bits.put_size(width);
    bits.put(1, 1);  // all metadata default: 8-bit sRGB, no alpha, upright
    Bytes out{0xFF, 0x0A};
    out.insert(out.end(), bits.bytes().begin(), bits.bytes().end());
    return out;
}

void put32be(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

Bytes box(const char* type, const Bytes& body, std::uint32_t declared_size = 0) {
    Bytes out;
    put32be(out, declared_size != 0 ? declared_size : static_cast<std::uint32_t>(8 + body.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The container's signature and file type boxes.
Bytes container_start() {
    Bytes out{0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    const Bytes file_type = box("ftyp", {'j', 'x', 'l', ' ', 0, 0, 0, 0, 'j', 'x', 'l', ' '});
    out.insert(out.end(), file_type.begin(), file_type.end());
    return out;
}

Bytes in_container(const Bytes& codestream, std::uint32_t declared_size = 0) {
    Bytes out = container_start();
    const Bytes stream = box("jxlc", codestream, declared_size);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

Bytes cut(Bytes bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

const std::string kCutShort = messages::jxl_error("the file is cut short");
const std::string kDamaged = messages::jxl_error("the file is damaged");
const std::string kNotJxl = messages::jxl_error("not a JPEG XL file");

struct HostileCase {
    const char* name;
    std::function<Bytes()> bytes;
    std::string message;
};

class JxlRefuses : public testing::TestWithParam<HostileCase> {};

TEST_P(JxlRefuses, WithAClearMessageQuicklyAndSmall) {
    const HostileCase& c = GetParam();
    const Bytes bytes = c.bytes();
    const PeakMemory memory;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(error_of([&] { return decode_jxl(bytes); }), c.message);
    const TempFile file(bytes, ".jxl");
    EXPECT_EQ(error_of([&] { return read_jxl(open_for_reading(file.path()).get()); }), c.message);
    EXPECT_EQ(error_of([&] { return read_jxl_reduced(open_for_reading(file.path()).get(), {180, 180}); }), c.message);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_LT(memory.grown_kb(), 64 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Jxl, JxlRefuses,
    testing::Values(
        // Past the pixel limit: refused on the declared size, before anything is allocated.
        HostileCase{"declared_20000_square", [] { return declared_codestream(20000, 20000); },
                    messages::kOutOfResources},
        HostileCase{"declared_one_row_of_2_to_30", [] { return declared_codestream(1u << 30, 1); },
                    messages::kOutOfResources},
        HostileCase{"declared_past_limit_by_one_row", [] { return declared_codestream(20000, kMaxPixels / 20000 + 1); },
                    messages::kOutOfResources},
        HostileCase{"declared_20000_square_in_container",
                    [] { return in_container(declared_codestream(20000, 20000)); }, messages::kOutOfResources},
        // Within the limit, with no pixels behind the header.
        HostileCase{"declared_at_limit_no_frame", [] { return declared_codestream(20000, kMaxPixels / 20000); },
                    kCutShort},
        // Truncated streams.
        HostileCase{"signature_alone",
                    [] {
                        return Bytes{0xFF, 0x0A};
                    },
                    kCutShort},
        HostileCase{"lossless_cut_in_half",
                    [] {
                        const Bytes whole = fixture("rgb8_lossless.jxl");
                        return cut(whole, whole.size() / 2);
                    },
                    kCutShort},
        HostileCase{"lossy_less_its_last_byte",
                    [] {
                        const Bytes whole = fixture("rgb8_lossy.jxl");
                        return cut(whole, whole.size() - 1);
                    },
                    kCutShort},
        HostileCase{"container_signature_alone", [] { return cut(container_start(), 12); }, kCutShort},
        HostileCase{"container_cut_inside_its_codestream",
                    [] {
                        const Bytes whole = fixture("rgb8_orientation6.jxl");
                        return cut(whole, whole.size() - 20);
                    },
                    kCutShort},
        // Box lengths that do not fit the file. A codestream box that claims more than the file
        // holds still holds the whole picture, which is shown; a box before it that runs past
        // the end leaves no picture.
        HostileCase{"codestream_box_past_the_end_holding_the_picture",
                    [] {
                        const Bytes stream = fixture("rgb8_lossless.jxl");
                        return in_container(stream, static_cast<std::uint32_t>(8 + stream.size() + 1000));
                    },
                    ""},
        HostileCase{"codestream_box_past_the_end_picture_cut",
                    [] {
                        const Bytes stream = fixture("rgb8_lossless.jxl");
                        return in_container(cut(stream, stream.size() / 2),
                                            static_cast<std::uint32_t>(8 + stream.size()));
                    },
                    kCutShort},
        HostileCase{"exif_box_past_the_end",
                    [] {
                        Bytes out = container_start();
                        const Bytes exif = box("Exif", Bytes(16, 0), 1000);
                        out.insert(out.end(), exif.begin(), exif.end());
                        return out;
                    },
                    kCutShort},
        HostileCase{"exif_box_of_4_gigabytes_before_the_codestream",
                    [] {
                        Bytes out = container_start();
                        const Bytes exif = box("Exif", Bytes(16, 0), 0xFFFFFFF0u);
                        const Bytes stream = box("jxlc", fixture("rgb8_lossless.jxl"));
                        out.insert(out.end(), exif.begin(), exif.end());
                        out.insert(out.end(), stream.begin(), stream.end());
                        return out;
                    },
                    kCutShort},
        HostileCase{"exif_box_of_2_to_62_bytes_in_64_bits",
                    [] {
                        Bytes out = container_start();
                        Bytes exif = box("Exif", {}, 1);  // 1: the length follows in 64 bits
                        put32be(exif, 1u << 30);
                        put32be(exif, 0);
                        exif.resize(exif.size() + 16, 0);
                        out.insert(out.end(), exif.begin(), exif.end());
                        return out;
                    },
                    kCutShort},
        HostileCase{"box_length_shorter_than_its_header", [] { return in_container(fixture("rgb8_lossless.jxl"), 4); },
                    kDamaged},
        // Not a JPEG XL file at all.
        HostileCase{"empty", [] { return Bytes{}; }, kNotJxl},
        HostileCase{"png_bytes", [] { return fixture("rgb8.png"); }, kNotJxl}),
    [](const auto& row) { return std::string(row.param.name); });

// Anything after a valid signature is either a picture or a clear refusal.
TEST(JxlRefuses, NoiseAfterTheSignature) {
    std::uint32_t state = 12345;
    for (int round = 0; round < 200; ++round) {
        Bytes bytes{0xFF, 0x0A};
        for (int i = 0; i < 64; ++i) {
            state = state * 1664525u + 1013904223u;
            bytes.push_back(static_cast<std::uint8_t>(state >> 24));
        }
        try {
            const DecodedPicture picture = decode_jxl(bytes);
            EXPECT_FALSE(picture.picture.empty());
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("JPEG XL error: ", 0) == 0 ||
                          std::string(e.what()) == messages::kOutOfResources,
                      true)
                << e.what();
        }
    }
}

}  // namespace
