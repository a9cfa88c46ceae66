#include "platform/graphics/formats/tiff/tiff_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "platform/graphics/formats/embedded_profile.h"
#include "platform/graphics/formats/tiff/tiff_reader.h"

namespace graphics {

namespace {

constexpr std::array<std::string_view, 2> kExtensions{"tif", "tiff"};
constexpr std::array<std::string_view, 1> kMediaTypes{"image/tiff"};

// Byte order, then 42 (classic) or 43 (BigTIFF) in that order.
bool has_signature(std::span<const std::uint8_t> first_bytes) {
    if (first_bytes.size() < 4) return false;
    const auto starts = [&](const char* four) { return std::memcmp(first_bytes.data(), four, 4) == 0; };
    return starts("II*\0") || starts("MM\0*") || starts("II+\0") || starts("MM\0+");
}

// Today's reader, then the profile from a second read of the file by its name.
DecodedPicture read(std::FILE*, const std::string& path) {
    return {read_tiff_file(path), read_colour_profile(path, ProfileContainer::Tiff)};
}

DecodedPreview read_reduced(std::FILE*, const std::string& path, Size box) {
    return {read_tiff_thumbnail(path, box), read_colour_profile(path, ProfileContainer::Tiff)};
}

}  // namespace

constinit const FileFormat kTiffFormat{"TIFF",        kExtensions, kMediaTypes, "TIFF Image File",
                                       has_signature, read,        read_reduced};

}  // namespace graphics
