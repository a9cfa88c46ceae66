// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile and broken picture files, made here byte by byte: each gives a clear message or decodes
// with filler, quickly and without taking gigabytes. The plainer header faults are rows of
// bmp_reader_test (BmpRefuses: WidthNear2To31, WidthNegative, HeightIntMin, Bpp0/Bpp7/Bpp64,
// OffsetPastEnd, OffsetInsideHeaders, the Rle8 runs and deltas past the row and the image,
// Rle8LiteralLongerThanData, ColoursUsed2To32, MasksZero, MasksOverlap) and jpeg_test
// (JpegReadError: EmptyFile, HugeDeclaredSize, TooManyScans); they are not repeated here.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "tests/support/bmp_bytes.h"
#include "tests/support/colour_fixtures.h"
#include "tests/support/jpeg_markers.h"
#include "tests/support/libjpeg_encoder.h"
#include "tests/support/peak_memory.h"

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/bmp/bmp_reader.h"
#include "platform/graphics/formats/embedded_profile.h"
#include "platform/graphics/formats/heif/heif_reader.h"
#include "platform/graphics/formats/jpeg/jpeg_reader.h"
#include "platform/graphics/formats/png/png_reader.h"
#include "platform/graphics/formats/tiff/tiff_reader.h"
#include "platform/graphics/formats/webp/webp_reader.h"

using namespace graphics;
using Bytes = std::vector<std::uint8_t>;
using test_bytes::put16;
using test_bytes::put32;
using test_jpeg::markers;
using test_jpeg::segment_end;
using test_jpeg::with_size;

