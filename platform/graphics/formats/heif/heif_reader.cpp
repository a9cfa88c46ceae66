// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/heif/heif_reader.h"

#include <libheif/heif.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/colour/rgb_profile.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/core/row_sampler.h"
#include "platform/graphics/core/upright_rows.h"

namespace graphics {

namespace {

void check(const heif_error& error) {
    if (error.code == heif_error_Ok) return;
    std::string reason = error.message != nullptr ? error.message : "unknown fault";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    throw Error("HEIF error: " + reason);
}

struct ContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<heif_image, ImageDeleter>;

struct NclxFree {
    void operator()(heif_color_profile_nclx* nclx) const { heif_nclx_color_profile_free(nclx); }
};

// The tone curve of an nclx transfer characteristic, or none for one we do not convert
// (unknown, or a high dynamic range curve, which needs tone mapping).
std::optional<ToneCurve> nclx_tone_curve(int transfer) {
    switch (transfer) {
        case 1:
        case 6:
        case 14:
        case 15: return kBt709Curve;
        case 13: return kSrgbCurve;
        case 4: return power_curve(2.2);
        case 5: return power_curve(2.8);
        case 8: return power_curve(1.0);
        default: return std::nullopt;
    }
}

// An ICC profile built from nclx primaries and transfer curve; empty for sRGB's own primaries
// (or none given), which need no conversion, and for what we cannot convert.
std::vector<std::uint8_t> profile_from_nclx(const heif_color_profile_nclx& nclx) {
    const int primaries = nclx.color_primaries;
    if (primaries == heif_color_primaries_ITU_R_BT_709_5 || primaries == heif_color_primaries_unspecified) return {};
    const auto valid = [](float x, float y) { return x > 0.0f && x < 1.0f && y > 0.0f && y < 1.0f; };
    if (!valid(nclx.color_primary_red_x, nclx.color_primary_red_y) ||
        !valid(nclx.color_primary_green_x, nclx.color_primary_green_y) ||
        !valid(nclx.color_primary_blue_x, nclx.color_primary_blue_y) ||
        !valid(nclx.color_primary_white_x, nclx.color_primary_white_y)) {
        return {};
    }
    const std::optional<ToneCurve> curve = nclx_tone_curve(nclx.transfer_characteristics);
    if (!curve) return {};
    return rgb_profile({{nclx.color_primary_white_x, nclx.color_primary_white_y},
                        {nclx.color_primary_red_x, nclx.color_primary_red_y},
                        {nclx.color_primary_green_x, nclx.color_primary_green_y},
                        {nclx.color_primary_blue_x, nclx.color_primary_blue_y}},
                       {*curve, *curve, *curve});
}

// The primary image's colour profile: its colr "prof"/"rICC" bytes, or an ICC profile built
// from its nclx primaries and transfer curve. Empty for none, one over kMaxProfileBytes, and
// what cannot be read.
std::vector<std::uint8_t> primary_profile(heif_image_handle* primary) {
    switch (heif_image_handle_get_color_profile_type(primary)) {
        case heif_color_profile_type_prof:
        case heif_color_profile_type_rICC: {
            const std::size_t size = heif_image_handle_get_raw_color_profile_size(primary);
            if (size == 0 || size > kMaxProfileBytes) return {};
            std::vector<std::uint8_t> bytes(size);
            if (heif_image_handle_get_raw_color_profile(primary, bytes.data()).code != heif_error_Ok) return {};
            return bytes;
        }
        case heif_color_profile_type_nclx: {
            heif_color_profile_nclx* nclx = nullptr;
            const heif_error read = heif_image_handle_get_nclx_color_profile(primary, &nclx);
            // libheif may hand over a profile with an error (unknown primaries): freed either way.
            const std::unique_ptr<heif_color_profile_nclx, NclxFree> owned(nclx);
            if (read.code != heif_error_Ok || nclx == nullptr) return {};
            return profile_from_nclx(*nclx);
        }
        default: return {};
    }
}

// A file's structure, read from bytes that must outlive it, with the primary image's profile.
struct File {
    Context context;
    Handle primary;
    Size size;
    std::vector<std::uint8_t> icc_profile;
};

File open(std::span<const std::uint8_t> data) {
    File file;
    file.context.reset(heif_context_alloc());
    if (!file.context) throw Error(messages::kOutOfResources);
    // libheif's own bound is a square; ours, checked below, is on the pixel count.
    heif_context_set_maximum_image_size_limit(file.context.get(),
                                              static_cast<int>(std::sqrt(static_cast<double>(kMaxPixels))) + 1);
    check(heif_context_read_from_memory_without_copy(file.context.get(), data.data(), data.size(), nullptr));
    heif_image_handle* primary = nullptr;
    check(heif_context_get_primary_image_handle(file.context.get(), &primary));
    file.primary.reset(primary);
    file.icc_profile = primary_profile(primary);
    file.size = {heif_image_handle_get_width(primary), heif_image_handle_get_height(primary)};
    if (file.size.width <= 0 || file.size.height <= 0) throw Error("HEIF error: the picture has no pixels");
    if (std::int64_t{file.size.width} * file.size.height > kMaxPixels) throw Error(messages::kOutOfResources);
    return file;
}

// One decoded picture, rotation and mirroring applied, 8 bits a sample: libheif's red, green,
// blue (and alpha) planes, or, for deeper pictures, its interleaved frame, which it brings down to
// 8 bits itself. The planes are what libheif converts to before it interleaves, so reading them
// gives the same pixels without a second full-size copy.
struct Decoded {
    Image image;
    int width = 0;
    int height = 0;
    bool alpha = false;
    bool interleaved = false;
    // Planar: red, green, blue, alpha. Interleaved: the frame in [0].
    const std::uint8_t* planes[4] = {};
    int strides[4] = {};
};

void check_size(const Decoded& d) {
    if (d.width <= 0 || d.height <= 0) throw Error("HEIF error: the decoder gave no pixels");
    if (std::int64_t{d.width} * d.height > kMaxPixels) throw Error(messages::kOutOfResources);
}

// The planes of an 8-bit picture, or false when libheif gave anything else.
bool take_planes(Decoded& d) {
    const heif_channel channels[4] = {heif_channel_R, heif_channel_G, heif_channel_B, heif_channel_Alpha};
    d.width = heif_image_get_width(d.image.get(), heif_channel_R);
    d.height = heif_image_get_height(d.image.get(), heif_channel_R);
    for (int i = 0; i < (d.alpha ? 4 : 3); ++i) {
        if (heif_image_get_bits_per_pixel(d.image.get(), channels[i]) != 8 ||
            heif_image_get_width(d.image.get(), channels[i]) < d.width ||
            heif_image_get_height(d.image.get(), channels[i]) < d.height) {
            return false;
        }
        d.planes[i] = heif_image_get_plane_readonly(d.image.get(), channels[i], &d.strides[i]);
        if (d.planes[i] == nullptr || d.strides[i] < d.width) return false;
    }
    return true;
}

Decoded decode(heif_image_handle* handle) {
    Decoded d;
    d.alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    if (heif_image_handle_get_luma_bits_per_pixel(handle) == 8 &&
        heif_image_handle_get_chroma_bits_per_pixel(handle) == 8) {
        heif_image* decoded = nullptr;
        const heif_error error = heif_decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_444, nullptr);
        d.image.reset(decoded);
        // A conversion libheif offers only interleaved is taken below; any other fault is the file's.
        if (error.code != heif_error_Unsupported_feature ||
            error.subcode != heif_suberror_Unsupported_color_conversion) {
            check(error);
            if (take_planes(d)) {
                check_size(d);
                return d;
            }
        }
    }
    d.interleaved = true;
    d.image.reset();  // any planes libheif gave go before the second frame comes
    heif_image* decoded = nullptr;
    check(heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                            d.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr));
    d.image.reset(decoded);
    d.width = heif_image_get_width(d.image.get(), heif_channel_interleaved);
    d.height = heif_image_get_height(d.image.get(), heif_channel_interleaved);
    d.planes[0] = heif_image_get_plane_readonly(d.image.get(), heif_channel_interleaved, &d.strides[0]);
    if (d.planes[0] == nullptr || d.strides[0] < d.width * (d.alpha ? 4 : 3)) {
        throw Error("HEIF error: the decoder gave no pixels");
    }
    check_size(d);
    return d;
}

