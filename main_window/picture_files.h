// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/bitmap.h"
#include "platform/graphics/core/pixel_ops.h"

// Zarvo's picture files: what its open and save dialogs offer, which reader a choice in them
// asks for, and the wallpaper written from a photo. Pure code, apart from any widget.
namespace picture_files {

// A type a wallpaper is written as, one row each in output_types(): the handhelds take JPEG
// and BMP only. Adding a type is one row there (and its FileType in set_saving.h).
struct OutputType {
    std::string_view caption;                      // the save dialog's filter caption: "JPEG Image File"
    std::span<const std::string_view> extensions;  // lower case, no dot; Save Set writes the first
    std::vector<std::uint8_t> (*encode)(const graphics::Bitmap& wallpaper);
};

// The output types in the order the save dialog and Save Set offer them: JPEG, BMP.
[[nodiscard]] std::span<const OutputType> output_types();

// What a save dialog filter writes: its type and the extension it adds (no dot).
struct SaveChoice {
    const OutputType* type = nullptr;  // null for a filter index the dialog does not have
    std::string_view extension;
};

// The save dialog's filters by 1-based index, one per extension of each output type in the
// table's order: "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp".
[[nodiscard]] const std::string& save_picture_filter();
inline const char* const kSavePictureFilter = save_picture_filter().c_str();
[[nodiscard]] SaveChoice save_choice(int filter_index);

// The open dialog's first filters, by 1-based index: a JPEG by ".jpg", by ".jpeg", a bitmap.
inline constexpr int kOpenJpgFilter = 1;
inline constexpr int kOpenJpegFilter = 2;
inline constexpr int kOpenBmpFilter = 3;

// The picture file types the open dialog offers, by 1-based filter index: the three above,
// then "All pictures" with every extension of the format table, then a filter for each format
// the table gives a caption, in the table's order.
[[nodiscard]] const std::string& open_picture_filter();
inline const char* const kPictureFilter = open_picture_filter().c_str();

// The pixels of the file chosen in the open dialog, as open_picture_file reads them.
[[nodiscard]] graphics::Bitmap load_picture(const std::string& path, int filter_index);

// The ICC profile of the file open_picture_file reads; empty when it has none, a malformed
// one, or when the file cannot be read. Never throws.
[[nodiscard]] std::vector<std::uint8_t> load_colour_profile(const std::string& path, int filter_index);

// A photo as opened: its upright pixels and the ICC profile it carries (empty for none).
struct OpenedPicture {
    graphics::Bitmap picture;
    std::vector<std::uint8_t> icc_profile;
};

// Opens the file chosen in the open dialog, pixels and profile from one open and one read:
// filter index 1 or 2 names JPEG whatever the name, any other index the format of the
// extension; a file whose first bytes are another format's opens as that format, and so does
// a file whose extension names no format, or that has none. Throws
// graphics::Error with the named reader's report, or the empty picture's when a file holds no
// pixels. Safe to call off the window's thread: it touches nothing but the file and what it
// returns.
[[nodiscard]] OpenedPicture open_picture_file(const std::string& path, int filter_index);

// The open dialog's filter index that suits a file named from outside (command line, a drop):
// "jpg" 1, "jpeg" 2, case ignored; any other name 3, which goes by its extension (or, with none
// the table knows, by its content).
[[nodiscard]] int filter_index_for(const std::string& path);

// The wallpaper of `crop` of a photo at the target's size, smooth or by nearest pixel, in sRGB:
// what the window shows, and so what Save and Save Set write. `out` is reused where it can be.
void render_wallpaper(graphics::Bitmap& out, const graphics::Bitmap& photo, graphics::SourceRect crop, int width,
                      int height, bool smooth, const std::shared_ptr<const graphics::ColourTransform>& to_srgb);

}  // namespace picture_files
