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

constexpr std::array<std::uint8_t, 12> kIccMarkerName{'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};

struct IccChunk {
    int sequence = 0;
    int count = 0;
    Span bytes;
};

// Joins the chunks by sequence number. Every number from 1 to the count must be there exactly
// once, and every chunk must name the same count; otherwise the profile is refused.
Bytes join_icc_chunks(const std::vector<IccChunk>& chunks) {
    if (chunks.empty()) return {};
    const int count = chunks.front().count;
    if (count == 0 || static_cast<int>(chunks.size()) != count) return {};
    std::vector<const IccChunk*> by_sequence(static_cast<std::size_t>(count), nullptr);
    for (const IccChunk& chunk : chunks) {
        if (chunk.count != count || chunk.sequence < 1 || chunk.sequence > count) return {};
        const IccChunk*& slot = by_sequence[static_cast<std::size_t>(chunk.sequence - 1)];
        if (slot != nullptr) return {};
        slot = &chunk;
    }
    Bytes profile;
    for (const IccChunk* chunk : by_sequence) profile.insert(profile.end(), chunk->bytes.begin(), chunk->bytes.end());
    return profile;
}

Scan scan_jpeg(Span data) {
    Scan scan;
    if (data.size() < 2 || data[0] != 0xFF || data[1] != 0xD8) return scan;
    std::vector<IccChunk> chunks;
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
        if (marker == 0xE2 && payload.size() >= kIccMarkerName.size() + 2 &&
            std::equal(kIccMarkerName.begin(), kIccMarkerName.end(), payload.begin())) {
            if (chunks.size() == 255) return scan;  // more chunks than a count can name
            chunks.push_back({payload[12], payload[13], payload.subspan(14)});
        }
    }
    scan.profile = join_icc_chunks(chunks);
    return scan;
}

// ---- PNG: iCCP name\0 method zlib-data -------------------------------------------------------

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Inflates a zlib stream, refusing one that inflates past kMaxProfileBytes or is cut short.
Bytes inflate_profile(Span compressed) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return {};
    Bytes out;
    std::array<std::uint8_t, 16384> buffer{};
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(compressed.size(), std::numeric_limits<uInt>::max()));
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = buffer.data();
        stream.avail_out = buffer.size();
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = buffer.size() - stream.avail_out;
        if (out.size() + produced > kMaxProfileBytes) {
            status = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(produced));
        if (status == Z_BUF_ERROR && produced != 0) status = Z_OK;  // room was short, not input
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : Bytes{};
}

Bytes png_icc_payload(Span chunk_data) {
    const std::size_t name_end = static_cast<std::size_t>(
        std::find(chunk_data.begin(), chunk_data.begin() + std::min<std::size_t>(chunk_data.size(), 80), 0) -
        chunk_data.begin());
    // A name of 1 to 79 bytes, its terminator, compression method 0.
    if (name_end == 0 || name_end >= 80 || name_end + 2 > chunk_data.size()) return {};
    if (chunk_data[name_end + 1] != 0) return {};
    return inflate_profile(chunk_data.subspan(name_end + 2));
}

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
            const auto computed = crc32(0L, typed.data(), static_cast<uInt>(typed.size()));
            if (computed == stored_crc) scan.profile = png_icc_payload(typed.subspan(4));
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
