#pragma once

#include "platform/graphics/formats/file_format.h"

namespace graphics {

// The BMP row of the format table.
extern const FileFormat kBmpFormat;

}  // namespace graphics
