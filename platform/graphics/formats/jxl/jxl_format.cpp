#include "platform/graphics/formats/jxl/jxl_format.h"

#include <array>
#include <string_view>

#include "platform/graphics/formats/jxl/jxl_reader.h"

namespace graphics {

namespace {

constexpr std::array<std::string_view, 1> kExtensions{"jxl"};
constexpr std::array<std::string_view, 1> kMediaTypes{"image/jxl"};

DecodedPicture read(std::FILE* file, const std::string&) { return read_jxl(file); }

DecodedPreview read_reduced(std::FILE* file, const std::string&, Size box) { return read_jxl_reduced(file, box); }

}  // namespace

constinit const FileFormat kJxlFormat{"JPEG XL", kExtensions, kMediaTypes, "JPEG XL", is_jxl, read, read_reduced};

}  // namespace graphics
