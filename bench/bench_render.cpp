// Rendering the wallpaper from a 6000 x 4000 photo: our table-driven render against the plain
// copy-the-crop-then-stretch way, the smooth (area-average) render beside a plain read of the
// same bytes, and a whole drag move of the real window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "main_window/Unit1.h"
#include "platform/forms/image_control.h"
#include "platform/forms/picture_dialog.h"
#include "platform/graphics/bmp_writer.h"
#include "platform/graphics/file_io.h"
#include "platform/graphics/pixel_ops.h"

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

// One drag move of the real window: placement, render, status bar, repaint of frame, view and
// preview (offscreen).
void BM_DragMove(benchmark::State& state) {
    const QString folder = QDir::temp().filePath("zarvo-bench");
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath("photo.bmp");
    graphics::write_file_atomically(path.toStdString(), graphics::encode_bmp(photo()));

    const QString art = QStringLiteral(ZARVO_ART_DIR);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(art);
    TForm1 form;
    QDir::setCurrent(previous);
    form.show();
    forms::PictureDialog::set_script([&](const forms::PictureDialog&) {
        return std::optional<forms::PictureDialog::Answer>({path, 3});
    });
    form.Open1Click();
    forms::PictureDialog::set_script(nullptr);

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
    QDir(folder).removeRecursively();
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

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
