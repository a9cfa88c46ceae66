#include "platform/graphics/formats/picture_loader.h"

#include <algorithm>
#include <cctype>

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/bmp/bmp_reader.h"
#include "platform/graphics/formats/heif/heif_reader.h"
#include "platform/graphics/formats/jpeg/jpeg_reader.h"
#include "platform/graphics/formats/png/png_reader.h"
#include "platform/graphics/formats/tiff/tiff_reader.h"
#include "platform/graphics/formats/webp/webp_reader.h"

namespace graphics {

std::string file_extension(const std::string& path) {
    const std::size_t name_start = path.find_last_of('/') + 1;  // npos + 1 == 0
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < name_start) return {};
    return path.substr(dot + 1);
}

namespace {

// The reader a file name's extension asks for, case ignored; throws for any other extension.
PictureFormat format_by_extension(const std::string& path) {
    const std::string ext = file_extension(path);
    std::string lower = ext;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });

    if (lower == "bmp") return PictureFormat::Bmp;
    if (lower == "jpg" || lower == "jpeg") return PictureFormat::Jpeg;
    if (lower == "png") return PictureFormat::Png;
    if (lower == "webp") return PictureFormat::Webp;
    if (lower == "tif" || lower == "tiff") return PictureFormat::Tiff;
    if (lower == "heic" || lower == "heif" || lower == "avif") return PictureFormat::Heif;
    if (lower == "ico" || lower == "wmf" || lower == "emf") {
        throw Error(messages::not_a_picture_source(ext));
    }
    throw Error(messages::unknown_extension(ext));
}

}  // namespace

Bitmap load_picture_as(const std::string& path, PictureFormat format) {
    switch (format) {
        case PictureFormat::Bmp: return read_bmp_file(path);
        case PictureFormat::Jpeg: return read_jpeg_file(path);
        case PictureFormat::Png: return read_png_file(path);
        case PictureFormat::Webp: return read_webp_file(path);
        case PictureFormat::Tiff: return read_tiff_file(path);
        case PictureFormat::Heif: return read_heif_file(path);
    }
    throw Error(messages::unknown_extension(file_extension(path)));
}

Bitmap load_picture_by_extension(const std::string& path) { return load_picture_as(path, format_by_extension(path)); }

Thumbnail load_thumbnail_by_extension(const std::string& path, Size box) {
    switch (format_by_extension(path)) {
        case PictureFormat::Bmp: return read_bmp_thumbnail(path, box);
        case PictureFormat::Jpeg: return read_jpeg_thumbnail(path, box);
        case PictureFormat::Png: return read_png_thumbnail(path, box);
        case PictureFormat::Webp: return read_webp_thumbnail(path, box);
        case PictureFormat::Tiff: return read_tiff_thumbnail(path, box);
        case PictureFormat::Heif: return read_heif_thumbnail(path, box);
    }
    throw Error(messages::unknown_extension(file_extension(path)));
}

std::vector<std::uint8_t> load_colour_profile_as(const std::string& path, PictureFormat format) {
    ProfileContainer container = ProfileContainer::None;
    switch (format) {
        case PictureFormat::Bmp: container = ProfileContainer::None; break;
        case PictureFormat::Jpeg: container = ProfileContainer::Jpeg; break;
        case PictureFormat::Png: container = ProfileContainer::Png; break;
        case PictureFormat::Webp: container = ProfileContainer::Webp; break;
        case PictureFormat::Tiff: container = ProfileContainer::Tiff; break;
        case PictureFormat::Heif: container = ProfileContainer::Heif; break;
    }
    return read_colour_profile(path, container);
}

std::vector<std::uint8_t> load_colour_profile_by_extension(const std::string& path) {
    PictureFormat format = PictureFormat::Bmp;
    try {
        format = format_by_extension(path);
    } catch (const Error&) {
        return {};
    }
    return load_colour_profile_as(path, format);
}

}  // namespace graphics
