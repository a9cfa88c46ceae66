// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What finding a photo's subject costs: the subject of a 24 MP photo beyond its decode; File >
// Open of a 24 MP JPEG with Start on Subject against without (process CPU, both threads); Next
// Photo to a photo read ahead with its subject; start-up, with the detector left unloaded; and the
// memory above idle while a photo is taken, with and without the subject.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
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
#include "main_window/picture_files.h"
#include "subject/face_finder.h"
#include "subject/subject.h"

namespace {

constexpr int kWidth24 = 6000;
constexpr int kHeight24 = 4000;

QString photo_file(const char* tag) {
    const std::string path = "/tmp/zarvo_bench_subject_6000x4000_" + std::string(tag) + ".jpg";
    if (!std::filesystem::exists(path))
        bench::write_photo_jpeg(path, kWidth24, kHeight24, std::uint32_t(tag[0]) * 7919u);
    return QString::fromStdString(path);
}

// A 24 MP photo with faces: a labelled group photo blown up (the synthetic photo has none, and a
// face search costs most where the cascade finds face-like patches to look at closely).
QString faces_photo_file() {
    const std::string path = "/tmp/zarvo_bench_subject_6000x4000_faces.jpg";
    if (!std::filesystem::exists(path)) {
        const graphics::Bitmap group =
            picture_files::open_picture_file(std::string(ZARVO_SUBJECT_FIXTURES) + "/group_four.jpg", 1).picture;
        bench::write_jpeg(path, kWidth24, kHeight24, [&group](JSAMPLE* row, int y) {
            const int from_y = y * group.height() / kHeight24;
            for (int x = 0; x < kWidth24; ++x) {
                const graphics::Rgb colour = group.pixel(x * group.width() / kWidth24, from_y);
                row[x * 3 + 0] = colour.r;
                row[x * 3 + 1] = colour.g;
                row[x * 3 + 2] = colour.b;
            }
        });
    }
    return QString::fromStdString(path);
}

std::unique_ptr<TForm1> make_window(bool on_subject) {
    auto form = bench::make_window();
    if (on_subject) form->ui.StartOnSubject1->trigger();
    return form;
}

// The decode a photo's subject is found after, and the finding alone (the detector loaded).
void BM_Decode24MP(benchmark::State& state) {
    const std::string path = photo_file("a").toStdString();
    for (auto _ : state) benchmark::DoNotOptimize(picture_files::open_picture_file(path, 1).picture.width());
}

void BM_FindSubject24MP(benchmark::State& state) {
    const graphics::Bitmap picture = picture_files::open_picture_file(photo_file("a").toStdString(), 1).picture;
    benchmark::DoNotOptimize(subject::find_subject(picture, subject::detector_faces()).faces.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(subject::find_subject(picture, subject::detector_faces()).faces.size());
    }
}

std::vector<std::string> labelled_photo_paths() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(ZARVO_SUBJECT_FIXTURES)) {
        if (entry.path().extension() == ".jpg") paths.push_back(entry.path().string());
    }
    return paths;
}

void BM_FindSubject24MP_Faces(benchmark::State& state) {
    const graphics::Bitmap picture = picture_files::open_picture_file(faces_photo_file().toStdString(), 1).picture;
    benchmark::DoNotOptimize(subject::find_subject(picture, subject::detector_faces()).faces.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(subject::find_subject(picture, subject::detector_faces()).faces.size());
    }
}

// The synthetic 24 MP photo has no face to find, and a cascade rejects its texture early: the
// labelled photos (reduced copies of 480 pixels or less, most with faces) show what a face search
// costs on real pictures. Time per photo.
void BM_FindSubject_LabelledPhotos(benchmark::State& state) {
    std::vector<graphics::Bitmap> photos;
    for (const std::string& path : labelled_photo_paths())
        photos.push_back(picture_files::open_picture_file(path, 1).picture);
    benchmark::DoNotOptimize(subject::find_subject(photos.front(), subject::detector_faces()).faces.size());
    for (auto _ : state) {
        for (const graphics::Bitmap& photo : photos) {
            benchmark::DoNotOptimize(subject::find_subject(photo, subject::detector_faces()).faces.size());
        }
    }
    state.counters["photos"] = double(photos.size());
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(photos.size()));
}

// File > Open of a 24 MP JPEG: decode on the worker, fit, frame, render; process CPU counts the
// worker's share.
void open_photos(benchmark::State& state, bool on_subject, const QString& second) {
    auto form = make_window(on_subject);
    const QString names[] = {photo_file("a"), second};
    form->open_files({names[1]});  // the detector loaded before the timing starts
    int turn = 0;
    for (auto _ : state) {
        form->open_files({names[turn++ % 2]});
        form->repaint();
    }
}
void BM_Open24MP_Corner(benchmark::State& state) { open_photos(state, false, photo_file("b")); }
void BM_Open24MP_OnSubject(benchmark::State& state) { open_photos(state, true, photo_file("b")); }
// Every other photo opened has faces.
void BM_Open24MPFaces_Corner(benchmark::State& state) { open_photos(state, false, faces_photo_file()); }
void BM_Open24MPFaces_OnSubject(benchmark::State& state) { open_photos(state, true, faces_photo_file()); }

