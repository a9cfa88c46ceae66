// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/picture_loader.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/format_table.h"

namespace graphics {

std::string file_extension(const std::string& path) {
    const std::size_t name_start = path.find_last_of('/') + 1;  // npos + 1 == 0
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < name_start) return {};
    return path.substr(dot + 1);
}

const FileFormat& format_named_by_extension(const std::string& path) {
    const std::string ext = file_extension(path);
    if (const FileFormat* format = format_for_extension(ext)) return *format;
    std::string lower = ext;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "ico" || lower == "wmf" || lower == "emf") throw Error(messages::not_a_picture_source(ext));
    throw Error(messages::unknown_extension(ext));
}

DecodedPicture open_picture_by_extension(const std::string& path) {
    return open_picture(path, format_named_by_extension(path));
}

Thumbnail load_thumbnail_by_extension(const std::string& path, Size box) {
    return open_preview(path, format_named_by_extension(path), box).thumbnail;
}

}  // namespace graphics
