// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering the wallpaper from a 6000 x 4000 photo: our table-driven render against the plain
// copy-the-crop-then-stretch way, the smooth (area-average) render beside a plain read of the
// same bytes, and a whole drag move of the real window.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "bench/bench_support.h"
#include "bench/bench_window.h"
#include "main_window/Unit1.h"
#include "platform/forms/image_control.h"
#include "platform/forms/picture_dialog.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/core/pixel_ops.h"
#include "platform/graphics/formats/bmp/bmp_writer.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

const graphics::Bitmap& photo() {
    static const graphics::Bitmap picture = [] {
        graphics::Bitmap bitmap(kWidth, kHeight, 24, graphics::Bitmap::Fill::None);
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* row = bitmap.row(y);
            for (int x = 0; x < kWidth; ++x) {
                row[3 * x] = static_cast<std::uint8_t>(x);
                row[3 * x + 1] = static_cast<std::uint8_t>(y);
                row[3 * x + 2] = static_cast<std::uint8_t>(x ^ y);
            }
        }
        return bitmap;
    }();
    return picture;
}

// The straightforward way, kept as the reference: copy the crop into a white 24-bit bitmap,
// then stretch that to the output by nearest pixel.
graphics::Bitmap copy_then_stretch(const graphics::Bitmap& picture, graphics::SourceRect s, int out_w, int out_h) {
    graphics::Bitmap crop(s.width, s.height, 24);
    for (int y = 0; y < s.height; ++y) {
        const int py = s.top + y;
        if (py < 0 || py >= picture.height()) continue;
        const int x0 = std::max(0, -s.left);
        const int x1 = std::min(s.width, picture.width() - s.left);
        if (x1 > x0)
            std::memcpy(crop.row(y) + 3 * x0, picture.row(py) + 3 * (s.left + x0),
                        3 * static_cast<std::size_t>(x1 - x0));
    }
    return graphics::stretch_to_display(crop, out_w, out_h);
}

void BM_Render_WholePicture(benchmark::State& state) {
    const graphics::Bitmap& picture = photo();
    for (auto _ : state) benchmark::DoNotOptimize(graphics::render_crop(picture, {0, 0, 5328, 3996}, 480, 480));
}

void BM_Render_TenSteps(benchmark::State& state) {
    const graphics::Bitmap& picture = photo();
    for (auto _ : state) benchmark::DoNotOptimize(graphics::render_crop(picture, {2000, 1500, 480, 480}, 480, 480));
}

// The largest T5/TX crop of the photo (83 zoom steps of 48) to 480 x 480.
constexpr graphics::SourceRect kLargestT5Crop{0, 0, 3984, 3984};

std::int64_t crop_bytes() { return std::int64_t{kLargestT5Crop.width} * kLargestT5Crop.height * 3; }

void BM_Render_Smooth_LargestCrop(benchmark::State& state) {
    const graphics::Bitmap& picture = photo();
    for (auto _ : state) benchmark::DoNotOptimize(graphics::render_crop_smooth(picture, kLargestT5Crop, 480, 480));
    state.SetBytesProcessed(state.iterations() * crop_bytes());
}

void BM_Render_Nearest_LargestCrop(benchmark::State& state) {
    const graphics::Bitmap& picture = photo();
    for (auto _ : state) benchmark::DoNotOptimize(graphics::render_crop(picture, kLargestT5Crop, 480, 480));
}

// What the memory can deliver: the same crop's bytes only read and summed, eight at a time.
// The smooth render cannot be faster than this; the ratio of the two says how close it comes.
void BM_MemoryRead_LargestCrop(benchmark::State& state) {
    const graphics::Bitmap& picture = photo();
    const auto row_bytes = static_cast<std::size_t>(kLargestT5Crop.width) * 3;
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (int y = 0; y < kLargestT5Crop.height; ++y) {
            const std::uint8_t* row = picture.row(y);
            for (std::size_t i = 0; i + 8 <= row_bytes; i += 8) {
                std::uint64_t word;
                std::memcpy(&word, row + i, 8);
                sum += word;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * crop_bytes());
}

void BM_Reference_CopyThenStretch_WholePicture(benchmark::State& state) {
    const graphics::Bitmap& picture = photo();
    for (auto _ : state) benchmark::DoNotOptimize(copy_then_stretch(picture, {0, 0, 5328, 3996}, 480, 480));
}

// ---- Reused wallpaper buffers against this machine's memory bandwidth ----------------------

// Writing a wallpaper's bytes once: the floor any render of that size has to pay.
void write_bytes(benchmark::State& state, int width, int height) {
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(width) * height);
    for (auto _ : state) {
        std::memset(buffer.data(), state.iterations() & 0xFF, buffer.size() * 4);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()) * 4);
}
void BM_Bandwidth_Write480x480(benchmark::State& state) { write_bytes(state, 480, 480); }
void BM_Bandwidth_Write1080x2400(benchmark::State& state) { write_bytes(state, 1080, 2400); }
// Far beyond the caches: main memory's write bandwidth (bytes_per_second).
void BM_Bandwidth_Write64MB(benchmark::State& state) { write_bytes(state, 4096, 4096); }

