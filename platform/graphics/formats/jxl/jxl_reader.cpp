// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/jxl/jxl_reader.h"

#include <jxl/decode.h>
#include <jxl/decode_cxx.h>
#include <jxl/thread_parallel_runner.h>
#include <jxl/thread_parallel_runner_cxx.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/core/upright_rows.h"

namespace graphics {

namespace {

[[noreturn]] void fail(const char* reason) { throw Error(messages::jxl_error(reason)); }

constexpr std::array<std::uint8_t, 2> kCodestreamStart{0xFF, 0x0A};
constexpr std::array<std::uint8_t, 12> kContainerStart{0x00, 0x00, 0x00, 0x0C, 'J',  'X',
                                                       'L',  ' ',  0x0D, 0x0A, 0x87, 0x0A};

bool starts_with(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> start) {
    return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

// Red, green, blue (and alpha) from libjxl into blue, green, red, alpha put over white as
// composite_over_white does for the other readers.
void to_bgr(const std::uint8_t* in, std::uint8_t* out, std::size_t count, bool alpha) {
    if (!alpha) {
        for (std::size_t i = 0; i < count; ++i, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i, in += 4, out += 3) {
        const unsigned a = in[3];
        for (int c = 0; c < 3; ++c) {
            out[2 - c] = static_cast<std::uint8_t>((in[c] * a + 255 * (255 - a) + 127) / 255);
        }
    }
}

bool is_plain_srgb(const JxlColorEncoding& encoding) {
    return encoding.color_space == JXL_COLOR_SPACE_RGB && encoding.white_point == JXL_WHITE_POINT_D65 &&
           encoding.primaries == JXL_PRIMARIES_SRGB && encoding.transfer_function == JXL_TRANSFER_FUNCTION_SRGB;
}

// The profile of the colour space libjxl writes the pixels in: empty for sRGB (nothing to
// convert, and no transform to build), and for one bigger than any profile we take.
std::vector<std::uint8_t> output_profile(const JxlDecoder* decoder) {
    JxlColorEncoding encoding;
    if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &encoding) ==
            JXL_DEC_SUCCESS &&
        is_plain_srgb(encoding)) {
        return {};
    }
    std::size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) != JXL_DEC_SUCCESS ||
        size > kMaxProfileBytes) {
        return {};
    }
    std::vector<std::uint8_t> profile(size);
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, profile.data(), size) !=
        JXL_DEC_SUCCESS) {
        return {};
    }
    return profile;
}

// Where the decoded pixels go. libjxl hands them over as runs within one row, in no set order,
// each pixel once, from its worker threads: `take` writes only the pixels it is given and never
// throws.
template <class Target>
concept PixelTarget = requires(Target target, Size size, bool alpha, std::size_t n, const std::uint8_t* pixels) {
    target.start(size, alpha);
    target.take(n, n, n, pixels);
};

// Decodes the first frame of `data` (upright, coalesced) into `target`; returns the profile of
// the colour space the pixels are in.
template <PixelTarget Target>
std::vector<std::uint8_t> decode_into(std::span<const std::uint8_t> data, Target& target) {
    if (!is_jxl(data)) fail("not a JPEG XL file");
    const JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    const JxlThreadParallelRunnerPtr runner =
        JxlThreadParallelRunnerMake(nullptr, JxlThreadParallelRunnerDefaultNumWorkerThreads());
    if (!decoder || !runner) throw Error(messages::kOutOfResources);
    JxlDecoder* dec = decoder.get();
    if (JxlDecoderSubscribeEvents(dec, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE) !=
            JXL_DEC_SUCCESS ||
        JxlDecoderSetParallelRunner(dec, JxlThreadParallelRunner, runner.get()) != JXL_DEC_SUCCESS ||
        // Colours over white need them apart from their alpha.
        JxlDecoderSetUnpremultiplyAlpha(dec, JXL_TRUE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(dec, data.data(), data.size()) != JXL_DEC_SUCCESS) {
        fail("the decoder cannot be set up");
    }
    // The input is whole but not closed: libjxl then asks for more where the file stops short,
    // which tells a cut file from a damaged one (closed, both are the same error).

    JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    Size size;
    std::vector<std::uint8_t> profile;
    for (;;) {
        switch (JxlDecoderProcessInput(dec)) {
            case JXL_DEC_BASIC_INFO: {
                JxlBasicInfo info;
                if (JxlDecoderGetBasicInfo(dec, &info) != JXL_DEC_SUCCESS) fail("the file is damaged");
                // libjxl turns the picture upright: the size given is the upright one.
                if (info.xsize == 0 || info.ysize == 0) fail("the picture has no pixels");
                if (std::int64_t{info.xsize} * info.ysize > kMaxPixels) throw Error(messages::kOutOfResources);
                size = {static_cast<int>(info.xsize), static_cast<int>(info.ysize)};
                format.num_channels = info.alpha_bits > 0 ? 4 : 3;
                break;
            }
            case JXL_DEC_COLOR_ENCODING: profile = output_profile(dec); break;
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
                // Only once a frame's header is in: a file that stops after its own header costs
                // no picture-sized allocation.
                target.start(size, format.num_channels == 4);
                const auto take = [](void* opaque, std::size_t x, std::size_t y, std::size_t count,
                                     const void* pixels) {
                    static_cast<Target*>(opaque)->take(x, y, count, static_cast<const std::uint8_t*>(pixels));
                };
                if (JxlDecoderSetImageOutCallback(dec, &format, take, &target) != JXL_DEC_SUCCESS) {
                    fail("the decoder cannot be set up");
                }
                break;
            }
            case JXL_DEC_FULL_IMAGE:  // the first frame, all that is shown of an animation
            case JXL_DEC_SUCCESS: return profile;
            case JXL_DEC_NEED_MORE_INPUT: fail("the file is cut short");
            case JXL_DEC_ERROR: fail("the file is damaged");
            default: fail("the file is damaged");
        }
    }
}

