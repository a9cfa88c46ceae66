// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/graphics/core/bitmap.h"
#include "platform/graphics/core/thumbnail.h"
#include "platform/graphics/formats/file_format.h"

namespace graphics {

// The extension of a path's file name without its dot ("" when it has none).
[[nodiscard]] std::string file_extension(const std::string& path);

// The format a file name's extension names in the format table, case ignored. Icons and
// metafiles are refused; any other extension gives "Unknown picture file extension (.ext)".
[[nodiscard]] const FileFormat& format_named_by_extension(const std::string& path);

// Opens a picture by its file name's extension (see open_picture in format_table.h: a file whose
// content is another format's opens as that format), pixels and profile from one read. A name
// whose extension names no format, or that has none, opens by its content; when no format
// recognises that either, the report is format_named_by_extension's.
[[nodiscard]] DecodedPicture open_picture_by_extension(const std::string& path);

// The same choice of reader for a preview: the size from the header and a reduced copy for a
// box of `box` (see Thumbnail), never a decode of the whole picture.
[[nodiscard]] DecodedPreview open_preview_by_extension(const std::string& path, Size box);
[[nodiscard]] Thumbnail load_thumbnail_by_extension(const std::string& path, Size box);

}  // namespace graphics
