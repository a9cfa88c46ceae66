#pragma once

#include "platform/graphics/formats/file_format.h"

namespace graphics {

// The JPEG XL row of the format table.
extern const FileFormat kJxlFormat;

}  // namespace graphics
