// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Moving through a set of photos in the real window (offscreen): Next Photo to a photo already
// read ahead against opening it cold; the memory a set of forty 24 MP photos holds, and what a
// thousand names cost beside two; and how soon the window repaints while a 100 MP photo decodes.
#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <malloc.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/bench_window.h"
#include "main_window/Unit1.h"

namespace {

// A photo-like JPEG at quality 90, written row by row once and kept in /tmp between runs.
QString photo_file(int width, int height, const char* tag) {
    const std::string path =
        "/tmp/zarvo_bench_set_" + std::to_string(width) + "x" + std::to_string(height) + "_" + tag + ".jpg";
    if (!std::filesystem::exists(path)) bench::write_photo_jpeg(path, width, height, std::uint32_t(tag[0]) * 7919u);
    return QString::fromStdString(path);
}

constexpr int kWidth24 = 6000;
constexpr int kHeight24 = 4000;

// The names of a set of `count` 24 MP photos: two files in turn, so moving on always means a
// different photo.
QStringList set_names(int count) {
    const QString a = photo_file(kWidth24, kHeight24, "a");
    const QString b = photo_file(kWidth24, kHeight24, "b");
    QStringList names;
    for (int i = 0; i < count; ++i) names << (i % 2 == 0 ? a : b);
    return names;
}

using bench::make_window;
using bench::wait_read_ahead;

// Next Photo to a 24 MP JPEG whose decode has had time to finish ahead: the photo is fitted,
// framed, rendered and the window repainted.
void BM_NextPhoto_ReadAhead24MP(benchmark::State& state) {
    auto form = make_window();
    const QStringList names = set_names(40);
    form->open_files(names);
    for (auto _ : state) {
        state.PauseTiming();
        if (!form->photo_set().can_go_next()) form->open_files(names);
        wait_read_ahead(*form);
        state.ResumeTiming();
        form->NextPhoto1Click();
        form->repaint();
    }
}

// The same photo shown without a read-ahead, as every photo is today: a full decode first.
void BM_OpenPhoto_Cold24MP(benchmark::State& state) {
    auto form = make_window();
    const QStringList names = set_names(2);
    int turn = 0;
    for (auto _ : state) {
        form->open_files({names[turn++ % 2]});
        form->repaint();
    }
}

BENCHMARK(BM_NextPhoto_ReadAhead24MP)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenPhoto_Cold24MP)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Peak memory above the idle window while moving through a set of forty 24 MP photos, each move
// once the read-ahead is done, in copies of one photo's pixel bytes. Run in a fresh process;
// large blocks are mapped fresh and unmapped when freed, so nothing freed earlier hides them.
int measure_set_memory() {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    const QStringList names = set_names(40);
    auto form = make_window();
    QCoreApplication::processEvents();
    std::ofstream("/proc/self/clear_refs") << "5";
    const long idle = bench::resident_kb();
    form->open_files(names);
    while (form->photo_set().can_go_next()) {
        wait_read_ahead(*form);
        form->NextPhoto1Click();
        form->repaint();
    }
    const long peak = bench::high_water_kb();
    const double photo_kb = double(kWidth24) * kHeight24 * 3 / 1024;
    std::printf(
        "Set of 40 photos of 24 MP: peak memory above the idle window %.0f MB = %.2f x one photo's "
        "pixel bytes (target <= 2.2)\n",
        double(peak - idle) / 1024, double(peak - idle) / photo_kb);
    return 0;
}

// The heap a set holds with its first photo on screen and the second read ahead: a thousand
// names against two.
int measure_names_memory() {
    auto form = make_window();
    const auto heap_with = [&form](int count) {
        form->open_files(set_names(count));
        wait_read_ahead(*form);
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;  // the heap and the blocks mapped on their own (pixels)
    };
    const std::size_t two = heap_with(2);
    const std::size_t thousand = heap_with(1000);
    const std::size_t two_again = heap_with(2);
    std::printf(
        "Memory allocated with the first photo shown and the next read ahead: 1,000 names %.2f MB, 2 names "
        "%.2f MB (2 again after: %.2f MB); ratio %.4f, the names cost %.0f KB\n",
        double(thousand) / 1048576, double(two) / 1048576, double(two_again) / 1048576, double(thousand) / double(two),
        (double(thousand) - double(two)) / 1024);
    return 0;
}

// How long the window takes to repaint after a request (an expose, a resize) while a 100 MP
// photo is decoded on the worker: a request every 20 ms for the whole decode.
int measure_repaint_while_decoding() {
    const QString big = photo_file(12240, 8160, "big");
    auto form = make_window();
    QCoreApplication::processEvents();
    std::vector<double> latencies;
    QElapsedTimer clock;
    bool pending = false;
    struct PaintWatch : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) painted();
            return false;
        }
    } watch;
    watch.painted = [&] {
        if (!pending) return;
        latencies.push_back(double(clock.nsecsElapsed()) / 1e6);
        pending = false;
    };
    form->ui.Panel1->installEventFilter(&watch);
    QTimer requests;
    bool resize_turn = false;
    QObject::connect(&requests, &QTimer::timeout, [&] {
        if (pending) return;
        clock.start();
        pending = true;
        resize_turn = !resize_turn;
        if (resize_turn) {
            form->ui.Panel1->resize(form->ui.Panel1->width(),
                                    form->ui.Panel1->height() + (latencies.size() % 2 ? 1 : -1));
        } else {
            form->ui.Panel1->update();
        }
    });
    requests.start(20);
    QElapsedTimer open_clock;
    open_clock.start();
    form->open_files({big});
    const double open_ms = double(open_clock.nsecsElapsed()) / 1e6;
    requests.stop();
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        std::printf("100 MP open took %.0f ms: no repaint was requested meanwhile\n", open_ms);
        return 0;
    }
    std::printf(
        "Opening a 100 MP photo (%.0f ms): %zu repaints while it decoded, latency median %.2f ms, "
        "max %.2f ms (target <= 50)\n",
        open_ms, latencies.size(), latencies[latencies.size() / 2], latencies.back());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--set-memory") == 0) return measure_set_memory();
    if (argc == 2 && std::strcmp(argv[1], "--names-memory") == 0) return measure_names_memory();
    if (argc == 2 && std::strcmp(argv[1], "--repaint") == 0) return measure_repaint_while_decoding();

    bench::RecordingReporter reporter;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto next = reporter.median.find("BM_NextPhoto_ReadAhead24MP");
    const auto cold = reporter.median.find("BM_OpenPhoto_Cold24MP");
    if (next != reporter.median.end() && cold != reporter.median.end()) {
        std::printf(
            "Next Photo to a read-ahead 24 MP JPEG: median %.1f ms (target <= 30); a cold open %.1f ms; "
            "ratio %.3f\n",
            next->second.real, cold->second.real, next->second.real / cold->second.real);
    }
    bench::run_fresh_process({"--set-memory"});
    bench::run_fresh_process({"--names-memory"});
    bench::run_fresh_process({"--repaint"});
    benchmark::Shutdown();
    return 0;
}
