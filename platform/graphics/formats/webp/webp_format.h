#pragma once

#include "platform/graphics/formats/file_format.h"

namespace graphics {

// The WebP row of the format table.
extern const FileFormat kWebpFormat;

}  // namespace graphics
