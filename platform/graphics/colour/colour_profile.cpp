// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/colour/colour_profile.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace graphics {

namespace {

struct LcmsProfileClose {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using LcmsProfile = std::unique_ptr<void, LcmsProfileClose>;

}  // namespace

// ---- The transform ---------------------------------------------------------------------------

// Most camera and display profiles (sRGB, Display P3, Adobe RGB) are matrix-shapers: a tone curve
// per channel, a 3 x 3 matrix into the connection space, and the same back out for sRGB. Little
// CMS's generic 8-bit worker spends about 8 ns a pixel on them through its per-pixel formatters;
// the same arithmetic over tables built from the profiles' own curves and colorants (fixed point
// with 14 fraction bits, as Little CMS's own matrix-shaper optimisation uses) takes a fraction
// of that, which keeps a 480 x 480 wallpaper well under a few milliseconds.
struct ColourTransform::MatrixShaper {
    static constexpr int kFractionBits = 14;
    static constexpr std::int32_t kOne = 1 << kFractionBits;

    std::array<std::array<std::int32_t, 256>, 3> linear{};  // r, g, b: 8-bit value -> linear light
    std::array<std::array<std::int32_t, 3>, 3> matrix{};    // linear source r, g, b -> linear sRGB r, g, b
    std::array<std::uint8_t, kOne + 1> encode{};            // linear sRGB -> 8-bit sRGB

    // In runs of kRun pixels: table look-ups, then the matrix over plain arrays (which the
    // compiler vectorises), then look-ups again.
    void convert(std::uint8_t* bgrx, int pixels) const {
        constexpr int kRun = 256;
        alignas(32) std::array<std::int32_t, kRun> r{}, g{}, b{}, out_r{}, out_g{}, out_b{};
        for (int start = 0; start < pixels; start += kRun) {
            const int n = std::min(kRun, pixels - start);
            std::uint8_t* p = bgrx + static_cast<std::ptrdiff_t>(start) * 4;
            for (int i = 0; i < n; ++i) {
                b[i] = linear[2][p[4 * i]];
                g[i] = linear[1][p[4 * i + 1]];
                r[i] = linear[0][p[4 * i + 2]];
            }
            mix(0, r, g, b, out_r);
            mix(1, r, g, b, out_g);
            mix(2, r, g, b, out_b);
            for (int i = 0; i < n; ++i) {
                p[4 * i] = encode[static_cast<std::size_t>(out_b[i])];
                p[4 * i + 1] = encode[static_cast<std::size_t>(out_g[i])];
                p[4 * i + 2] = encode[static_cast<std::size_t>(out_r[i])];
            }
        }
    }

    // One output channel: a row of the matrix over the linear input, clamped to 0..kOne. The
    // whole run every time (a short last run computes a tail it then ignores): a fixed count is
    // what lets the compiler vectorise at -O2.
    template <std::size_t N>
    void mix(std::size_t row, const std::array<std::int32_t, N>& r, const std::array<std::int32_t, N>& g,
             const std::array<std::int32_t, N>& b, std::array<std::int32_t, N>& out) const {
        const std::int32_t mr = matrix[row][0], mg = matrix[row][1], mb = matrix[row][2];
        for (std::size_t i = 0; i < N; ++i) {
            const std::int32_t v = (mr * r[i] + mg * g[i] + mb * b[i] + (kOne / 2)) >> kFractionBits;
            out[i] = std::min(std::max(v, 0), kOne);
        }
    }
};

namespace {

using Matrix3 = std::array<std::array<double, 3>, 3>;

// The colorants of an RGB matrix-shaper profile as columns (connection space XYZ, D50), and its
// tone curves (owned by the profile). False when a tag is missing.
bool read_matrix_shaper(cmsHPROFILE profile, Matrix3& colorants, std::array<const cmsToneCurve*, 3>& curves) {
    const cmsTagSignature colorant_tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    const cmsTagSignature curve_tags[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int c = 0; c < 3; ++c) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorant_tags[c]));
        curves[std::size_t(c)] = static_cast<const cmsToneCurve*>(cmsReadTag(profile, curve_tags[c]));
        if (xyz == nullptr || curves[std::size_t(c)] == nullptr) return false;
        colorants[0][std::size_t(c)] = xyz->X;
        colorants[1][std::size_t(c)] = xyz->Y;
        colorants[2][std::size_t(c)] = xyz->Z;
    }
    return true;
}

std::optional<Matrix3> inverse(const Matrix3& m) {
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (!(std::abs(det) > 1e-9)) return std::nullopt;
    Matrix3 r{};
    r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return r;
}

struct ToneCurveFree {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};

