// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Colours as shot: converting a rendered 480 x 480 wallpaper to sRGB (target <= 1.5 ms median),
// and opening a 24 MP JPEG tagged with a Display P3 profile against the same JPEG untagged
// (target <= 1.05 x), side by side in one run. Opening is what the main window does: decode,
// read the profile, build the transform.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/pixel_ops.h"
#include "platform/graphics/formats/format_table.h"
#include "platform/graphics/formats/jpeg/jpeg_format.h"
#include "tests/support/colour_fixtures.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
const char* const kPlainPath = "/tmp/zarvo_bench_colour_6000x4000.jpg";
const char* const kTaggedPath = "/tmp/zarvo_bench_colour_6000x4000_p3.jpg";

void write_file(const char* path, const colour_fixtures::Bytes& bytes) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
    std::fclose(file);
}

// A photo-like picture (smooth light, texture and some noise) at quality 90, written twice:
// untagged, and with the Display P3 profile in an APP2 chunk. The pixels are the same bytes.
void make_photos_once() {
    if (std::filesystem::exists(kPlainPath) && std::filesystem::exists(kTaggedPath)) return;
    std::uint32_t noise = 12345;
    const colour_fixtures::Bytes plain = test_jpeg::encode(
        {kWidth, kHeight, 3, JCS_RGB}, [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 90, TRUE); },
        [&](int y, JSAMPLE* row) {
            for (int x = 0; x < kWidth; ++x) {
                noise = noise * 1664525 + 1013904223;
                const int grain = int(noise >> 28) - 8;
                const int texture = ((x * 7 + y * 3) % 23) + ((x / 40 + y / 30) % 2) * 20;
                const int light = (x * 160 / kWidth) + (y * 60 / kHeight);
                row[3 * x] = JSAMPLE(std::clamp(40 + light + texture + grain, 0, 255));
                row[3 * x + 1] = JSAMPLE(std::clamp(70 + light / 2 + texture + grain, 0, 255));
                row[3 * x + 2] = JSAMPLE(std::clamp(200 - light + texture / 2 + grain, 0, 255));
            }
        });
    write_file(kPlainPath, plain);
    write_file(kTaggedPath, colour_fixtures::with_segments(
                                plain, colour_fixtures::icc_chunks(colour_fixtures::display_p3_profile(), 1)));
}

// What the main window does to open a picture, bar the view.
void open(benchmark::State& state, const char* path) {
    for (auto _ : state) {
        const graphics::DecodedPicture opened = graphics::open_picture(path, graphics::kJpegFormat);
        const auto transform = graphics::ColourTransform::to_srgb(opened.icc_profile);
        benchmark::DoNotOptimize(opened.picture.row(0));
        benchmark::DoNotOptimize(transform.get());
    }
}
void BM_OpenJpegUntagged(benchmark::State& state) { open(state, kPlainPath); }
void BM_OpenJpegTagged(benchmark::State& state) { open(state, kTaggedPath); }

// A 480 x 480 wallpaper of the photo, converted in place. Each round converts the previous
// round's output: the cost does not depend on the colours.
void convert_wallpaper(benchmark::State& state, const colour_fixtures::Bytes& profile) {
    const graphics::Bitmap photo = graphics::open_picture(kPlainPath, graphics::kJpegFormat).picture;
    graphics::Bitmap wallpaper = graphics::render_crop(photo, {1000, 1000, 2400, 2400}, 480, 480);
    const auto transform = graphics::ColourTransform::to_srgb(profile);
    if (!transform) std::abort();
    for (auto _ : state) {
        transform->apply(wallpaper);
        benchmark::DoNotOptimize(wallpaper.row(0));
    }
}
void BM_ConvertWallpaper480DisplayP3(benchmark::State& state) {
    convert_wallpaper(state, colour_fixtures::display_p3_profile());
}
void BM_ConvertWallpaper480AdobeRgb(benchmark::State& state) {
    convert_wallpaper(state, colour_fixtures::adobe_rgb_profile());
}

// Building the transform, once per opened picture.
void BM_BuildTransformDisplayP3(benchmark::State& state) {
    const colour_fixtures::Bytes profile = colour_fixtures::display_p3_profile();
    for (auto _ : state) {
        const auto transform = graphics::ColourTransform::to_srgb(profile);
        benchmark::DoNotOptimize(transform.get());
    }
}

// Interleaved repetitions: the machine is shared, so untagged and tagged runs see the same load.
BENCHMARK(BM_OpenJpegUntagged)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(7);
BENCHMARK(BM_OpenJpegTagged)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(7);
BENCHMARK(BM_ConvertWallpaper480DisplayP3)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_ConvertWallpaper480AdobeRgb)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_BuildTransformDisplayP3)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    make_photos_once();
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto plain = reporter.median.find("BM_OpenJpegUntagged");
    const auto tagged = reporter.median.find("BM_OpenJpegTagged");
    if (plain != reporter.median.end() && tagged != reporter.median.end()) {
        std::printf("open tagged / untagged 24 MP JPEG, medians: CPU time %.3f, wall time %.3f (target <= 1.05)\n",
                    tagged->second.cpu / plain->second.cpu, tagged->second.real / plain->second.real);
    }
    for (const char* name : {"BM_ConvertWallpaper480DisplayP3", "BM_ConvertWallpaper480AdobeRgb"}) {
        const auto convert = reporter.median.find(name);
        if (convert != reporter.median.end()) {
            std::printf("%s median: %.3f ms wall, %.3f ms CPU (target <= 1.5 ms)\n", name, convert->second.real,
                        convert->second.cpu);
        }
    }
    benchmark::Shutdown();
    return 0;
}
