// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/jpeg/jpeg_reader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/exif_orientation.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/core/upright_rows.h"
#include "platform/graphics/formats/jpeg/jpeg_common.h"
#include "platform/graphics/formats/jpeg/jpeg_icc.h"

#include <jerror.h>

namespace graphics {

namespace {

// Real encoders write about 10 scans (a few dozen at most for odd scripts). A hostile file can
// chain thousands of tiny scans, each costing a pass over the whole coefficient buffer.
constexpr int kMaxScans = 1000;
// ...and since that pass grows with the picture, large pictures get fewer: 16 scans at the pixel
// limit. Without this a 30 KB file declaring 16000 x 16000 with 1000 empty scans kept the decoder
// busy for a minute (three for colour).
constexpr std::int64_t kMaxScanPixels = 16 * kMaxPixels;

// A progressive (or multi-scan) file keeps every DCT coefficient until the last scan: 2 bytes per
// pixel for each full-size component, so up to 8 for CMYK at full resolution. libjpeg may use
// that much for any picture within kMaxPixels, with a ninth byte for block padding and its own
// row buffers; only a machine without the memory refuses such a picture. (The scan limit above
// keeps a small hostile file from costing more time than a real picture of its size.)
constexpr long kMaxLibjpegMemory = 9 * kMaxPixels;

constexpr int kGrayLevels = 236;

enum class Output { Colour, Gray, Cmyk };

void limit_scans(j_common_ptr common) {
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    const std::int64_t pixels = static_cast<std::int64_t>(info->image_width) * info->image_height;
    if (info->input_scan_number > kMaxScans || info->input_scan_number * pixels > kMaxScanPixels) {
        static_cast<jpeg::ErrorManager*>(common->err)->fail(messages::kJpegTooManyScans);
    }
}

// One decompressor, destroyed on every path. Created inside run_protected, since creation
// itself can fail; destroying a never-created struct (mem still null) is harmless.
struct Decompressor {
    jpeg::ErrorManager errors;
    jpeg_progress_mgr progress{};
    jpeg_decompress_struct info{};
    std::vector<std::uint8_t> icc_profile;  // from the APP2 markers saved with the header

    Decompressor() {
        info.err = &errors;
        progress.progress_monitor = limit_scans;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    void check(bool finished) const {
        if (finished) return;
        // Memory the machine would not give, or past kMaxLibjpegMemory (libjpeg keeps no
        // temporary files, so that ends up as "no backing store").
        if (errors.own_message == nullptr &&
            (errors.msg_code == JERR_OUT_OF_MEMORY || errors.msg_code == JERR_NO_BACKING_STORE)) {
            throw Error(messages::kOutOfResources);
        }
        throw Error(jpeg::failure_message(errors));
    }
};

// Gray levels i * 255 / 235 rounded, and for each 8-bit value the index of the nearest level.
struct GrayLevels {
    std::array<std::uint8_t, kGrayLevels> value{};
    std::array<std::uint8_t, 256> nearest{};

