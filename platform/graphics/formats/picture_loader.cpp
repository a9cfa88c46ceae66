// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/picture_loader.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/format_table.h"

namespace graphics {

// The name starts after the last slash; when there is none, npos + 1 wraps to 0. A dot before that
// start belongs to a directory, so "a.b/c" gives "" while "x.tar.gz" gives "gz" and "a." gives "".
std::string file_extension(const std::string& path) {
    const std::size_t name_start = path.find_last_of('/') + 1;  // npos + 1 == 0
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < name_start) return {};
    return path.substr(dot + 1);
}

namespace {

// The report for an extension the format table does not know.
Error unrecognised_extension(const std::string& ext) {
    // The extension is lowered only for this test, so "ICO" is refused too; both reports keep the
    // extension as written.
    std::string lower = ext;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "ico" || lower == "wmf" || lower == "emf") return Error(messages::not_a_picture_source(ext));
    return Error(messages::unknown_extension(ext));
}

}  // namespace

const FileFormat& format_named_by_extension(const std::string& path) {
    const std::string ext = file_extension(path);
    if (const FileFormat* format = format_for_extension(ext)) return *format;
    // Unlike the open functions, this one has no fallback to content: an unknown extension always
    // throws.
    throw unrecognised_extension(ext);
}

DecodedPicture open_picture_by_extension(const std::string& path) {
    const std::string ext = file_extension(path);
    if (const FileFormat* format = format_for_extension(ext)) return open_picture(path, *format);
    // The extension's report is built now and handed over, so the content path can give it if no
    // format recognises the file.
    return open_picture_by_content(path, unrecognised_extension(ext));
}

DecodedPreview open_preview_by_extension(const std::string& path, Size box) {
    const std::string ext = file_extension(path);
    if (const FileFormat* format = format_for_extension(ext)) return open_preview(path, *format, box);
    return open_preview_by_content(path, unrecognised_extension(ext), box);
}

Thumbnail load_thumbnail_by_extension(const std::string& path, Size box) {
    // The size and the profile are dropped; only the reduced copy is kept.
    return open_preview_by_extension(path, box).thumbnail;
}

}  // namespace graphics
