#pragma once

#include "platform/graphics/formats/file_format.h"

namespace graphics {

// The PNG row of the format table.
extern const FileFormat kPngFormat;

}  // namespace graphics