    GrayLevels() {
        for (int i = 0; i < kGrayLevels; ++i) value[i] = static_cast<std::uint8_t>((i * 255 + 117) / 235);
        for (int v = 0, i = 0; v < 256; ++v) {
            while (i + 1 < kGrayLevels && std::abs(value[i + 1] - v) < std::abs(value[i] - v)) ++i;
            nearest[v] = static_cast<std::uint8_t>(i);
        }
    }
};

const GrayLevels& gray_levels() {
    static const GrayLevels levels;
    return levels;
}

// Floyd-Steinberg on one row, always left to right: with 236 levels the error never exceeds
// about half a level, too little for the directional texture that serpentine scanning avoids.
// Errors are kept in 1/256 of a gray step; `below` (width + 2 entries, the first and last being
// borders) collects what this row hands to the next one, `here` what it received.
void dither_row(const std::uint8_t* gray, int width, const int* here, int* below, std::uint8_t* out) {
    const GrayLevels& levels = gray_levels();
    std::fill(below, below + width + 2, 0);
    int right = 0;  // error carried to the next pixel of this row
    for (int x = 0; x < width; ++x) {
        const int wanted = std::clamp(gray[x] * 256 + here[x + 1] + right, 0, 255 * 256);
        const std::uint8_t index = levels.nearest[(wanted + 128) >> 8];
        const int error = wanted - levels.value[index] * 256;
        const int seven = error * 7 / 16, three = error * 3 / 16, five = error * 5 / 16;
        right = seven;
        below[x] += three;
        below[x + 1] += five;
        below[x + 2] += error - seven - three - five;
        out[x] = index;
    }
}

// Adobe writes CMYK inverted (255 = no ink), which is how nearly every 4-component file comes.
void cmyk_row_to_bgr(const std::uint8_t* cmyk, int width, bool inverted, std::uint8_t* out) {
    for (int x = 0; x < width; ++x, cmyk += 4, out += 3) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        out[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
        out[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        out[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    }
}

// The orientation the first Exif APP1 segment records (markers saved while reading the header).
Orientation saved_exif_orientation(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1) continue;
        const std::span<const std::uint8_t> payload(marker->data, marker->data_length);
        if (payload.size() >= 6 && std::memcmp(payload.data(), "Exif\0\0", 6) == 0) return exif_orientation(payload);
    }
    return Orientation::Upright;
}

// The ICC profile of the APP2 markers saved while reading the header.
std::vector<std::uint8_t> saved_icc_profile(const jpeg_decompress_struct& info) {
    jpeg::IccChunks chunks;
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 2) chunks.add_app2({marker->data, marker->data_length});
    }
    return chunks.joined();
}

// The smallest of libjpeg's scales n/8 whose output is no smaller than `wanted` on either side.
[[nodiscard]] unsigned reduced_scale(const jpeg_decompress_struct& info, Size wanted) {
    for (unsigned eighths = 1; eighths < 8; ++eighths) {
        const auto scaled = [&](JDIMENSION side) { return (std::uint64_t{side} * eighths + 7) / 8; };
        if (scaled(info.image_width) >= std::uint64_t(wanted.width) &&
            scaled(info.image_height) >= std::uint64_t(wanted.height)) {
            return eighths;
        }
    }
    return 8;
}

// Reads the header up to the first scan, keeping the APP1 and APP2 markers, and takes the ICC
// profile from them into d.icc_profile.
template <class SetSource>
void read_header(Decompressor& d, SetSource set_source) {
    jpeg_decompress_struct& info = d.info;
    d.check(jpeg::run_protected(d.errors, [&] {
        jpeg_create_decompress(&info);
        info.mem->max_memory_to_use = kMaxLibjpegMemory;
        info.progress = &d.progress;
        set_source(&info);
        jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);  // for the Exif orientation
        jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);  // for the ICC profile
        jpeg_read_header(&info, TRUE);
    }));
    d.icc_profile = saved_icc_profile(info);
}

