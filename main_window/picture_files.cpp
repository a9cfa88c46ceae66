#include "main_window/picture_files.h"

#include <algorithm>
#include <cctype>

#include "platform/graphics/picture_loader.h"

namespace picture_files {

namespace {

struct OpenFormat {
    std::vector<std::string> extensions;
    std::vector<std::string> media_types;
};

// Every format the open dialog reads, in the order of its "All pictures" patterns.
const std::vector<OpenFormat>& open_formats() {
    static const std::vector<OpenFormat> formats{
        {{"jpg", "jpeg"}, {"image/jpeg"}},
        {{"bmp"}, {"image/bmp"}},
        {{"png"}, {"image/png"}},
        {{"webp"}, {"image/webp"}},
        {{"heic", "heif", "avif"}, {"image/heif", "image/heic", "image/avif"}},
        {{"tif", "tiff"}, {"image/tiff"}},
    };
    return formats;
}

}  // namespace

std::vector<std::string> media_types() {
    std::vector<std::string> types;
    for (const OpenFormat& format : open_formats())
        types.insert(types.end(), format.media_types.begin(), format.media_types.end());
    return types;
}

std::string all_pictures_patterns() {
    std::string patterns;
    for (const OpenFormat& format : open_formats()) {
        for (const std::string& extension : format.extensions) {
            if (!patterns.empty()) patterns += ';';
            patterns += "*." + extension;
        }
    }
    return patterns;
}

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
