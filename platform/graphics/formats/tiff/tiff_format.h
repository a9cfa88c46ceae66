#pragma once

#include "platform/graphics/formats/file_format.h"

namespace graphics {

// The TIFF row of the format table.
extern const FileFormat kTiffFormat;

}  // namespace graphics