// Decodes the whole picture, or with `box` a copy reduced by libjpeg's DCT scaling to no less
// than the picture fitted inside the box: a preview then costs a fraction of a full decode.
template <class SetSource>
Bitmap decode(Decompressor& d, SetSource set_source, std::optional<Size> box = std::nullopt) {
    jpeg_decompress_struct& info = d.info;
    read_header(d, set_source);

    // Refuse before jpeg_start_decompress sizes its own buffers for the picture.
    if (static_cast<std::int64_t>(info.image_width) * info.image_height > kMaxPixels) {
        throw Error(messages::kOutOfResources);
    }

    Output output = Output::Colour;
    switch (info.jpeg_color_space) {
        case JCS_GRAYSCALE:
            output = Output::Gray;
            info.out_color_space = JCS_GRAYSCALE;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            output = Output::Cmyk;
            info.out_color_space = JCS_CMYK;
            break;
        default: info.out_color_space = JCS_EXT_BGR; break;
    }
    // A preview's box holds the upright picture; libjpeg scales the stored one.
    const Orientation orientation = saved_exif_orientation(info);
    const bool turned = swaps_axes(orientation);
    if (box) {
        const auto stored_width = static_cast<int>(info.image_width);
        const auto stored_height = static_cast<int>(info.image_height);
        const Size shown =
            fit_inside(turned ? Size{stored_height, stored_width} : Size{stored_width, stored_height}, *box);
        info.scale_num = reduced_scale(info, turned ? Size{shown.height, shown.width} : shown);
    } else {
        info.scale_num = 8;
    }
    info.scale_denom = 8;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    info.do_block_smoothing = TRUE;
    info.quantize_colors = FALSE;
    const bool inverted_cmyk = info.saw_Adobe_marker != 0;

    d.check(jpeg::run_protected(d.errors, [&] { jpeg_start_decompress(&info); }));

    // The picture is decoded upright: `width` and `height` are the stored sizes.
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    const std::size_t pixel_bytes = output == Output::Gray ? 1 : 3;
    Bitmap bitmap(turned ? height : width, turned ? width : height, output == Output::Gray ? 8 : 24,
                  Bitmap::Fill::None);
    UprightRows upright(bitmap, orientation, width, height, pixel_bytes);

    // Gray and CMYK rows pass through one small row buffer; colour goes straight into the bitmap.
    std::vector<std::uint8_t> line;
    std::vector<int> errors;
    if (output == Output::Gray) {
        const GrayLevels& levels = gray_levels();
        bitmap.palette().resize(kGrayLevels);
        for (int i = 0; i < kGrayLevels; ++i) bitmap.palette()[i] = {levels.value[i], levels.value[i], levels.value[i]};
        line.resize(width);
        errors.assign(2 * (std::size_t(width) + 2), 0);
    } else if (output == Output::Cmyk) {
        line.resize(std::size_t(width) * 4);
    }

    d.check(jpeg::run_protected(d.errors, [&] {
        // Only gray pictures carry dithering errors (for the others the vector stays empty).
        int* here = errors.data();
        int* below = errors.empty() ? nullptr : errors.data() + (width + 2);
        while (info.output_scanline < info.output_height) {
            const int y = static_cast<int>(info.output_scanline);
            std::uint8_t* out = upright.row(y);
            if (output == Output::Colour) {
                // Several rows per call when the decoder offers them (it upsamples in pairs).
                std::array<JSAMPROW, 4> rows{};
                const JDIMENSION count = std::min<JDIMENSION>({static_cast<JDIMENSION>(rows.size()),
                                                               info.output_height - info.output_scanline,
                                                               static_cast<JDIMENSION>(upright.rows_free(y))});
                for (JDIMENSION i = 0; i < count; ++i) rows[i] = upright.row(y + static_cast<int>(i));
                jpeg_read_scanlines(&info, rows.data(), count);
                upright.done(static_cast<int>(info.output_scanline));
                continue;
            }
            JSAMPROW row = line.data();
            jpeg_read_scanlines(&info, &row, 1);
            if (output == Output::Gray) {
                dither_row(line.data(), width, here, below, out);
                std::swap(here, below);
            } else {
                cmyk_row_to_bgr(line.data(), width, inverted_cmyk, out);
            }
            upright.done(y + 1);
        }
        // Every row is in. Whatever follows the last scan (junk, a damaged trailer) must not
        // cost the user the picture, so the rest of the file is not read: no finish step.
    }));
    return bitmap;
}

}  // namespace

Bitmap decode_jpeg(std::span<const std::uint8_t> data) {
    Decompressor d;
    return decode(
        d, [&](j_decompress_ptr info) { jpeg_mem_src(info, data.data(), static_cast<unsigned long>(data.size())); });
}

DecodedPicture read_jpeg(std::FILE* file) {
    Decompressor d;
    Bitmap picture = decode(d, [&](j_decompress_ptr info) { jpeg_stdio_src(info, file); });
    return {std::move(picture), std::move(d.icc_profile)};
}

DecodedPreview read_jpeg_reduced(std::FILE* file, Size box) {
    Decompressor d;
    Bitmap reduced = decode(
        d, [&](j_decompress_ptr info) { jpeg_stdio_src(info, file); }, box);
    const auto stored_width = static_cast<int>(d.info.image_width);
    const auto stored_height = static_cast<int>(d.info.image_height);
    const Size size = swaps_axes(saved_exif_orientation(d.info)) ? Size{stored_height, stored_width}
                                                                 : Size{stored_width, stored_height};
    return {{size, std::move(reduced)}, std::move(d.icc_profile)};
}

std::vector<std::uint8_t> jpeg_embedded_profile(std::span<const std::uint8_t> data) {
    try {
        Decompressor d;
        read_header(d, [&](j_decompress_ptr info) {
            jpeg_mem_src(info, data.data(), static_cast<unsigned long>(data.size()));
        });
        return std::move(d.icc_profile);
    } catch (const std::exception&) {
        return {};
    }
}

Bitmap read_jpeg_file(const std::string& path) {
    const UniqueFile file = open_for_reading(path);
    return read_jpeg(file.get()).picture;
}

Thumbnail read_jpeg_thumbnail(const std::string& path, Size box) {
    const UniqueFile file = open_for_reading(path);
    return std::move(read_jpeg_reduced(file.get(), box).thumbnail);
}

}  // namespace graphics
