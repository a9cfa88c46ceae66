// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/webp/webp_reader.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/exif_orientation.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/core/row_sampler.h"
#include "platform/graphics/core/upright_rows.h"

namespace graphics {

namespace {

[[noreturn]] void fail(const char* reason) { throw Error(std::string("WebP error: ") + reason); }

const char* status_reason(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_OK: return "no error";
        case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
        case VP8_STATUS_INVALID_PARAM: return "invalid parameter";
        case VP8_STATUS_BITSTREAM_ERROR: return "bitstream error";
        case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported feature";
        case VP8_STATUS_SUSPENDED: return "decoding suspended";
        case VP8_STATUS_USER_ABORT: return "decoding aborted";
        case VP8_STATUS_NOT_ENOUGH_DATA: return "not enough data";
    }
    return "unknown fault";
}

struct DemuxDeleter {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};

// The bitstream to decode (the first frame of an animation) and where it lies on the canvas.
struct Frame {
    Size canvas;
    int left = 0;
    int top = 0;
    std::span<const std::uint8_t> bytes;
    bool has_alpha = false;
    Orientation orientation = Orientation::Upright;    // from the file's EXIF chunk
    std::vector<std::uint8_t> icc_profile;             // from its ICCP chunk
    std::unique_ptr<WebPDemuxer, DemuxDeleter> demux;  // owns nothing of `bytes`; kept for its iterator's life
};

// The orientation the first EXIF chunk of an extended file records; none, or a file the demuxer
// cannot read, is as stored.
Orientation exif_chunk_orientation(WebPDemuxer* demux) {
    if (demux == nullptr || (WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG) == 0) return Orientation::Upright;
    WebPChunkIterator chunk;
    if (WebPDemuxGetChunk(demux, "EXIF", 1, &chunk) == 0) return Orientation::Upright;
    const Orientation orientation = exif_block_orientation(std::span(chunk.chunk.bytes, chunk.chunk.size));
    WebPDemuxReleaseChunkIterator(&chunk);
    return orientation;
}

// The ICCP chunk of an extended file, taken only where it comes before the picture's data (the
// first frame's bitstream, with its alpha) and within kMaxProfileBytes; none, or a file the
// demuxer cannot read, has no profile.
std::vector<std::uint8_t> iccp_chunk(WebPDemuxer* demux) {
    if (demux == nullptr) return {};
    WebPChunkIterator chunk;
    if (WebPDemuxGetChunk(demux, "ICCP", 1, &chunk) == 0) return {};
    std::vector<std::uint8_t> profile;
    WebPIterator frame;
    if (WebPDemuxGetFrame(demux, 1, &frame) != 0) {
        if (chunk.chunk.bytes < frame.fragment.bytes && chunk.chunk.size <= kMaxProfileBytes) {
            profile.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
        }
        WebPDemuxReleaseIterator(&frame);
    }
    WebPDemuxReleaseChunkIterator(&chunk);
    return profile;
}

Frame first_frame(std::span<const std::uint8_t> data) {
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(data.data(), data.size(), &features);
    if (status != VP8_STATUS_OK) fail(status_reason(status));
    if (features.width <= 0 || features.height <= 0) fail("empty picture");
    if (std::int64_t{features.width} * features.height > kMaxPixels) throw Error(messages::kOutOfResources);

    Frame frame;
    frame.canvas = {features.width, features.height};
    frame.bytes = data;
    frame.has_alpha = features.has_alpha != 0;

    const WebPData whole{data.data(), data.size()};
    frame.demux.reset(WebPDemux(&whole));
    frame.orientation = exif_chunk_orientation(frame.demux.get());
    frame.icc_profile = iccp_chunk(frame.demux.get());
    if (features.has_animation == 0) {
        frame.demux.reset();  // a still picture is decoded whole, without the demuxer
        return frame;
    }
    if (!frame.demux) fail("animation cannot be read");
    WebPIterator iterator;
    if (WebPDemuxGetFrame(frame.demux.get(), 1, &iterator) == 0) fail("animation has no frame");
    frame.left = iterator.x_offset;
    frame.top = iterator.y_offset;
    frame.bytes = {iterator.fragment.bytes, iterator.fragment.size};
    frame.has_alpha = iterator.has_alpha != 0;
    const bool fits = iterator.x_offset >= 0 && iterator.y_offset >= 0 && iterator.width > 0 && iterator.height > 0 &&
                      iterator.x_offset + iterator.width <= frame.canvas.width &&
                      iterator.y_offset + iterator.height <= frame.canvas.height;
    WebPDemuxReleaseIterator(&iterator);
    if (!fits) fail("first frame lies outside the canvas");
    return frame;
}

Size frame_size(const Frame& frame) {
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(frame.bytes.data(), frame.bytes.size(), &features);
    if (status != VP8_STATUS_OK) fail(status_reason(status));
    return {features.width, features.height};
}

// Decodes `frame` into `out` at (left, top), `out` being 24 bits (BGR) or 32 (BGRA), scaled to
// `scaled` unless it is the frame's own size.
void decode_into(const Frame& frame, Bitmap& out, int left, int top, Size scaled) {
    WebPDecoderConfig config;
    if (WebPInitDecoderConfig(&config) == 0) fail("library version mismatch");
    const int bytes_per_pixel = out.bits_per_pixel() / 8;
    config.output.colorspace = bytes_per_pixel == 4 ? MODE_BGRA : MODE_BGR;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = out.row(top) + static_cast<std::size_t>(left) * bytes_per_pixel;
    config.output.u.RGBA.stride = static_cast<int>(out.stride());
    config.output.u.RGBA.size = out.stride() * static_cast<std::size_t>(scaled.height - 1) +
                                static_cast<std::size_t>(scaled.width) * bytes_per_pixel;
    if (scaled != frame_size(frame)) {
        config.options.use_scaling = 1;
        config.options.scaled_width = scaled.width;
        config.options.scaled_height = scaled.height;
    }
    const VP8StatusCode status = WebPDecode(frame.bytes.data(), frame.bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);  // external memory: frees only libwebp's own bookkeeping
    if (status != VP8_STATUS_OK) fail(status_reason(status));
}

// Puts the decoded rectangle over white in place; the rest of the bitmap is white already.
void composite_rows(Bitmap& bitmap, int left, int top, Size frame) {
    for (int y = top; y < top + frame.height; ++y) {
        std::uint8_t* start = bitmap.row(y) + static_cast<std::size_t>(left) * 4;
        composite_over_white(start, start, frame.width, 4);
    }
}

// The compressed file is decoded from memory; a bigger one than any picture within the pixel
// limit needs is refused.
constexpr std::uint64_t kMaxFileBytes = 1ull << 30;

std::vector<std::uint8_t> read_whole(const std::string& path) { return read_whole_file(path, kMaxFileBytes); }

DecodedPicture decode_webp_with_profile(std::span<const std::uint8_t> data) {
    Frame frame = first_frame(data);
    const Size size = frame_size(frame);
    const bool animated = frame.demux != nullptr;
    // An animation's first frame may cover only part of its canvas: the rest stays white.
    Bitmap bitmap(frame.canvas.width, frame.canvas.height, frame.has_alpha ? 32 : 24,
                  animated ? Bitmap::Fill::White : Bitmap::Fill::None);
    if (!animated) prefer_huge_pages(bitmap);  // before libwebp first touches the pixels
    decode_into(frame, bitmap, frame.left, frame.top, size);
    if (frame.has_alpha) composite_rows(bitmap, frame.left, frame.top, size);
    // libwebp only writes whole pictures: a mirror is undone in place, a quarter turn needs the
    // stored picture once more for as long as it is turned.
    if (swaps_axes(frame.orientation)) return {turned_upright(bitmap, frame.orientation), std::move(frame.icc_profile)};
    mirror_upright_in_place(bitmap, frame.orientation);
    return {std::move(bitmap), std::move(frame.icc_profile)};
}

}  // namespace