// Row y as 24-bit blue, green, red over white; `scratch` holds one row of 4 bytes a pixel.
void put_row(const Decoded& d, int y, std::uint8_t* out, std::vector<std::uint8_t>& scratch) {
    const auto row = [&](int i) {
        return d.planes[i] + static_cast<std::size_t>(y) * static_cast<std::size_t>(d.strides[i]);
    };
    std::uint8_t* bgr = out;
    if (d.alpha) {
        scratch.resize(static_cast<std::size_t>(d.width) * 4);
        bgr = scratch.data();
    }
    const int step = d.alpha ? 4 : 3;
    if (d.interleaved) {
        const std::uint8_t* in = row(0);
        for (int x = 0; x < d.width; ++x) {
            bgr[step * x] = in[step * x + 2];
            bgr[step * x + 1] = in[step * x + 1];
            bgr[step * x + 2] = in[step * x];
            if (d.alpha) bgr[step * x + 3] = in[step * x + 3];
        }
    } else {
        const std::uint8_t* red = row(0);
        const std::uint8_t* green = row(1);
        const std::uint8_t* blue = row(2);
        for (int x = 0; x < d.width; ++x) {
            bgr[step * x] = blue[x];
            bgr[step * x + 1] = green[x];
            bgr[step * x + 2] = red[x];
        }
        if (d.alpha) {
            const std::uint8_t* alpha = row(3);
            for (int x = 0; x < d.width; ++x) bgr[4 * x + 3] = alpha[x];
        }
    }
    if (d.alpha) composite_over_white(scratch.data(), out, d.width);
}

