/*
 * Picks a reader for a picture file from its name's extension (case ignored) or from a filter
 * index, and sends full decodes, thumbnails and colour-profile reads to it. format_by_extension is
 * the one mapping every entry point shares, and it throws for names it does not know. A filter
 * index of 1 or 2 sends load_picture and load_colour_profile down the JPEG path whatever the
 * extension. filter_index_for turns a path back into such an index, and profile reads give an
 * empty profile instead of throwing.
 */
#include "platform/graphics/picture_loader.h"

#include <algorithm>
#include <cctype>

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/colour_profile.h"
#include "platform/graphics/errors.h"
#include "platform/graphics/heif_reader.h"
#include "platform/graphics/jpeg_reader.h"
#include "platform/graphics/png_reader.h"
#include "platform/graphics/tiff_reader.h"
#include "platform/graphics/webp_reader.h"

namespace graphics {

std::string file_extension(const std::string& path) {
    // Only '/' separates components, so a path without one treats the whole string as the name.
    const std::size_t name_start = path.find_last_of('/') + 1;  // npos + 1 == 0
    const std::size_t dot = path.find_last_of('.');
    // A dot before the name's start belongs to a directory: "a.b/c" has dot 1 below name_start 4
    // and gives no extension, while "dir/photo.JPG" gives "JPG" and "name." gives an empty one.
    if (dot == std::string::npos || dot < name_start) return {};
    return path.substr(dot + 1);
}

namespace {

enum class Format { Bmp, Jpeg, Png, Webp, Tiff, Heif };

// The reader a file name's extension asks for, case ignored; throws for any other extension.
Format format_by_extension(const std::string& path) {
    const std::string ext = file_extension(path);
    // The original spelling in ext is kept for the error messages, and only the lowered copy is
    // compared.
    std::string lower = ext;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });

    if (lower == "bmp") return Format::Bmp;
    if (lower == "jpg" || lower == "jpeg") return Format::Jpeg;
    if (lower == "png") return Format::Png;
    if (lower == "webp") return Format::Webp;
    if (lower == "tif" || lower == "tiff") return Format::Tiff;
    if (lower == "heic" || lower == "heif" || lower == "avif") return Format::Heif;
    // Icons and metafiles get their own message, not the one for unknown extensions.
    if (lower == "ico" || lower == "wmf" || lower == "emf") {
        throw Error("Icons and metafiles cannot be used as a wallpaper source (." + ext + ")");
    }
    throw Error(messages::unknown_extension(ext));
}

}  // namespace

Bitmap load_picture_by_extension(const std::string& path) {
    switch (format_by_extension(path)) {
        case Format::Bmp: return read_bmp_file(path);
        case Format::Jpeg: return read_jpeg_file(path);
        case Format::Png: return read_png_file(path);
        case Format::Webp: return read_webp_file(path);
        case Format::Tiff: return read_tiff_file(path);
        case Format::Heif: return read_heif_file(path);
    }
    // Every enumerator returns above, so only a Format value outside the enum reaches this throw.
    throw Error(messages::unknown_extension(file_extension(path)));
}

Thumbnail load_thumbnail_by_extension(const std::string& path, Size box) {
    switch (format_by_extension(path)) {
        case Format::Bmp: return read_bmp_thumbnail(path, box);
        case Format::Jpeg: return read_jpeg_thumbnail(path, box);
        case Format::Png: return read_png_thumbnail(path, box);
        case Format::Webp: return read_webp_thumbnail(path, box);
        case Format::Tiff: return read_tiff_thumbnail(path, box);
        case Format::Heif: return read_heif_thumbnail(path, box);
    }
    throw Error(messages::unknown_extension(file_extension(path)));
}

Bitmap load_picture(const std::string& path, int filter_index) {
    // Indexes 1 and 2 are what filter_index_for gives for "jpg" and "jpeg", and they force JPEG
    // decoding, so "photo.png" with index 2 still goes to read_jpeg_file.
    if (filter_index == 1 || filter_index == 2) return read_jpeg_file(path);
    return load_picture_by_extension(path);
}

std::vector<std::uint8_t> load_colour_profile(const std::string& path, int filter_index) {
    if (filter_index == 1 || filter_index == 2) return read_colour_profile(path, ProfileContainer::Jpeg);
    ProfileContainer container = ProfileContainer::None;
    // An extension the loader would refuse gives an empty profile, so a profile read never throws
    // for a file name.
    try {
        switch (format_by_extension(path)) {
            case Format::Bmp: container = ProfileContainer::None; break;
            case Format::Jpeg: container = ProfileContainer::Jpeg; break;
            case Format::Png: container = ProfileContainer::Png; break;
            case Format::Webp: container = ProfileContainer::Webp; break;
            case Format::Tiff: container = ProfileContainer::Tiff; break;
            case Format::Heif: container = ProfileContainer::Heif; break;
        }
    } catch (const Error&) {
        return {};
    }
    return read_colour_profile(path, container);
}

// 1 for "jpg", 2 for "jpeg", 3 for anything else, case ignored. Passed back to load_picture, a
// JPEG name then skips the extension mapping.
int filter_index_for(const std::string& path) {
    std::string ext = file_extension(path);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "jpg") return 1;
    if (ext == "jpeg") return 2;
    return 3;
}

}  // namespace graphics
