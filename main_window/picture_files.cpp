#include "main_window/picture_files.h"

#include <algorithm>
#include <cctype>

#include "platform/graphics/formats/picture_loader.h"

namespace picture_files {

graphics::Bitmap load_picture(const std::string& path, int filter_index) {
    if (filter_index == 1 || filter_index == 2) return graphics::load_picture_as(path, graphics::PictureFormat::Jpeg);
    return graphics::load_picture_by_extension(path);
}

std::vector<std::uint8_t> load_colour_profile(const std::string& path, int filter_index) {
    if (filter_index == 1 || filter_index == 2) {
        return graphics::load_colour_profile_as(path, graphics::PictureFormat::Jpeg);
    }
    return graphics::load_colour_profile_by_extension(path);
}

OpenedPicture open_picture_file(const std::string& path, int filter_index) {
    OpenedPicture opened;
    opened.picture = load_picture(path, filter_index);
    opened.icc_profile = load_colour_profile(path, filter_index);
    return opened;
}

int filter_index_for(const std::string& path) {
    std::string ext = graphics::file_extension(path);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "jpg") return 1;
    if (ext == "jpeg") return 2;
    return 3;
}

}  // namespace picture_files
