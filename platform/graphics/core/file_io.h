// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace graphics {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file for reading; throws Error("Cannot open file <path>") when it cannot. Never waits
// for a FIFO's writer: one without a writer reads as an empty file.
[[nodiscard]] UniqueFile open_for_reading(const std::string& path);

// Reads a whole file, for decoders that need all of it at once. A file over `max_bytes` is
// refused with Error("Out of system resources") before it is read; "Stream read error" when
// reading fails.
[[nodiscard]] std::vector<std::uint8_t> read_whole_file(const std::string& path, std::uint64_t max_bytes);

// The same from a file already open, from where it stands to its end.
[[nodiscard]] std::vector<std::uint8_t> read_whole_file(std::FILE* file, std::uint64_t max_bytes);

// Replaces (or creates) `path` with `bytes` so that a failure never leaves a partial file and
// never harms a file already standing under that name: the bytes go into a new temporary file
// in the same folder, which is flushed to disk and then renamed over the target.
// - A symbolic link is followed: the file it points to is replaced, in that file's folder, and
//   the link stays. (A hard link is split: the other names keep the old bytes.)
// - An existing file we may not write is refused and left as it is.
// - Where the folder takes no new file but the existing file may be written, the file is
//   written in place.
// Throws Error("Cannot create file <path>") when the file cannot be created and
// Error("Stream write error") when writing or flushing fails; the temporary file is removed.
void write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace graphics
