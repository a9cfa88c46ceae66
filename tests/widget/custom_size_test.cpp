// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <cstring>

#include "device_profiles/device_profiles.h"
#include "main_window/picture_files.h"
#include "platform/graphics/core/pixel_ops.h"
#include "tests/support/form_fixture.h"

using device_profiles::DeviceLayout;

namespace {

// What the next "Custom Size" dialog does with its form; returns OK (true) or Cancel.
using Fill = std::function<bool(CustomSizeDialog::Form&)>;

// Picks a listed size as a user would; findData gives -1 when the size is not in the list, and the
// false return then acts as Cancel.
bool choose_common_size(CustomSizeDialog::Form& box, int width, int height) {
    const int index = box.CommonSizes->findData(QSize(width, height));
    if (index < 0) return false;
    box.CommonSizes->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the signal is raised by hand; the common_size_fills_both row expects it to fill both Width
    // and Height.
    emit box.CommonSizes->activated(index);
    return true;
}

// Selecting the whole text first makes the typed digits replace the current value instead of being
// inserted beside the old digits.
void type_into(QSpinBox* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
}

}  // namespace

class CustomSizeTest : public FormTest {
protected:
    // The dialog script and the wallpaper pixel limit are static, so they are reset here;
    // otherwise a script or a lowered limit would carry into the next test.
    void TearDown() override {
        CustomSizeDialog::set_script(nullptr);
        TForm1::WallpaperPixelLimit = graphics::kMaxPixels;
        FormTest::TearDown();
    }

    // Runs Device > Custom Size... with the dialog worked by `fill`; records the size it opened with.
    void custom_size(const Fill& fill) {
        // The script stands in for the modal dialog: it gets the form already filled, records the
        // starting size before fill changes anything, and returns fill's answer as OK or Cancel.
        CustomSizeDialog::set_script([this, fill](CustomSizeDialog::Form& box) {
            opened_with = QSize(box.Width->value(), box.Height->value());
            return fill(box);
        });
        forms::guarded([this] { form->CustomSize1Click(); });
    }
    // Sets both boxes directly and confirms; values outside the boxes' range are clamped by
    // QSpinBox::setValue rather than passed through.
    void custom_size(int width, int height) {
        custom_size([width, height](CustomSizeDialog::Form& box) {
            box.Width->setValue(width);
            box.Height->setValue(height);
            return true;
        });
    }

    // Checks every geometry the layout names, that Image1's bitmap (not only its widget) has the
    // device picture's size, and which of the two bezel images is visible.
    void expect_arrangement(const DeviceLayout& layout) {
        EXPECT_EQ(form->outer_size(), QSize(layout.WindowWidth, layout.WindowHeight));
        EXPECT_EQ(form->ui.Panel2->pos(), QPoint(layout.Panel2Left, 0));
        EXPECT_EQ(form->ui.Panel1->size(), QSize(layout.DeviceViewWidth, layout.DeviceViewHeight));
        EXPECT_EQ(form->ui.Image2->geometry(),
                  QRect(layout.PreviewLeft, layout.PreviewTop, layout.PreviewWidth, layout.PreviewHeight));
        EXPECT_EQ(form->ui.Image1->size(), QSize(layout.DevicePictureWidth, layout.DevicePictureHeight));
        EXPECT_EQ(form->ui.Image1->picture().width(), layout.DevicePictureWidth);
        EXPECT_EQ(form->ui.Image1->picture().height(), layout.DevicePictureHeight);
        EXPECT_EQ(form->ui.Image4->isVisibleTo(form.get()), layout.PortraitBezelVisible);
        EXPECT_EQ(form->ui.Image5->isVisibleTo(form.get()), layout.LandscapeBezelVisible);
    }

    // The size of the bitmap Image2 holds, which is not always the widget's size: during a drag
    // the wallpaper is rendered at the preview's size.
    [[nodiscard]] QSize wallpaper_size() const {
        return {form->ui.Image2->picture().width(), form->ui.Image2->picture().height()};
    }

