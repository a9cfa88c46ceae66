#pragma once

#include "platform/graphics/formats/file_format.h"

namespace graphics {

// The HEIF row of the format table.
extern const FileFormat kHeifFormat;

}  // namespace graphics
