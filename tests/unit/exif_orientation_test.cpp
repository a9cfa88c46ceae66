// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The Exif Orientation reader over well-formed and hostile APP1 payloads, in both byte orders,
// and over the same blocks bare (as PNG and WebP chunks hold them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/core/exif_orientation.h"

using graphics::Orientation;

namespace {

// One 12-byte IFD entry as the builder writes it: tag, type, count and a 4-byte value field; the
// defaults are the entry the reader looks for, holding 1.
struct Entry {
    std::uint16_t tag = 0x0112;
    std::uint16_t type = 3;  // SHORT
    std::uint32_t count = 1;
    std::uint32_t value = 1;  // a SHORT sits in the first two bytes of the value field
};

// An APP1 payload: "Exif\0\0", the TIFF header, and one IFD at `ifd_offset`.
struct App1 {
    // Chooses the "MM" or "II" mark and the order of every 16- and 32-bit field after it.
    bool big_endian = false;
    // Counted from the start of the TIFF header, after the six prefix bytes; 8 puts the IFD
    // straight after the header.
    std::uint32_t ifd_offset = 8;
    std::vector<Entry> entries;
    std::optional<std::uint16_t> declared_count;  // a count that lies about the entries
    std::uint32_t next_ifd = 0;
    std::uint16_t magic = 42;
    bool ifd_where_the_offset_says = true;  // false: the IFD follows the header, whatever the offset

    // Lays out the prefix, byte order mark, magic, IFD offset, zero padding up to that offset,
    // entry count, the entries and the next IFD offset. With the default offset 8 the header ends
    // at byte 6 + 8 = 14 and no padding is needed; an offset of 30 adds 22 zero bytes.
    [[nodiscard]] std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out{'E', 'x', 'i', 'f', 0, 0};
        auto put16 = [&](std::uint16_t v) {
            if (big_endian) {
                out.push_back(static_cast<std::uint8_t>(v >> 8));
                out.push_back(static_cast<std::uint8_t>(v));
            } else {
                out.push_back(static_cast<std::uint8_t>(v));
                out.push_back(static_cast<std::uint8_t>(v >> 8));
            }
        };
        // A 32-bit value is written as two 16-bit halves, high half first for big-endian, so its
        // four bytes come out in reverse order between the two byte orders.
        auto put32 = [&](std::uint32_t v) {
            if (big_endian) {
                put16(static_cast<std::uint16_t>(v >> 16));
                put16(static_cast<std::uint16_t>(v));
            } else {
                put16(static_cast<std::uint16_t>(v));
                put16(static_cast<std::uint16_t>(v >> 16));
            }
        };
        out.push_back(big_endian ? 'M' : 'I');
        out.push_back(big_endian ? 'M' : 'I');
        put16(magic);
        put32(ifd_offset);
        while (ifd_where_the_offset_says && out.size() < 6 + std::size_t{ifd_offset}) out.push_back(0);
        put16(declared_count.value_or(static_cast<std::uint16_t>(entries.size())));
        for (const Entry& e : entries) {
            put16(e.tag);
            put16(e.type);
            put32(e.count);
            if (e.type == 3) {
                put16(static_cast<std::uint16_t>(e.value));
                put16(0);
            } else {
                put32(e.value);
            }
        }
        put32(next_ifd);
        return out;
    }
};

struct ExifCase {
    std::string name;
    std::vector<std::uint8_t> app1;
    Orientation expected;
};

App1 with(bool big_endian, std::vector<Entry> entries) {
    App1 a;
    a.big_endian = big_endian;
    a.entries = std::move(entries);
    return a;
}

// A size past the end leaves the bytes whole.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

