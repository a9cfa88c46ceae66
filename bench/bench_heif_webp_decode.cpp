// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a big HEIC, AVIF and WebP photo: our reader against the plain library decode of the
// same file (libheif's decode to interleaved RGB, libwebp's decode into its own buffer, each
// from the file's bytes read whole as our readers read them), side by side in one run.
// The files are written once into /tmp by the libraries' own encoders at the start.
// Built with the other bench_*.cpp programs (`make bench` runs them all).
//
//   bench_heif_webp_decode            the timings and each reader's ratio to its plain library

#include <benchmark/benchmark.h>

#include <libheif/heif.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/formats/heif/heif_reader.h"
#include "platform/graphics/formats/webp/webp_reader.h"

#include "bench/bench_support.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
const char* const kHeic = "/tmp/zarvo_bench_6000x4000.heic";
const char* const kAvif = "/tmp/zarvo_bench_6000x4000.avif";
const char* const kWebp = "/tmp/zarvo_bench_6000x4000.webp";

std::vector<std::uint8_t> photo_rgb() {
    std::vector<std::uint8_t> rgb(std::size_t(kWidth) * kHeight * 3);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y)
        bench::photo_row(rgb.data() + std::size_t(y) * kWidth * 3, y, kWidth, kHeight, noise);
    return rgb;
}

void check(const heif_error& error) {
    if (error.code != heif_error_Ok) {
        std::fprintf(stderr, "libheif: %s\n", error.message);
        std::abort();
    }
}

// At the encoders' fastest settings: the decode is what is measured, and the files are made on
// every fresh machine.
void make_heif_once(const char* path, heif_compression_format format, const std::vector<std::uint8_t>& rgb) {
    if (std::filesystem::exists(path)) return;
    heif_image* image = nullptr;
    check(heif_image_create(kWidth, kHeight, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image));
    check(heif_image_add_plane(image, heif_channel_interleaved, kWidth, kHeight, 8));
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < kHeight; ++y) {
        std::copy_n(rgb.data() + std::size_t(y) * kWidth * 3, std::size_t(kWidth) * 3, plane + std::size_t(y) * stride);
    }
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    check(heif_context_get_encoder_for_format(context, format, &encoder));
    heif_encoder_set_lossy_quality(encoder, 85);
    // Each encoder knows one of these; the other is refused, harmlessly.
    (void)heif_encoder_set_parameter(encoder, "preset", "ultrafast");
    (void)heif_encoder_set_parameter(encoder, "speed", "9");
    check(heif_context_encode_image(context, image, encoder, nullptr, nullptr));
    heif_encoder_release(encoder);
    check(heif_context_write_to_file(context, path));
    heif_context_free(context);
    heif_image_release(image);
}

void make_webp_once(const std::vector<std::uint8_t>& rgb) {
    if (std::filesystem::exists(kWebp)) return;
    std::uint8_t* out = nullptr;
    const std::size_t size = WebPEncodeRGB(rgb.data(), kWidth, kHeight, kWidth * 3, 85, &out);
    if (size == 0) std::abort();
    std::ofstream(kWebp, std::ios::binary).write(reinterpret_cast<const char*>(out), std::streamsize(size));
    WebPFree(out);
}

std::vector<std::uint8_t> file_bytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ReadHeic(benchmark::State& state) {
    for (auto _ : state) {
        graphics::Bitmap bitmap = graphics::read_heif_file(kHeic);
        benchmark::DoNotOptimize(bitmap.row(0));
    }
}

void BM_ReadAvif(benchmark::State& state) {
    for (auto _ : state) {
        graphics::Bitmap bitmap = graphics::read_heif_file(kAvif);
        benchmark::DoNotOptimize(bitmap.row(0));
    }
}

void BM_ReadWebp(benchmark::State& state) {
    for (auto _ : state) {
        graphics::Bitmap bitmap = graphics::read_webp_file(kWebp);
        benchmark::DoNotOptimize(bitmap.row(0));
    }
}

// What heif-convert does before writing: the primary image decoded to interleaved RGB.
void plain_libheif(const char* path) {
    const std::vector<std::uint8_t> data = file_bytes(path);
    heif_context* context = heif_context_alloc();
    check(heif_context_read_from_memory_without_copy(context, data.data(), data.size(), nullptr));
    heif_image_handle* handle = nullptr;
    check(heif_context_get_primary_image_handle(context, &handle));
    heif_image* image = nullptr;
    check(heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr));
    int stride = 0;
    benchmark::DoNotOptimize(heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride));
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
}

void BM_PlainLibheifHeic(benchmark::State& state) {
    for (auto _ : state) plain_libheif(kHeic);
}

void BM_PlainLibheifAvif(benchmark::State& state) {
    for (auto _ : state) plain_libheif(kAvif);
}

// What dwebp does before writing: the picture decoded into a buffer libwebp allocates.
void BM_PlainLibwebp(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<std::uint8_t> data = file_bytes(kWebp);
        int width = 0;
        int height = 0;
        std::uint8_t* pixels = WebPDecodeBGR(data.data(), data.size(), &width, &height);
        if (pixels == nullptr) std::abort();
        benchmark::DoNotOptimize(pixels[0]);
        WebPFree(pixels);
    }
}

// Ours beside the library's, repeated and compared by median: the machine is shared, so single
// runs wander. CPU time is the whole process's: libheif decodes on threads of its own. A 24 MP
// HEIC takes seconds: one decode a repetition there.
BENCHMARK(BM_ReadHeic)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_PlainLibheifHeic)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ReadAvif)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_PlainLibheifAvif)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ReadWebp)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_PlainLibwebp)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(1.0)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    {
        const std::vector<std::uint8_t> rgb = photo_rgb();
        make_heif_once(kHeic, heif_compression_HEVC, rgb);
        make_heif_once(kAvif, heif_compression_AV1, rgb);
        make_webp_once(rgb);
    }
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [ours, plain] :
         {std::pair{"BM_ReadHeic", "BM_PlainLibheifHeic"}, std::pair{"BM_ReadAvif", "BM_PlainLibheifAvif"},
          std::pair{"BM_ReadWebp", "BM_PlainLibwebp"}}) {
        const auto a = reporter.median.find(ours);
        const auto b = reporter.median.find(plain);
        if (a == reporter.median.end() || b == reporter.median.end()) continue;
        std::printf("%s / %s, medians: CPU time %.3f, wall time %.3f (target <= 1.05)\n", ours, plain,
                    a->second.cpu / b->second.cpu, a->second.real / b->second.real);
    }
    benchmark::Shutdown();
    return 0;
}
