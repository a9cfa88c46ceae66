// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "builtin_pictures/builtin_pictures.h"
#include "tests/support/form_fixture.h"

namespace {

// One widget's expected placement: its object name, its parent's object name and its geometry in
// the parent's coordinates.
struct Place {
    const char* name;
    const char* parent;
    QRect geometry;
};

}  // namespace

TEST_F(FormTest, StartsWithTheDesignedState) {
    EXPECT_EQ(WorkspaceState.CropWidth, 480);
    EXPECT_EQ(WorkspaceState.CropHeight, 480);
    // Scale stays 0 until a picture sets it.
    EXPECT_EQ(WorkspaceState.Scale, 0.0f);
    EXPECT_FALSE(WorkspaceState.FrameShown);
    EXPECT_FALSE(WorkspaceState.MouseIsDown);
    EXPECT_TRUE(WorkspaceState.Portrait);
    EXPECT_FALSE(WorkspaceState.PictureLoaded);
    EXPECT_EQ(WorkspaceState.DeviceMode, 0);
    EXPECT_EQ(WorkspaceState.PictureWidth, 0);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 10);
    EXPECT_EQ(form->ui.ScrollBar1->Min(), 0);
    EXPECT_EQ(form->ui.ScrollBar1->Max(), 100);
    EXPECT_FALSE(form->ui.Shape1->isVisibleTo(form.get()));
    EXPECT_FALSE(form->ui.Image5->isVisibleTo(form.get()));
    EXPECT_TRUE(form->ui.Image4->isVisibleTo(form.get()));
    EXPECT_TRUE(form->ui.BitBtn1->isEnabled());
    EXPECT_TRUE(form->ui.Image2->picture().empty());
    EXPECT_TRUE(form->ui.Image3->picture().empty());
    EXPECT_EQ(form->ui.StatusBar1->panel_text(0), "");
    EXPECT_EQ(form->ui.StatusBar1->panel_text(1), "");
    EXPECT_EQ(form->windowTitle(), "Zarvo");
    // The window position is checked before show(); the client area's size is checked only after
    // it.
    EXPECT_EQ(form->pos(), QPoint(262, 113));
    form->show();
    EXPECT_EQ(form->centralWidget()->size(), QSize(573, 515));
    // Save is checked only after UpdateActions() has run with no picture loaded.
    form->UpdateActions();
    EXPECT_FALSE(form->ui.Save1->isEnabled());
}

TEST_F(FormTest, EveryComponentAtItsDesignedPlace) {
    const Place places[] = {
        {"StatusBar1", "ClientArea", {0, 496, 573, 19}},
        {"Panel1", "ClientArea", {0, 0, 331, 496}},
        {"Image1", "Panel1", {0, 0, 332, 496}},
        {"Image2", "Panel1", {58, 57, 330, 330}},
        {"Image4", "Panel1", {270, 0, 63, 496}},
        {"Image5", "Panel1", {0, 275, 496, 63}},
        {"Panel2", "ClientArea", {335, 0, 240, 211}},
        {"Image3", "Panel2", {0, 0, 240, 180}},
        {"Shape1", "Panel2", {0, 0, 65, 65}},
        {"ScrollBar1", "Panel2", {35, 185, 201, 21}},
        {"BitBtn1", "Panel2", {4, 184, 29, 21}},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        // Widgets are looked up by object name, so a renamed widget fails here with its name in
        // the trace.
        auto* widget = form->findChild<QWidget*>(place.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), place.parent);
        EXPECT_EQ(widget->geometry(), place.geometry);
    }
    // Later siblings paint over earlier ones: preview over device picture, overlays over preview.
    const QObjectList order = form->ui.Panel1->children();
    EXPECT_LT(order.indexOf(form->ui.Image1), order.indexOf(form->ui.Image2));
    EXPECT_LT(order.indexOf(form->ui.Image2), order.indexOf(form->ui.Image4));
    const QObjectList panel2 = form->ui.Panel2->children();
    EXPECT_LT(panel2.indexOf(form->ui.Image3), panel2.indexOf(form->ui.Shape1));
    // The device pictures are already loaded at construction, as their widths show.
    EXPECT_EQ(form->ui.Image1->picture().width(), 332);
    EXPECT_EQ(form->ui.Image4->picture().width(), 63);
}

TEST_F(FormTest, MenusCarryTheirAccessKeys) {
    EXPECT_EQ(form->ui.File1->title(), "&File");
    EXPECT_EQ(form->ui.Device1->title(), "&Device");
    EXPECT_EQ(form->ui.About1->text(), "&About");
    EXPECT_EQ(form->ui.Open1->text(), "&Open");
    EXPECT_EQ(form->ui.Save1->text(), "&Save");
    EXPECT_EQ(form->ui.Exit1->text(), "&Exit");
    EXPECT_EQ(form->ui.T5TX1->text(), "&T5/TX");
    EXPECT_EQ(form->ui.Treo6501->title(), "T&reo 650");
    EXPECT_EQ(form->ui.N320x3201->text(), "&PDA Mode");
    EXPECT_EQ(form->ui.N3202401->text(), "P&hone Mode");
}

