#include "platform/graphics/formats/embedded_profile.h"

#include <lcms2.h>
#include <libheif/heif.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/formats/jpeg/jpeg_icc.h"
#include "platform/graphics/formats/png/png_chunks.h"

namespace graphics {

namespace {

using Bytes = std::vector<std::uint8_t>;
using Span = std::span<const std::uint8_t>;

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
[[nodiscard]] std::uint32_t little_endian_32(const std::uint8_t* p) {
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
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

// ---- WebP: RIFF WEBP, then chunks; ICCP follows VP8X -----------------------------------------

Scan scan_webp(Span data) {
    Scan scan;
    if (data.size() < 12) {
        scan.needs_more = data.size() >= 4 && std::equal(data.begin(), data.begin() + 4, "RIFF");
        return scan;
    }
    if (!std::equal(data.begin(), data.begin() + 4, "RIFF") ||
        !std::equal(data.begin() + 8, data.begin() + 12, "WEBP")) {
        return scan;
    }
    std::size_t at = 12;
    while (true) {
        if (at > data.size() || data.size() - at < 8) {  // past the end: an odd chunk's padding may be missing
            scan.needs_more = true;
            return scan;
        }
        const Span fourcc = data.subspan(at, 4);
        const std::uint64_t length = little_endian_32(&data[at + 4]);
        const auto is = [&](const char* name) { return std::equal(fourcc.begin(), fourcc.end(), name); };
        if (is("VP8 ") || is("VP8L") || is("ANIM") || is("ANMF") || is("ALPH"))
            return scan;  // pixels: no profile after
        if (data.size() - at - 8 < length) {
            scan.needs_more = true;
            return scan;
        }
        if (is("ICCP")) {
            if (length <= kMaxProfileBytes) scan.profile.assign(data.begin() + at + 8, data.begin() + at + 8 + length);
            return scan;
        }
        at += 8 + length + (length & 1);  // chunks are padded to an even length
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

// ---- TIFF: tag 34675 of the first page, through libtiff --------------------------------------

struct TiffInput {
    std::FILE* file = nullptr;
    Span data;
    std::uint64_t position = 0;
};

tmsize_t tiff_read(thandle_t handle, void* out, tmsize_t length) {
    auto* input = static_cast<TiffInput*>(handle);
    if (length <= 0) return 0;
    if (input->file != nullptr) return static_cast<tmsize_t>(std::fread(out, 1, std::size_t(length), input->file));
    if (input->position >= input->data.size()) return 0;
    const std::uint64_t got = std::min<std::uint64_t>(std::uint64_t(length), input->data.size() - input->position);
    std::memcpy(out, input->data.data() + input->position, got);
    input->position += got;
    return static_cast<tmsize_t>(got);
}
tmsize_t tiff_write(thandle_t, void*, tmsize_t) { return 0; }
toff_t tiff_seek(thandle_t handle, toff_t offset, int whence) {
    auto* input = static_cast<TiffInput*>(handle);
    if (input->file != nullptr) {
        if (offset > std::uint64_t(std::numeric_limits<off_t>::max())) return toff_t(-1);
        if (fseeko(input->file, off_t(offset), whence) != 0) return toff_t(-1);
        return toff_t(ftello(input->file));
    }
    const std::uint64_t base = whence == SEEK_CUR ? input->position : whence == SEEK_END ? input->data.size() : 0;
    input->position = base + offset;
    return input->position;
}
int tiff_close(thandle_t) { return 0; }
toff_t tiff_size(thandle_t handle) {
    auto* input = static_cast<TiffInput*>(handle);
    if (input->file == nullptr) return input->data.size();
    struct stat status {};
    return fstat(fileno(input->file), &status) == 0 ? toff_t(status.st_size) : 0;
}
int tiff_quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

Bytes tiff_profile(TiffInput& input) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr) return {};
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiff_quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiff_quiet, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxProfileBytes));
    TIFF* tiff = TIFFClientOpenExt("picture", "rm", &input, tiff_read, tiff_write, tiff_seek, tiff_close, tiff_size,
                                   nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr) return {};
    Bytes profile;
    std::uint32_t length = 0;
    void* bytes = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &bytes) != 0 && bytes != nullptr &&
        length <= kMaxProfileBytes) {
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        profile.assign(first, first + length);
    }
    TIFFClose(tiff);
    return profile;
}

// ---- HEIF: colr of the primary image, through libheif ----------------------------------------