    QSize opened_with;
};

// ---- The dialog --------------------------------------------------------------------------------

struct DialogCase {
    const char* name;
    Fill fill;
    // True when OK is expected to switch to the custom target, DeviceMode 3; false expects
    // DeviceMode to stay 0.
    bool target_changes;
    QSize output;  // the wallpaper afterwards
};

class CustomSizeDialogAnswers : public CustomSizeTest, public testing::WithParamInterface<DialogCase> {};

// Each row works the dialog differently after opening a 400 x 300 picture; the rotate button is
// expected enabled whether or not the target changed.
TEST_P(CustomSizeDialogAnswers, SetTheTargetOrLeaveIt) {
    const DialogCase& c = GetParam();
    open(write_bmp("photo.bmp", 400, 300), 3);
    custom_size(c.fill);
    ASSERT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(opened_with, QSize(1080, 2400));  // the first size of the run
    EXPECT_EQ(WorkspaceState.DeviceMode, c.target_changes ? 3 : 0);
    EXPECT_EQ(wallpaper_size(), c.output);
    EXPECT_EQ(form->ui.BitBtn1->isEnabled(), true);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CustomSizeDialogAnswers,
    testing::Values(
        DialogCase{"ok_with_the_first_size", [](CustomSizeDialog::Form&) { return true; }, true, {1080, 2400}},
        DialogCase{"cancel_changes_nothing",
                   [](CustomSizeDialog::Form& box) {
                       // Width is changed and then the dialog is cancelled; the wallpaper must
                       // stay 480 x 480 and the mode 0.
                       box.Width->setValue(2000);
                       return false;
                   },
                   false,
                   {480, 480}},
        DialogCase{"common_size_fills_both",
                   [](CustomSizeDialog::Form& box) { return choose_common_size(box, 2560, 1440); },
                   true,
                   {2560, 1440}},
        DialogCase{"typed_size",
                   [](CustomSizeDialog::Form& box) {
                       // Typed as keystrokes rather than set with setValue, so the text goes
                       // through the spin box's own input checks.
                       type_into(box.Width, "1366");
                       type_into(box.Height, "768");
                       return true;
                   },
                   true,
                   {1366, 768}},
        DialogCase{"digits_beyond_the_maximum_are_refused",
                   [](CustomSizeDialog::Form& box) {
                       // With a maximum of 8192, the fifth 9 of 99999 and the final 3 of 8193
                       // would go past it, so those keystrokes are expected to be dropped, leaving
                       // 999 and 819.
                       type_into(box.Width, "99999");
                       type_into(box.Height, "8193");
                       return true;
                   },
                   true,
                   {999, 819}},
        DialogCase{"values_below_the_minimum_are_held_at_it",
                   [](CustomSizeDialog::Form& box) {
                       // setValue clamps to the minimum of 16, so 0 and -5 both become 16.
                       box.Width->setValue(0);
                       box.Height->setValue(-5);
                       return true;
                   },
                   true,
                   {16, 16}},
        DialogCase{"values_above_the_maximum_are_held_at_it",
                   [](CustomSizeDialog::Form& box) {
                       // 100000 is clamped to 8192 and 8192 itself is accepted, giving an 8192 x
                       // 8192 wallpaper.
                       box.Width->setValue(100000);
                       box.Height->setValue(8192);
                       return true;
                   },
                   true,
                   {8192, 8192}}),
    [](const testing::TestParamInfo<DialogCase>& row) { return std::string(row.param.name); });

