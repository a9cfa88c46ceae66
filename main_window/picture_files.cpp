// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/picture_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <string_view>

#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/bmp/bmp_writer.h"
#include "platform/graphics/formats/format_table.h"
#include "platform/graphics/formats/jpeg/jpeg_format.h"
#include "platform/graphics/formats/jpeg/jpeg_writer.h"
#include "platform/graphics/formats/picture_loader.h"

namespace picture_files {

namespace {

constexpr std::array<std::string_view, 2> kJpegExtensions{"jpg", "jpeg"};
constexpr std::array<std::string_view, 1> kBmpExtensions{"bmp"};

// The handhelds' wallpapers: a JPEG at quality 90, or a Windows bitmap.
constexpr std::array<OutputType, 2> kOutputTypes{
    OutputType{"JPEG Image File", kJpegExtensions,
               [](const graphics::Bitmap& wallpaper) { return graphics::encode_jpeg(wallpaper, 90); }},
    OutputType{"Bitmaps", kBmpExtensions,
               [](const graphics::Bitmap& wallpaper) { return graphics::encode_bmp(wallpaper); }},
};

// The open dialog's first three filters, at kOpenJpgFilter, kOpenJpegFilter and kOpenBmpFilter.
constexpr const char* kFirstOpenFilters =
    "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp";

// The format a choice in the open dialog names: JPEG for filter 1 or 2, else the extension's;
// null when the extension names none (the content then decides).
const graphics::FileFormat* named_format(const std::string& path, int filter_index) {
    // Filters 1 and 2 force the JPEG reader whatever the name says, so "photo.bmp" opened through
    // filter 1 is read as JPEG. Every other index, including 3, "All pictures" and the per-format
    // filters, goes by the extension.
    if (filter_index == kOpenJpgFilter || filter_index == kOpenJpegFilter) return &graphics::kJpegFormat;
    return graphics::format_for_extension(graphics::file_extension(path));
}

// "*.a *.b" with `separator` " ", "*.a;*.b" with ";".
std::string patterns(const graphics::FileFormat& format, std::string_view separator) {
    // For a format with extensions {"tif", "tiff"} this gives "*.tif *.tiff" with " " and
    // "*.tif;*.tiff" with ";". A format with no extensions gives an empty string.
    std::string text;
    for (const std::string_view extension : format.extensions) {
        if (!text.empty()) text += separator;
        text += "*.";
        text += extension;
    }
    return text;
}

// The result is caption|pattern pairs joined by "|". The "All pictures" pair shows space-separated
// patterns in its caption but matches with semicolon-separated ones. A format with an empty
// filter_caption still counts in "All pictures" but gets no filter of its own, so the indices from
// 5 on follow the captioned formats only.
std::string build_open_picture_filter() {
    std::string all_shown, all_matched;
    for (const graphics::FileFormat* format : graphics::file_formats()) {
        all_shown += (all_shown.empty() ? "" : " ") + patterns(*format, " ");
        all_matched += (all_matched.empty() ? "" : ";") + patterns(*format, ";");
    }
    std::string filter = kFirstOpenFilters;
    // This pair is filter index 4, right after the three fixed JPEG and bitmap filters.
    filter += "|All pictures (" + all_shown + ")|" + all_matched;
    for (const graphics::FileFormat* format : graphics::file_formats()) {
        if (format->filter_caption.empty()) continue;
        filter +=
            "|" + std::string(format->filter_caption) + " (" + patterns(*format, " ") + ")|" + patterns(*format, ";");
    }
    return filter;
}

}  // namespace

// The span views the constexpr table, so it stays valid for the whole run.
std::span<const OutputType> output_types() { return kOutputTypes; }

const std::string& save_picture_filter() {
    // The function-local static is built once, on the first call, and later calls return the same
    // string. With the table's {jpg, jpeg} and {bmp} rows it yields three pairs, the same text as
    // kFirstOpenFilters.
    static const std::string filter = [] {
        std::string text;
        for (const OutputType& type : kOutputTypes) {
            for (const std::string_view extension : type.extensions) {
                if (!text.empty()) text += '|';
                text += std::string(type.caption) + " (*." + std::string(extension) + ")|*." + std::string(extension);
            }
        }
        return text;
    }();
    return filter;
}

// Numbers one filter per extension from 1, in the same order save_picture_filter writes them.
// Index 1 gives JPEG with "jpg", 2 JPEG with "jpeg" and 3 Bitmaps with "bmp". An index of 0, a
// negative index or one of 4 or more falls through to a SaveChoice with a null type.
SaveChoice save_choice(int filter_index) {
    int index = 1;
    for (const OutputType& type : kOutputTypes) {
        for (const std::string_view extension : type.extensions) {
            if (index++ == filter_index) return {&type, extension};
        }
    }
    return {};
}

const std::string& open_picture_filter() {
    static const std::string filter = build_open_picture_filter();
    return filter;
}

// The profile read with the pixels is dropped, and any error from the open reaches the caller.
graphics::Bitmap load_picture(const std::string& path, int filter_index) {
    return open_picture_file(path, filter_index).picture;
}

// The whole picture is decoded here too, and its pixels are discarded. Any std::exception from the
// open turns into an empty profile.
std::vector<std::uint8_t> load_colour_profile(const std::string& path, int filter_index) {
    try {
        return open_picture_file(path, filter_index).icc_profile;
    } catch (const std::exception&) {
        return {};
    }
}

// A null `named` means the extension has no format in the table, so open_picture_by_extension
// chooses the reader.
OpenedPicture open_picture_file(const std::string& path, int filter_index) {
    const graphics::FileFormat* named = named_format(path, filter_index);
    graphics::DecodedPicture decoded =
        named != nullptr ? graphics::open_picture(path, *named) : graphics::open_picture_by_extension(path);
    // A read that succeeds but holds no pixels is reported as an error, so callers never get an
    // empty Bitmap.
    if (decoded.picture.empty()) throw graphics::Error(graphics::messages::kEmptyPicture);
    return {std::move(decoded.picture), std::move(decoded.icc_profile)};
}

int filter_index_for(const std::string& path) {
    std::string ext = graphics::file_extension(path);
    // The cast through unsigned char keeps std::tolower defined for bytes above 127. "JPG" gives
    // 1, "Jpeg" 2, and "png" or a name with no extension 3.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "jpg") return kOpenJpgFilter;
    if (ext == "jpeg") return kOpenJpegFilter;
    return kOpenBmpFilter;
}

void render_wallpaper(graphics::Bitmap& out, const graphics::Bitmap& photo, graphics::SourceRect crop, int width,
                      int height, bool smooth, const std::shared_ptr<const graphics::ColourTransform>& to_srgb) {
    // The smooth path returns a new bitmap that replaces `out`, while the nearest-pixel path
    // renders into `out` and reuses its storage. The sRGB conversion runs last on either result.
    if (smooth) {
        out = graphics::render_crop_smooth(photo, crop, width, height);
    } else {
        graphics::render_crop_into(out, photo, crop, width, height);
    }
    graphics::convert_to_srgb(to_srgb, out);
}

}  // namespace picture_files
