// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/thumbnail.h"
#include "platform/graphics/formats/file_format.h"

namespace graphics {

// Every format that is read, one row each, in the order an open dialog lists them. Adding a
// format is a folder under formats/ with its row, and one line in format_table.cpp.
[[nodiscard]] std::span<const FileFormat* const> file_formats();

// The format a file name's extension names (case ignored), or null for none.
[[nodiscard]] const FileFormat* format_for_extension(std::string_view extension);

// The format whose signature the file's first bytes carry, or null for none.
[[nodiscard]] const FileFormat* format_with_signature(std::span<const std::uint8_t> first_bytes);

// Every format's media types, in the table's order, each once: what a desktop entry declares.
[[nodiscard]] std::vector<std::string> media_types();

// Opens a picture file once and reads it whole, with its profile. `named` is the reader the
// name (or the dialog's filter) asks for; when the file's first bytes belong to another format
// in the table, that format reads it instead. A file no format recognises goes to `named`,
// whose report is the failure. "Cannot open file <path>" when it cannot be opened.
[[nodiscard]] DecodedPicture open_picture(const std::string& path, const FileFormat& named);

// The same for the preview pane: the size and a copy reduced for `box`, with the profile.
[[nodiscard]] DecodedPreview open_preview(const std::string& path, const FileFormat& named, Size box);

// The same for a file whose name asks for no reader: the format its first bytes carry reads it.
// When no format recognises them, or the file cannot be opened, `unrecognised` is thrown.
[[nodiscard]] DecodedPicture open_picture_by_content(const std::string& path, const Error& unrecognised);
[[nodiscard]] DecodedPreview open_preview_by_content(const std::string& path, const Error& unrecognised, Size box);

}  // namespace graphics
