// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// File > Save Set of 20 photos of 24 MP at 480 x 480 (JPEG), side by side with the same 20 saved
// one after another on one thread, and with the plain work of the files (each photo decoded,
// one wallpaper encoded per photo). The process's CPU time is measured, so the workers count.
// Built with the other bench_*.cpp programs (`make bench` runs them all).
//
//   bench_save_set     the three timings and the ratios: wall time of Save Set / one after
//                      another (target <= 0.6), CPU of Save Set / plain decodes and encodes
//                      (target <= 1.15)

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "main_window/set_saving.h"
#include "main_window/set_saving_dialogs.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/core/pixel_ops.h"
#include "platform/graphics/formats/jpeg/jpeg_reader.h"
#include "platform/graphics/formats/jpeg/jpeg_writer.h"

#include "bench/bench_support.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kPhotos = 20;
constexpr int kSide = 480;
// The same photo-like picture as the decode benchmarks (made by the same code, kept between runs).
const char* const kPhotoPath = "/tmp/zarvo_bench_6000x4000_q90.jpg";
const char* const kFolder = "/tmp/zarvo_bench_save_set";

void make_photo_once() {
    if (!std::filesystem::exists(kPhotoPath)) bench::write_photo_jpeg(kPhotoPath, kWidth, kHeight, 12345);
}

// Twenty names for the photo (hard links: no copies on disk), each framed on the centre square
// the height allows.
std::vector<set_saving::PhotoToSave> make_set() {
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directories(std::string(kFolder) + "/photos");
    std::filesystem::create_directories(std::string(kFolder) + "/out");
    std::vector<set_saving::PhotoToSave> photos;
    for (int i = 0; i < kPhotos; ++i) {
        const std::string path = std::string(kFolder) + "/photos/photo" + std::to_string(i) + ".jpg";
        std::filesystem::create_hard_link(kPhotoPath, path);
        photos.push_back(
            {path, 1, [](graphics::Size picture) {
                 const int side = std::min(picture.width, picture.height);
                 return graphics::SourceRect{(picture.width - side) / 2, (picture.height - side) / 2, side, side};
             }});
    }
    return photos;
}

const std::vector<set_saving::PhotoToSave>& the_set() {
    static const std::vector<set_saving::PhotoToSave> photos = make_set();
    return photos;
}

const set_saving::SetTarget kTarget{kSide, kSide, false};

// Save Set as the window runs it: the progress dialog on this thread, the photos on workers.
void BM_SaveSet(benchmark::State& state) {
    for (auto _ : state) set_saving::save_set(nullptr, the_set(), kTarget);
}

// The same files written one after another on this thread alone.
void BM_OneAfterAnother(benchmark::State& state) {
    for (auto _ : state) {
        for (const set_saving::PhotoToSave& photo : the_set()) {
            const std::string target =
                std::string(kFolder) + "/out/" + std::filesystem::path(photo.path).stem().string() + "_serial.jpg";
            graphics::write_file_atomically(
                target, set_saving::wallpaper_file_bytes(photo, kTarget, set_saving::FileType::Jpeg));
        }
    }
}

// The plain work: each photo decoded, and one 480 x 480 wallpaper encoded for each.
void BM_PlainDecodesAndEncodes(benchmark::State& state) {
    graphics::Bitmap wallpaper;
    {
        const graphics::Bitmap picture = graphics::read_jpeg_file(kPhotoPath);
        graphics::render_crop_into(wallpaper, picture, {1000, 0, 4000, 4000}, kSide, kSide);
    }
    for (auto _ : state) {
        for (const set_saving::PhotoToSave& photo : the_set()) {
            const graphics::Bitmap picture = graphics::read_jpeg_file(photo.path);
            benchmark::DoNotOptimize(picture.row(0));
            const std::vector<std::uint8_t> bytes = graphics::encode_jpeg(wallpaper, 90);
            benchmark::DoNotOptimize(bytes.data());
        }
    }
}

// Compared by median, five runs each: the machine is shared, so single runs wander.
BENCHMARK(BM_SaveSet)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_OneAfterAnother)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_PlainDecodesAndEncodes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    make_photo_once();
    // Save Set's questions answered as a user would: the output folder, JPEG, and Replace All
    // once the files of an earlier run stand.
    set_saving::SaveSetDialog::set_script([](set_saving::SaveSetDialog::Form& form) {
        form.Folder->setText(QString::fromLatin1(kFolder) + QStringLiteral("/out"));
        form.Type->setCurrentIndex(0);
        return true;
    });
    set_saving::ExistingFilesQuestion::set_script([](QMessageBox&) { return set_naming::ExistingFiles::ReplaceAll; });
    set_saving::FailureList::set_script([](set_saving::FailureList::Form& list) {
        std::fprintf(stderr, "Save Set failed: %s\n", list.List->toPlainText().toLocal8Bit().constData());
        std::abort();
    });

    // The three are run interleaved, repetition by repetition, so a change in the machine's load
    // falls on all of them alike.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The wall-time ratio needs a second core to spare: on a machine busy with other work the
    // two workers share what one thread would get.
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3) std::printf("load average over the last minute: %.2f\n", load[0]);
    const auto set = reporter.median.find("BM_SaveSet");
    const auto serial = reporter.median.find("BM_OneAfterAnother");
    const auto plain = reporter.median.find("BM_PlainDecodesAndEncodes");
    if (set != reporter.median.end() && serial != reporter.median.end()) {
        std::printf("Save Set / one after another, medians: wall time %.3f (target <= 0.60), CPU time %.3f\n",
                    set->second.real / serial->second.real, set->second.cpu / serial->second.cpu);
    }
    if (set != reporter.median.end() && plain != reporter.median.end()) {
        std::printf("Save Set / plain decodes and encodes, medians: CPU time %.3f (target <= 1.15), wall time %.3f\n",
                    set->second.cpu / plain->second.cpu, set->second.real / plain->second.real);
    }
    benchmark::Shutdown();
    return 0;
}