// Builds the dialog directly, without the script, to inspect its list and its limits.
TEST_F(CustomSizeTest, CommonSizesListsEverySizeOnce) {
    CustomSizeDialog::Form dialog(form.get());
    EXPECT_EQ(dialog.windowTitle(), "Custom Size");
    const QSize sizes[] = {{1080, 2400}, {1170, 2532}, {1290, 2796}, {1440, 3200}, {1080, 1920}, {720, 1600},
                           {2048, 1536}, {2560, 1600}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
    // Index 0 is the list's caption, so each size must be found at 1 or above; with eleven
    // distinct sizes and a count of 12, none can appear twice.
    for (const QSize& size : sizes) EXPECT_GE(dialog.CommonSizes->findData(size), 1) << size.width();
    EXPECT_EQ(dialog.CommonSizes->count(), 12);  // the sizes after the list's own caption
    EXPECT_EQ(dialog.Width->minimum(), 16);
    EXPECT_EQ(dialog.Width->maximum(), 8192);
    EXPECT_EQ(dialog.Height->minimum(), 16);
    EXPECT_EQ(dialog.Height->maximum(), 8192);
}

// Only a confirmed size is remembered: the cancelled 720 does not replace 2048 x 1536, and a later
// OK with no changes applies 2048 x 1536 again.
TEST_F(CustomSizeTest, OpensWithTheSizeLastConfirmed) {
    custom_size(2048, 1536);
    custom_size([](CustomSizeDialog::Form& box) {
        box.Width->setValue(720);  // cancelled: not remembered
        return false;
    });
    EXPECT_EQ(opened_with, QSize(2048, 1536));
    custom_size([](CustomSizeDialog::Form&) { return true; });
    EXPECT_EQ(opened_with, QSize(2048, 1536));
    EXPECT_EQ(wallpaper_size(), QSize(2048, 1536));
}

// The expected menu order is the Treo submenu at index 1, a separator at 2, then Custom Size at 3;
// the & marks C as the access key.
TEST_F(CustomSizeTest, MenuItemFollowsTheHandheldsWithAccessKeyC) {
    const QList<QAction*> items = form->ui.Device1->actions();
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items[1]->menu(), form->ui.Treo6501);
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3], form->ui.CustomSize1);
    EXPECT_EQ(form->ui.CustomSize1->text(), "&Custom Size...");
}

// ---- The target ----------------------------------------------------------------------------

struct TargetCase {
    const char* name;
    int width, height;
    int picture_width, picture_height;
    // zoom_max is the highest zoom position whose crop still fits in the picture; restart_steps is
    // where the bar lands after the switch, which is ten unless the maximum is lower.
    int zoom_max, restart_steps;
    QSize crop;
};

class CustomTarget : public CustomSizeTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(CustomTarget, ArrangesTheWindowAndRestartsTheCrop) {
    const TargetCase& c = GetParam();
    open(write_bmp("photo.bmp", c.picture_width, c.picture_height), 3);
    // Moving the frame off the corner first lets the test show that the switch puts it back at
    // Image3's origin.
    form->ui.Shape1->move(50, 40);
    custom_size(c.width, c.height);
    ASSERT_TRUE(reports.empty()) << reports.front();

    EXPECT_EQ(WorkspaceState.DeviceMode, 3);
    expect_arrangement(device_profiles::custom_layout(c.width, c.height));
    EXPECT_TRUE(form->ui.BitBtn1->isEnabled());
    EXPECT_EQ(form->ui.ScrollBar1->Max(), c.zoom_max);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), c.restart_steps);
    EXPECT_EQ(QSize(WorkspaceState.CropWidth, WorkspaceState.CropHeight), c.crop);
    EXPECT_EQ(form->ui.Shape1->pos(), form->ui.Image3->pos());
    EXPECT_TRUE(WorkspaceState.FrameShown);
    EXPECT_EQ(wallpaper_size(), QSize(c.width, c.height));
    // ten steps (or fewer) of the picture, copied or enlarged: the corner pixel is the picture's
    EXPECT_EQ(form->ui.Image2->picture().pixel(0, 0), form->ui.Image3->picture().pixel(0, 0));
}

