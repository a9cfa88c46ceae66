// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The zoom bar's keyboard and focus chain, the frame a zoom leaves at a limit, and the wait
// cursor of the long commands.
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "platform/graphics/core/file_io.h"
#include "platform/graphics/core/file_io_hooks.h"
#include "platform/graphics/core/pixel_ops.h"
#include "platform/graphics/formats/bmp/bmp_writer.h"
#include "tests/support/form_fixture.h"

namespace {

// The tinted (pure blue) run along one row of a grabbed view, from column `from` on.
int blue_run(const QImage& shot, int row, int from) {
    int x = from;
    while (x < shot.width() && shot.pixel(x, row) == qRgb(0, 0, 255)) ++x;
    return x - from;
}

QString write_black_bmp(const QTemporaryDir& folder, int width, int height) {
    graphics::Bitmap black(width, height, 24);
    for (int y = 0; y < height; ++y) std::fill_n(black.row(y), 3 * width, std::uint8_t{0});
    const QString path = folder.filePath("black.bmp");
    graphics::write_file_atomically(path.toStdString(), graphics::encode_bmp(black));
    return path;
}

// A file that claims to be a BMP and stops after its signature.
void write_broken_bmp(const QString& path) {
    const std::vector<std::uint8_t> bytes{'B', 'M', 1, 2, 3};
    graphics::write_file_atomically(path.toStdString(), bytes);
}

// Counts the runs of the zoom handler from now on.
std::shared_ptr<int> count_zoom_changes(TForm1& form) {
    auto runs = std::make_shared<int>(0);
    auto handler = form.ui.ScrollBar1->OnChange;
    form.ui.ScrollBar1->OnChange = [handler, runs] {
        ++*runs;
        handler();
    };
    return runs;
}

Qt::CursorShape current_cursor() {
    return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
}

// The cursors seen while a wallpaper is written.
std::vector<Qt::CursorShape> g_cursors_while_writing;
ssize_t watched_write(int fd, const void* data, std::size_t count) {
    g_cursors_while_writing.push_back(current_cursor());
    return ::write(fd, data, count);
}

void show_and_activate(TForm1& form) {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

}  // namespace

TEST_F(FormTest, ZoomBarTakesTheKeyboardAndTabGoesToTheRotateButtonAndBack) {
    show_and_activate(*form);
    EXPECT_EQ(QApplication::focusWidget(), form->ui.ScrollBar1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->ui.BitBtn1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->ui.ScrollBar1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form->ui.BitBtn1);

    // A dialog, answered or cancelled, gives the keyboard back to the bar.
    cancel_next();
    form->ui.Open1->trigger();
    EXPECT_EQ(QApplication::focusWidget(), form->ui.ScrollBar1);

    // So does the standard report.
    form->ui.BitBtn1->setFocus();
    const QString broken = folder.filePath("broken.bmp");
    write_broken_bmp(broken);
    answer(broken, 3);
    form->ui.Open1->trigger();
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), form->ui.ScrollBar1);

    // While the rotate button is disabled, Tab stays on the bar.
    form->N320x3201Click();
    ASSERT_FALSE(form->ui.BitBtn1->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->ui.ScrollBar1);
}

struct ZoomKeyCase {
    const char* name;
    int start;  // zoom position before the key (800 x 600 picture: maximum 12)
    Qt::Key key;
    int position;
    int crop;          // CropWidth = CropHeight
    int frame;         // frame width and height in view pixels
    int zoom_changes;  // runs of the zoom handler
};

void PrintTo(const ZoomKeyCase& c, std::ostream* out) { *out << c.name; }

class ZoomKeys : public FormTest, public testing::WithParamInterface<ZoomKeyCase> {};

TEST_P(ZoomKeys, MoveTheBarTheWayTheyPoint) {
    const ZoomKeyCase& c = GetParam();
    show_and_activate(*form);
    open(write_black_bmp(folder, 800, 600), 3);
    ASSERT_EQ(form->ui.ScrollBar1->Max(), 12);
    form->ui.ScrollBar1->SetPosition(c.start);
    const std::shared_ptr<int> zoom_changes = count_zoom_changes(*form);

    QTest::keyClick(QApplication::focusWidget(), c.key);

    EXPECT_EQ(form->ui.ScrollBar1->Position(), c.position);
    EXPECT_EQ(form->ui.ScrollBar1->value(), c.position);
    EXPECT_EQ(WorkspaceState.CropWidth, c.crop);
    EXPECT_EQ(WorkspaceState.CropHeight, c.crop);
    EXPECT_EQ(*zoom_changes, c.zoom_changes);
    // The frame as painted: the fill leaves its last column and row untouched.
    const QImage shot = form->ui.Panel2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(blue_run(shot, 0, 0), std::max(0, c.frame - 1));
    EXPECT_EQ(form->ui.Shape1->size(), QSize(c.frame, c.frame));
}

