#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/core/bitmap.h"
#include "platform/graphics/core/thumbnail.h"

namespace graphics {

// The extension of a path's file name without its dot ("" when it has none).
[[nodiscard]] std::string file_extension(const std::string& path);

// The formats there is a reader for.
enum class PictureFormat { Bmp, Jpeg, Png, Webp, Tiff, Heif };

// Loads a picture with the reader of the format given, whatever the file's name.
[[nodiscard]] Bitmap load_picture_as(const std::string& path, PictureFormat format);

// Loads a picture by its file name's extension, case ignored: "bmp" as a Windows bitmap,
// "jpg"/"jpeg" as JPEG, "png" as PNG, "webp" as WebP, "tif"/"tiff" as TIFF, "heic"/"heif"/"avif" as HEIF. Icons and
// metafiles are refused; any other extension gives "Unknown picture file extension (.ext)".
[[nodiscard]] Bitmap load_picture_by_extension(const std::string& path);

// The same choice of reader for a preview: the size from the header and a reduced copy for a
// box of `box` (see Thumbnail), never a decode of the whole picture.
[[nodiscard]] Thumbnail load_thumbnail_by_extension(const std::string& path, Size box);

// The ICC profile embedded in the file load_picture_as(path, format) reads; empty when it has
// none, or a malformed one. Never throws.
[[nodiscard]] std::vector<std::uint8_t> load_colour_profile_as(const std::string& path, PictureFormat format);

// The same by the file name's extension, as load_picture_by_extension chooses; empty for an
// extension no reader takes. Never throws.
[[nodiscard]] std::vector<std::uint8_t> load_colour_profile_by_extension(const std::string& path);

}  // namespace graphics