Bitmap decode_webp(std::span<const std::uint8_t> data) { return decode_webp_with_profile(data).picture; }

Bitmap read_webp_file(const std::string& path) { return decode_webp(read_whole(path)); }

DecodedPicture read_webp(std::FILE* file) { return decode_webp_with_profile(read_whole_file(file, kMaxFileBytes)); }

namespace {

DecodedPreview decode_reduced(std::span<const std::uint8_t> data, Size box) {
    Frame frame = first_frame(data);
    const Size size = frame.canvas;
    // Reduced in stored order to the stored shape of the upright fit, then turned.
    const bool turned = swaps_axes(frame.orientation);
    const Size upright = turned ? Size{size.height, size.width} : size;
    const Size fitted = fit_inside(upright, box);
    const Size reduced = turned ? Size{fitted.height, fitted.width} : fitted;
    // The frame scaled as the canvas is, placed where it lies on the reduced canvas.
    const Size own = frame_size(frame);
    const Size scaled{std::max(1, static_cast<int>(std::int64_t{own.width} * reduced.width / size.width)),
                      std::max(1, static_cast<int>(std::int64_t{own.height} * reduced.height / size.height))};
    const int left = static_cast<int>(std::int64_t{frame.left} * reduced.width / size.width);
    const int top = static_cast<int>(std::int64_t{frame.top} * reduced.height / size.height);
    Bitmap copy(reduced.width, reduced.height, frame.has_alpha ? 32 : 24);
    decode_into(frame, copy, std::min(left, reduced.width - scaled.width),
                std::min(top, reduced.height - scaled.height), scaled);
    if (!frame.has_alpha) return {{upright, turned_upright(copy, frame.orientation)}, std::move(frame.icc_profile)};
    composite_rows(copy, 0, 0, reduced);
    RowSampler same_size(reduced, reduced);
    for (int y = 0; y < copy.height(); ++y) same_size.offer(y, copy.row(y), 4);
    return {{upright, turned_upright(std::move(same_size).result(), frame.orientation)}, std::move(frame.icc_profile)};
}

}  // namespace

DecodedPreview read_webp_reduced(std::FILE* file, Size box) {
    return decode_reduced(read_whole_file(file, kMaxFileBytes), box);
}

std::vector<std::uint8_t> webp_embedded_profile(std::span<const std::uint8_t> data) {
    const WebPData whole{data.data(), data.size()};
    const std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&whole));
    return iccp_chunk(demux.get());
}

}  // namespace graphics
