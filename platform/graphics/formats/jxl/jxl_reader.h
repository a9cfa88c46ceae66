#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/core/bitmap.h"
#include "platform/graphics/core/thumbnail.h"

namespace graphics {

// Whether `first_bytes` start a JPEG XL file: a bare codestream (FF 0A) or the ISO BMFF
// container that wraps one (its 12-byte "JXL " signature box).
[[nodiscard]] bool is_jxl(std::span<const std::uint8_t> first_bytes);

// A JPEG XL picture with the ICC profile of the colour space its pixels are in; the profile is
// empty when that space is sRGB.
struct JxlPicture {
    Bitmap bitmap;
    std::vector<std::uint8_t> icc_profile;
};

// Decodes a JPEG XL file (bare codestream or container; of an animation, its first frame) into a
// 24-bit bitmap, turned upright by the orientation its codestream records, transparency put over
// white. libjxl decodes lossy (XYB) files into a colour space of its choosing: the profile
// returned is that space's, not necessarily the one the file was made from. The declared size is
// checked against kMaxPixels before anything is allocated; other faults throw
// Error("JPEG XL error: <reason>").
[[nodiscard]] JxlPicture decode_jxl(std::span<const std::uint8_t> data);

// The same from a file, opened once and held in memory while it decodes.
[[nodiscard]] JxlPicture read_jxl_file(const std::string& path);

// The file's upright size and a 24-bit copy of exactly fit_inside(size, box), sampled by nearest
// pixel as libjxl hands over its pixels (the full-size picture is never held), with the profile
// as read_jxl_file gives it.
struct JxlThumbnail {
    Thumbnail thumbnail;
    std::vector<std::uint8_t> icc_profile;
};
[[nodiscard]] JxlThumbnail read_jxl_thumbnail(const std::string& path, Size box);

}  // namespace graphics