TEST_F(FormTest, FrameTintsWhatLiesBeneath) {
    // Quadrants black, red, yellow, white under the frame: OR with pure blue.
    graphics::Bitmap picture(240, 180, 24);
    const graphics::Rgb colours[] = {{0, 0, 0}, {255, 0, 0}, {255, 255, 0}, {255, 255, 255}};
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 240; ++x) {
            // The half of each axis gives an index 0..3: top-left black, top-right red,
            // bottom-left yellow, bottom-right white.
            const graphics::Rgb c = colours[(y < 90 ? 0 : 2) + (x < 120 ? 0 : 1)];
            std::uint8_t* p = picture.row(y) + 3 * x;
            // Rows store each pixel as blue, green, red, in that order.
            p[0] = c.b, p[1] = c.g, p[2] = c.r;
        }
    form->ui.Image3->set_picture(std::move(picture));
    // The frame covers the whole thumbnail, so each quadrant is sampled through it.
    form->ui.Shape1->setGeometry(0, 0, 240, 180);
    form->ui.Shape1->setVisible(true);
    const QImage shot = form->ui.Panel2->grab(QRect(0, 0, 240, 180)).toImage();
    EXPECT_EQ(QColor(shot.pixel(10, 10)), QColor(0, 0, 255));       // black -> blue
    EXPECT_EQ(QColor(shot.pixel(200, 10)), QColor(255, 0, 255));    // red -> magenta
    EXPECT_EQ(QColor(shot.pixel(10, 150)), QColor(255, 255, 255));  // yellow -> white
    EXPECT_EQ(QColor(shot.pixel(200, 150)), QColor(255, 255, 255));
    // The last column and row of the frame are left as they are.
    EXPECT_EQ(QColor(shot.pixel(10, 179)), QColor(255, 255, 0));
    EXPECT_EQ(QColor(shot.pixel(239, 10)), QColor(255, 0, 0));
}

// ---- Start-up failures: each folder lacks or spoils one device picture ---------------------

struct StartupCase {
    const char* name;
    QByteArray t5;  // "-" for a missing file
    QByteArray t5_ro;
    QByteArray treo;
    const char* message;  // "" when start-up succeeds
};

class StartupFailure : public testing::TestWithParam<StartupCase> {};

TEST_P(StartupFailure, ReportsTheFirstFailingFile) {
    const StartupCase& c = GetParam();
    QTemporaryDir dir;
    // A valid device bitmap copied from the art folder; it is written wherever a case says "ok".
    QFile good(QDir(ZARVO_ART_DIR).filePath("t5.bmp"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray valid = good.readAll();
    auto put = [&](const char* name, const QByteArray& content) {
        // A "-" leaves the file out; "ok" writes the valid bitmap; anything else is written byte
        // for byte.
        if (content == "-") return;
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content == "ok" ? valid : content);
    };
    put("t5.bmp", c.t5);
    put("t5_ro.bmp", c.t5_ro);
    put("Treo650.bmp", c.treo);

    const QString previous = QDir::currentPath();
    // The form is built with the temporary folder as the current directory, so the device pictures
    // it opens by name come from there, as the expected messages show.
    QDir::setCurrent(dir.path());
    // Resets the global state so that values left by earlier tests don't reach the new form.
    WorkspaceState = TWorkspaceState{};
    std::string message;
    try {
        // Construction either succeeds and leaves message empty, or throws; the crop width is
        // checked only when it succeeds.
        TForm1 form;
        EXPECT_EQ(WorkspaceState.CropWidth, 480);
    } catch (const std::exception& e) {
        message = e.what();
    }
    // Restored so that later tests run in the original folder.
    QDir::setCurrent(previous);
    EXPECT_EQ(message, c.message);
}

// The files are read in the order t5.bmp, t5_ro.bmp, Treo650.bmp. In the third case the broken
// Treo650.bmp is never reported, because the missing t5_ro.bmp stops start-up first. One byte and
// thirteen bytes both end in a read error, a file not starting with "BM" is rejected as invalid,
// and a zero-byte file loads as empty without error. Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(DevicePictures, StartupFailure,
                         testing::Values(StartupCase{"all_present", "ok", "ok", "ok", ""},
                                         StartupCase{"t5_missing", "-", "ok", "ok", "Cannot open file t5.bmp"},
                                         StartupCase{"second_missing_third_never_read", "ok", "-",
                                                     "not a bitmap at all", "Cannot open file t5_ro.bmp"},
                                         StartupCase{"one_byte", "B", "ok", "ok", "Stream read error"},
                                         StartupCase{"thirteen_bytes", "BM34567890123", "ok", "ok",
                                                     "Stream read error"},
                                         StartupCase{"not_bm", "ok", "ok", "This is a text file, not a bitmap.",
                                                     "Bitmap image is not valid"},
                                         StartupCase{"zero_bytes_loads_empty", "", "ok", "ok", ""}),
                         [](const auto& row) { return std::string(row.param.name); });

// The icon's corners are transparent, while a pixel on a tower and one on the street are fully
// opaque.
TEST(WindowIcon, ShowsItsBackgroundTransparentAndTheBuildingsOpaque) {
    const QImage icon = builtin_pictures::window_icon();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(31, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(5, 20)), 255);   // a tower
    EXPECT_EQ(qAlpha(icon.pixel(16, 31)), 255);  // the street
}
