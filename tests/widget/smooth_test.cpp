// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The "Smooth scaling" option of the Device menu: its item, and which render the wallpaper
// preview holds after each kind of change.
#include <QMenu>
#include <QTest>

#include "platform/graphics/core/file_io.h"
#include "platform/graphics/core/pixel_ops.h"
#include "platform/graphics/formats/bmp/bmp_reader.h"
#include "platform/graphics/formats/bmp/bmp_writer.h"
#include "tests/support/form_fixture.h"

namespace {

// Noise, so that averaging and picking one pixel never agree by chance.
graphics::Bitmap noisy(int width, int height) {
    // Each row holds width * 3 bytes, one per colour channel, and the inner loop fills every one
    // of them.
    graphics::Bitmap bitmap(width, height, 24);
    std::uint32_t state = 13;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.row(y);
        for (std::size_t i = 0; i < static_cast<std::size_t>(width) * 3; ++i) {
            // A linear congruential step modulo 2^32, through unsigned wraparound, from the fixed
            // seed 13, so every run gets the same noise. Only the top byte is kept, because the
            // low bits of such a generator repeat with short periods.
            state = state * 1664525u + 1013904223u;
            row[i] = static_cast<std::uint8_t>(state >> 24);
        }
    }
    return bitmap;
}

// Colours only: a saved bitmap need not carry the display format's unused byte.
bool same_pixels(const graphics::Bitmap& a, const graphics::Bitmap& b) {
    // Differing sizes fail at once, before any pixel is read.
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

class SmoothTest : public FormTest {
protected:
    void open_noise(int width, int height) {
        const QString path = QDir(folder.path()).filePath("noise.bmp");
        graphics::write_file_atomically(path.toStdString(), graphics::encode_bmp(noisy(width, height)));
        open(path, 3);
    }

    // The crop under the frame as the window stands now, in picture pixels.
    [[nodiscard]] graphics::SourceRect crop() const {
        // The frame's offset from the thumbnail is in view pixels. It is multiplied by Scale and
        // truncated to get picture pixels: an offset of (30, 20) at Scale 4.0 gives a crop origin
        // of (120, 80).
        const QPoint offset = form->ui.Shape1->pos() - form->ui.Image3->pos();
        return {static_cast<int>(offset.x() * static_cast<double>(WorkspaceState.Scale)),
                static_cast<int>(offset.y() * static_cast<double>(WorkspaceState.Scale)), WorkspaceState.CropWidth,
                WorkspaceState.CropHeight};
    }

    // Renders the thumbnail's picture over the current crop at the preview's present size with
    // either renderer, so shows() can tell which one produced the preview.
    [[nodiscard]] graphics::Bitmap expected(bool smooth) const {
        const graphics::Bitmap& out = form->ui.Image2->picture();
        const graphics::Bitmap& picture = form->ui.Image3->picture();
        return smooth ? graphics::render_crop_smooth(picture, crop(), out.width(), out.height())
                      : graphics::render_crop(picture, crop(), out.width(), out.height());
    }

    [[nodiscard]] bool shows(bool smooth) const { return same_pixels(form->ui.Image2->picture(), expected(smooth)); }

    void set_smooth(bool on) {
        // trigger() flips a checkable action, so it is called only when the state differs. The
        // assertion then confirms that the item took the wanted state.
        if (form->ui.SmoothScaling1->isChecked() != on) form->ui.SmoothScaling1->trigger();
        ASSERT_EQ(form->ui.SmoothScaling1->isChecked(), on);
    }
};

// Start Centred, Start on Subject and Frame Subject follow it at the end of the menu.
TEST_F(SmoothTest, ItemFollowsASeparatorAtTheDeviceMenusEndUnchecked) {
    const QList<QAction*> actions = form->ui.Device1->actions();
    // At least seven actions keep every index used below, from size - 5 to the end, valid.
    ASSERT_GE(actions.size(), 7);
    EXPECT_TRUE(actions[actions.size() - 5]->isSeparator());
    QAction* item = actions[actions.size() - 4];
    EXPECT_EQ(item, form->ui.SmoothScaling1);
    EXPECT_EQ(actions[actions.size() - 3], form->ui.StartCentred1);
    EXPECT_EQ(item->text(), "&Smooth scaling");
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
}

TEST_F(SmoothTest, OffRendersByNearestPixelAsBefore) {
    open_noise(1200, 900);
    form->ui.ScrollBar1->SetPosition(20);
    EXPECT_TRUE(shows(false));
    // On noise the two renders differ, so this proves that the check above can tell them apart.
    EXPECT_FALSE(shows(true));
}

TEST_F(SmoothTest, SwitchingRendersAtOnceBothWays) {
    open_noise(1200, 900);
    form->ui.ScrollBar1->SetPosition(20);  // 960 x 960 crop to 480 x 480
    set_smooth(true);
    EXPECT_TRUE(shows(true));
    set_smooth(false);
    EXPECT_TRUE(shows(false));
}

TEST_F(SmoothTest, SwitchingWithoutAPictureKeepsThePreviewEmpty) {
    set_smooth(true);
    EXPECT_TRUE(form->ui.Image2->picture().empty());
    // No report means the switch raised no error while there was nothing to render.
    EXPECT_TRUE(reports.empty());
}

TEST_F(SmoothTest, DragRendersNearestAndTheReleaseSmooth) {
    form->show();
    open_noise(1200, 900);
    form->ui.ScrollBar1->SetPosition(15);
    set_smooth(true);
    QWidget* frame = form->ui.Shape1;
    QTest::mousePress(frame, Qt::LeftButton, {}, {10, 10});
    QTest::mouseMove(frame, {40, 30});
    // The pointer moved (30, 20) from the press point and the frame ended at (30, 20), so the
    // frame started at the panel's origin.
    ASSERT_EQ(frame->pos(), QPoint(30, 20));
    // In mid-drag the preview comes from the nearest-pixel renderer even though smooth scaling is
    // on.
    EXPECT_TRUE(shows(false)) << "during the drag";
    QTest::mouseRelease(frame, Qt::LeftButton, {}, {10, 10});
    EXPECT_TRUE(shows(true)) << "after the release";
}

TEST_F(SmoothTest, ZoomAndDeviceCommandsRenderSmooth) {
    open_noise(1200, 900);
    set_smooth(true);
    form->ui.ScrollBar1->SetPosition(17);
    EXPECT_TRUE(shows(true)) << "after a zoom change";
    form->ui.N3202401->trigger();  // Phone Mode, 320 x 240
    form->ui.ScrollBar1->SetPosition(30);
    // Phone Mode makes the preview 320 pixels wide; expected() follows because it reads the
    // preview's own dimensions.
    EXPECT_EQ(form->ui.Image2->picture().width(), 320);
    EXPECT_TRUE(shows(true)) << "Phone Mode";
    form->ui.T5TX1->trigger();
    EXPECT_TRUE(shows(true)) << "after a device command";
}

TEST_F(SmoothTest, SaveWritesTheSmoothRender) {
    open_noise(1200, 900);
    form->ui.ScrollBar1->SetPosition(20);
    set_smooth(true);
    const QString path = QDir(folder.path()).filePath("wallpaper.bmp");
    answer(path, 3);
    form->Save1Click();
    const graphics::Bitmap saved = graphics::read_bmp_file(path.toStdString());
    // The file read back must match a smooth render of the crop still standing after the save.
    EXPECT_TRUE(same_pixels(saved, expected(true)));
}

}  // namespace
