// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pictures tagged with colour profiles, made here: wide-gamut profiles built with Little CMS, and
// the containers of each format written byte by byte (or by the format's own library), so the
// profile code is checked against files it did not write.
#include <lcms2.h>
#include <libheif/heif.h>
#include <tiffio.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/bmp_bytes.h"
#include "tests/support/libjpeg_encoder.h"
#include "tests/support/temp_file.h"

namespace colour_fixtures {

using Bytes = std::vector<std::uint8_t>;

// Rows of r, g, b bytes, top-down, no padding.
struct RgbPicture {
    int width = 0;
    int height = 0;
    Bytes rgb;
};

// Coordinates coded in smooth colour ramps (smooth, so a JPEG at full quality keeps them), kept
// away from the edge of the sRGB gamut: there one level in a wider space moves a nearly empty
// sRGB channel by several levels, so no 8-bit round trip could come back within 3.
inline RgbPicture coordinate_picture(int width = 48, int height = 32) {
    RgbPicture picture{width, height, Bytes(std::size_t(width) * std::size_t(height) * 3)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &picture.rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
            p[0] = std::uint8_t(80 + x * 120 / width);
            p[1] = std::uint8_t(90 + y * 110 / height);
            p[2] = std::uint8_t(190 - (x + y) * 100 / (width + height));
        }
    }
    return picture;
}

inline Bytes save_profile(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

inline Bytes rgb_profile(cmsCIExyYTRIPLE primaries, cmsToneCurve* curve) {
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    Bytes bytes = save_profile(cmsCreateRGBProfile(&d65, &primaries, curves));
    cmsFreeToneCurve(curve);
    return bytes;
}

// Display P3: DCI-P3 primaries, D65 white, the sRGB tone curve.
inline Bytes display_p3_profile() {
    const cmsFloat64Number srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    return rgb_profile({{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}},
                       cmsBuildParametricToneCurve(nullptr, 4, srgb));
}

// Adobe RGB (1998): its primaries, D65 white, gamma 563/256.
inline Bytes adobe_rgb_profile() {
    return rgb_profile({{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}},
                       cmsBuildGamma(nullptr, 563.0 / 256.0));
}

inline Bytes grey_profile() {
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    Bytes bytes = save_profile(cmsCreateGrayProfile(cmsD50_xyY(), curve));
    cmsFreeToneCurve(curve);
    return bytes;
}

// The picture's sRGB colours converted into `profile`'s space (relative colorimetric).
inline RgbPicture converted_into(const RgbPicture& picture, const Bytes& profile) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE target = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
    cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_RGB_8, target, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    RgbPicture out = picture;
    cmsDoTransform(transform, picture.rgb.data(), out.rgb.data(),
                   cmsUInt32Number(picture.width) * cmsUInt32Number(picture.height));
    cmsDeleteTransform(transform);
    cmsCloseProfile(target);
    cmsCloseProfile(srgb);
    return out;
}

inline void put32be(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}
inline std::uint32_t big_endian_32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
inline void put32le(Bytes& out, std::uint32_t v) {
    for (int shift = 0; shift <= 24; shift += 8) out.push_back(std::uint8_t(v >> shift));
}

// ---- BMP ----

// The pixel array of a 24-bit bitmap of `picture`: bottom-up rows of b, g, r, each padded to 4 bytes.
inline Bytes bmp_pixel_rows(const RgbPicture& picture) {
    const std::size_t stride = (std::size_t(picture.width) * 3 + 3) / 4 * 4;
    Bytes rows;
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = &picture.rgb[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3];
            rows.insert(rows.end(), {p[2], p[1], p[0]});
        }
        rows.resize(rows.size() + (stride - std::size_t(picture.width) * 3), 0);
    }
    return rows;
}