// Next Photo to a 24 MP photo read ahead with its subject.
void BM_NextPhoto_ReadAheadOnSubject24MP(benchmark::State& state) {
    auto form = make_window(true);
    QStringList names;
    for (int i = 0; i < 20; ++i) names << photo_file(i % 2 == 0 ? "a" : "b");
    form->open_files(names);
    for (auto _ : state) {
        state.PauseTiming();
        if (!form->photo_set().can_go_next()) form->open_files(names);
        bench::wait_read_ahead(*form);
        state.ResumeTiming();
        form->NextPhoto1Click();
        form->repaint();
    }
}

BENCHMARK(BM_Decode24MP)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindSubject24MP)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindSubject24MP_Faces)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FindSubject_LabelledPhotos)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Open24MP_Corner)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Open24MP_OnSubject)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Open24MPFaces_Corner)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Open24MPFaces_OnSubject)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_NextPhoto_ReadAheadOnSubject24MP)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Whether a library whose path holds `part` is mapped into this process.
bool mapped(const char* part) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

// Start-up in a fresh process: the window built and shown; Start on Subject is built in, and
// neither the detector module nor OpenCV is loaded.
int measure_startup() {
    QElapsedTimer clock;
    clock.start();
    auto form = make_window(false);
    QCoreApplication::processEvents();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    std::printf("start-up: window built and shown in %.1f ms; detector module loaded: %s; OpenCV mapped: %s\n", ms,
                subject::detector_loaded() ? "yes" : "no", mapped("libopencv") ? "yes" : "no");
    return 0;
}

// Starts the peak-memory count afresh (Linux: writing 5 to clear_refs resets VmHWM).
void reset_high_water() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Peak memory above the idle window while a 24 MP photo is opened, in a fresh process: the first
// photo, which loads the detector (once a run: its libraries and cascade), and the next photo,
// with its own idle measured just before it, which shows what each photo costs.
int measure_memory(bool on_subject) {
    auto form = make_window(on_subject);
    QCoreApplication::processEvents();
    const double pixel_kb = double(kWidth24) * kHeight24 * 3 / 1024.0;
    reset_high_water();
    const long idle = bench::resident_kb();
    form->open_files({photo_file("a")});
    const long first = bench::high_water_kb() - idle;
    reset_high_water();
    const long idle_next = bench::resident_kb();
    form->open_files({faces_photo_file()});
    const long next = bench::high_water_kb() - idle_next;
    std::printf("memory above idle, %-16s first photo %6ld KB (%.3f of its pixel bytes), next photo %6ld KB (%.3f)\n",
                on_subject ? "Start on Subject:" : "corner start:", first, double(first) / pixel_kb, next,
                double(next) / pixel_kb);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--startup") == 0) return measure_startup();
    if (argc == 2 && std::strcmp(argv[1], "--memory-corner") == 0) return measure_memory(false);
    if (argc == 2 && std::strcmp(argv[1], "--memory-subject") == 0) return measure_memory(true);

    bench::RecordingReporter reporter;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto median = [&reporter](const char* name) {
        const auto found = reporter.median.find(name);
        return found == reporter.median.end() ? bench::RecordingReporter::Times{} : found->second;
    };
    std::printf(
        "subject of a 24 MP photo: %.1f ms CPU beyond a decode of %.1f ms CPU (target <= 15); with faces %.1f "
        "ms; the labelled photos %.1f ms each\n",
        median("BM_FindSubject24MP").cpu, median("BM_Decode24MP").cpu, median("BM_FindSubject24MP_Faces").cpu,
        median("BM_FindSubject_LabelledPhotos").cpu / double(labelled_photo_paths().size()));
    std::printf(
        "File > Open of a 24 MP JPEG: %.1f ms CPU with Start on Subject, %.1f without; ratio %.3f (target <= "
        "1.10)\n",
        median("BM_Open24MP_OnSubject").cpu, median("BM_Open24MP_Corner").cpu,
        median("BM_Open24MP_OnSubject").cpu / median("BM_Open24MP_Corner").cpu);
    std::printf("  every other photo with faces: %.1f ms CPU with, %.1f without; ratio %.3f\n",
                median("BM_Open24MPFaces_OnSubject").cpu, median("BM_Open24MPFaces_Corner").cpu,
                median("BM_Open24MPFaces_OnSubject").cpu / median("BM_Open24MPFaces_Corner").cpu);
    std::printf("Next Photo to a 24 MP photo read ahead with its subject: %.1f ms (target <= 30)\n",
                median("BM_NextPhoto_ReadAheadOnSubject24MP").real);
    for (int i = 0; i < 3; ++i) bench::run_fresh_process({"--startup"});
    bench::run_fresh_process({"--memory-corner"});
    bench::run_fresh_process({"--memory-subject"});
    benchmark::Shutdown();
    return 0;
}
