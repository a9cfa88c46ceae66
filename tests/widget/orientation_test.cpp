// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// A phone photo stored sideways with an Exif Orientation opens upright: in the preview pane of
// the dialogs (picture and size caption) and in the main window (sizes, view, wallpaper).
#include <QLabel>
#include <QPixmap>

#include "platform/forms/picture_preview.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/formats/jpeg/jpeg_writer.h"
#include "tests/support/form_fixture.h"

namespace {

constexpr int kUprightWidth = 640;
constexpr int kUprightHeight = 480;

// The upright picture: four flat quarters.
graphics::Rgb quarter_colour(int x, int y, int width, int height) {
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom) return right ? graphics::Rgb{20, 200, 20} : graphics::Rgb{220, 30, 30};
    return right ? graphics::Rgb{230, 220, 40} : graphics::Rgb{30, 40, 210};
}

// The photo as a camera held upright stores it with Orientation 6: turned a quarter to the
// left, so that turning it a quarter clockwise shows it upright. The tag goes in an APP1
// segment right after the start of image.
QString write_sideways_photo(const QString& path) {
    graphics::Bitmap stored(kUprightHeight, kUprightWidth, 24);
    for (int y = 0; y < stored.height(); ++y) {
        for (int x = 0; x < stored.width(); ++x) {
            // stored (x, y) is shown at upright (stored height - 1 - y, x)
            const graphics::Rgb c = quarter_colour(stored.height() - 1 - y, x, kUprightWidth, kUprightHeight);
            std::uint8_t* p = stored.row(y) + 3 * x;
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
    }
    std::vector<std::uint8_t> jpeg = graphics::encode_jpeg(stored, 95);
    const std::vector<std::uint8_t> app1{0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                                         1,    0,    0x12, 0x01, 3,   0,   1,   0,   0, 0, 6,   0,   0,  0, 0, 0, 0, 0};
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    graphics::write_file_atomically(path.toStdString(), jpeg);
    return path;
}

void expect_upright(const QImage& image, const char* what) {
    ASSERT_FALSE(image.isNull()) << what;
    for (const auto& [fx, fy] : {std::pair{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}) {
        const int x = static_cast<int>(fx * image.width());
        const int y = static_cast<int>(fy * image.height());
        const QColor got = image.pixelColor(x, y);
        const graphics::Rgb want = quarter_colour(x, y, image.width(), image.height());
        EXPECT_NEAR(got.red(), want.r, 12) << what << " at " << x << "," << y;
        EXPECT_NEAR(got.green(), want.g, 12) << what << " at " << x << "," << y;
        EXPECT_NEAR(got.blue(), want.b, 12) << what << " at " << x << "," << y;
    }
}

}  // namespace

TEST_F(FormTest, PreviewPaneShowsASidewaysPhotoUpright) {
    forms::PicturePreview pane;
    pane.show_file(write_sideways_photo(folder.filePath("phone.jpg")));
    EXPECT_EQ(pane.caption(), " (640x480)");
    const QLabel* image = nullptr;
    for (const QLabel* label : pane.findChildren<QLabel*>())
        if (!label->pixmap().isNull()) image = label;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixmap().size(), QSize(164, 123));  // fitted in proportion, landscape
    expect_upright(image->pixmap().toImage(), "pane");
}

TEST_F(FormTest, OpeningASidewaysPhotoRecordsItUpright) {
    open(write_sideways_photo(folder.filePath("phone.jpg")), 1);
    EXPECT_EQ(WorkspaceState.PictureWidth, kUprightWidth);
    EXPECT_EQ(WorkspaceState.PictureHeight, kUprightHeight);
    EXPECT_EQ(form->ui.Image3->size(), QSize(240, 179));  // fitted as any 640 x 480 picture
    const graphics::Bitmap& picture = form->ui.Image3->picture();
    ASSERT_EQ(picture.width(), kUprightWidth);
    QImage upright(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const graphics::Rgb c = picture.pixel(x, y);
            upright.setPixelColor(x, y, QColor(c.r, c.g, c.b));
        }
    expect_upright(upright, "picture");
    // The wallpaper is the upright picture's top-left 480 x 480, pixel for pixel.
    const graphics::Bitmap& wallpaper = form->ui.Image2->picture();
    EXPECT_EQ(wallpaper.pixel(100, 100), picture.pixel(100, 100));
    EXPECT_EQ(wallpaper.pixel(400, 400), picture.pixel(400, 400));
}
