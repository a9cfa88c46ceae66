// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a 24 MP photo stored sideways (Exif Orientation 6, turned upright while decoding)
// against the same photo tagged Orientation 1, side by side, and the peak memory of each open in
// a fresh process compared with the picture's pixel bytes. The two files are the same bytes but
// for the tag's value. Also, apart from decoding, the cost of turning 24 MP of stored rows upright
// against putting them in place.
//
//   bench_jpeg_orientation                  both timings, their ratio, both peak memory figures
//   bench_jpeg_orientation --peak-memory N  (internal) the fresh process that opens orientation N

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/graphics/core/upright_rows.h"
#include "platform/graphics/formats/jpeg/jpeg_reader.h"

#include "bench/bench_support.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

std::string path_for(int orientation) {
    return "/tmp/zarvo_bench_6000x4000_q90_orientation" + std::to_string(orientation) + ".jpg";
}

// An Exif APP1 payload holding one Orientation (little-endian TIFF).
std::vector<JOCTET> exif_orientation_payload(int orientation) {
    return {'E', 'x',  'i',  'f', 0,
            0,   'I',  'I',  42,  0,
            8,   0,    0,    0,   1,
            0,   0x12, 0x01, 3,   0,
            1,   0,    0,    0,   static_cast<JOCTET>(orientation),
            0,   0,    0,    0,   0,
            0,   0};
}

// A photo-like picture (smooth light, texture and some noise) at quality 90, tagged Orientation 1.
std::vector<unsigned char> encode_photo() {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::vector<JOCTET> exif = exif_orientation_payload(1);
    jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    std::vector<JSAMPLE> row(std::size_t(kWidth) * 3);
    std::uint32_t noise = 12345;
    while (info.next_scanline < info.image_height) {
        bench::photo_row(row.data(), int(info.next_scanline), kWidth, kHeight, noise);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> photo(buffer, buffer + size);
    std::free(buffer);
    return photo;
}

// Writes the photo once per orientation, differing only in the tag's value. Written afresh on
// every run (a file left by an older generator could differ in more than the tag), each through
// a private name renamed into place, so benchmarks run side by side never read half a file.
void write_photos() {
    std::vector<unsigned char> photo = encode_photo();
    const std::vector<JOCTET> tag = exif_orientation_payload(1);
    const auto at = std::search(photo.begin(), photo.end(), tag.begin(), tag.end());
    if (at == photo.end()) std::abort();
    const auto value = at + 24;  // the Orientation's value in the payload
    for (const int orientation : {1, 6}) {
        *value = static_cast<unsigned char>(orientation);
        const std::string path = path_for(orientation);
        const std::string partial = path + "." + std::to_string(getpid());
        std::FILE* file = std::fopen(partial.c_str(), "wb");
        if (file == nullptr || std::fwrite(photo.data(), 1, photo.size(), file) != photo.size()) std::abort();
        std::fclose(file);
        std::filesystem::rename(partial, path);
    }
}

void open_photo(benchmark::State& state, int orientation) {
    const std::string path = path_for(orientation);
    for (auto _ : state) {
        graphics::Bitmap bitmap = graphics::read_jpeg_file(path);
        benchmark::DoNotOptimize(bitmap.row(0));
    }
}

void BM_Open_Orientation1(benchmark::State& state) { open_photo(state, 1); }
void BM_Open_Orientation6(benchmark::State& state) { open_photo(state, 6); }

// Only the placing: stored rows (as the decoder would write them) into a fresh upright bitmap.
void place_rows(benchmark::State& state, graphics::Orientation orientation) {
    std::vector<std::uint8_t> row(std::size_t(kWidth) * 3);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(i * 7);
    for (auto _ : state) {
        const auto [width, height] = graphics::upright_size(orientation, kWidth, kHeight);
        graphics::Bitmap bitmap(width, height, 24, graphics::Bitmap::Fill::None);
        graphics::UprightRows upright(bitmap, orientation, kWidth, kHeight, 3);
        for (int y = 0; y < kHeight; ++y) {
            std::memcpy(upright.row(y), row.data(), row.size());
            upright.done(y + 1);
        }
        benchmark::DoNotOptimize(bitmap.row(0));
    }
}

void BM_Place_Orientation1(benchmark::State& state) { place_rows(state, graphics::Orientation::Upright); }
void BM_Place_Orientation6(benchmark::State& state) { place_rows(state, graphics::Orientation::TurnedLeft); }

// Repeated and compared by median, the repetitions of all four interleaved in random order
// (main turns that on): the machine is shared, so single runs wander.
BENCHMARK(BM_Open_Orientation1)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Open_Orientation6)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Place_Orientation1)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_Place_Orientation6)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

// In the fresh process: idle peak, one open, peak again.
int measure_peak(int orientation) {
    const long idle = bench::high_water_kb();
    graphics::Bitmap bitmap = graphics::read_jpeg_file(path_for(orientation));
    benchmark::DoNotOptimize(bitmap.row(0));
    const long peak = bench::high_water_kb();
    const double pixel_bytes = double(bitmap.stride()) * bitmap.height();
    std::printf(
        "orientation %d: %dx%d, peak memory while opening %.1f MB above idle = %.3f x the pixel bytes "
        "(%.0f; target <= 1.15)\n",
        orientation, bitmap.width(), bitmap.height(), double(peak - idle) * 1024 / 1e6,
        double(peak - idle) * 1024 / pixel_bytes, pixel_bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0) return measure_peak(std::atoi(argv[2]));
    write_photos();

    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);  // a later flag on the command line still wins
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* name, const char* base) {
        const auto turned = reporter.median.find(name);
        const auto upright = reporter.median.find(base);
        if (turned == reporter.median.end() || upright == reporter.median.end()) return;
        std::printf("%s / %s, medians: CPU time %.3f, wall time %.3f\n", name, base,
                    turned->second.cpu / upright->second.cpu, turned->second.real / upright->second.real);
    };
    std::printf("target: opening orientation 6 <= 1.3 x orientation 1\n");
    ratio("BM_Open_Orientation6", "BM_Open_Orientation1");
    ratio("BM_Place_Orientation6", "BM_Place_Orientation1");
    bench::run_fresh_process({"--peak-memory", "1"});
    bench::run_fresh_process({"--peak-memory", "6"});
    benchmark::Shutdown();
    return 0;
}