// The tables of a matrix-shaper source to sRGB, or null where Little CMS must do the work: a
// profile with lookup tables for the intent (they take precedence over its matrix), a missing
// tag, or a matrix too extreme for 32-bit fixed point.
std::unique_ptr<const ColourTransform::MatrixShaper> build_matrix_shaper(cmsHPROFILE source, cmsHPROFILE srgb,
                                                                         std::uint32_t intent) {
    using Tables = ColourTransform::MatrixShaper;
    if (cmsIsMatrixShaper(source) == 0 || cmsIsCLUT(source, intent, LCMS_USED_AS_INPUT) != 0) return nullptr;
    Matrix3 source_colorants{}, srgb_colorants{};
    std::array<const cmsToneCurve*, 3> source_curves{}, srgb_curves{};
    if (!read_matrix_shaper(source, source_colorants, source_curves) ||
        !read_matrix_shaper(srgb, srgb_colorants, srgb_curves)) {
        return nullptr;
    }
    const std::optional<Matrix3> from_xyz = inverse(srgb_colorants);
    if (!from_xyz) return nullptr;
    const std::unique_ptr<cmsToneCurve, ToneCurveFree> encode_curve(cmsReverseToneCurve(srgb_curves[0]));
    if (!encode_curve) return nullptr;

    auto tables = std::make_unique<Tables>();
    for (std::size_t row = 0; row < 3; ++row) {
        double row_weight = 0;
        for (std::size_t column = 0; column < 3; ++column) {
            double v = 0;
            for (std::size_t k = 0; k < 3; ++k) v += (*from_xyz)[row][k] * source_colorants[k][column];
            row_weight += std::abs(v);
            tables->matrix[row][column] = static_cast<std::int32_t>(std::lround(v * Tables::kOne));
        }
        if (!(row_weight <= 5.0)) return nullptr;  // 5 x 2^14 x 2^14 stays inside 32 bits
    }
    for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t i = 0; i < 256; ++i) {
            const double light =
                cmsEvalToneCurveFloat(source_curves[c], static_cast<cmsFloat32Number>(static_cast<double>(i) / 255.0));
            tables->linear[c][i] = static_cast<std::int32_t>(std::lround(std::clamp(light, 0.0, 1.0) * Tables::kOne));
        }
    }
    for (std::size_t i = 0; i <= static_cast<std::size_t>(Tables::kOne); ++i) {
        const double value =
            cmsEvalToneCurveFloat(encode_curve.get(), static_cast<cmsFloat32Number>(double(i) / Tables::kOne));
        tables->encode[i] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    }
    return tables;
}

}  // namespace

ColourTransform::ColourTransform(void* transform, std::uint32_t intent,
                                 std::unique_ptr<const MatrixShaper> matrix_shaper)
    : transform_(transform), intent_(intent), matrix_shaper_(std::move(matrix_shaper)) {}

std::shared_ptr<const ColourTransform> ColourTransform::to_srgb(std::span<const std::uint8_t> icc_profile) {
    if (icc_profile.empty() || icc_profile.size() > kMaxProfileBytes) return nullptr;
    const LcmsProfile source(
        cmsOpenProfileFromMem(icc_profile.data(), static_cast<cmsUInt32Number>(icc_profile.size())));
    if (!source || cmsGetColorSpace(source.get()) != cmsSigRgbData) return nullptr;
    const LcmsProfile srgb(cmsCreate_sRGBProfile());
    if (!srgb) return nullptr;
    const std::uint32_t intent = cmsIsIntentSupported(source.get(), INTENT_PERCEPTUAL, LCMS_USED_AS_INPUT) != 0
                                     ? INTENT_PERCEPTUAL
                                     : INTENT_RELATIVE_COLORIMETRIC;
    // Little CMS builds the transform in any case: it is what refuses a broken profile, and the
    // way for profiles the tables cannot stand for. No cache of the last pixel: applying it is
    // then safe from any thread, and no slower.
    cmsHTRANSFORM transform =
        cmsCreateTransform(source.get(), TYPE_BGRA_8, srgb.get(), TYPE_BGRA_8, intent, cmsFLAGS_NOCACHE);
    if (transform == nullptr) return nullptr;
    std::shared_ptr<const ColourTransform> converter(
        new ColourTransform(transform, intent, build_matrix_shaper(source.get(), srgb.get(), intent)));
    // Most cameras tag their photos with an sRGB profile: converting would cost every render
    // and move colours by a level here and there for nothing.
    return converter->changes_colours() ? converter : nullptr;
}

// Whether any colour of a grid through the whole cube (every fifth level of each channel, both
// ends included) comes out more than a level away from where it went in.
bool ColourTransform::changes_colours() const {
    constexpr int kSteps = 52;
    Bitmap grid(kSteps * kSteps, kSteps, 32);
    for (int b = 0; b < kSteps; ++b) {
        std::uint8_t* p = grid.row(b);
        for (int g = 0; g < kSteps; ++g) {
            for (int r = 0; r < kSteps; ++r, p += 4) {
                p[0] = static_cast<std::uint8_t>(b * 5);
                p[1] = static_cast<std::uint8_t>(g * 5);
                p[2] = static_cast<std::uint8_t>(r * 5);
            }
        }
    }
    apply(grid);
    for (int b = 0; b < kSteps; ++b) {
        const std::uint8_t* p = grid.row(b);
        for (int g = 0; g < kSteps; ++g) {
            for (int r = 0; r < kSteps; ++r, p += 4) {
                if (std::abs(p[0] - b * 5) > 1 || std::abs(p[1] - g * 5) > 1 || std::abs(p[2] - r * 5) > 1) return true;
            }
        }
    }
    return false;
}

ColourTransform::~ColourTransform() { cmsDeleteTransform(transform_); }

void ColourTransform::apply(Bitmap& bitmap) const {
    if (!matrix_shaper_) {
        apply_with_little_cms(bitmap);
        return;
    }
    if (bitmap.empty() || bitmap.bits_per_pixel() != 32 || bitmap.masks() != kMasks888) return;
    for (int y = 0; y < bitmap.height(); ++y) matrix_shaper_->convert(bitmap.row(y), bitmap.width());
}

void ColourTransform::apply_with_little_cms(Bitmap& bitmap) const {
    if (bitmap.empty() || bitmap.bits_per_pixel() != 32 || bitmap.masks() != kMasks888) return;
    // The unused fourth byte rides along as an extra channel Little CMS leaves alone in place.
    cmsDoTransformLineStride(transform_, bitmap.row(0), bitmap.row(0), static_cast<cmsUInt32Number>(bitmap.width()),
                             static_cast<cmsUInt32Number>(bitmap.height()),
                             static_cast<cmsUInt32Number>(bitmap.stride()),
                             static_cast<cmsUInt32Number>(bitmap.stride()), 0, 0);
}

}  // namespace graphics