// at() throws on an index past the end instead of writing out of bounds.
std::vector<std::uint8_t> replace_at(std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

// Every row except the last four is built once per byte order, its name prefixed with the order so
// the names stay unique.
std::vector<ExifCase> cases() {
    const Entry make{0x010F, 2, 6, 0};      // ASCII, value elsewhere (never read)
    const Entry width{0x0100, 4, 1, 4000};  // LONG
    const Entry turned_left{0x0112, 3, 1, 6};
    std::vector<ExifCase> rows;
    for (const bool big : {false, true}) {
        const std::string order = big ? "big_endian_" : "little_endian_";
        auto row = [&](const std::string& name, std::vector<std::uint8_t> bytes, Orientation o) {
            rows.push_back({order + name, std::move(bytes), o});
        };
        // Values 1 to 8 are expected as the enumerator with the same number, which ties the enum's
        // numbering to the tag's values.
        for (std::uint32_t v = 1; v <= 8; ++v) {
            row("value_" + std::to_string(v), with(big, {{0x0112, 3, 1, v}}).bytes(), static_cast<Orientation>(v));
        }
        row("among_other_tags", with(big, {width, make, turned_left}).bytes(), Orientation::TurnedLeft);
        // Values outside 1 to 8, an entry of the wrong type, or a count other than one all read as
        // Upright, even where the value field holds 6.
        row("value_0", with(big, {{0x0112, 3, 1, 0}}).bytes(), Orientation::Upright);
        row("value_9", with(big, {{0x0112, 3, 1, 9}}).bytes(), Orientation::Upright);
        row("value_0xFFFF", with(big, {{0x0112, 3, 1, 0xFFFF}}).bytes(), Orientation::Upright);
        row("type_long", with(big, {{0x0112, 4, 1, 6}}).bytes(), Orientation::Upright);
        row("count_2", with(big, {{0x0112, 3, 2, 6}}).bytes(), Orientation::Upright);
        row("count_huge", with(big, {{0x0112, 3, 0xFFFFFFFF, 6}}).bytes(), Orientation::Upright);
        row("no_tag", with(big, {width, make}).bytes(), Orientation::Upright);
        row("no_entries", with(big, {}).bytes(), Orientation::Upright);

        App1 later = with(big, {turned_left});
        later.ifd_offset = 30;
        row("ifd_further_in", later.bytes(), Orientation::TurnedLeft);

        App1 far = with(big, {turned_left});
        // An offset near the top of the 32-bit range, where adding it to a position can wrap
        // around to a small number.
        far.ifd_offset = 0xFFFFFFF0;
        far.ifd_where_the_offset_says = false;
        row("ifd_offset_far_past_end", far.bytes(), Orientation::Upright);
        App1 at_end = with(big, {turned_left});
        // whole is the TIFF block's size, so whole - 1 is its last byte: too little is left there
        // even for the two-byte entry count.
        const auto whole = static_cast<std::uint32_t>(at_end.bytes().size() - 6);
        at_end.ifd_offset = whole - 1;
        at_end.ifd_where_the_offset_says = false;
        row("ifd_offset_at_last_byte", at_end.bytes(), Orientation::Upright);
        App1 header = with(big, {turned_left});
        header.ifd_offset = 0;  // the IFD would start on the byte order mark
        header.ifd_where_the_offset_says = false;
        row("ifd_offset_zero", header.bytes(), Orientation::Upright);

        App1 lying = with(big, {turned_left});
        lying.declared_count = 1000;
        row("entry_count_past_segment", lying.bytes(), Orientation::Upright);
        App1 max_count = with(big, {turned_left});
        max_count.declared_count = 0xFFFF;
        row("entry_count_0xFFFF", max_count.bytes(), Orientation::Upright);
        // 6 prefix + 8 header + 2 count + 12 for the first entry + 6 keeps only the first half of
        // the orientation entry.
        row("last_entry_cut", cut(with(big, {width, turned_left}).bytes(), 6 + 8 + 2 + 12 + 6), Orientation::Upright);

        // The reader has to stop on an IFD chain that points back at itself; a tag found before
        // the loop still counts.
        App1 loop = with(big, {width});
        loop.next_ifd = 8;  // the next IFD is the first again
        row("next_ifd_loops_to_itself", loop.bytes(), Orientation::Upright);
        App1 loop_found = with(big, {turned_left});
        loop_found.next_ifd = 8;
        row("next_ifd_loops_after_the_tag", loop_found.bytes(), Orientation::TurnedLeft);

        App1 bad_magic = with(big, {turned_left});
        bad_magic.magic = 43;
        row("magic_not_42", bad_magic.bytes(), Orientation::Upright);
        // One byte short of the 8-byte TIFF header.
        row("header_cut", cut(with(big, {turned_left}).bytes(), 6 + 7), Orientation::Upright);
        // Byte 7 is the second mark byte, so the mark becomes "IM" or "MI".
        row("byte_order_mixed", replace_at(with(big, {turned_left}).bytes(), 7, big ? 'I' : 'M'), Orientation::Upright);
    }
    // Rows with no byte order: no bytes at all, the prefix alone, a segment with no Exif prefix,
    // and a prefix whose fifth byte is not zero.
    rows.push_back({"empty", {}, Orientation::Upright});
    rows.push_back({"exif_header_only", {'E', 'x', 'i', 'f', 0, 0}, Orientation::Upright});
    rows.push_back({"xmp_segment", {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.'}, Orientation::Upright});
    rows.push_back(
        {"exif_without_zero_bytes", replace_at(with(false, {turned_left}).bytes(), 4, 'X'), Orientation::Upright});
    return rows;
}

class ExifOrientation : public testing::TestWithParam<ExifCase> {};

TEST_P(ExifOrientation, ReadsTheTagOrUpright) {
    const ExifCase& c = GetParam();
    // An exact-size heap copy, so that a read past the end shows under AddressSanitizer.
    const std::vector<std::uint8_t> bytes(c.app1);
    EXPECT_EQ(graphics::exif_orientation(bytes), c.expected);
}

// PNG's eXIf and WebP's EXIF chunks hold the same block without the "Exif\0\0" prefix: every
// row reads the same bare, and with the prefix left on as some writers do.
TEST_P(ExifOrientation, BareBlockReadsTheSame) {
    const ExifCase& c = GetParam();
    // Only a start of "Exif" and two zero bytes is stripped; std::equal compares just six bytes,
    // so the literal's terminator plays no part, and rows without the prefix are passed unchanged.
    const bool prefixed = c.app1.size() >= 6 && std::equal(c.app1.begin(), c.app1.begin() + 6, "Exif\0\0");
    const std::vector<std::uint8_t> bare(c.app1.begin() + (prefixed ? 6 : 0), c.app1.end());
    EXPECT_EQ(graphics::exif_block_orientation(bare), c.expected);
    // The prefixed copy is given to the block reader too and must read the same.
    const std::vector<std::uint8_t> as_is(c.app1);
    EXPECT_EQ(graphics::exif_block_orientation(as_is), c.expected);
}

INSTANTIATE_TEST_SUITE_P(App1, ExifOrientation, testing::ValuesIn(cases()),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