// Worked limits: 1366 x 768 on 1600 x 1200 allows 11 steps (11 x 136.6 = 1502.6, while 12 gives
// 1639.2, past 1600). 1080 x 2400 fits only 5 (5 x 240 = 1200 rows), so the crop is 540 x 1200.
// 1170 x 2532 on 1300 x 2600 stops at 10, since 11 x 253.2 passes 2600. 16 x 16 on 400 x 300
// allows 187, as 187 x 1.6 = 299.2 and 188 x 1.6 = 300.8.
INSTANTIATE_TEST_SUITE_P(Sizes, CustomTarget,
                         testing::Values(TargetCase{"landscape_ten_steps", 1366, 768, 1600, 1200, 11, 10, {1366, 768}},
                                         TargetCase{
                                             "portrait_held_at_the_maximum", 1080, 2400, 1600, 1200, 5, 5, {540, 1200}},
                                         TargetCase{"odd_portrait", 1170, 2532, 1300, 2600, 10, 10, {1170, 2532}},
                                         TargetCase{"smallest", 16, 16, 400, 300, 187, 10, {16, 16}}),
                         [](const testing::TestParamInfo<TargetCase>& row) { return std::string(row.param.name); });

// Position 3 gives three tenths of the target, rounded: 1366 x 0.3 = 409.8 becomes 410 and 768 x
// 0.3 = 230.4 becomes 230, while the wallpaper keeps the full target size.
TEST_F(CustomSizeTest, ZoomStepsAreTenthsOfTheTarget) {
    open(write_bmp("photo.bmp", 1600, 1200), 3);
    custom_size(1366, 768);
    form->ui.ScrollBar1->SetPosition(3);
    EXPECT_EQ(QSize(WorkspaceState.CropWidth, WorkspaceState.CropHeight), QSize(410, 230));
    EXPECT_EQ(wallpaper_size(), QSize(1366, 768));
}

// A square 1600 x 1600 picture lets both orientations fit at ten steps, so the crop equals the
// swapped target each time; a second click restores the first arrangement.
TEST_F(CustomSizeTest, RotateSwapsWidthAndHeight) {
    open(write_bmp("photo.bmp", 1600, 1600), 3);
    custom_size(1366, 768);
    form->BitBtn1Click();
    EXPECT_EQ(WorkspaceState.DeviceMode, 3);
    expect_arrangement(device_profiles::custom_layout(768, 1366));
    EXPECT_EQ(wallpaper_size(), QSize(768, 1366));
    EXPECT_EQ(QSize(WorkspaceState.CropWidth, WorkspaceState.CropHeight), QSize(768, 1366));
    form->BitBtn1Click();
    expect_arrangement(device_profiles::custom_layout(1366, 768));
    EXPECT_EQ(wallpaper_size(), QSize(1366, 768));
    EXPECT_TRUE(reports.empty());
}

struct BackCase {
    const char* name;
    // The TForm1 handler that selects the handheld; it is called both before and after the custom
    // size.
    void (TForm1::*command)();
    int device_mode;
    DeviceLayout layout;
    bool rotate_enabled;
    QSize output;
};

class BackToAHandheld : public CustomSizeTest, public testing::WithParamInterface<BackCase> {};

// The device view is grabbed under the handheld, the custom target is set, and the same command is
// run again; the view must come back identical and in portrait.
TEST_P(BackToAHandheld, RestoresItExactly) {
    const BackCase& c = GetParam();
    open(write_bmp("photo.bmp", 1600, 1200), 3);
    (form.get()->*c.command)();
    const QImage before = form->ui.Panel1->grab().toImage();
    custom_size(2560, 1440);
    (form.get()->*c.command)();
    ASSERT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(WorkspaceState.DeviceMode, c.device_mode);
    EXPECT_TRUE(WorkspaceState.Portrait);
    expect_arrangement(c.layout);
    EXPECT_EQ(form->ui.BitBtn1->isEnabled(), c.rotate_enabled);
    EXPECT_EQ(wallpaper_size(), c.output);
    EXPECT_EQ(form->ui.Panel1->grab().toImage(), before);  // the same device view, pixel for pixel
}

