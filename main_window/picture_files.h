#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/core/bitmap.h"

// Zarvo's picture files: what its open and save dialogs offer, and which reader a choice in
// them asks for. Pure code, apart from any widget.
namespace picture_files {

// The picture file types the save dialog offers, by 1-based filter index: the handhelds take
// JPEG and BMP only.
inline constexpr const char* kSavePictureFilter =
    "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp";

// The picture file types the open dialog offers, by 1-based filter index: the save dialog's
// three first, at the same indexes, then the formats we only read.
inline constexpr const char* kPictureFilter =
    "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp"
    "|All pictures (*.jpg *.jpeg *.bmp *.png *.webp *.heic *.heif *.avif *.tif *.tiff)"
    "|*.jpg;*.jpeg;*.bmp;*.png;*.webp;*.heic;*.heif;*.avif;*.tif;*.tiff"
    "|PNG Image File (*.png)|*.png"
    "|WebP Image File (*.webp)|*.webp"
    "|HEIF Image File (*.heic *.heif *.avif)|*.heic;*.heif;*.avif"
    "|TIFF Image File (*.tif *.tiff)|*.tif;*.tiff";

// Loads the file chosen in the open dialog: filter index 1 or 2 reads JPEG whatever the name,
// any other index goes by the extension.
[[nodiscard]] graphics::Bitmap load_picture(const std::string& path, int filter_index);

// The ICC profile embedded in the file load_picture(path, filter_index) reads, by the same
// choice of reader; empty when it has none, or a malformed one. Never throws.
[[nodiscard]] std::vector<std::uint8_t> load_colour_profile(const std::string& path, int filter_index);

// A photo as opened: its upright pixels and the ICC profile it carries (empty for none).
struct OpenedPicture {
    graphics::Bitmap picture;
    std::vector<std::uint8_t> icc_profile;
};

// Opens the file chosen in the open dialog, pixels and profile, by the choice of reader
// load_picture makes. Throws graphics::Error as load_picture does. Safe to call off the
// window's thread: it touches nothing but the file and what it returns.
[[nodiscard]] OpenedPicture open_picture_file(const std::string& path, int filter_index);

// The open dialog's filter index that suits a file named from outside (command line, a drop):
// "jpg" 1, "jpeg" 2, case ignored; any other name 3, which goes by its extension.
[[nodiscard]] int filter_index_for(const std::string& path);

}  // namespace picture_files
