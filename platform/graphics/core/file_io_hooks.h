// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// Seams for tests of file_io.cpp; the program never touches them.
namespace graphics::detail {

using WriteFunction = ssize_t (*)(int fd, const void* data, std::size_t count);

// The write(2) used by write_file_atomically; a test swaps it to play a full disk.
extern WriteFunction write_function;

using OpenedFunction = void (*)(const std::string& path);

// Called by open_for_reading each time it has opened a file (null: nothing is called); a test
// counts the opens of a picture with it, or replaces the file once it is open.
extern OpenedFunction opened_for_reading;

}  // namespace graphics::detail