INSTANTIATE_TEST_SUITE_P(
    Handhelds, BackToAHandheld,
    testing::Values(BackCase{"t5tx", &TForm1::T5TX1Click, 0, device_profiles::kT5Portrait, true, {480, 480}},
                    BackCase{"pda_mode", &TForm1::N320x3201Click, 1, device_profiles::kPdaMode, false, {320, 320}},
                    BackCase{"phone_mode", &TForm1::N3202401Click, 2, device_profiles::kPhoneMode, false, {320, 240}}),
    [](const testing::TestParamInfo<BackCase>& row) { return std::string(row.param.name); });

TEST_F(CustomSizeTest, DeviceViewShowsTheWallpaperInADarkBezel) {
    open(write_bmp("photo.bmp", 1600, 1200), 3);
    custom_size(1080, 2400);
    const DeviceLayout layout = device_profiles::custom_layout(1080, 2400);
    const QImage view = form->ui.Panel1->grab().toImage();
    // A point 8 pixels left of the preview, halfway down, is taken as the bezel and expected dark,
    // below lightness 60.
    const QColor bezel = view.pixelColor(layout.PreviewLeft - 8, layout.PreviewTop + layout.PreviewHeight / 2);
    EXPECT_LT(bezel.lightness(), 60);
    // A point near the device view's left edge, at x = 3, is outside the bezel and expected light,
    // above lightness 120.
    const QColor outside = view.pixelColor(2 + 1, layout.DeviceViewHeight / 2);
    EXPECT_GT(outside.lightness(), 120);
    // the preview is the wallpaper reduced: its top-left pixel is the wallpaper's
    const graphics::Rgb corner = form->ui.Image2->picture().pixel(0, 0);
    EXPECT_EQ(view.pixelColor(layout.PreviewLeft, layout.PreviewTop), QColor(corner.r, corner.g, corner.b));
}

// 2560 x 1440 is 3,686,400 pixels, over the lowered limit of 2,000,000, while 1366 x 768 is
// 1,049,088 and under it; the failed switch reports once and keeps the previous custom
// arrangement.
TEST_F(CustomSizeTest, UnallocatableWallpaperKeepsThePreviousTarget) {
    open(write_bmp("photo.bmp", 1600, 1200), 3);
    custom_size(1366, 768);
    TForm1::WallpaperPixelLimit = 2'000'000;
    custom_size(2560, 1440);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Out of system resources.");
    EXPECT_EQ(WorkspaceState.DeviceMode, 3);
    expect_arrangement(device_profiles::custom_layout(1366, 768));
    EXPECT_EQ(wallpaper_size(), QSize(1366, 768));
    // the same from a handheld
    form->N3202401Click();
    custom_size(2560, 1440);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(WorkspaceState.DeviceMode, 2);
    expect_arrangement(device_profiles::kPhoneMode);
}

// ---- Drag and save ---------------------------------------------------------------------------

// The full render of the crop under the frame now.
[[nodiscard]] static graphics::Bitmap full_render(TForm1& form, int width, int height) {
    // The frame's offset inside the picture view, multiplied by Scale as a double and truncated,
    // gives the crop's top-left corner in picture pixels.
    const QPoint offset = form.ui.Shape1->pos() - form.ui.Image3->pos();
    const int left = static_cast<int>(offset.x() * static_cast<double>(WorkspaceState.Scale));
    const int top = static_cast<int>(offset.y() * static_cast<double>(WorkspaceState.Scale));
    // Renders the crop rectangle of the current CropWidth x CropHeight, scaled to the requested
    // output size.
    return graphics::render_crop(form.ui.Image3->picture(),
                                 {left, top, WorkspaceState.CropWidth, WorkspaceState.CropHeight}, width, height);
}

// Sizes must match first; then both bitmaps go through stretch_to_display at their own size and
// each row is compared as width x 4 bytes.
[[nodiscard]] static bool same_pixels(const graphics::Bitmap& a, const graphics::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    const graphics::Bitmap da = graphics::stretch_to_display(a, a.width(), a.height());
    const graphics::Bitmap db = graphics::stretch_to_display(b, b.width(), b.height());
    for (int y = 0; y < da.height(); ++y) {
        if (std::memcmp(da.row(y), db.row(y), static_cast<std::size_t>(da.width()) * 4) != 0) return false;
    }
    return true;
}

