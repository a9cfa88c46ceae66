// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace graphics {

// Every failure of the graphics layer is an Error whose message is the text shown to the user.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user-facing texts of failures, kept in one place so readers, writers, the windows and
// tests agree on them. Only the texts that carry a decoding library's own reason ("JPEG error
// #N", "TIFF error: ...", "HEIF error: ...") are put together where that library reports it.
namespace messages {
inline constexpr const char* kStreamRead = "Stream read error";
inline constexpr const char* kStreamWrite = "Stream write error";
inline constexpr const char* kInvalidBitmap = "Bitmap image is not valid";
inline constexpr const char* kOutOfResources = "Out of system resources";
// A progressive JPEG with more scans than any real encoder writes (a hostile file that would
// keep the decoder busy for minutes).
inline constexpr const char* kJpegTooManyScans = "JPEG image has too many scans";
inline constexpr const char* kEmptyPicture = "The picture is empty: it has no pixels";
inline constexpr const char* kScrollbarOutOfRange = "Scrollbar property out of range";

[[nodiscard]] inline std::string cannot_open(const std::string& name) { return "Cannot open file " + name; }
[[nodiscard]] inline std::string cannot_create(const std::string& name) { return "Cannot create file " + name; }
[[nodiscard]] inline std::string not_a_picture_source(const std::string& ext) {
    return "Icons and metafiles cannot be used as a wallpaper source (." + ext + ")";
}
// libjxl reports no reason of its own: the JPEG XL reader names the fault it met.
[[nodiscard]] inline std::string jxl_error(const std::string& reason) { return "JPEG XL error: " + reason; }
[[nodiscard]] inline std::string unknown_extension(const std::string& ext) {
    return "Unknown picture file extension (." + ext + ")";
}
}  // namespace messages

}  // namespace graphics
