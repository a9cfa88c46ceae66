// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/jxl/jxl_format.h"

#include <array>
#include <string_view>

#include "platform/graphics/formats/jxl/jxl_reader.h"

namespace graphics {

namespace {

// File name extensions that select this format.
constexpr std::array<std::string_view, 1> kExtensions{"jxl"};
constexpr std::array<std::string_view, 1> kMediaTypes{"image/jxl"};

}  // namespace

// The format's names, then its readers: is_jxl recognises the leading bytes, read_jxl decodes the
// whole picture and read_jxl_reduced a copy for a box.
constinit const FileFormat kJxlFormat{"JPEG XL", kExtensions, kMediaTypes,     "JPEG XL",
                                      is_jxl,    read_jxl,    read_jxl_reduced};

}  // namespace graphics