// A 24-bit bitmap of `width` x `height` whose pixel array is `pixels`, with a V4 (108) or V5 (124)
// header naming `colour_space`, its endpoints and gammas (missing ones 0); `profile` goes after
// the pixels (`profile_first`: before them). A V5 header asks for the perceptual intent.
inline Bytes bmp_file(int width, int height, const Bytes& pixels, std::uint32_t header_size, std::uint32_t colour_space,
                      const std::vector<std::int32_t>& endpoints = {}, const std::vector<std::uint32_t>& gammas = {},
                      const Bytes& profile = {}, bool profile_first = false) {
    using test_bytes::put16;
    using test_bytes::put32;
    const std::uint32_t pixel_bytes = std::uint32_t(pixels.size());
    const std::uint32_t profile_at = profile_first ? 14 + header_size : 14 + header_size + pixel_bytes;
    const std::uint32_t pixel_offset =
        profile_first ? 14 + header_size + std::uint32_t(profile.size()) : 14 + header_size;
    Bytes b{'B', 'M'};
    put32(b, pixel_offset + pixel_bytes + (profile_first ? 0 : std::uint32_t(profile.size())));
    put32(b, 0);
    put32(b, pixel_offset);
    put32(b, header_size);
    put32(b, std::uint32_t(width));
    put32(b, std::uint32_t(height));
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);  // no compression
    put32(b, pixel_bytes);
    for (int i = 0; i < 8; ++i) put32(b, 0);  // resolution, colours, masks
    put32(b, colour_space);
    for (int i = 0; i < 9; ++i) put32(b, std::uint32_t(i < int(endpoints.size()) ? endpoints[std::size_t(i)] : 0));
    for (int i = 0; i < 3; ++i) put32(b, i < int(gammas.size()) ? gammas[std::size_t(i)] : 0);
    if (header_size == 124) {
        put32(b, 4);  // intent: perceptual
        put32(b, profile.empty() ? 0 : profile_at - 14);
        put32(b, std::uint32_t(profile.size()));
        put32(b, 0);
    }
    if (profile_first) b.insert(b.end(), profile.begin(), profile.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    if (!profile_first) b.insert(b.end(), profile.begin(), profile.end());
    return b;
}

// ---- JPEG ----

// Full quality, stored as RGB (no YCbCr rounding, no chroma subsampling): the ramps come back
// within a level.
inline Bytes jpeg_file(const RgbPicture& picture) {
    return test_jpeg::encode(
        {picture.width, picture.height, 3, JCS_RGB},
        [](jpeg_compress_struct& info) {
            jpeg_set_colorspace(&info, JCS_RGB);
            jpeg_set_quality(&info, 100, TRUE);
            for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
        },
        [&](int y, JSAMPLE* row) {
            std::memcpy(row, &picture.rgb[std::size_t(y) * std::size_t(picture.width) * 3],
                        std::size_t(picture.width) * 3);
        });
}

