#include "platform/graphics/formats/webp/webp_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "platform/graphics/formats/embedded_profile.h"
#include "platform/graphics/formats/webp/webp_reader.h"

namespace graphics {

namespace {

constexpr std::array<std::string_view, 1> kExtensions{"webp"};
constexpr std::array<std::string_view, 1> kMediaTypes{"image/webp"};

// A RIFF file of form WEBP.
bool has_signature(std::span<const std::uint8_t> first_bytes) {
    return first_bytes.size() >= 12 && std::memcmp(first_bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(first_bytes.data() + 8, "WEBP", 4) == 0;
}

// Today's reader, then the profile from a second read of the file by its name.
DecodedPicture read(std::FILE*, const std::string& path) {
    return {read_webp_file(path), read_colour_profile(path, ProfileContainer::Webp)};
}

DecodedPreview read_reduced(std::FILE*, const std::string& path, Size box) {
    return {read_webp_thumbnail(path, box), read_colour_profile(path, ProfileContainer::Webp)};
}

}  // namespace

constinit const FileFormat kWebpFormat{"WebP",        kExtensions, kMediaTypes, "WebP Image File",
                                       has_signature, read,        read_reduced};

}  // namespace graphics
