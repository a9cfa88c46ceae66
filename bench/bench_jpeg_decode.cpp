// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a big photo: our read_jpeg_file against the plain libjpeg loop that djpeg runs (same
// DCT and upsampling, rows decoded into a small buffer and dropped), side by side, plus the peak
// memory of one read_jpeg_file in a fresh process compared with the 24-bit bitmap it yields.
// Built with the other bench_*.cpp programs (`make bench` runs them all).
//
//   bench_jpeg_decode                 both timings, their ratio, and the peak memory figure
//   bench_jpeg_decode --peak-memory   (internal) the fresh process that measures one open

#include <benchmark/benchmark.h>

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/graphics/formats/jpeg/jpeg_reader.h"

#include "bench/bench_support.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
const char* const kPath = "/tmp/zarvo_bench_6000x4000_q90.jpg";

// A photo-like picture (smooth light, texture and some noise) written row by row at quality 90.
void make_photo_once() {
    if (!std::filesystem::exists(kPath)) bench::write_photo_jpeg(kPath, kWidth, kHeight, 12345);
}

void BM_ReadJpegFile(benchmark::State& state) {
    for (auto _ : state) {
        graphics::Bitmap bitmap = graphics::read_jpeg_file(kPath);
        benchmark::DoNotOptimize(bitmap.row(0));
    }
}

// A plain libjpeg decoder on the benchmark file, header read, with the reader's settings
// (accurate integer DCT, fancy upsampling, block smoothing).
struct PlainDecoder {
    std::FILE* file = std::fopen(kPath, "rb");
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};

    PlainDecoder() {
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
        info.dct_method = JDCT_ISLOW;
        info.do_fancy_upsampling = TRUE;
        info.do_block_smoothing = TRUE;
    }
    ~PlainDecoder() {
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(file);
    }
    PlainDecoder(const PlainDecoder&) = delete;
    PlainDecoder& operator=(const PlainDecoder&) = delete;
};

// What djpeg does with -dct int and its default fancy upsampling, minus the writing.
void BM_DjpegStyleDecode(benchmark::State& state) {
    for (auto _ : state) {
        PlainDecoder decoder;
        jpeg_decompress_struct& info = decoder.info;
        jpeg_start_decompress(&info);
        JSAMPARRAY buffer =
            (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                      info.output_width * info.output_components, JDIMENSION(info.rec_outbuf_height));
        while (info.output_scanline < info.output_height) {
            jpeg_read_scanlines(&info, buffer, JDIMENSION(info.rec_outbuf_height));
            benchmark::DoNotOptimize(buffer[0][0]);
        }
    }
}

// The same loop decoding into a fresh picture-sized buffer (with the huge-page hint the reader
// gives): separates the cost of materialising 72 MB of output from the reader's own overhead.
void BM_DjpegStyleIntoFreshBuffer(benchmark::State& state) {
    for (auto _ : state) {
        PlainDecoder decoder;
        jpeg_decompress_struct& info = decoder.info;
        info.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&info);
        const std::size_t stride = std::size_t(info.output_width) * 3;
        const std::size_t bytes = stride * info.output_height;
        std::unique_ptr<JSAMPLE[]> pixels(new JSAMPLE[bytes]);
        constexpr std::uintptr_t kHuge = 2 * 1024 * 1024;
        const auto begin = reinterpret_cast<std::uintptr_t>(pixels.get());
        const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1), last = (begin + bytes) & ~(kHuge - 1);
        if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.get() + info.output_scanline * stride;
            jpeg_read_scanlines(&info, &row, 1);
        }
        benchmark::DoNotOptimize(pixels[0]);
    }
}

// Repeated and compared by median: the machine is shared, so single runs wander.
BENCHMARK(BM_ReadJpegFile)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_DjpegStyleDecode)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_DjpegStyleIntoFreshBuffer)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

// In the fresh process: idle peak, one open, peak again.
int measure_peak() {
    const long idle = bench::high_water_kb();
    graphics::Bitmap bitmap = graphics::read_jpeg_file(kPath);
    benchmark::DoNotOptimize(bitmap.row(0));
    const long peak = bench::high_water_kb();
    const double bitmap_bytes = double(kWidth) * kHeight * 3;
    std::printf("peak memory while opening: %.1f MB above idle = %.3f x the 24-bit bitmap (%.0f bytes)\n",
                double(peak - idle) * 1024 / 1e6, double(peak - idle) * 1024 / bitmap_bytes, bitmap_bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    make_photo_once();
    if (argc == 2 && std::strcmp(argv[1], "--peak-memory") == 0) return measure_peak();

    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.median.find("BM_ReadJpegFile");
    const auto plain = reporter.median.find("BM_DjpegStyleDecode");
    if (ours != reporter.median.end() && plain != reporter.median.end()) {
        std::printf("read_jpeg_file / djpeg-style decode, medians: CPU time %.3f, wall time %.3f (target <= 1.10)\n",
                    ours->second.cpu / plain->second.cpu, ours->second.real / plain->second.real);
    }
    const auto fresh = reporter.median.find("BM_DjpegStyleIntoFreshBuffer");
    if (ours != reporter.median.end() && fresh != reporter.median.end()) {
        std::printf("read_jpeg_file / same loop into a fresh buffer, medians: CPU time %.3f, wall time %.3f\n",
                    ours->second.cpu / fresh->second.cpu, ours->second.real / fresh->second.real);
    }
    bench::run_fresh_process({"--peak-memory"});
    benchmark::Shutdown();
    return 0;
}
