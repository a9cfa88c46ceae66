// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmark programs share: medians kept for the ratios they print, and peak memory.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <jpeglib.h>
#include <vector>

namespace bench {

// Keeps each benchmark's median times for the ratios printed at the end.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    std::map<std::string, Times> median;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                median[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// A field of /proc/self/status in kilobytes (-1 when /proc does not say).
inline long status_kb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::char_traits<char>::length(field));
    }
    return -1;
}

// The process's peak resident memory so far, and what it holds now, in kilobytes.
inline long high_water_kb() { return status_kb("VmHWM:"); }
inline long resident_kb() { return status_kb("VmRSS:"); }

// One row of a photo-like picture (smooth light, texture and some noise) as red, green, blue
// bytes; `noise` carries the grain's generator from row to row.
inline void photo_row(std::uint8_t* rgb, int y, int width, int height, std::uint32_t& noise) {
    for (int x = 0; x < width; ++x) {
        noise = noise * 1664525 + 1013904223;
        const int grain = int(noise >> 28) - 8;
        const int texture = ((x * 7 + y * 3) % 23) + ((x / 40 + y / 30) % 2) * 20;
        const int light = (x * 160 / width) + (y * 60 / height);
        rgb[3 * std::size_t(x)] = std::uint8_t(std::clamp(40 + light + texture + grain, 0, 255));
        rgb[3 * std::size_t(x) + 1] = std::uint8_t(std::clamp(70 + light / 2 + texture + grain, 0, 255));
        rgb[3 * std::size_t(x) + 2] = std::uint8_t(std::clamp(200 - light + texture / 2 + grain, 0, 255));
    }
}

// Runs this same program again with `arguments` and waits for it: a measure of peak memory
// needs a process whose high-water mark nothing else has raised.
inline void run_fresh_process(const std::vector<std::string>& arguments) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>("bench")};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// Writes a width x height quality-90 JPEG at `path`, each row's RGB bytes filled by
// `fill_row(row, y)`; through a ".part" file, so a run stopped half way leaves no torn photo for
// the next run to take.
template <typename FillRow>
void write_jpeg(const std::string& path, int width, int height, FillRow fill_row) {
    const std::string part = path + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (file == nullptr) std::abort();
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * 3);
    while (info.next_scanline < info.image_height) {
        fill_row(row.data(), int(info.next_scanline));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    std::filesystem::rename(part, path);
}

// Writes a photo-like picture of width x height, the grain seeded with `seed`.
inline void write_photo_jpeg(const std::string& path, int width, int height, std::uint32_t seed) {
    std::uint32_t noise = seed;
    write_jpeg(path, width, height, [&](JSAMPLE* row, int y) { photo_row(row, y, width, height, noise); });
}

}  // namespace bench
