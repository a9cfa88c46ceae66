// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main_window/picture_files.h"
#include "platform/graphics/core/pixel_ops.h"
#include "platform/graphics/core/thumbnail.h"
#include "subject/subject.h"

class QWidget;

// File > Save Set: every photo of a set written with its own frame at the current target.
namespace set_saving {

// The type of the files written: a row of picture_files::output_types(), in its order.
enum class FileType { Jpeg, Bmp };

// One photo of the set as it is to be saved.
struct PhotoToSave {
    std::string path;      // the photo's file, in the system's file name encoding
    int filter_index = 3;  // the reader choice, as picture_files::open_picture_file takes it
    // The crop in picture pixels for the upright picture's size: the photo's own frame, or the
    // one it would start with when it has never been shown. Pure and safe to call from any thread.
    std::function<graphics::SourceRect(graphics::Size picture)> crop_for;
    // Set instead for a photo that starts on its subject (Device > Start on Subject, never
    // framed): the worker finds the subject of the decoded photo and asks this for the crop.
    std::function<graphics::SourceRect(graphics::Size picture, const subject::Subject& found)> crop_on_subject = {};
};

// What every photo is saved as: the current target's size and rendering.
struct SetTarget {
    int output_width = 0;
    int output_height = 0;
    bool smooth = false;  // Device > Smooth scaling
};

// Asks for a folder and a type, then writes the set, with the progress dialog, the question
// about existing files and the closing list of failures. Returns when all is written or the user
// cancelled; the window keeps painting meanwhile.
void save_set(QWidget* parent, const std::vector<PhotoToSave>& photos, const SetTarget& target);

// The row of picture_files::output_types() for the type.
[[nodiscard]] const picture_files::OutputType& output_type(FileType type);
// The extension Save Set writes for the type: ".jpg" or ".bmp".
[[nodiscard]] std::string extension_of(FileType type);

// For tests: how Save Set asks whether its folder takes files (set_folder::probe_write unless
// replaced; null puts that back).
void set_write_probe(std::function<int(const std::string& folder)> probe);

// One photo's file as File > Save would write it with the same frame: the photo decoded, its
// crop rendered at the target's size (nearest pixel, or area averaging when smooth), converted
// to sRGB by the photo's profile, and encoded (JPEG at quality 90, or BMP). Throws
// graphics::Error as Open or Save would. Touches nothing but the photo's file, so workers run it
// side by side.
[[nodiscard]] std::vector<std::uint8_t> wallpaper_file_bytes(const PhotoToSave& photo, const SetTarget& target,
                                                             FileType type);

}  // namespace set_saving
