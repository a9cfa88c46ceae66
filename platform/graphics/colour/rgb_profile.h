// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace graphics {

// A point of the CIE xy chromaticity diagram.
struct Chromaticity {
    double x = 0;
    double y = 0;
};

// An RGB space as files without an ICC profile describe it: the white point and the three
// primaries (PNG's cHRM, a Windows bitmap's calibrated endpoints).
struct RgbPrimaries {
    Chromaticity white;
    Chromaticity red;
    Chromaticity green;
    Chromaticity blue;
};

// sRGB's own primaries and white point (those of ITU-R BT.709, D65).
inline constexpr RgbPrimaries kSrgbPrimaries{{0.3127, 0.3290}, {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};

// How a channel's stored values decode to linear light: a power (2.2 for a file gamma of 1/2.2),
// sRGB's curve, or the inverse of the BT.709 camera curve.
struct ToneCurve {
    enum class Shape { Power, Srgb, Bt709 };
    Shape shape = Shape::Srgb;
    double exponent = 1;  // a Power's
};
[[nodiscard]] constexpr ToneCurve power_curve(double exponent) { return {ToneCurve::Shape::Power, exponent}; }
inline constexpr ToneCurve kSrgbCurve{ToneCurve::Shape::Srgb};
inline constexpr ToneCurve kBt709Curve{ToneCurve::Shape::Bt709};

// An ICC profile built for `primaries`, red, green and blue decoded by their `curves`. Empty for
// what describes no usable space: a chromaticity outside the diagram (beyond rounding),
// primaries on one line, an exponent not in (0, 10].
[[nodiscard]] std::vector<std::uint8_t> rgb_profile(const RgbPrimaries& primaries,
                                                    const std::array<ToneCurve, 3>& curves);

}  // namespace graphics
