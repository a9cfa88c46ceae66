#include "platform/graphics/formats/embedded_profile.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/formats/heif/heif_reader.h"
#include "platform/graphics/formats/jpeg/jpeg_icc.h"
#include "platform/graphics/formats/png/png_chunks.h"
#include "platform/graphics/formats/tiff/tiff_reader.h"
#include "platform/graphics/formats/webp/webp_reader.h"

namespace graphics {

namespace {

using Bytes = std::vector<std::uint8_t>;
using Span = std::span<const std::uint8_t>;

// WebP, TIFF and HEIF files are read whole for their profile, as their readers read them.
constexpr std::uint64_t kMaxWholeFileBytes = 1ull << 30;

// What a scan of the start of a file found: the profile so far, and whether the profile may
// still lie beyond the bytes scanned.
struct Scan {
    Bytes profile;
    bool needs_more = false;
};

[[nodiscard]] std::uint32_t big_endian_16(const std::uint8_t* p) { return std::uint32_t(p[0]) << 8 | p[1]; }
[[nodiscard]] std::uint32_t big_endian_32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// ---- JPEG: APP2 "ICC_PROFILE\0" seq count bytes... -------------------------------------------

Scan scan_jpeg(Span data) {
    Scan scan;
    if (data.size() < 2 || data[0] != 0xFF || data[1] != 0xD8) return scan;
    jpeg::IccChunks chunks;
    std::size_t at = 2;
    while (true) {
        if (at >= data.size()) {
            scan.needs_more = true;
            break;
        }
        if (data[at] != 0xFF) break;                        // not a marker where one must be: stop looking
        while (at < data.size() && data[at] == 0xFF) ++at;  // fill bytes
        if (at >= data.size()) {
            scan.needs_more = true;
            break;
        }
        const std::uint8_t marker = data[at++];
        if (marker == 0xDA || marker == 0xD9) break;                         // first scan, or the end: no profile after
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without length
        if (data.size() - at < 2) {
            scan.needs_more = true;
            break;
        }
        const std::size_t length = big_endian_16(&data[at]);
        if (length < 2) break;
        if (data.size() - at < length) {
            scan.needs_more = true;
            break;
        }
        const Span payload = data.subspan(at + 2, length - 2);
        at += length;
        if (marker == 0xE2) chunks.add_app2(payload);
    }
    scan.profile = chunks.joined();
    return scan;
}

// ---- PNG: iCCP name\0 method zlib-data -------------------------------------------------------

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

Scan scan_png(Span data) {
    Scan scan;
    if (data.size() < kPngSignature.size() || !std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin())) {
        return scan;
    }
    std::size_t at = kPngSignature.size();
    while (true) {
        if (data.size() - at < 8) {
            scan.needs_more = true;
            return scan;
        }
        const std::uint32_t length = big_endian_32(&data[at]);
        if (length > 0x7FFFFFFFu) return scan;
        const Span type = data.subspan(at + 4, 4);
        const auto is = [&](const char* name) { return std::equal(type.begin(), type.end(), name); };
        if (is("IDAT") || is("IEND")) return scan;  // the profile must come before the pixels
        if (data.size() - at - 8 < std::uint64_t{length} + 4) {
            scan.needs_more = true;
            return scan;
        }
        if (is("iCCP")) {
            const Span typed = data.subspan(at + 4, std::size_t{length} + 4);
            const std::uint32_t stored_crc = big_endian_32(&data[at + 8 + length]);
            if (png::crc_matches(typed, stored_crc)) scan.profile = png::iccp_profile(typed.subspan(4));
            return scan;  // one profile at most
        }
        at += 12 + std::size_t{length};
    }
}

// Scans the start of a file, reading more of it only while the profile may lie further on.
template <class Scanner>
Bytes scan_file_start(const std::string& path, Scanner scanner) {
    const UniqueFile file = open_for_reading(path);
    Bytes start;
    std::size_t wanted = 256 * 1024;
    while (true) {
        const std::size_t had = start.size();
        start.resize(wanted);
        const std::size_t got = std::fread(start.data() + had, 1, wanted - had, file.get());
        start.resize(had + got);
        Scan scan = scanner(Span(start));
        const bool at_end = start.size() < wanted;
        // Chunks of a profile may not lie further than its size allows past the other headers.
        if (!scan.needs_more || at_end || wanted >= 4 * kMaxProfileBytes) return std::move(scan.profile);
        wanted *= 2;
    }
}

}  // namespace

std::vector<std::uint8_t> colour_profile_of(std::span<const std::uint8_t> data, ProfileContainer container) {
    try {
        switch (container) {
            case ProfileContainer::Jpeg: return scan_jpeg(data).profile;
            case ProfileContainer::Png: return scan_png(data).profile;
            // The readers' own rules, on the bytes given.
            case ProfileContainer::Webp: return webp_embedded_profile(data);
            case ProfileContainer::Tiff: return tiff_embedded_profile(data);
            case ProfileContainer::Heif: return heif_embedded_profile(data);
            case ProfileContainer::None: return {};
        }
    } catch (const std::exception&) {
    }
    return {};
}

std::vector<std::uint8_t> read_colour_profile(const std::string& path, ProfileContainer container) {
    try {
        switch (container) {
            case ProfileContainer::Jpeg: return scan_file_start(path, scan_jpeg);
            case ProfileContainer::Png: return scan_file_start(path, scan_png);
            // Read whole, as their readers read them.
            case ProfileContainer::Webp: return webp_embedded_profile(read_whole_file(path, kMaxWholeFileBytes));
            case ProfileContainer::Tiff: return tiff_embedded_profile(read_whole_file(path, kMaxWholeFileBytes));
            case ProfileContainer::Heif: return heif_embedded_profile(read_whole_file(path, kMaxWholeFileBytes));
            case ProfileContainer::None: return {};
        }
    } catch (const std::exception&) {
    }
    return {};
}

}  // namespace graphics