INSTANTIATE_TEST_SUITE_P(Keys, ZoomKeys,
                         testing::Values(ZoomKeyCase{"RightGrows", 10, Qt::Key_Right, 11, 528, 158, 1},
                                         ZoomKeyCase{"LeftShrinks", 10, Qt::Key_Left, 9, 432, 129, 1},
                                         ZoomKeyCase{"DownGrows", 10, Qt::Key_Down, 11, 528, 158, 1},
                                         ZoomKeyCase{"UpShrinks", 10, Qt::Key_Up, 9, 432, 129, 1},
                                         ZoomKeyCase{"PageDownGrowsByOne", 10, Qt::Key_PageDown, 11, 528, 158, 1},
                                         ZoomKeyCase{"PageUpShrinksByOne", 10, Qt::Key_PageUp, 9, 432, 129, 1},
                                         ZoomKeyCase{"HomeGoesToTheMinimum", 10, Qt::Key_Home, 0, 0, 0, 1},
                                         ZoomKeyCase{"EndGoesToTheMaximum", 3, Qt::Key_End, 12, 576, 172, 1},
                                         ZoomKeyCase{"RightAtTheMaximumDoesNothing", 12, Qt::Key_Right, 12, 576, 172,
                                                     0},
                                         ZoomKeyCase{"LeftAtTheMinimumDoesNothing", 0, Qt::Key_Left, 0, 0, 0, 0}),
                         [](const testing::TestParamInfo<ZoomKeyCase>& row) { return std::string(row.param.name); });

struct ZoomAtLimitCase {
    const char* name;
    int width, height;      // the picture
    QPoint pointer;         // drag the frame from its top-left pixel to here (Panel2 pixels)
    QPoint frame_at_limit;  // where the drag leaves it
    QPoint frame_after;     // after one zoom step more: back inside the view
    QPoint crop_corner;     // the rendered crop's corner in picture pixels
};

void PrintTo(const ZoomAtLimitCase& c, std::ostream* out) { *out << c.name; }

class ZoomAtTheLimit : public FormTest, public testing::WithParamInterface<ZoomAtLimitCase> {};

TEST_P(ZoomAtTheLimit, PlacesTheFrameBackOverTheCropThatRenders) {
    const ZoomAtLimitCase& c = GetParam();
    show_and_activate(*form);
    open(write_bmp("photo.bmp", c.width, c.height), 3);
    QWidget* frame = form->ui.Shape1;
    const QPoint start = frame->pos();
    QTest::mousePress(frame, Qt::LeftButton, {}, {0, 0});
    QTest::mouseMove(frame, c.pointer - frame->pos());
    QTest::mouseRelease(frame, Qt::LeftButton, {}, c.pointer - frame->pos());
    ASSERT_EQ(frame->pos(), c.frame_at_limit) << "from " << start.x() << "," << start.y();
    const QString status_x = form->ui.StatusBar1->panel_text(0);
    const QString status_y = form->ui.StatusBar1->panel_text(1);

    QTest::keyClick(form->ui.ScrollBar1, Qt::Key_Right);

    ASSERT_EQ(WorkspaceState.CropWidth, 528);
    EXPECT_EQ(frame->pos(), c.frame_after);
    const QRect view = form->ui.Image3->geometry();
    EXPECT_TRUE(view.contains(frame->geometry())) << frame->width() << "x" << frame->height();
    // Zooming never writes the status bar.
    EXPECT_EQ(form->ui.StatusBar1->panel_text(0), status_x);
    EXPECT_EQ(form->ui.StatusBar1->panel_text(1), status_y);
    // The wallpaper is the crop the frame marks.
    const graphics::Bitmap expected =
        graphics::render_crop(form->ui.Image3->picture(), {c.crop_corner.x(), c.crop_corner.y(), 528, 528}, 480, 480);
    const graphics::Bitmap& wallpaper = form->ui.Image2->picture();
    ASSERT_EQ(wallpaper.width(), 480);
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 480; x += 7) ASSERT_EQ(wallpaper.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
    }
    // As painted: the tint starts at the frame's new corner.
    const QImage shot = form->ui.Panel2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int tinted = 0;
    while (qBlue(shot.pixel(c.frame_after.x() + tinted, c.frame_after.y())) == 255) ++tinted;
    EXPECT_GE(tinted, frame->width() - 1);
}

