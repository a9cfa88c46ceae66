// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/format_table.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/formats/bmp/bmp_format.h"
#include "platform/graphics/formats/heif/heif_format.h"
#include "platform/graphics/formats/jpeg/jpeg_format.h"
#include "platform/graphics/formats/jxl/jxl_format.h"
#include "platform/graphics/formats/png/png_format.h"
#include "platform/graphics/formats/tiff/tiff_format.h"
#include "platform/graphics/formats/webp/webp_format.h"

namespace graphics {

namespace {

// The open dialog lists them in this order: "All pictures" by their extensions, then one
// filter each for those with a caption.
constexpr std::array<const FileFormat*, 7> kFormats{&kJpegFormat, &kBmpFormat,  &kPngFormat, &kWebpFormat,
                                                    &kHeifFormat, &kTiffFormat, &kJxlFormat};

// The file's first bytes, read without moving the stream: the reader then starts at the
// beginning. A pipe cannot be read this way and gives none (its named reader takes it).
std::vector<std::uint8_t> first_bytes(std::FILE* file) {
    std::vector<std::uint8_t> bytes(kSignatureBytes);
    const ssize_t got = ::pread(fileno(file), bytes.data(), bytes.size(), 0);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// Another format in the table whose signature the file's first bytes carry, when the named
// one's is not there; null otherwise.
const FileFormat* other_format_by_content(std::FILE* file, const FileFormat& named) {
    const std::vector<std::uint8_t> start = first_bytes(file);
    if (named.has_signature(start)) return nullptr;
    return format_with_signature(start);
}

// Reads with the format the file's content names when that is another one than `named`; when
// that read fails too, the named reader reads from the start, so a file that is no picture in
// any format keeps the named reader's report.
template <class Read>
auto read_by_content(const std::string& path, const FileFormat& named, Read read) {
    const UniqueFile file = open_for_reading(path);
    if (const FileFormat* other = other_format_by_content(file.get(), named)) {
        try {
            return read(*other, file.get());
        } catch (const Error&) {
            if (std::fseek(file.get(), 0, SEEK_SET) != 0) throw Error(messages::kStreamRead);
            std::clearerr(file.get());
        }
    }
    return read(named, file.get());
}

// Reads with the format the file's first bytes carry; `unrecognised` when none does.
template <class Read>
auto read_by_content_only(const std::string& path, const Error& unrecognised, Read read) {
    UniqueFile file;
    try {
        file = open_for_reading(path);
    } catch (const Error&) {
        throw unrecognised;
    }
    const FileFormat* format = format_with_signature(first_bytes(file.get()));
    if (format == nullptr) throw unrecognised;
    return read(*format, file.get());
}

}  // namespace

std::span<const FileFormat* const> file_formats() { return kFormats; }

const FileFormat* format_for_extension(std::string_view extension) {
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const FileFormat* format : kFormats) {
        if (std::find(format->extensions.begin(), format->extensions.end(), lower) != format->extensions.end()) {
            return format;
        }
    }
    return nullptr;
}

const FileFormat* format_with_signature(std::span<const std::uint8_t> first_bytes) {
    for (const FileFormat* format : kFormats) {
        if (format->has_signature(first_bytes)) return format;
    }
    return nullptr;
}

std::vector<std::string> media_types() {
    std::vector<std::string> types;
    for (const FileFormat* format : kFormats) {
        for (const std::string_view type : format->media_types) {
            if (std::find(types.begin(), types.end(), type) == types.end()) types.emplace_back(type);
        }
    }
    return types;
}

DecodedPicture open_picture(const std::string& path, const FileFormat& named) {
    return read_by_content(path, named, [](const FileFormat& format, std::FILE* file) { return format.read(file); });
}

DecodedPreview open_preview(const std::string& path, const FileFormat& named, Size box) {
    return read_by_content(path, named,
                           [&](const FileFormat& format, std::FILE* file) { return format.read_reduced(file, box); });
}

DecodedPicture open_picture_by_content(const std::string& path, const Error& unrecognised) {
    return read_by_content_only(path, unrecognised,
                                [](const FileFormat& format, std::FILE* file) { return format.read(file); });
}

DecodedPreview open_preview_by_content(const std::string& path, const Error& unrecognised, Size box) {
    return read_by_content_only(
        path, unrecognised, [&](const FileFormat& format, std::FILE* file) { return format.read_reduced(file, box); });
}

}  // namespace graphics
