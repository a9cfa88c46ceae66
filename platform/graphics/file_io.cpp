#include "platform/graphics/file_io.h"

#include "platform/graphics/errors.h"

namespace graphics {

UniqueFile open_for_reading(const std::string& path) {
    UniqueFile file(std::fopen(path.c_str(), "rb"));
    if (!file) throw Error(messages::cannot_open(path));
    return file;
}

}  // namespace graphics