// Reading the picture rows a 480 x 480 render of the largest crop samples, one byte per cache
// line. Samples of that crop lie 25 bytes apart, so every line of each sampled row is needed:
// this, not the 0.9 MB written, is the floor of a nearest-pixel render from a large crop.
void BM_Bandwidth_ReadSampledRows_LargestCrop(benchmark::State& state) {
    const graphics::Bitmap& picture = photo();
    const auto row_bytes = static_cast<std::size_t>(kLargestT5Crop.width) * 3;
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (int y = 0; y < 480; ++y) {
            const std::uint8_t* row = picture.row(static_cast<int>(std::int64_t{y} * kLargestT5Crop.height / 480));
            for (std::size_t i = 0; i < row_bytes; i += 64) sum += row[i];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * 480 * static_cast<std::int64_t>(row_bytes));
}

// The largest crop of the 24 MP photo for a 1080 x 2400 target (its zoom maximum).
constexpr graphics::SourceRect kLargestPhoneCrop{0, 0, 1728, 3840};  // 16 steps of 1080 x 2400

void BM_Render480_FreshBuffer(benchmark::State& state) {
    const graphics::Bitmap& picture = photo();
    for (auto _ : state) benchmark::DoNotOptimize(graphics::render_crop(picture, kLargestT5Crop, 480, 480));
}

void BM_Render480_ReusedBuffer(benchmark::State& state) {
    const graphics::Bitmap& picture = photo();
    graphics::Bitmap wallpaper;
    for (auto _ : state) {
        graphics::render_crop_into(wallpaper, picture, kLargestT5Crop, 480, 480);
        benchmark::DoNotOptimize(wallpaper.row(0));
    }
}

void BM_Render1080x2400_ReusedBuffer(benchmark::State& state) {
    const graphics::Bitmap& picture = photo();
    graphics::Bitmap wallpaper;
    for (auto _ : state) {
        graphics::render_crop_into(wallpaper, picture, kLargestPhoneCrop, 1080, 2400);
        benchmark::DoNotOptimize(wallpaper.row(0));
    }
}

// The main window with the photo open (as a BMP in a temporary folder, removed at the end) and,
// with `custom`, the 1080 x 2400 target in force.
class WindowWithPhoto {
public:
    explicit WindowWithPhoto(bool custom) {
        QDir().mkpath(folder_);
        const QString path = QDir(folder_).filePath("photo.bmp");
        graphics::write_file_atomically(path.toStdString(), graphics::encode_bmp(photo()));

        form_ = bench::make_window();
        forms::PictureDialog::set_script([&](const forms::PictureDialog&) {
            return std::optional<forms::PictureDialog::Answer>({path, 3});
        });
        form_->Open1Click();
        forms::PictureDialog::set_script(nullptr);
        if (custom) choose_custom_size(1080, 2400);
    }
    ~WindowWithPhoto() {
        form_.reset();
        QDir(folder_).removeRecursively();
    }
    WindowWithPhoto(const WindowWithPhoto&) = delete;
    WindowWithPhoto& operator=(const WindowWithPhoto&) = delete;

    void choose_custom_size(int width, int height) {
        CustomSizeDialog::set_script([=](CustomSizeDialog::Form& dialog) {
            dialog.Width->setValue(width);
            dialog.Height->setValue(height);
            return true;
        });
        form_->CustomSize1Click();
        CustomSizeDialog::set_script(nullptr);
    }

    void save_as_bmp() {
        const QString path = QDir(folder_).filePath("wallpaper.bmp");
        forms::PictureDialog::set_script([&](const forms::PictureDialog&) {
            return std::optional<forms::PictureDialog::Answer>({path, 3});
        });
        form_->Save1Click();
        forms::PictureDialog::set_script(nullptr);
    }