TEST_F(CustomSizeTest, DragShowsAReducedRenderThenTheFullOneOnRelease) {
    open(write_bmp("photo.bmp", 1600, 1200), 3);
    custom_size(1080, 2400);  // five steps fit: a crop of 540 x 1200
    // Calls the handlers directly: pressing at (5, 5) and moving to (25, 5) shifts the frame 20
    // view pixels to the right.
    form->Shape1MouseDown(Qt::LeftButton, 5, 5);
    form->Shape1MouseMove(25, 5);
    EXPECT_EQ(form->ui.Shape1->pos(), form->ui.Image3->pos() + QPoint(20, 0));
    EXPECT_EQ(wallpaper_size(), form->ui.Image2->size());  // the drag shows a render at the preview's size
    EXPECT_TRUE(same_pixels(form->ui.Image2->picture(),
                            full_render(*form, form->ui.Image2->width(), form->ui.Image2->height())));
    // On release the wallpaper becomes the full 1080 x 2400 render of the same crop.
    form->Shape1MouseUp(Qt::LeftButton, 25, 5);
    EXPECT_EQ(wallpaper_size(), QSize(1080, 2400));
    EXPECT_TRUE(same_pixels(form->ui.Image2->picture(), full_render(*form, 1080, 2400)));
    EXPECT_TRUE(reports.empty());
}

struct SaveCase {
    const char* name;
    int width, height;
    int filter_index;
    const char* file;
};

class CustomSave : public CustomSizeTest, public testing::WithParamInterface<SaveCase> {};

// Saved in the middle of a drag, before any release: the file is still the full-size render.
TEST_P(CustomSave, WritesTheFullRenderAtTheTypedSize) {
    const SaveCase& c = GetParam();
    open(write_bmp("photo.bmp", 1600, 1200), 3);
    custom_size(c.width, c.height);
    // The press and move leave the drag in progress, so at save time the wallpaper holds the
    // reduced preview render, yet the saved file must have the full target size.
    form->Shape1MouseDown(Qt::LeftButton, 2, 2);
    form->Shape1MouseMove(12, 9);
    // Queues the save dialog's answer: the path without an extension and the filter index, 3 for
    // bitmap and 1 for JPEG in these rows, with the extension expected to follow from the filter.
    answer(folder.filePath("wall"), c.filter_index);
    form->Save1Click();
    ASSERT_TRUE(reports.empty()) << reports.front();
    const graphics::Bitmap saved = picture_files::load_picture(folder.filePath(c.file).toStdString(), c.filter_index);
    ASSERT_EQ(QSize(saved.width(), saved.height()), QSize(c.width, c.height));
    const graphics::Bitmap expected = full_render(*form, c.width, c.height);
    // Bitmaps must match pixel for pixel; with JPEG compression only the green channel of the
    // middle pixel is checked, within 24 levels.
    if (c.filter_index == 3) {
        EXPECT_TRUE(same_pixels(saved, expected));
    } else {
        // JPEG at quality 90: close, not equal; the middle pixel within a few levels
        const graphics::Rgb a = saved.pixel(c.width / 2, c.height / 2);
        const graphics::Rgb b = expected.pixel(c.width / 2, c.height / 2);
        EXPECT_NEAR(a.g, b.g, 24);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CustomSave,
                         testing::Values(SaveCase{"bmp_odd_portrait", 1170, 2532, 3, "wall.bmp"},
                                         SaveCase{"bmp_landscape", 1366, 768, 3, "wall.bmp"},
                                         SaveCase{"jpeg_phone", 1080, 2400, 1, "wall.jpg"}),
                         [](const testing::TestParamInfo<SaveCase>& row) { return std::string(row.param.name); });
