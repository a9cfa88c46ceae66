#pragma once

#include <sys/types.h>

#include <cstddef>

// Seams for tests of file_io.cpp; the program never touches them.
namespace graphics::detail {

using WriteFunction = ssize_t (*)(int fd, const void* data, std::size_t count);

// The write(2) used by write_file_atomically; a test swaps it to play a full disk.
extern WriteFunction write_function;

}  // namespace graphics::detail