INSTANTIATE_TEST_SUITE_P(Limits, ZoomAtTheLimit,
                         testing::Values(
                             // View 240 x 180, Scale 3.3333333: the 144-pixel frame stops at 96; grown to 158 it goes
                             // back to 82, the crop from trunc(82 x 3.3333333) = 273 held inside the picture at 272.
                             ZoomAtLimitCase{"RightLimit", 800, 600, {400, 0}, {96, 0}, {82, 0}, {272, 0}},
                             // View 134 x 180 at 53,0, Scale 4.4444447: the 107-pixel frame stops at row 73; grown to
                             // 118 it goes back to 62, the crop from trunc(62 x 4.4444447) = 275 held at 272.
                             ZoomAtLimitCase{"BottomLimit", 600, 800, {53, 400}, {53, 73}, {53, 62}, {0, 272}},
                             ZoomAtLimitCase{"Corner", 800, 600, {400, 400}, {96, 36}, {82, 22}, {272, 72}}),
                         [](const testing::TestParamInfo<ZoomAtLimitCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(FormTest, ZoomInsideTheViewLeavesTheFrameWhereItIs) {
    open(write_bmp("photo.bmp", 800, 600), 3);
    form->ui.Shape1->move(20, 10);
    form->ui.ScrollBar1->SetPosition(11);
    EXPECT_EQ(form->ui.Shape1->geometry(), QRect(20, 10, 158, 158));
}

struct BusyCase {
    const char* name;
    bool save;
    bool fails;
};

void PrintTo(const BusyCase& c, std::ostream* out) { *out << c.name; }

class BusyCursor : public FormTest, public testing::WithParamInterface<BusyCase> {};

TEST_P(BusyCursor, ShowsFromTheDialogsCloseUntilTheHandlerReturns) {
    const BusyCase& c = GetParam();
    show_and_activate(*form);
    if (c.save) open(write_bmp("photo.bmp", 800, 600), 3);

    // What the cursor is while the dialog is up, while the work runs and when a report shows.
    std::vector<Qt::CursorShape> seen_in_dialog;
    forms::PictureDialog::set_script([&](const forms::PictureDialog&) -> std::optional<forms::PictureDialog::Answer> {
        seen_in_dialog.push_back(current_cursor());
        if (c.save) {
            const QString target = c.fails ? folder.filePath("missing/wall") : folder.filePath("wall");
            return forms::PictureDialog::Answer{target, 3};
        }
        if (c.fails) {
            const QString broken = folder.filePath("broken.bmp");
            write_broken_bmp(broken);
            return forms::PictureDialog::Answer{broken, 3};
        }
        return forms::PictureDialog::Answer{write_bmp("other.bmp", 640, 480), 3};
    });
    bool overridden_in_report = true;
    forms::set_report_handler([&](const std::string&, const std::string&) {
        overridden_in_report = QApplication::overrideCursor() != nullptr;
    });
    // The work: opening fits the picture view (it is moved and resized), saving writes.
    std::vector<Qt::CursorShape> seen_at_work;
    struct Spy : QObject {
        std::vector<Qt::CursorShape>* seen = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Resize || event->type() == QEvent::Move) seen->push_back(current_cursor());
            return false;
        }
    } spy;
    spy.seen = &seen_at_work;
    form->ui.Image3->installEventFilter(&spy);
    g_cursors_while_writing.clear();
    const auto write_before = graphics::detail::write_function;
    graphics::detail::write_function = watched_write;

    (c.save ? form->ui.Save1 : form->ui.Open1)->trigger();

    graphics::detail::write_function = write_before;
    form->ui.Image3->removeEventFilter(&spy);
    EXPECT_EQ(seen_in_dialog, std::vector<Qt::CursorShape>{Qt::ArrowCursor});
    if (c.save && !c.fails) seen_at_work = g_cursors_while_writing;
    if (!c.fails) {
        ASSERT_FALSE(seen_at_work.empty());
        for (Qt::CursorShape shape : seen_at_work) EXPECT_EQ(shape, Qt::WaitCursor);
    }
    if (c.fails) {
        EXPECT_FALSE(overridden_in_report);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Commands, BusyCursor,
                         testing::Values(BusyCase{"Open", false, false}, BusyCase{"OpenFails", false, true},
                                         BusyCase{"Save", true, false}, BusyCase{"SaveFails", true, true}),
                         [](const testing::TestParamInfo<BusyCase>& row) { return std::string(row.param.name); });
