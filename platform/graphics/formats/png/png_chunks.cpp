// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/png/png_chunks.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/colour/rgb_profile.h"

namespace graphics::png {

namespace {

// The four bytes are read most significant first, as PNG stores its integers; the caller must
// supply at least four bytes.
[[nodiscard]] std::uint32_t big_endian_32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Inflates a zlib stream, refusing one that inflates past `max_bytes` or is cut short.
std::optional<std::vector<std::uint8_t>> inflate_limited(std::span<const std::uint8_t> compressed,
                                                         std::size_t max_bytes) {
    // Zero-initialising the stream leaves its allocator fields null, so zlib uses its default
    // allocator.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, 16384> buffer{};
    stream.next_in = const_cast<Bytef*>(compressed.data());
    // avail_in is a uInt, so longer input is clamped to what it can count.
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(compressed.size(), std::numeric_limits<uInt>::max()));
    int status = Z_OK;
    // Each round inflates into the 16 KiB buffer and appends what came out; the loop ends on
    // Z_STREAM_END or any error.
    while (status == Z_OK) {
        stream.next_out = buffer.data();
        stream.avail_out = buffer.size();
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = buffer.size() - stream.avail_out;
        // The limit is checked before appending, so `out` never grows past max_bytes. Z_MEM_ERROR
        // is not Z_STREAM_END, so the result is refused.
        if (out.size() + produced > max_bytes) {
            status = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(produced));
        // Z_BUF_ERROR with output means the buffer filled, so inflating goes on. With no output it
        // means the input ran out before the stream ended; that cut-short stream is refused below.
        if (status == Z_BUF_ERROR && produced != 0) status = Z_OK;  // room was short, not input
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

// Where a keyword of 1 to 79 bytes ends (its terminator), or nothing.
std::optional<std::size_t> keyword_end(std::span<const std::uint8_t> chunk_data) {
    // Only the first 80 bytes are searched. Zero is an empty keyword, 80 means no terminator
    // within 79 bytes, and the size means none at all; "exif\0…" gives 4.
    const auto limit = chunk_data.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(chunk_data.size(), 80));
    const auto end = static_cast<std::size_t>(std::find(chunk_data.begin(), limit, 0) - chunk_data.begin());
    if (end == 0 || end >= 80 || end >= chunk_data.size()) return std::nullopt;
    return end;
}

[[nodiscard]] int hex_value(std::uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "\n<name>\n<spaces><count>\n<hex digits, in lines>": the bytes, at most `max_bytes`.
std::optional<std::vector<std::uint8_t>> raw_profile_bytes(std::span<const std::uint8_t> text, std::size_t max_bytes) {
    std::size_t at = 0;
    const auto skip_space = [&] {
        while (at < text.size() && (text[at] == '\n' || text[at] == '\r' || text[at] == ' ' || text[at] == '\t')) ++at;
    };
    skip_space();
    while (at < text.size() && text[at] != '\n') ++at;  // the profile's name
    skip_space();
    std::size_t count = 0;
    bool has_count = false;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // A count already past 32 bits is refused before the next multiply, which bounds the
        // arithmetic.
        if (count > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        count = count * 10 + static_cast<std::size_t>(text[at++] - '0');
        has_count = true;
    }
    if (!has_count) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    // Only min(count, max_bytes) bytes are decoded and any hex beyond is ignored, so the
    // reservation never follows a huge declared count.
    const std::size_t wanted = std::min(count, max_bytes);
    bytes.reserve(wanted);
    // `high` holds the first digit of a pair, -1 when none is pending: '4' then 'D' gives 0x4D.
    int high = -1;
    for (; at < text.size() && bytes.size() < wanted; ++at) {
        const int value = hex_value(text[at]);
        if (value < 0) {
            // Line breaks and spaces may fall anywhere, even between a byte's two digits; a tab
            // here is refused although the header allows it.
            if (text[at] == '\n' || text[at] == '\r' || text[at] == ' ') continue;
            return std::nullopt;
        }
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | value));
            high = -1;
        }
    }
    if (bytes.size() < wanted) return std::nullopt;  // cut short
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> iccp_profile(std::span<const std::uint8_t> chunk_data) {
    const std::optional<std::size_t> name_end = keyword_end(chunk_data);
    // The name's terminator, then compression method 0.
    if (!name_end || *name_end + 2 > chunk_data.size() || chunk_data[*name_end + 1] != 0) return {};
    // Any inflate failure, including passing the limit, becomes an empty profile.
    return inflate_limited(chunk_data.subspan(*name_end + 2), kMaxProfileBytes).value_or(std::vector<std::uint8_t>{});
}

std::optional<std::vector<std::uint8_t>> raw_profile_exif(bool compressed, std::span<const std::uint8_t> chunk_data,
                                                          std::size_t max_bytes) {
    constexpr std::string_view kKeyword = "Raw profile type exif";
    const std::optional<std::size_t> end = keyword_end(chunk_data);
    // The keyword must match exactly, case included.
    if (!end || std::string_view(reinterpret_cast<const char*>(chunk_data.data()), *end) != kKeyword) {
        return std::nullopt;
    }
    std::span<const std::uint8_t> text = chunk_data.subspan(*end + 1);
    if (!compressed) return raw_profile_bytes(text, max_bytes);
    // zTXt holds a method byte before the compressed text; tEXt text is plain.
    if (text.empty() || text[0] != 0) return std::nullopt;  // compression method 0
    // Two hexadecimal digits a byte, with a line break every 36 bytes, and a short header.
    const std::optional<std::vector<std::uint8_t>> inflated = inflate_limited(text.subspan(1), 3 * max_bytes + 256);
    if (!inflated) return std::nullopt;
    return raw_profile_bytes(*inflated, max_bytes);
}

bool crc_matches(std::span<const std::uint8_t> typed, std::uint32_t stored_crc) {
    // The CRC covers the type and the data, starting from 0 as zlib's crc32 expects.
    return crc32(0L, typed.data(), static_cast<uInt>(typed.size())) == stored_crc;
}

std::vector<std::uint8_t> chrm_gama_profile(std::optional<std::span<const std::uint8_t>> chrm,
                                            std::optional<std::span<const std::uint8_t>> gama) {
    if (!chrm && !gama) return {};
    RgbPrimaries primaries = kSrgbPrimaries;
    if (chrm) {
        // A chunk of the wrong size yields no profile, never a partial one.
        if (chrm->size() != 32) return {};
        // cHRM stores eight values scaled by 100000 (white x, y, then red, green and blue), so
        // 31270 becomes 0.3127.
        const auto value = [&](std::size_t i) { return big_endian_32(chrm->data() + 4 * i) / 100000.0; };
        primaries = {{value(0), value(1)}, {value(2), value(3)}, {value(4), value(5)}, {value(6), value(7)}};
    }
    ToneCurve curve = kSrgbCurve;
    if (gama) {
        if (gama->size() != 4) return {};
        const std::uint32_t file_gamma = big_endian_32(gama->data());
        if (file_gamma == 0) return {};
        // gAMA stores the encoding exponent times 100000, so the curve's exponent is its
        // reciprocal: 45455 gives about 2.2.
        curve = power_curve(100000.0 / file_gamma);
    }
    // The same curve serves all three channels.
    return rgb_profile(primaries, {curve, curve, curve});
}

}  // namespace graphics::png