// The compressed file is decoded from memory; a bigger one than any picture within the pixel
// limit needs is refused.
constexpr std::uint64_t kMaxFileBytes = 1ull << 30;

std::vector<std::uint8_t> read_whole(const std::string& path) { return read_whole_file(path, kMaxFileBytes); }

DecodedPicture decode_with_profile(std::span<const std::uint8_t> data) {
    File file = open(data);
    const Decoded d = decode(file.primary.get());
    Bitmap bitmap(d.width, d.height, 24, Bitmap::Fill::None);
    prefer_huge_pages(bitmap);
    std::vector<std::uint8_t> scratch;
    for (int y = 0; y < d.height; ++y) put_row(d, y, bitmap.row(y), scratch);
    return {std::move(bitmap), std::move(file.icc_profile)};
}

DecodedPreview decode_reduced(std::span<const std::uint8_t> data, Size box) {
    File file = open(data);
    const Size reduced = fit_inside(file.size, box);

    // The file's own thumbnail when it has one at least as big as the copy.
    Handle source;
    heif_item_id ids[8];
    const int thumbnails = heif_image_handle_get_list_of_thumbnail_IDs(file.primary.get(), ids, 8);
    for (int i = 0; i < thumbnails && !source; ++i) {
        heif_image_handle* thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(file.primary.get(), ids[i], &thumbnail).code != heif_error_Ok) continue;
        Handle owned(thumbnail);
        if (heif_image_handle_get_width(thumbnail) >= reduced.width &&
            heif_image_handle_get_height(thumbnail) >= reduced.height) {
            source = std::move(owned);
        }
    }
    const Decoded d = decode(source ? source.get() : file.primary.get());
    RowSampler sampler({d.width, d.height}, reduced);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(d.width) * 3);
    std::vector<std::uint8_t> scratch;
    for (int y = 0; y < d.height && sampler.next_wanted() < d.height; ++y) {
        if (sampler.next_wanted() != y) continue;
        put_row(d, y, row.data(), scratch);
        sampler.offer(y, row.data(), 3);
    }
    return {{file.size, std::move(sampler).result()}, std::move(file.icc_profile)};
}

}  // namespace

Bitmap decode_heif(std::span<const std::uint8_t> data) { return decode_with_profile(data).picture; }

Bitmap read_heif_file(const std::string& path) { return decode_heif(read_whole(path)); }

Thumbnail read_heif_thumbnail(const std::string& path, Size box) {
    return decode_reduced(read_whole(path), box).thumbnail;
}

DecodedPicture read_heif(std::FILE* file) { return decode_with_profile(read_whole_file(file, kMaxFileBytes)); }

DecodedPreview read_heif_reduced(std::FILE* file, Size box) {
    return decode_reduced(read_whole_file(file, kMaxFileBytes), box);
}

std::vector<std::uint8_t> heif_embedded_profile(std::span<const std::uint8_t> data) {
    try {
        return open(data).icc_profile;
    } catch (const Error&) {
        return {};
    }
}

}  // namespace graphics
