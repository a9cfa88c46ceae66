#pragma once

#include "platform/graphics/formats/file_format.h"

namespace graphics {

// The JPEG row of the format table.
extern const FileFormat kJpegFormat;

}  // namespace graphics
