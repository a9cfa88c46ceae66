// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The pixel limit (kMaxPixels) from both sides: a picture of exactly that size is made, one
// pixel more is refused before anything is allocated, and a failed allocation is the same clear
// message. The readers check a header's size before they (or libjpeg) allocate for it.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "tests/support/bmp_bytes.h"
#include "tests/support/error_of.h"
#include "tests/support/libjpeg_encoder.h"

#include "platform/graphics/core/bitmap.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/bmp/bmp_reader.h"
#include "platform/graphics/formats/jpeg/jpeg_reader.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARVO_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZARVO_UNDER_ASAN 1
#endif

using namespace graphics;
using Bytes = std::vector<std::uint8_t>;

#ifndef ZARVO_UNDER_ASAN
// Counts the large nothrow array allocations Bitmap makes, so a test can see that a refused
// size never reached the allocator. (ASan brings its own operator new; these tests skip there.)
std::atomic<int> g_large_allocations{0};

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (size >= 1024 * 1024) ++g_large_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
#endif

namespace {

// 20000 x 15000 is the limit exactly; 6651 x 45106 the smallest size past it that a JPEG header
// (16-bit sides) can declare, 6 pixels over; 42857143 x 7 is one pixel over.
constexpr int kAtWidth = 20000, kAtHeight = 15000;
constexpr int kJpegPastWidth = 6651, kJpegPastHeight = 45106;
static_assert(std::int64_t{kAtWidth} * kAtHeight == kMaxPixels);
static_assert(std::int64_t{kJpegPastWidth} * kJpegPastHeight == kMaxPixels + 6);
static_assert(std::int64_t{42857143} * 7 == kMaxPixels + 1);

// Runs `body` in a child process whose address space may grow by only `headroom` bytes; the
// child's exit code is what body returns. -1 when the child died some other way.
int in_child_with_little_memory(std::size_t headroom, int (*body)()) {
    const pid_t child = fork();
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + headroom;
        const rlimit cap{limit, limit};
        if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(100);
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(PixelLimit, ExactlyTheLimitIsAllocated) {
    const Bitmap bitmap(kAtWidth, kAtHeight, 1);
    ASSERT_FALSE(bitmap.empty());
    EXPECT_EQ(bitmap.width(), kAtWidth);
    EXPECT_EQ(bitmap.height(), kAtHeight);
    EXPECT_EQ(bitmap.stride() * std::size_t(bitmap.height()), 2500u * 15000u);  // 37.5 MB
    EXPECT_EQ(bitmap.pixel(kAtWidth - 1, kAtHeight - 1), (Rgb{255, 255, 255}));
}

TEST(PixelLimit, OnePixelMoreIsRefusedWithoutAllocating) {
#ifndef ZARVO_UNDER_ASAN
    const int before = g_large_allocations.load();
#endif
    EXPECT_EQ(error_of([] { return Bitmap(42857143, 7, 1); }), messages::kOutOfResources);
    EXPECT_EQ(error_of([] { return Bitmap(7, 42857143, 1); }), messages::kOutOfResources);
#ifdef ZARVO_UNDER_ASAN
    GTEST_SKIP() << "the allocations are counted through operator new, which ASan replaces";
#else
    EXPECT_EQ(g_large_allocations.load(), before);
    { const Bitmap at_limit(kAtWidth, kAtHeight, 1); }
    EXPECT_EQ(g_large_allocations.load(), before + 1);  // the counter does see a real one
#endif
}

TEST(PixelLimit, FailedAllocationIsOutOfSystemResources) {
#ifdef ZARVO_UNDER_ASAN
    GTEST_SKIP() << "ASan reserves terabytes of address space; a lowered RLIMIT_AS breaks it";
#else
    // 900 MB at 24 bits, in a process allowed 64 MB more than it has.
    const int result = in_child_with_little_memory(64 << 20, [] {
        const std::string message = error_of([] { return Bitmap(kAtWidth, kAtHeight, 24); });
        return message == messages::kOutOfResources ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
#endif
}

// ---- Headers at and past the limit ----------------------------------------------------------

// A 1-bit BMP header with its palette and no pixels.
Bytes bmp_header(std::int32_t width, std::int32_t height) {
    Bytes b =
        test_bytes::bmp_headers({.width = width, .height = height, .bpp = 1, .pixel_offset = 62, .file_size = 62});
    b.insert(b.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    return b;
}

struct BmpLimitCase {
    const char* name;
    std::int32_t width, height;
    const char* message;  // past the size check, the missing pixels are a read error
};

class BmpHeaderAtTheLimit : public testing::TestWithParam<BmpLimitCase> {};

TEST_P(BmpHeaderAtTheLimit, IsCheckedBeforeReading) {
    EXPECT_EQ(error_of([] { return decode_bmp(bmp_header(GetParam().width, GetParam().height)); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BmpHeaderAtTheLimit,
                         testing::Values(BmpLimitCase{"Exactly", kAtWidth, kAtHeight, messages::kStreamRead},
                                         BmpLimitCase{"ExactlyTopDown", kAtWidth, -kAtHeight, messages::kStreamRead},
                                         BmpLimitCase{"OnePixelPast", 42857143, 7, messages::kOutOfResources},
                                         BmpLimitCase{"OnePixelPastTopDown", 7, -42857143, messages::kOutOfResources}),
                         [](const auto& row) { return std::string(row.param.name); });

// A small progressive gray JPEG whose frame header then declares width x height.
Bytes progressive_jpeg(int width, int height) {
    Bytes file = test_jpeg::encode(
        {16, 16, 1, JCS_GRAYSCALE}, [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); },
        [](int, JSAMPLE* row) { std::fill_n(row, 16, JSAMPLE(128)); });
    for (std::size_t i = 2; i + 9 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xC2) {
            file[i + 5] = std::uint8_t(height >> 8), file[i + 6] = std::uint8_t(height);
            file[i + 7] = std::uint8_t(width >> 8), file[i + 8] = std::uint8_t(width);
            break;
        }
    }
    return file;
}

// A progressive picture makes libjpeg allocate a coefficient buffer for all of it (600 MB here)
// as decoding starts. With little memory to spare, the picture at the limit gets as far as that
// allocation and fails there, reported as the machine running out of memory; the one past the
// limit must be refused by the size check, before libjpeg allocates.
TEST(PixelLimit, JpegHeaderIsCheckedBeforeLibjpegAllocates) {
#ifdef ZARVO_UNDER_ASAN
    GTEST_SKIP() << "ASan reserves terabytes of address space; a lowered RLIMIT_AS breaks it";
#else
    const int at_limit = in_child_with_little_memory(128 << 20, [] {
        const std::string message = error_of([] { return decode_jpeg(progressive_jpeg(kAtWidth, kAtHeight)); });
        return message == messages::kOutOfResources ? 0 : 1;
    });
    EXPECT_EQ(at_limit, 0);
    const int past_limit = in_child_with_little_memory(128 << 20, [] {
        const std::string message =
            error_of([] { return decode_jpeg(progressive_jpeg(kJpegPastWidth, kJpegPastHeight)); });
        return message == messages::kOutOfResources ? 0 : 1;
    });
    EXPECT_EQ(past_limit, 0);
#endif
}

}  // namespace