// The whole picture, each run of pixels written straight into its place.
struct WholePicture {
    Bitmap bitmap;
    bool alpha = false;

    void start(Size size, bool has_alpha) {
        alpha = has_alpha;
        bitmap = Bitmap(size.width, size.height, 24, Bitmap::Fill::None);
        prefer_huge_pages(bitmap);
        // libjxl writes the pixels only: the row padding is zeroed, as in the other readers' bitmaps.
        const std::size_t used = static_cast<std::size_t>(size.width) * 3;
        if (used == bitmap.stride()) return;
        for (int y = 0; y < size.height; ++y) std::memset(bitmap.row(y) + used, 0, bitmap.stride() - used);
    }

    void take(std::size_t x, std::size_t y, std::size_t count, const std::uint8_t* pixels) {
        to_bgr(pixels, bitmap.row(static_cast<int>(y)) + 3 * x, count, alpha);
    }
};

// The reduced copy, nearest pixel: of each run, only the pixels the copy shows are kept.
struct ReducedPicture {
    Size box;
    Size size;
    Bitmap reduced;
    bool alpha = false;
    std::vector<int> copy_row;         // of each picture row, the copy's row showing it, or -1
    std::vector<std::size_t> columns;  // of each copy column, the picture column it shows

    void start(Size picture, bool has_alpha) {
        size = picture;
        alpha = has_alpha;
        const Size fitted = fit_inside(picture, box);
        reduced = Bitmap(fitted.width, fitted.height, 24);
        copy_row.assign(static_cast<std::size_t>(picture.height), -1);
        for (int i = 0; i < fitted.height; ++i) {
            copy_row[static_cast<std::size_t>(std::int64_t{i} * picture.height / fitted.height)] = i;
        }
        columns.resize(static_cast<std::size_t>(fitted.width));
        for (int j = 0; j < fitted.width; ++j) {
            columns[static_cast<std::size_t>(j)] =
                static_cast<std::size_t>(std::int64_t{j} * picture.width / fitted.width);
        }
    }

    void take(std::size_t x, std::size_t y, std::size_t count, const std::uint8_t* pixels) {
        const int row = copy_row[y];
        if (row < 0) return;
        const std::size_t channels = alpha ? 4 : 3;
        std::uint8_t* out = reduced.row(row);
        const auto first = std::lower_bound(columns.begin(), columns.end(), x);
        for (auto column = first; column != columns.end() && *column < x + count; ++column) {
            const auto j = static_cast<std::size_t>(column - columns.begin());
            to_bgr(pixels + (*column - x) * channels, out + 3 * j, 1, alpha);
        }
    }
};

// The compressed file is decoded from memory; a bigger one than any picture within the pixel
// limit needs is refused.
constexpr std::uint64_t kMaxFileBytes = 1ull << 30;

}  // namespace

bool is_jxl(std::span<const std::uint8_t> first_bytes) {
    return starts_with(first_bytes, kCodestreamStart) || starts_with(first_bytes, kContainerStart);
}

DecodedPicture decode_jxl(std::span<const std::uint8_t> data) {
    WholePicture target;
    std::vector<std::uint8_t> profile = decode_into(data, target);
    return {std::move(target.bitmap), std::move(profile)};
}

DecodedPreview decode_jxl_reduced(std::span<const std::uint8_t> data, Size box) {
    ReducedPicture target;
    target.box = box;
    std::vector<std::uint8_t> profile = decode_into(data, target);
    return {{target.size, std::move(target.reduced)}, std::move(profile)};
}

DecodedPicture read_jxl(std::FILE* file) { return decode_jxl(read_whole_file(file, kMaxFileBytes)); }

DecodedPreview read_jxl_reduced(std::FILE* file, Size box) {
    return decode_jxl_reduced(read_whole_file(file, kMaxFileBytes), box);
}

}  // namespace graphics
