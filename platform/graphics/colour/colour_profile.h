// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/core/bitmap.h"

namespace graphics {

// The largest embedded colour profile we take: JPEG's own limit (255 chunks of 65519 bytes)
// rounded up. A bigger one, or one that inflates past it, is ignored.
inline constexpr std::size_t kMaxProfileBytes = 17 * 1024 * 1024;

// A conversion from a picture's colour profile to sRGB, built once per opened picture and
// applied to what is shown and saved (the view's reduced copy, each rendered wallpaper), never
// to the stored picture. Perceptual intent where the profile has it, relative colorimetric
// otherwise. Applying it from several threads at once is safe.
class ColourTransform {
public:
    // Null when the profile is empty, not an RGB profile, refused by Little CMS, or sRGB in all
    // but name (no colour moves by more than a level): the picture is then taken as sRGB and
    // nothing is converted.
    [[nodiscard]] static std::shared_ptr<const ColourTransform> to_srgb(std::span<const std::uint8_t> icc_profile);

    ~ColourTransform();
    ColourTransform(const ColourTransform&) = delete;
    ColourTransform& operator=(const ColourTransform&) = delete;

    // Converts a display-format bitmap (32 bits, kMasks888) in place, the unused byte kept.
    // Bitmaps of any other format are left as they are.
    void apply(Bitmap& bitmap) const;

    // The same through Little CMS's own 8-bit transform, whatever the profile: what apply()
    // must agree with (within a level) where it takes its faster way.
    void apply_with_little_cms(Bitmap& bitmap) const;

    // The rendering intent in use (Little CMS's INTENT_PERCEPTUAL or INTENT_RELATIVE_COLORIMETRIC).
    [[nodiscard]] std::uint32_t intent() const { return intent_; }

    // Whether apply() takes the faster way of a matrix-shaper profile (see MatrixShaper).
    [[nodiscard]] bool uses_matrix_shaper() const { return matrix_shaper_ != nullptr; }

    struct MatrixShaper;

private:
    [[nodiscard]] bool changes_colours() const;

    ColourTransform(void* transform, std::uint32_t intent, std::unique_ptr<const MatrixShaper> matrix_shaper);

    void* transform_ = nullptr;  // cmsHTRANSFORM, kept out of this header
    std::uint32_t intent_ = 0;
    std::unique_ptr<const MatrixShaper> matrix_shaper_;
};

// Applies `transform` when there is one: the picture's profile, or none for sRGB.
inline void convert_to_srgb(const std::shared_ptr<const ColourTransform>& transform, Bitmap& bitmap) {
    if (transform) transform->apply(bitmap);
}

}  // namespace graphics