struct HeifContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HeifHandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct NclxFree {
    void operator()(heif_color_profile_nclx* nclx) const { heif_nclx_color_profile_free(nclx); }
};
struct LcmsProfileClose {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using LcmsProfile = std::unique_ptr<void, LcmsProfileClose>;

// The tone curve of an nclx transfer characteristic, or null for one we do not convert
// (unknown, or a high dynamic range curve, which needs tone mapping).
cmsToneCurve* nclx_tone_curve(int transfer) {
    switch (transfer) {
        case 1:
        case 6:
        case 14:
        case 15: {  // the BT.709 camera curve, inverted
            const cmsFloat64Number bt709[5] = {1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0 / 4.5, 0.081};
            return cmsBuildParametricToneCurve(nullptr, 4, bt709);
        }
        case 13: {  // sRGB
            const cmsFloat64Number srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
            return cmsBuildParametricToneCurve(nullptr, 4, srgb);
        }
        case 4: return cmsBuildGamma(nullptr, 2.2);
        case 5: return cmsBuildGamma(nullptr, 2.8);
        case 8: return cmsBuildGamma(nullptr, 1.0);
        default: return nullptr;
    }
}

// An ICC profile built from nclx primaries and transfer curve; empty for sRGB's own primaries
// (or none given), which need no conversion, and for what we cannot convert.
Bytes profile_from_nclx(const heif_color_profile_nclx& nclx) {
    const int primaries = nclx.color_primaries;
    if (primaries == heif_color_primaries_ITU_R_BT_709_5 || primaries == heif_color_primaries_unspecified) return {};
    const auto valid = [](float x, float y) { return x > 0.0f && x < 1.0f && y > 0.0f && y < 1.0f; };
    if (!valid(nclx.color_primary_red_x, nclx.color_primary_red_y) ||
        !valid(nclx.color_primary_green_x, nclx.color_primary_green_y) ||
        !valid(nclx.color_primary_blue_x, nclx.color_primary_blue_y) ||
        !valid(nclx.color_primary_white_x, nclx.color_primary_white_y)) {
        return {};
    }
    cmsToneCurve* curve = nclx_tone_curve(nclx.transfer_characteristics);
    if (curve == nullptr) return {};
    const cmsCIExyY white{nclx.color_primary_white_x, nclx.color_primary_white_y, 1.0};
    const cmsCIExyYTRIPLE rgb{{nclx.color_primary_red_x, nclx.color_primary_red_y, 1.0},
                              {nclx.color_primary_green_x, nclx.color_primary_green_y, 1.0},
                              {nclx.color_primary_blue_x, nclx.color_primary_blue_y, 1.0}};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const LcmsProfile profile(cmsCreateRGBProfile(&white, &rgb, curves));
    cmsFreeToneCurve(curve);
    if (!profile) return {};
    cmsUInt32Number size = 0;
    if (cmsSaveProfileToMem(profile.get(), nullptr, &size) == 0 || size == 0) return {};
    Bytes bytes(size);
    if (cmsSaveProfileToMem(profile.get(), bytes.data(), &size) == 0) return {};
    return bytes;
}

Bytes heif_profile(heif_context* context) {
    heif_image_handle* primary = nullptr;
    if (heif_context_get_primary_image_handle(context, &primary).code != heif_error_Ok) return {};
    const std::unique_ptr<heif_image_handle, HeifHandleRelease> handle(primary);
    switch (heif_image_handle_get_color_profile_type(primary)) {
        case heif_color_profile_type_prof:
        case heif_color_profile_type_rICC: {
            const std::size_t size = heif_image_handle_get_raw_color_profile_size(primary);
            if (size == 0 || size > kMaxProfileBytes) return {};
            Bytes bytes(size);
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

std::unique_ptr<heif_context, HeifContextFree> new_heif_context() {
    std::unique_ptr<heif_context, HeifContextFree> context(heif_context_alloc());
    if (context) {
        heif_context_set_maximum_image_size_limit(context.get(),
                                                  static_cast<int>(std::min<std::int64_t>(kMaxPixels, INT32_MAX)));
    }
    return context;
}

}  // namespace

std::vector<std::uint8_t> colour_profile_of(std::span<const std::uint8_t> data, ProfileContainer container) {
    try {
        switch (container) {
            case ProfileContainer::Jpeg: return scan_jpeg(data).profile;
            case ProfileContainer::Png: return scan_png(data).profile;
            case ProfileContainer::Webp: return scan_webp(data).profile;
            case ProfileContainer::Tiff: {
                TiffInput input;
                input.data = data;
                return tiff_profile(input);
            }
            case ProfileContainer::Heif: {
                const auto context = new_heif_context();
                if (!context ||
                    heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr).code !=
                        heif_error_Ok) {
                    return {};
                }
                return heif_profile(context.get());
            }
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
            case ProfileContainer::Webp: return scan_file_start(path, scan_webp);
            case ProfileContainer::Tiff: {
                const UniqueFile file = open_for_reading(path);
                TiffInput input;
                input.file = file.get();
                return tiff_profile(input);
            }
            case ProfileContainer::Heif: {
                const auto context = new_heif_context();
                if (!context ||
                    heif_context_read_from_file(context.get(), path.c_str(), nullptr).code != heif_error_Ok) {
                    return {};
                }
                return heif_profile(context.get());
            }
            case ProfileContainer::None: return {};
        }
    } catch (const std::exception&) {
    }
    return {};
}

}  // namespace graphics