    TForm1& form() { return *form_; }

private:
    QString folder_ = QDir::temp().filePath("zarvo-bench");
    std::unique_ptr<TForm1> form_;
};

// One drag move of the real window: placement, render, status bar, repaint of frame, view and
// preview (offscreen). With `custom`, the 1080 x 2400 target is in force.
void drag_move(benchmark::State& state, bool custom);
void BM_DragMove(benchmark::State& state) { drag_move(state, false); }
void BM_DragMove_Custom1080x2400(benchmark::State& state) { drag_move(state, true); }

void drag_move(benchmark::State& state, bool custom) {
    WindowWithPhoto window(custom);
    TForm1& form = window.form();

    // Repaint = drawing both panels whole: the device view with the preview, and the picture
    // view with the frame (more than a real move repaints).
    QImage device_view(form.ui.Panel1->size(), QImage::Format_RGB32);
    QImage picture_panel(form.ui.Panel2->size(), QImage::Format_RGB32);
    form.Shape1MouseDown(Qt::LeftButton, 5, 5);
    int step = 0;
    for (auto _ : state) {
        const int x = 5 + (step++ % 2 == 0 ? 40 : -40);  // back and forth by 40 view pixels
        form.Shape1MouseMove(x, 5);
        form.ui.Panel2->render(&picture_panel);
        form.ui.Panel1->render(&device_view);
    }
    form.Shape1MouseUp(Qt::LeftButton, 5, 5);
}

// What a 1080 x 2400 target adds to the memory in use, in copies of its wallpaper's own size
// (10.4 MB at 32 bits): choosing it, a drag and its release, then a save as BMP. Run in a fresh
// process; large blocks are mapped fresh and unmapped when freed, so memory freed earlier
// cannot hide an allocation.
int measure_custom_target_memory() {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    WindowWithPhoto window(false);
    TForm1& form = window.form();
    std::ofstream("/proc/self/clear_refs") << "5";  // the high-water mark starts again here
    const long before = bench::resident_kb();
    window.choose_custom_size(1080, 2400);
    form.Shape1MouseDown(Qt::LeftButton, 5, 5);
    for (int x = 6; x < 60; x += 6) form.Shape1MouseMove(x, 5);
    form.Shape1MouseUp(Qt::LeftButton, 60, 5);
    const long rendered = bench::high_water_kb();
    window.save_as_bmp();
    const long saved = bench::high_water_kb();
    constexpr double kWallpaperKb = 1080.0 * 2400 * 4 / 1024;
    std::printf(
        "1080 x 2400 target: peak memory above the open photo, in copies of its wallpaper: %.3f after the "
        "drag's release, %.3f while saving as BMP (target <= 2)\n",
        double(rendered - before) / kWallpaperKb, double(saved - before) / kWallpaperKb);
    return 0;
}

// The picture view of a 6000 x 4000 photo: the first paint after fitting makes the reduced
// copy once; every later repaint only draws that copy.
void BM_PictureView_ReduceOnFit(benchmark::State& state) {
    const graphics::Bitmap& picture = photo();
    for (auto _ : state) benchmark::DoNotOptimize(graphics::stretch_to_display(picture, 240, 160));
}

void BM_PictureView_Repaint(benchmark::State& state) {
    forms::ImageControl view;
    view.setStretch(true);
    view.resize(240, 160);
    view.set_picture(photo());
    QImage target(240, 160, QImage::Format_RGB32);
    view.render(&target);  // makes the reduced copy
    for (auto _ : state) view.render(&target);
}

BENCHMARK(BM_PictureView_ReduceOnFit)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PictureView_Repaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Render_WholePicture)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Render_TenSteps)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Render_Nearest_LargestCrop)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Render_Smooth_LargestCrop)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MemoryRead_LargestCrop)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Reference_CopyThenStretch_WholePicture)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DragMove)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DragMove_Custom1080x2400)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Bandwidth_Write64MB)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Bandwidth_Write480x480)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Bandwidth_ReadSampledRows_LargestCrop)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Render480_FreshBuffer)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Render480_ReusedBuffer)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Bandwidth_Write1080x2400)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Render1080x2400_ReusedBuffer)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--custom-target-memory") == 0) return measure_custom_target_memory();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bench::run_fresh_process({"--custom-target-memory"});
    benchmark::Shutdown();
    return 0;
}