// An APP2 segment as a profile chunk: "ICC_PROFILE\0", sequence number, count, bytes.
inline Bytes icc_segment(int sequence, int count, const Bytes& bytes, std::size_t first = 0,
                         std::size_t length = std::string::npos) {
    length = std::min(length, bytes.size() - std::min(first, bytes.size()));
    const std::size_t size = 2 + 12 + 2 + length;  // what the segment's length field counts
    Bytes segment(2 + size);                       // sized at once: GCC 12 misreads push_back after a braced list
    segment[0] = 0xFF;
    segment[1] = 0xE2;
    segment[2] = std::uint8_t(size >> 8);
    segment[3] = std::uint8_t(size);
    const char name[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
    std::memcpy(&segment[4], name, 12);
    segment[16] = std::uint8_t(sequence);
    segment[17] = std::uint8_t(count);
    std::copy(bytes.begin() + std::ptrdiff_t(first), bytes.begin() + std::ptrdiff_t(first + length),
              segment.begin() + 18);
    return segment;
}

// Segments put right after the start-of-image marker.
inline Bytes with_segments(Bytes jpeg, const std::vector<Bytes>& segments) {
    Bytes all;
    for (const Bytes& s : segments) all.insert(all.end(), s.begin(), s.end());
    jpeg.insert(jpeg.begin() + 2, all.begin(), all.end());
    return jpeg;
}

// The profile in `chunks` chunks of (nearly) equal size, numbered 1..chunks, in order.
inline std::vector<Bytes> icc_chunks(const Bytes& profile, int chunks) {
    std::vector<Bytes> segments;
    const std::size_t part = (profile.size() + std::size_t(chunks) - 1) / std::size_t(chunks);
    for (int i = 0; i < chunks; ++i)
        segments.push_back(icc_segment(i + 1, chunks, profile, std::size_t(i) * part, part));
    return segments;
}

// ---- PNG ----

inline void png_chunk(Bytes& png, const char* type, const Bytes& data, bool good_crc = true) {
    put32be(png, std::uint32_t(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    std::uint32_t crc = std::uint32_t(crc32(0, png.data() + start, uInt(png.size() - start)));
    if (!good_crc) crc ^= 1;
    put32be(png, crc);
}

inline Bytes zlib_compressed(const Bytes& data) {
    uLongf size = compressBound(uLong(data.size()));
    Bytes out(size);
    compress2(out.data(), &size, data.data(), uLong(data.size()), 9);
    out.resize(size);
    return out;
}

// The iCCP chunk's data: a name, its terminator, compression method 0, the zlib stream.
inline Bytes iccp_data(const Bytes& profile, const std::string& name = "wide") {
    Bytes data(name.begin(), name.end());
    data.push_back(0);
    data.push_back(0);
    const Bytes z = zlib_compressed(profile);
    data.insert(data.end(), z.begin(), z.end());
    return data;
}

// The raw image data of an 8-bit RGB PNG before compression: every row behind filter byte 0,
// stored top-down or, `interlaced`, as Adam7's seven passes, each of its own rows and columns.
inline Bytes png_raw_rows(const RgbPicture& picture, bool interlaced) {
    struct Pass {
        int x0, y0, dx, dy;
    };
    const std::vector<Pass> passes = interlaced
                                         ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                                         : std::vector<Pass>{{0, 0, 1, 1}};
    Bytes raw;
    for (const Pass& pass : passes) {
        if (pass.x0 >= picture.width || pass.y0 >= picture.height) continue;  // a pass with no pixel has no rows
        for (int y = pass.y0; y < picture.height; y += pass.dy) {
            raw.push_back(0);  // no filter
            for (int x = pass.x0; x < picture.width; x += pass.dx) {
                const auto pixel = picture.rgb.begin() +
                                   std::ptrdiff_t((std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3);
                raw.insert(raw.end(), pixel, pixel + 3);
            }
        }
    }
    return raw;
}

// An 8-bit RGB PNG; `before_pixels` are whole chunks (length, type, data, crc) put between the
// header and the image data, `after_pixels` between the image data and the end.
inline Bytes png_file(const RgbPicture& picture, const Bytes& before_pixels = {}, const Bytes& after_pixels = {},
                      bool interlaced = false) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32be(header, std::uint32_t(picture.width));
    put32be(header, std::uint32_t(picture.height));
    header.insert(header.end(), {8, 2, 0, 0, std::uint8_t(interlaced ? 1 : 0)});
    png_chunk(png, "IHDR", header);
    png.insert(png.end(), before_pixels.begin(), before_pixels.end());
    png_chunk(png, "IDAT", zlib_compressed(png_raw_rows(picture, interlaced)));
    png.insert(png.end(), after_pixels.begin(), after_pixels.end());
    png_chunk(png, "IEND", {});
    return png;
}

// The same picture stored interlaced (Adam7).
inline Bytes interlaced_png_file(const RgbPicture& picture, const Bytes& before_pixels = {}) {
    return png_file(picture, before_pixels, {}, true);
}

inline Bytes png_chunk_bytes(const char* type, const Bytes& data, bool good_crc = true) {
    Bytes out;
    png_chunk(out, type, data, good_crc);
    return out;
}

// ---- WebP ----

inline Bytes riff_chunk(const char* fourcc, const Bytes& data) {
    Bytes out(fourcc, fourcc + 4);
    put32le(out, std::uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) out.push_back(0);
    return out;
}

// An extended WebP: VP8X (with the profile flag when there is one), the ICCP chunk, then the
// image chunk of a simple file `simple` (a whole RIFF file).
inline Bytes extended_webp(const Bytes& simple, int width, int height, const Bytes& iccp_chunk) {
    Bytes vp8x{std::uint8_t(iccp_chunk.empty() ? 0 : 0x20), 0, 0, 0};
    for (int v : {width - 1, height - 1}) {
        vp8x.push_back(std::uint8_t(v));
        vp8x.push_back(std::uint8_t(v >> 8));
        vp8x.push_back(std::uint8_t(v >> 16));
    }
    Bytes body{'W', 'E', 'B', 'P'};
    const Bytes x = riff_chunk("VP8X", vp8x);
    body.insert(body.end(), x.begin(), x.end());
    body.insert(body.end(), iccp_chunk.begin(), iccp_chunk.end());
    body.insert(body.end(), simple.begin() + 12, simple.end());
    Bytes file{'R', 'I', 'F', 'F'};
    put32le(file, std::uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// ---- HEIF ----

inline heif_error append_to_bytes(heif_context*, const void* data, std::size_t size, void* bytes) {
    const auto* first = static_cast<const std::uint8_t*>(data);
    static_cast<Bytes*>(bytes)->insert(static_cast<Bytes*>(bytes)->end(), first, first + size);
    return {heif_error_Ok, heif_suberror_Unspecified, "Success"};
}

// HEVC, lossless, 4:4:4 and coded as RGB (matrix 0), so only the colour conversion is measured.
// Tagged with `profile` unless it is empty; with `nclx_primaries` (not 0) the nclx box names
// those primaries with the sRGB curve. Empty when the encoder fails.
inline Bytes heif_file(const RgbPicture& picture, const Bytes& profile, int nclx_primaries = 0) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code != heif_error_Ok) {
        heif_context_free(context);
        return {};
    }
    heif_encoder_set_lossless(encoder, 1);
    heif_encoder_set_parameter_string(encoder, "chroma", "444");
    heif_image* image = nullptr;
    heif_image_create(picture.width, picture.height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, picture.width, picture.height, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < picture.height; ++y) {
        std::memcpy(plane + std::ptrdiff_t(y) * stride, &picture.rgb[std::size_t(y) * std::size_t(picture.width) * 3],
                    std::size_t(picture.width) * 3);
    }
    if (!profile.empty()) heif_image_set_raw_color_profile(image, "prof", profile.data(), profile.size());
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    nclx->color_primaries =
        nclx_primaries != 0 ? heif_color_primaries(nclx_primaries) : heif_color_primaries_ITU_R_BT_709_5;
    nclx->transfer_characteristics = heif_transfer_characteristic_IEC_61966_2_1;
    nclx->matrix_coefficients = heif_matrix_coefficients_RGB_GBR;
    nclx->full_range_flag = 1;
    if (nclx_primaries != 0) heif_image_set_nclx_color_profile(image, nclx);
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->output_nclx_profile = nclx;
    options->macOS_compatibility_workaround_no_nclx_profile = 0;  // its default leaves the nclx box out
    Bytes bytes;
    if (heif_context_encode_image(context, image, encoder, options, nullptr).code == heif_error_Ok) {
        heif_writer writer{1, append_to_bytes};
        if (heif_context_write(context, &writer, &bytes).code != heif_error_Ok) bytes.clear();
    }
    heif_encoding_options_free(options);
    heif_nclx_color_profile_free(nclx);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

// An 8-bit RGB TIFF in one strip, the profile in its ICC tag when one is given. Written through a
// file: libtiff writes nowhere else without more ceremony.
inline Bytes tiff_file(const RgbPicture& picture, const Bytes& profile) {
    const TempFile file(Bytes{}, ".tif");
    TIFF* tiff = TIFFOpen(file.path().c_str(), "w");
    if (tiff == nullptr) return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(picture.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(picture.height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, std::uint32_t(picture.height));
    if (!profile.empty()) TIFFSetField(tiff, TIFFTAG_ICCPROFILE, std::uint32_t(profile.size()), profile.data());
    const std::size_t row_bytes = std::size_t(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y) {
        Bytes row(picture.rgb.begin() + std::ptrdiff_t(std::size_t(y) * row_bytes),
                  picture.rgb.begin() + std::ptrdiff_t(std::size_t(y + 1) * row_bytes));
        TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), 0);
    }
    TIFFClose(tiff);
    return read_bytes(file.path());
}

}  // namespace colour_fixtures
