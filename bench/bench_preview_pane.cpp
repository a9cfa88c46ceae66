// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Selecting a photo in the open dialog: what the preview pane costs (header, reduced decode,
// pixmap) against one full decode of the same 24 MP photo, side by side, and the pane's peak
// memory above idle for a 24 MP and a 100 MP photo, each in a fresh process.
//
//   bench_preview_pane                        timings, their ratio and both memory figures
//   bench_preview_pane --peak-memory PATH     (internal) the fresh process that measures one selection

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/forms/picture_preview.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/formats/jpeg/jpeg_reader.h"
#include "tests/support/libjpeg_encoder.h"

#include "bench/bench_support.h"

namespace {

struct Photo {
    const char* path;
    int width;
    int height;
};
const Photo k24MP{"/tmp/zarvo_bench_pane_6000x4000.jpg", 6000, 4000};
const Photo k100MP{"/tmp/zarvo_bench_pane_12000x8400.jpg", 12000, 8400};

// Light falling across the frame, a fine texture and grain, at quality 90: sized like a camera's.
void make_photo_once(const Photo& photo) {
    if (std::filesystem::exists(photo.path)) return;
    std::uint32_t noise = 12345;
    const auto bytes = test_jpeg::encode(
        {photo.width, photo.height, 3, JCS_RGB}, [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 90, TRUE); },
        [&](int y, JSAMPLE* row) {
            for (int x = 0; x < photo.width; ++x) {
                noise = noise * 1664525 + 1013904223;
                const int grain = int(noise >> 28) - 8;
                const int light = x * 150 / photo.width + y * 70 / photo.height + (x * 5 + y * 3) % 19;
                row[3 * x] = JSAMPLE(std::clamp(50 + light + grain, 0, 255));
                row[3 * x + 1] = JSAMPLE(std::clamp(90 + light / 2 + grain, 0, 255));
                row[3 * x + 2] = JSAMPLE(std::clamp(210 - light + grain, 0, 255));
            }
        });
    graphics::write_file_atomically(photo.path, bytes);
}

void BM_FullDecode24MP(benchmark::State& state) {
    for (auto _ : state) {
        graphics::Bitmap bitmap = graphics::read_jpeg_file(k24MP.path);
        benchmark::DoNotOptimize(bitmap.row(0));
    }
}

void select_in_pane(benchmark::State& state, const Photo& photo) {
    forms::PicturePreview pane;
    for (auto _ : state) {
        pane.show_file(photo.path);
        if (!pane.has_picture()) state.SkipWithError("the pane shows no picture");
    }
}
void BM_SelectInPane24MP(benchmark::State& state) { select_in_pane(state, k24MP); }
void BM_SelectInPane100MP(benchmark::State& state) { select_in_pane(state, k100MP); }

BENCHMARK(BM_FullDecode24MP)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_SelectInPane24MP)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_SelectInPane100MP)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

// In the fresh process: the pane built and idle, one selection, the peak again.
int measure_peak(const char* path) {
    forms::PicturePreview pane;
    const long idle = bench::high_water_kb();
    pane.show_file(path);
    const long peak = bench::high_water_kb();
    std::printf("  %s: %.1f MB above idle, caption%s\n", path, double(peak - idle) * 1024 / 1e6,
                pane.caption().toStdString().c_str());
    return pane.has_picture() ? 0 : 1;
}

void run_peak_in_fresh_process(const Photo& photo) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", "bench_preview_pane", "--peak-memory", photo.path, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    make_photo_once(k24MP);
    make_photo_once(k100MP);
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0) return measure_peak(argv[2]);

    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto full = reporter.median.find("BM_FullDecode24MP");
    const auto pane = reporter.median.find("BM_SelectInPane24MP");
    if (full != reporter.median.end() && pane != reporter.median.end()) {
        std::printf("selecting a 24 MP JPEG / one full decode, median CPU time: %.3f (target <= 0.7)\n",
                    pane->second.cpu / full->second.cpu);
    }
    std::printf("peak memory of one selection (targets: 24 MP <= 16 MB, 100 MP <= 32 MB):\n");
    run_peak_in_fresh_process(k24MP);
    run_peak_in_fresh_process(k100MP);
    benchmark::Shutdown();
    return 0;
}
