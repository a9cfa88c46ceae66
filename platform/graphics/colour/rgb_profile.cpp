// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/colour/rgb_profile.h"

#include <lcms2.h>

#include <memory>

namespace graphics {

namespace {

struct ProfileClose {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct CurveFree {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
using Curve = std::unique_ptr<cmsToneCurve, CurveFree>;

// Inside the diagram, give or take the rounding of colorants adapted to another white (a wide
// gamut's red can come out a hair past the edge).
[[nodiscard]] bool inside_diagram(Chromaticity c) {
    constexpr double kSlack = 0.01;
    return c.x >= -kSlack && c.y > 0 && c.x + c.y <= 1 + kSlack;
}

// Little CMS's curve for `curve`, or null for an exponent out of range.
Curve lcms_curve(const ToneCurve& curve) {
    switch (curve.shape) {
        case ToneCurve::Shape::Power:
            if (!(curve.exponent > 0 && curve.exponent <= 10)) return nullptr;
            return Curve(cmsBuildGamma(nullptr, curve.exponent));
        case ToneCurve::Shape::Srgb: {
            const cmsFloat64Number srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
            return Curve(cmsBuildParametricToneCurve(nullptr, 4, srgb));
        }
        case ToneCurve::Shape::Bt709: {
            const cmsFloat64Number bt709[5] = {1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0 / 4.5, 0.081};
            return Curve(cmsBuildParametricToneCurve(nullptr, 4, bt709));
        }
    }
    return nullptr;
}

}  // namespace

std::vector<std::uint8_t> rgb_profile(const RgbPrimaries& primaries, const std::array<ToneCurve, 3>& curves) {
    for (const Chromaticity c : {primaries.white, primaries.red, primaries.green, primaries.blue}) {
        if (!inside_diagram(c)) return {};
    }
    // Twice the area of the primaries' triangle: none when they lie on one line.
    const double area = (primaries.green.x - primaries.red.x) * (primaries.blue.y - primaries.red.y) -
                        (primaries.blue.x - primaries.red.x) * (primaries.green.y - primaries.red.y);
    if (area > -1e-6 && area < 1e-6) return {};

    std::array<Curve, 3> built;
    for (std::size_t i = 0; i < built.size(); ++i) {
        built[i] = lcms_curve(curves[i]);
        if (!built[i]) return {};
    }
    const cmsCIExyY white{primaries.white.x, primaries.white.y, 1.0};
    const cmsCIExyYTRIPLE rgb{{primaries.red.x, primaries.red.y, 1.0},
                              {primaries.green.x, primaries.green.y, 1.0},
                              {primaries.blue.x, primaries.blue.y, 1.0}};
    cmsToneCurve* const transfer[3] = {built[0].get(), built[1].get(), built[2].get()};
    const std::unique_ptr<void, ProfileClose> profile(cmsCreateRGBProfile(&white, &rgb, transfer));
    if (!profile) return {};
    cmsUInt32Number size = 0;
    if (cmsSaveProfileToMem(profile.get(), nullptr, &size) == 0 || size == 0) return {};
    std::vector<std::uint8_t> bytes(size);
    if (cmsSaveProfileToMem(profile.get(), bytes.data(), &size) == 0) return {};
    bytes.resize(size);
    return bytes;
}

}  // namespace graphics