namespace {

// ---- BMP ----------------------------------------------------------------------------------

struct BmpHeader {
    std::int32_t width = 3;
    std::int32_t height = 2;
    std::uint16_t bpp = 24;
    std::uint32_t compression = 0;
    std::uint32_t colours_used = 0;
    int palette_entries = 0;  // written as gray ramps, 4 bytes each
};

constexpr std::uint32_t kRle8 = 1, kRle4 = 2;

// File header, 40-byte info header, palette, then `body` as the pixels.
Bytes bmp(const BmpHeader& h, const Bytes& body) {
    const std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(h.palette_entries);
    Bytes b = test_bytes::bmp_headers({.width = h.width,
                                       .height = h.height,
                                       .bpp = h.bpp,
                                       .compression = h.compression,
                                       .image_size = std::uint32_t(body.size()),
                                       .colours_used = h.colours_used,
                                       .pixel_offset = offset,
                                       .file_size = offset + std::uint32_t(body.size())});
    for (int i = 0; i < h.palette_entries; ++i) {
        const std::uint8_t v = std::uint8_t(i * 255 / std::max(1, h.palette_entries - 1));
        b.insert(b.end(), {v, v, v, 0});
    }
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes rle8(std::int32_t width, std::int32_t height, const Bytes& codes) {
    return bmp({.width = width, .height = height, .bpp = 8, .compression = kRle8, .palette_entries = 4}, codes);
}
Bytes rle4(std::int32_t width, std::int32_t height, const Bytes& codes) {
    return bmp({.width = width, .height = height, .bpp = 4, .compression = kRle4, .palette_entries = 4}, codes);
}

// A 12-byte core header keeps its sizes in 16 bits.
Bytes core_bmp(std::uint16_t width, std::uint16_t height) {
    Bytes b{'B', 'M'};
    put32(b, 26 + 6);
    put32(b, 0);
    put32(b, 26);
    put32(b, 12);
    put16(b, width);
    put16(b, height);
    put16(b, 1);
    put16(b, 24);
    b.insert(b.end(), 6, 0x80);
    return b;
}

// ---- JPEG ---------------------------------------------------------------------------------

struct JpegOptions {
    int width = 64;
    int height = 64;
    int components = 3;
    bool progressive = false;
    int quality = 75;
};

// Encoded with libjpeg; the picture is busy enough (noise over gradients) to need real bytes.
Bytes jpeg(const JpegOptions& o) {
    std::minstd_rand noise(7);
    return test_jpeg::encode(
        {o.width, o.height, o.components, o.components == 1 ? JCS_GRAYSCALE : JCS_RGB},
        [&](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, o.quality, TRUE);
            if (o.progressive) jpeg_simple_progression(&info);
        },
        [&](int y, JSAMPLE* row) {
            for (int i = 0; i < o.width * o.components; ++i)
                row[i] = JSAMPLE((i * 3 + y * 2 + int(noise() % 40)) & 0xFF);
        });
}

// A tiny flat gray progressive file claiming to be `width` x `height`, whose second scan (an AC
// scan, a few dozen bytes) is repeated `repeats` times: every repeat costs the decoder a pass
// over every block of the declared picture.
Bytes many_scans_on(int width, int height, int repeats) {
    const Bytes small = with_size(
        jpeg({.width = 16, .height = 16, .components = 1, .progressive = true, .quality = 50}), width, height);
    const std::vector<std::size_t> scans = markers(small, 0xDA);
    Bytes out(small.begin(), small.begin() + std::ptrdiff_t(scans[1]));
    for (int i = 0; i < repeats; ++i) {
        out.insert(out.end(), small.begin() + std::ptrdiff_t(scans[1]), small.begin() + std::ptrdiff_t(scans[2]));
    }
    out.insert(out.end(), small.begin() + std::ptrdiff_t(scans[2]), small.end());
    return out;
}

// The first scan asks for Huffman table 3, which no segment defines.
Bytes scan_uses_missing_table() {
    Bytes file = jpeg({});
    const std::size_t sos = markers(file, 0xDA).front();
    const int components = file[sos + 4];
    for (int c = 0; c < components; ++c) file[sos + 6 + 2 * c] = 0x33;
    return file;
}

// Every DHT segment dropped: the decoder falls back on the standard tables.
Bytes without_huffman_tables() {
    const Bytes file = jpeg({});
    Bytes out(file.begin(), file.begin() + 2);
    std::size_t pos = 2;
    while (pos + 4 <= file.size() && file[pos] == 0xFF && file[pos + 1] != 0xDA) {
        const std::size_t end = segment_end(file, pos);
        if (file[pos + 1] != 0xC4)
            out.insert(out.end(), file.begin() + std::ptrdiff_t(pos), file.begin() + std::ptrdiff_t(end));
        pos = end;
    }
    out.insert(out.end(), file.begin() + std::ptrdiff_t(pos), file.end());
    return out;
}

// The headers and the first scan header intact, then random bytes where the coded data was.
Bytes garbage_after_header() {
    Bytes file = jpeg({.width = 120, .height = 90});
    const std::size_t data = segment_end(file, markers(file, 0xDA).front());
    std::minstd_rand random(11);
    for (std::size_t i = data; i < file.size(); ++i) file[i] = std::uint8_t(random());
    return file;
}

// A ~20 KB photo-like file, baseline or progressive.
Bytes twenty_kb(bool progressive) {
    return jpeg({.width = 260, .height = 200, .progressive = progressive, .quality = 80});
}

// ---- PNG ----------------------------------------------------------------------------------

void put32be(Bytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(std::uint8_t(v >> shift));
}

// One chunk; `length` overrides the stored length (the data written stays `data`).
void chunk(Bytes& png, const char* type, const Bytes& data, std::int64_t length = -1) {
    put32be(png, length < 0 ? std::uint32_t(data.size()) : std::uint32_t(length));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32be(png, std::uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

// Signature and IHDR (8-bit greyscale unless told).
Bytes png_start(std::uint32_t width, std::uint32_t height, std::uint8_t colour_type = 0) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    put32be(ihdr, width);
    put32be(ihdr, height);
    ihdr.insert(ihdr.end(), {8, colour_type, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    return png;
}

Bytes deflate(const Bytes& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, raw.data(), uLong(raw.size()), 9) != Z_OK) std::abort();
    out.resize(size);
    return out;
}

// A small picture whose IDAT inflates to far more than its rows: the decoder takes what the
// rows need and stops.
Bytes png_zlib_bomb() {
    Bytes png = png_start(64, 64);
    chunk(png, "IDAT", deflate(Bytes(64 * 1024 * 1024, 0)));
    chunk(png, "IEND", {});
    return png;
}

// A whole small PNG, for cutting and damaging.
Bytes small_png() {
    Bytes png = png_start(50, 40, 2);
    Bytes raw;
    for (int y = 0; y < 40; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < 150; ++x) raw.push_back(std::uint8_t(x * y));
    }
    chunk(png, "IDAT", deflate(raw));
    chunk(png, "IEND", {});
    return png;
}

// small_png() with one more chunk after its pixels (`length` may lie about the data).
Bytes small_png_then(const char* type, const Bytes& data, std::int64_t length = -1) {
    Bytes png = small_png();
    png.resize(png.size() - 12);  // IEND
    chunk(png, type, data, length);
    chunk(png, "IEND", {});
    return png;
}

// A bare Exif block (little-endian TIFF header, one IFD) holding one Orientation.
Bytes exif_block(std::uint16_t orientation) {
    return {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, std::uint8_t(orientation),
            0,   0,   0,  0, 0, 0, 0};
}

// ---- WebP ---------------------------------------------------------------------------------

void put24(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    b.push_back(std::uint8_t(v >> 16));
}

// RIFF container holding a VP8X header for a `width` x `height` canvas and then `rest`.
Bytes webp_vp8x(std::uint32_t width, std::uint32_t height, std::uint8_t flags, const Bytes& rest) {
    Bytes body{'W', 'E', 'B', 'P', 'V', 'P', '8', 'X'};
    put32(body, 10);
    body.insert(body.end(), {flags, 0, 0, 0});
    put24(body, width - 1);
    put24(body, height - 1);
    body.insert(body.end(), rest.begin(), rest.end());
    Bytes file{'R', 'I', 'F', 'F'};
    put32(file, std::uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// A 1 x 1 lossless bitstream chunk, enough for the header to be complete.
Bytes vp8l_chunk() {
    Bytes chunk{'V', 'P', '8', 'L'};
    const Bytes data{0x2F, 0, 0, 0, 0, 0x07, 0, 0, 0, 0};  // signature, 1 x 1, then a bare bitstream
    put32(chunk, std::uint32_t(data.size()));
    chunk.insert(chunk.end(), data.begin(), data.end());
    return chunk;
}

// ---- TIFF ---------------------------------------------------------------------------------

struct TiffEntry {
    std::uint16_t tag;
    std::uint32_t count;
    std::uint32_t value;  // a LONG, or the offset of `count` LONGs
};

// A little-endian 8-bit greyscale TIFF whose one directory holds `entries` (sorted by tag),
// each a LONG, followed by `tail`.
Bytes tiff(const std::vector<TiffEntry>& entries, const Bytes& tail = {}) {
    Bytes b{'I', 'I', 42, 0};
    put32(b, 8);
    put16(b, std::uint16_t(entries.size()));
    for (const TiffEntry& e : entries) {
        put16(b, e.tag);
        put16(b, 4);  // LONG
        put32(b, e.count);
        put32(b, e.value);
    }
    put32(b, 0);  // no next directory
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

constexpr std::uint16_t kWidthTag = 256, kLengthTag = 257, kBitsTag = 258, kCompressionTag = 259, kPhotometricTag = 262,
                        kStripOffsetsTag = 273, kSamplesTag = 277, kRowsPerStripTag = 278, kStripBytesTag = 279,
                        kTileWidthTag = 322, kTileLengthTag = 323, kTileOffsetsTag = 324, kTileBytesTag = 325;

Bytes tiff_strip_past_the_end() {
    return tiff({{kWidthTag, 1, 10},
                 {kLengthTag, 1, 10},
                 {kBitsTag, 1, 8},
                 {kCompressionTag, 1, 1},
                 {kPhotometricTag, 1, 1},
                 {kStripOffsetsTag, 1, 1'000'000},
                 {kSamplesTag, 1, 1},
                 {kRowsPerStripTag, 1, 10},
                 {kStripBytesTag, 1, 100}});
}

// 17000 x 17000 (within the pixel limit) in 16 x 16 tiles: over a million tiles, whose offset
// and size tables lie past the end of the file.
Bytes tiff_huge_tile_count() {
    const std::uint32_t tiles = 1063 * 1063;
    return tiff({{kWidthTag, 1, 17000},
                 {kLengthTag, 1, 17000},
                 {kBitsTag, 1, 8},
                 {kCompressionTag, 1, 1},
                 {kPhotometricTag, 1, 1},
                 {kSamplesTag, 1, 1},
                 {kTileWidthTag, 1, 16},
                 {kTileLengthTag, 1, 16},
                 {kTileOffsetsTag, tiles, 1'000'000},
                 {kTileBytesTag, tiles, 6'000'000}});
}

// ---- HEIF ---------------------------------------------------------------------------------

// A small HEIC written by heif-enc, with one box patched: `box` ("ispe", "pitm"), then the
// big-endian 32-bit word at `word` (counted after the box's version and flags) set to `value`.
Bytes patched_heic(const char* box, int word, std::uint32_t value) {
    std::FILE* f = std::fopen(ZARVO_PICTURE_FIXTURES "/rgb8_lossless.heic", "rb");
    if (f == nullptr) std::abort();
    Bytes file(1 << 16);
    file.resize(std::fread(file.data(), 1, file.size(), f));
    std::fclose(f);
    const std::string text(file.begin(), file.end());
    const std::size_t at = text.find(box);
    if (at == std::string::npos) std::abort();
    const std::size_t place = at + 4 + 4 + 4 * std::size_t(word);
    for (int i = 0; i < 4; ++i) file[place + i] = std::uint8_t(value >> (24 - 8 * i));
    return file;
}

// ---- The table ----------------------------------------------------------------------------

enum class Reader { Bmp, Jpeg, Png, Webp, Tiff, Heif };

struct HostileCase {
    std::string name;
    Reader reader;
    std::function<Bytes()> make;
    std::string message;  // empty: decodes, to width x height
    int width = 0;
    int height = 0;
    bool or_jpeg_error = false;  // a cut inside a marker segment is the decoder's error instead
    int seconds = 30;            // the bound on the time taken
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

HostileCase refused(std::string name, Reader reader, std::function<Bytes()> make, std::string message) {
    return {std::move(name), reader, std::move(make), std::move(message)};
}
HostileCase decodes(std::string name, Reader reader, std::function<Bytes()> make, int width, int height) {
    return {std::move(name), reader, std::move(make), "", width, height};
}
// A row that does the work a picture at the limit allows (about 4 s on an idle machine, 11 s on a
// busy one), so it gets a looser bound.
HostileCase at_the_limit(HostileCase row) {
    row.seconds = 120;
    return row;
}
// A cut that may fall inside a marker segment, where the decoder's error is as good as filler.
HostileCase or_jpeg_error(HostileCase row, bool allowed) {
    row.or_jpeg_error = allowed;
    return row;
}

std::vector<HostileCase> hostile_cases() {
    const std::string invalid = messages::kInvalidBitmap, resources = messages::kOutOfResources;
    const auto bmp_ = Reader::Bmp;
    const auto jpg = Reader::Jpeg;
    const auto png = Reader::Png;
    const auto webp = Reader::Webp;
    const auto tif = Reader::Tiff;
    const auto heif = Reader::Heif;
    std::vector<HostileCase> cases = {
        refused(
            "BmpHeightNear2To31", bmp_, [] { return bmp({.height = 0x7FFFFFFF}, Bytes(24)); }, resources),
        refused(
            "BmpCoreHeader65535Square", bmp_, [] { return core_bmp(65535, 65535); }, resources),
        // 300 megapixels declared in a few bytes: allowed, so it decodes to a white picture.
        at_the_limit(decodes(
            "BmpRle8AtThePixelLimitFromTwoBytes", bmp_,
            [] {
                return rle8(20000, 15000, {0, 1});
            },
            20000, 15000)),
        // 1.2 GB declared at 32 bits with no pixels: refused by the read, not by a full allocation.
        refused(
            "Bmp32BitsAtThePixelLimitWithoutPixels", bmp_,
            [] { return bmp({.width = 20000, .height = 15000, .bpp = 32}, {}); }, messages::kStreamRead),
        refused(
            "BmpRle4RunPastRow", bmp_,
            [] {
                return rle4(3, 2, {5, 0x11, 0, 1});
            },
            invalid),
        refused(
            "BmpRle4RunPastImage", bmp_,
            [] {
                return rle4(2, 1, {0, 0, 2, 0x11, 0, 1});
            },
            invalid),
        refused(
            "BmpRle4DeltaPastRow", bmp_,
            [] {
                return rle4(3, 2, {0, 2, 4, 0, 0, 1});
            },
            invalid),
        refused(
            "BmpRle4DeltaPastImage", bmp_,
            [] {
                return rle4(3, 2, {0, 2, 0, 3, 0, 1});
            },
            invalid),
        refused(
            "BmpRle8DeltasWalkOffTheImage", bmp_,
            [] {
                return rle8(300, 300, {0, 2, 200, 200, 0, 2, 0, 200, 0, 1});
            },
            invalid),
        refused(
            "BmpRle8LiteralLongerThanTheRow", bmp_,
            [] {
                return rle8(4, 1, {0, 255, 1, 2, 3, 4});
            },
            invalid),
        refused(
            "BmpPaletteOf2To32EntriesAt8Bits", bmp_,
            [] { return bmp({.bpp = 8, .colours_used = 0xFFFFFFFF, .palette_entries = 4}, Bytes(8)); }, invalid),
        refused(
            "BmpPaletteOf2To32EntriesAt1Bit", bmp_,
            [] { return bmp({.bpp = 1, .colours_used = 0xFFFFFFFF, .palette_entries = 2}, Bytes(8)); }, invalid),

        // Without the scan limit this one took over half a minute.
        at_the_limit(refused(
            "JpegThousandsOfScansOnALargePicture", jpg, [] { return many_scans_on(16000, 12000, 3000); },
            messages::kJpegTooManyScans)),
        decodes(
            "JpegFiveScansOverTheSmallPicture", jpg, [] { return many_scans_on(16, 16, 5); }, 16, 16),
        refused("JpegScanUsesAMissingHuffmanTable", jpg, scan_uses_missing_table, "JPEG error #49"),
        decodes("JpegWithoutHuffmanTablesUsesTheStandardOnes", jpg, without_huffman_tables, 64, 64),
        // the scan's data is noise: every row still comes out (filler), and the marker the noise
        // happens to hold after the rows is never read
        decodes("JpegGarbageAfterTheHeader", jpg, garbage_after_header, 120, 90),
        refused(
            "JpegOnlyGarbage", jpg, [] { return Bytes(300, 0xA5); }, "JPEG error #52"),

        refused(
            "Png100000Square", png,
            [] {
                Bytes file = png_start(100000, 100000);
                chunk(file, "IDAT", deflate(Bytes(100001, 0)));
                chunk(file, "IEND", {});
                return file;
            },
            resources),
        decodes("PngZlibBombInIdat", png, png_zlib_bomb, 64, 64),
        refused(
            "PngIdatLengthPastTheEnd", png,
            [] {
                Bytes file = png_start(50, 40);
                chunk(file, "IDAT", deflate(Bytes(41 * 40, 0)), 0x7FFFFF00);
                return file;
            },
            "PNG error: unexpected end of file"),
        refused(
            "PngChunkLengthOver2To31", png,
            [] {
                Bytes file = png_start(50, 40);
                chunk(file, "IDAT", {}, 0x80000000u);
                return file;
            },
            "PNG error: PNG unsigned integer out of range"),
        refused(
            "PngTruncated", png,
            [] {
                Bytes file = small_png();
                file.resize(file.size() / 2);
                return file;
            },
            "PNG error: unexpected end of file"),
        refused(
            "PngIhdrCrcError", png,
            [] {
                Bytes file = small_png();
                file[20] ^= 1;  // inside IHDR's data
                return file;
            },
            "PNG error: IHDR: CRC error"),
        refused(
            "PngNotAPng", png, [] { return Bytes(300, 0xA5); }, "PNG error: Not a PNG file"),
        // The eXIf chunk is looked for before decoding, wherever it lies.
        decodes(
            "PngExifAfterThePixelsTurnsIt", png, [] { return small_png_then("eXIf", exif_block(6)); }, 40, 50),
        decodes(
            "PngExifLengthPastTheEnd", png, [] { return small_png_then("eXIf", exif_block(6), 0xFFFFFFF0); }, 40, 50),
        decodes(
            "PngExifOrientation9", png, [] { return small_png_then("eXIf", exif_block(9)); }, 50, 40),
        decodes(
            "PngExifGarbage", png, [] { return small_png_then("eXIf", Bytes(5000, 0xA5)); }, 50, 40),
        decodes(
            "PngExifEmpty", png, [] { return small_png_then("eXIf", {}); }, 50, 40),
        decodes(
            "PngChunkAfterThePixelsLengthPastTheEnd", png,
            [] {
                return small_png_then("tEXt", {'a', 0}, 0x7FFFFFF0);
            },
            50, 40),

        // A still picture's bitstream holds at most 16384 x 16384, so a bigger canvas never
        // matches it: libwebp refuses it before anything is allocated.
        refused(
            "WebpVp8xCanvasPastTheLimit", webp, [] { return webp_vp8x(20000, 20000, 0, vp8l_chunk()); },
            "WebP error: bitstream error"),
        refused(
            "WebpAnimationCanvasPastTheLimit", webp, [] { return webp_vp8x(20000, 20000, 0x02, {}); }, resources),
        refused(
            "WebpVp8xOnly", webp, [] { return webp_vp8x(100, 100, 0, {}); }, "WebP error: not enough data"),
        refused(
            "WebpNotAWebp", webp, [] { return Bytes(300, 0xA5); }, "WebP error: bitstream error"),

        refused("TiffStripOffsetsPastTheEnd", tif, tiff_strip_past_the_end,
                "TIFF error: TIFFFillStrip: Read error at scanline 4294967295; got 0 bytes, expected 100"),
        refused("TiffHugeTileCount", tif, tiff_huge_tile_count,
                "TIFF error: TIFFFetchStripThing: IO error during reading of \"TileOffsets\""),
        refused(
            "Tiff100000Square", tif,
            [] {
                return tiff({{kWidthTag, 1, 100000},
                             {kLengthTag, 1, 100000},
                             {kBitsTag, 1, 8},
                             {kPhotometricTag, 1, 1},
                             {kStripOffsetsTag, 1, 8},
                             {kRowsPerStripTag, 1, 100000},
                             {kStripBytesTag, 1, 100}});
            },
            resources),
        refused(
            "HeifImageSizePastTheLimit", heif, [] { return patched_heic("ispe", 0, 100000); },
            "HEIF error: Memory allocation error: Security limit exceeded: Image size 100000x64 exceeds the maximum "
            "image size 17321x17321"),
        refused(
            "HeifPrimaryItemMissing", heif,
            [] {
                Bytes file = patched_heic("pitm", 0, 0);
                return file;
            },
            "HEIF error: Invalid input: Non-existing item ID referenced: 'pitm' box references a non-existing image"),
        refused(
            "HeifTruncated", heif,
            [] {
                Bytes file = patched_heic("ispe", 0, 37);
                file.resize(file.size() / 2);
                return file;
            },
            "HEIF error: Invalid input: Unexpected end of file: Extent in iloc box references data outside of file "
            "bounds (points to file position 466)"),
        refused(
            "TiffNotATiff", tif, [] { return Bytes(300, 0xA5); },
            "TIFF error: Not a TIFF or MDI file, bad magic number 42405 (0xa5a5)"),
    };
    // Cut at every kilobyte: inside coded data it decodes with filler, inside a progressive
    // file's later table segments it is libjpeg's error.
    for (const bool progressive : {false, true}) {
        const std::size_t size = twenty_kb(progressive).size();
        for (std::size_t cut = 1024; cut < size; cut += 1024) {
            const std::string name = std::string(progressive ? "JpegProgressive" : "JpegBaseline") + "CutAt" +
                                     std::to_string(cut / 1024) + "KB";
            cases.push_back(or_jpeg_error(decodes(
                                              name, jpg,
                                              [=] {
                                                  Bytes file = twenty_kb(progressive);
                                                  file.resize(cut);
                                                  return file;
                                              },
                                              260, 200),
                                          progressive));
        }
    }
    return cases;
}

// What one hostile file may cost at most: far more than any of these small files needs, far
// less than a gigabyte allocation from a declared size would take.
constexpr long kMemoryBoundKb = 1536L * 1024;

class HostileFile : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileFile, GivesAClearMessageOrFillerQuickly) {
    const HostileCase& c = GetParam();
    const Bytes file = c.make();
    std::string message;
    Bitmap bitmap;
    const PeakMemory memory;
    const auto start = std::chrono::steady_clock::now();
    try {
        switch (c.reader) {
            case Reader::Bmp: bitmap = decode_bmp(file); break;
            case Reader::Jpeg: bitmap = decode_jpeg(file); break;
            case Reader::Png: bitmap = decode_png(file); break;
            case Reader::Webp: bitmap = decode_webp(file); break;
            case Reader::Tiff: bitmap = decode_tiff(file); break;
            case Reader::Heif: bitmap = decode_heif(file); break;
        }
    } catch (const Error& e) {
        message = e.what();
    }
    const auto took = std::chrono::steady_clock::now() - start;

    // Generous bounds: what they catch is a hang or a gigabyte allocation, not a slow or busy
    // machine (CI shares its two cores).
    EXPECT_LT(took, std::chrono::seconds(c.seconds));
    EXPECT_LT(memory.grown_kb(), kMemoryBoundKb) << "memory this file's decode took";

    if (c.or_jpeg_error && message.starts_with("JPEG error #")) return;
    EXPECT_EQ(message, c.message) << file.size() << " bytes";
    if (c.message.empty()) {
        EXPECT_EQ(bitmap.width(), c.width);
        EXPECT_EQ(bitmap.height(), c.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFile, testing::ValuesIn(hostile_cases()),
                         [](const auto& row) { return row.param.name; });

// ---- Embedded colour profiles ---------------------------------------------------------------

// A profile with lengths past its chunk, or chunks out of order, is refused (the picture is
// taken as sRGB) or read within its bytes; never a crash, a read outside the data or a hang.

namespace profiles {

namespace cf = colour_fixtures;

const Bytes& p3() {
    static const Bytes profile = cf::display_p3_profile();
    return profile;
}

const cf::RgbPicture& small_picture() {
    static const cf::RgbPicture picture = cf::coordinate_picture(16, 8);
    return picture;
}

Bytes jpeg_with(const std::vector<Bytes>& segments) {
    return cf::with_segments(cf::jpeg_file(small_picture()), segments);
}

// The profile in three chunks, which `arrange` may reorder, drop, repeat or renumber.
Bytes jpeg_chunks(const std::function<void(std::vector<Bytes>&)>& arrange) {
    std::vector<Bytes> chunks = cf::icc_chunks(p3(), 3);
    arrange(chunks);
    return jpeg_with(chunks);
}

// Sets the sequence number and count bytes of an APP2 profile chunk.
void renumber(Bytes& chunk, int sequence, int count) {
    chunk[16] = std::uint8_t(sequence);
    chunk[17] = std::uint8_t(count);
}

// A file that ends inside an APP2 chunk declaring 65535 bytes.
Bytes jpeg_chunk_length_past_file() {
    Bytes file{0xFF, 0xD8, 0xFF, 0xE2, 0xFF, 0xFF};
    const char name[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
    file.insert(file.end(), name, name + 12);
    file.insert(file.end(), {1, 1, 'a', 'b', 'c', 'd'});
    return file;
}

// A profile chunk placed after the first scan, where no profile is looked for.
Bytes jpeg_chunk_after_scan() {
    Bytes file = cf::jpeg_file(small_picture());
    const Bytes chunk = cf::icc_segment(1, 1, p3());
    file.insert(file.end() - 2, chunk.begin(), chunk.end());
    return file;
}

Bytes png_with(const Bytes& before_pixels, const Bytes& after_pixels = {}) {
    return cf::png_file(small_picture(), before_pixels, after_pixels);
}

Bytes iccp_raw(const Bytes& data) { return cf::png_chunk_bytes("iCCP", data); }

Bytes png_iccp_length_past_file() {
    Bytes file = png_with({});
    Bytes chunk = iccp_raw(cf::iccp_data(p3()));
    chunk[0] = 0x7F;  // 2 GB declared
    file.insert(file.begin() + 33, chunk.begin(), chunk.end());
    return file;
}

Bytes png_iccp_cut_stream() {
    Bytes data = cf::iccp_data(p3());
    data.resize(data.size() / 2);
    return png_with(iccp_raw(data));
}

// 20 MB of zeros in a few kilobytes: over the largest profile we take.
Bytes png_iccp_inflates_past_limit() {
    Bytes data{'z', 0, 0};
    const Bytes z = cf::zlib_compressed(Bytes(20 * 1024 * 1024, 0));
    data.insert(data.end(), z.begin(), z.end());
    return png_with(iccp_raw(data));
}

Bytes png_iccp_without_name() {
    Bytes data = cf::iccp_data(p3());
    data.erase(data.begin(), data.begin() + 4);  // "wide" gone: the data starts at the terminator
    return png_with(iccp_raw(data));
}

Bytes png_iccp_unknown_compression() {
    Bytes data = cf::iccp_data(p3());
    data[5] = 1;
    return png_with(iccp_raw(data));
}

Bytes simple_webp() {
    Bytes file{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
    // A VP8L chunk for a 1 x 1 picture: the simplest lossless bitstream is not needed here, as
    // only the chunks before the image are looked at.
    const Bytes vp8l = cf::riff_chunk("VP8L", {0x2F, 0, 0, 0, 0x10, 0x07, 0x10, 0x11, 0x11, 0x88, 0x88, 0xFE, 0x07, 0});
    file.insert(file.end(), vp8l.begin(), vp8l.end());
    return file;
}

Bytes webp_iccp_length_past_file() {
    Bytes chunk = cf::riff_chunk("ICCP", p3());
    chunk[7] = 0x7F;  // 2 GB declared
    return cf::extended_webp(simple_webp(), 1, 1, chunk);
}

// The ICCP chunk after the image chunk, where no profile is looked for.
Bytes webp_iccp_after_image() {
    Bytes file = cf::extended_webp(simple_webp(), 1, 1, {});
    const Bytes chunk = cf::riff_chunk("ICCP", p3());
    file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// A 1 x 1 RGB TIFF whose profile tag (type UNDEFINED) holds `count` bytes at `offset`, followed
// by `tail`.
Bytes tiff_profile(std::uint32_t count, std::uint32_t offset, const Bytes& tail) {
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count, value;
    };
    const std::vector<Entry> entries = {{256, 4, 1, 1}, {257, 4, 1, 1},           {258, 3, 1, 8}, {259, 3, 1, 1},
                                        {262, 3, 1, 2}, {273, 4, 1, 0},           {277, 3, 1, 3}, {278, 4, 1, 1},
                                        {279, 4, 1, 3}, {34675, 7, count, offset}};
    Bytes b{'I', 'I', 42, 0};
    put32(b, 8);
    put16(b, std::uint16_t(entries.size()));
    const std::uint32_t pixels = 8 + 2 + 12 * std::uint32_t(entries.size()) + 4;
    for (const Entry& e : entries) {
        put16(b, e.tag);
        put16(b, e.type);
        put32(b, e.count);
        put32(b, e.tag == 273 ? pixels : e.value);
    }
    put32(b, 0);
    b.insert(b.end(), {200, 100, 50});
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}
constexpr std::uint32_t kTiffTailOffset = 8 + 2 + 12 * 10 + 4 + 3;

// The tagged HEIF with its colr box's size changed by `change` (the bytes stay as they are).
Bytes heif_colr_resized(std::int64_t change) {
    Bytes file = cf::heif_file(small_picture(), p3());
    const std::string text(file.begin(), file.end());
    const std::size_t type = text.find("colrprof");
    if (type == std::string::npos || type < 4) std::abort();
    const std::uint32_t size = std::uint32_t(std::int64_t(cf::big_endian_32(&file[type - 4])) + change);
    for (int i = 0; i < 4; ++i) file[type - 4 + std::size_t(i)] = std::uint8_t(size >> (24 - 8 * i));
    return file;
}

enum class Outcome { Converts, TakenAsSrgb };

struct ProfileCase {
    std::string name;
    ProfileContainer container;
    std::function<Bytes()> make;
    Outcome outcome;
};

void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

std::vector<ProfileCase> cases() {
    const auto jpg = ProfileContainer::Jpeg, png = ProfileContainer::Png, webp = ProfileContainer::Webp,
               tif = ProfileContainer::Tiff, heif = ProfileContainer::Heif;
    const auto ok = Outcome::Converts, srgb = Outcome::TakenAsSrgb;
    using Chunks = std::vector<Bytes>;
    return {
        {"JpegProfileChunksInOrder", jpg, [] { return jpeg_chunks([](Chunks&) {}); }, ok},
        // The sequence numbers give the order, wherever the chunks stand in the file.
        {"JpegProfileChunksOutOfFileOrder", jpg,
         [] { return jpeg_chunks([](Chunks& c) { std::rotate(c.begin(), c.begin() + 2, c.end()); }); }, ok},
        {"JpegProfileChunkMissing", jpg, [] { return jpeg_chunks([](Chunks& c) { c.erase(c.begin() + 1); }); }, srgb},
        {"JpegProfileChunkDuplicated", jpg, [] { return jpeg_chunks([](Chunks& c) { c[2] = c[1]; }); }, srgb},
        {"JpegProfileChunkRepeated", jpg, [] { return jpeg_chunks([](Chunks& c) { c.push_back(c[0]); }); }, srgb},
        {"JpegProfileCountMismatch", jpg, [] { return jpeg_chunks([](Chunks& c) { renumber(c[2], 3, 4); }); }, srgb},
        {"JpegProfileCountZero", jpg,
         [] {
             return jpeg_chunks([](Chunks& c) {
                 for (int i = 0; i < 3; ++i) renumber(c[i], i + 1, 0);
             });
         },
         srgb},
        {"JpegProfileSequenceZero", jpg, [] { return jpeg_chunks([](Chunks& c) { renumber(c[0], 0, 3); }); }, srgb},
        {"JpegProfileSequencePastCount", jpg, [] { return jpeg_chunks([](Chunks& c) { renumber(c[1], 4, 3); }); },
         srgb},
        {"JpegProfileChunkHeaderCut", jpg,
         [] {
             Bytes chunk = cf::icc_segment(1, 1, {});
             chunk.resize(chunk.size() - 2);
             chunk[3] = std::uint8_t(chunk.size() - 2);
             return jpeg_with({chunk});
         },
         srgb},
        {"JpegProfileChunkLengthPastFile", jpg, jpeg_chunk_length_past_file, srgb},
        {"JpegProfileAfterFirstScan", jpg, jpeg_chunk_after_scan, srgb},
        {"JpegProfileGarbageRefusedByLittleCms", jpg, [] { return jpeg_with(cf::icc_chunks(Bytes(900, 0xA5), 2)); },
         srgb},
        {"PngProfile", png, [] { return png_with(iccp_raw(cf::iccp_data(p3()))); }, ok},
        {"PngProfileBadChecksum", png, [] { return png_with(cf::png_chunk_bytes("iCCP", cf::iccp_data(p3()), false)); },
         srgb},
        {"PngProfileLengthPastFile", png, png_iccp_length_past_file, srgb},
        {"PngProfileCutStream", png, png_iccp_cut_stream, srgb},
        {"PngProfileInflatesPastLimit", png, png_iccp_inflates_past_limit, srgb},
        {"PngProfileWithoutName", png, png_iccp_without_name, srgb},
        {"PngProfileUnknownCompression", png, png_iccp_unknown_compression, srgb},
        {"PngProfileAfterImageData", png, [] { return png_with({}, iccp_raw(cf::iccp_data(p3()))); }, srgb},
        {"WebpProfile", webp, [] { return cf::extended_webp(simple_webp(), 1, 1, cf::riff_chunk("ICCP", p3())); }, ok},
        {"WebpProfileLengthPastFile", webp, webp_iccp_length_past_file, srgb},
        {"WebpProfileAfterImage", webp, webp_iccp_after_image, srgb},
        // The chunk of odd length ends the file without its padding byte: the next chunk would
        // start past the end.
        {"WebpOddChunkWithoutPaddingAtEnd", webp,
         [] {
             Bytes file{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
             const Bytes chunk = cf::riff_chunk("XTRA", {1, 2, 3});
             file.insert(file.end(), chunk.begin(), chunk.end() - 1);
             return file;
         },
         srgb},
        {"TiffProfile", tif, [] { return tiff_profile(std::uint32_t(p3().size()), kTiffTailOffset, p3()); }, ok},
        {"TiffProfileCountPastFile", tif, [] { return tiff_profile(0x7FFFFFF0u, kTiffTailOffset, p3()); }, srgb},
        {"TiffProfileOffsetPastFile", tif, [] { return tiff_profile(std::uint32_t(p3().size()), 0xFFFFFF00u, p3()); },
         srgb},
        {"HeifProfile", heif, [] { return cf::heif_file(small_picture(), p3()); }, ok},
        {"HeifProfileBoxSizePastFile", heif, [] { return heif_colr_resized(+0x10000000); }, srgb},
        {"HeifProfileBoxCutShort", heif, [] { return heif_colr_resized(-200); }, srgb},
    };
}

class HostileProfile : public testing::TestWithParam<ProfileCase> {};

TEST_P(HostileProfile, IsRefusedOrReadWithinItsBytes) {
    const ProfileCase& c = GetParam();
    const Bytes file = c.make();
    const PeakMemory memory;
    const auto start = std::chrono::steady_clock::now();
    const Bytes profile = colour_profile_of(file, c.container);
    const auto transform = ColourTransform::to_srgb(profile);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_LT(memory.grown_kb(), kMemoryBoundKb) << "memory this profile's reading took";
    if (c.outcome == Outcome::Converts) {
        EXPECT_EQ(profile, p3());
        EXPECT_NE(transform, nullptr);
    } else {
        EXPECT_EQ(transform, nullptr) << profile.size() << " profile bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, HostileProfile, testing::ValuesIn(cases()),
                         [](const auto& row) { return row.param.name; });

}  // namespace profiles

}  // namespace
