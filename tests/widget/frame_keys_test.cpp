// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Framing without a mouse: the keys and the wheel end where the same drag or the same clicks on
// the zoom bar's arrows end; the picture view's focus; the wheel's notches.
#include <QApplication>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <vector>

#include "main_window/frame_keys.h"
#include "tests/support/form_fixture.h"

namespace {

void show_and_activate(TForm1& form) {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// Everything a framing step leaves behind that the user sees or saves.
struct Outcome {
    QRect frame;  // Panel2 pixels
    int zoom = 0;
    int crop_width = 0, crop_height = 0;
    QString status_x, status_y;
    std::vector<std::uint8_t> wallpaper;  // the preview's pixels, row after row
    int wallpaper_width = 0, wallpaper_height = 0;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

void PrintTo(const Outcome& o, std::ostream* out) {
    *out << "frame " << o.frame.x() << "," << o.frame.y() << " " << o.frame.width() << "x" << o.frame.height()
         << ", zoom " << o.zoom << ", crop " << o.crop_width << "x" << o.crop_height << ", status "
         << o.status_x.toStdString() << " " << o.status_y.toStdString() << ", wallpaper " << o.wallpaper_width << "x"
         << o.wallpaper_height;
}

Outcome outcome_of(const TForm1& form) {
    Outcome o;
    o.frame = form.ui.Shape1->geometry();
    o.zoom = form.ui.ScrollBar1->Position();
    o.crop_width = WorkspaceState.CropWidth;
    o.crop_height = WorkspaceState.CropHeight;
    o.status_x = form.ui.StatusBar1->panel_text(0);
    o.status_y = form.ui.StatusBar1->panel_text(1);
    const graphics::Bitmap& wallpaper = form.ui.Image2->picture();
    o.wallpaper_width = wallpaper.width();
    o.wallpaper_height = wallpaper.height();
    const std::size_t row_bytes = static_cast<std::size_t>(wallpaper.width()) * wallpaper.bits_per_pixel() / 8;
    for (int y = 0; y < wallpaper.height(); ++y)
        o.wallpaper.insert(o.wallpaper.end(), wallpaper.row(y), wallpaper.row(y) + row_bytes);
    return o;
}

// A drag of the crop frame by `distance` view pixels, gripped inside it.
void drag_frame(TForm1& form, QPoint distance) {
    QWidget* frame = form.ui.Shape1;
    const QPoint grip(3, 3);
    QTest::mousePress(frame, Qt::LeftButton, {}, grip);
    QTest::mouseMove(frame, grip + distance);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, grip + distance);
}

// Where the zoom bar's left (sub) or right (add) arrow is drawn.
QPoint zoom_arrow(const QScrollBar& bar, bool left) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    option.state |= QStyle::State_Horizontal;
    const QRect arrow = bar.style()->subControlRect(
        QStyle::CC_ScrollBar, &option, left ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine, &bar);
    return arrow.center();
}

void send_wheel(QWidget* target, int angle, Qt::KeyboardModifiers modifiers) {
    const QPointF inside(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(inside, target->mapToGlobal(inside), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

enum class Keyboard { ZoomBar, RotateButton, View };

struct FramingCase {
    const char* name;
    QPoint start;  // the frame's corner (Panel2 pixels), reached by a drag before the step
    int zoom;      // the zoom bar's position before the step
    Keyboard keyboard;
    Qt::Key key;  // Qt::Key_unknown: the wheel events below instead
    Qt::KeyboardModifiers modifiers;
    std::vector<int> wheel;  // angleDelta().y() of each wheel event
    bool wheel_on_frame;     // over the crop frame rather than the view around it
    // The same step by the mouse: a drag by this many view pixels, then this many clicks on the
    // zoom bar's left arrow (negative: its right arrow).
    QPoint drag;
    int left_arrows;
    bool changes;  // the step changes anything at all
};

void PrintTo(const FramingCase& c, std::ostream* out) { *out << c.name; }

class Framing : public FormTest, public testing::WithParamInterface<FramingCase> {
protected:
    // An 800 x 600 photo: view 240 x 180 at Scale 3.3333333, zoom maximum 12 (T5/TX).
    void prepare(const FramingCase& c, const QString& photo) {
        show_and_activate(*form);
        open(photo, 3);
        ASSERT_EQ(form->ui.ScrollBar1->Max(), 12);
        drag_frame(*form, c.start - form->ui.Shape1->pos());
        ASSERT_EQ(form->ui.Shape1->pos(), c.start);
        form->ui.ScrollBar1->SetPosition(c.zoom);
        switch (c.keyboard) {
            case Keyboard::ZoomBar: form->ui.ScrollBar1->setFocus(Qt::TabFocusReason); break;
            case Keyboard::RotateButton: form->ui.BitBtn1->setFocus(Qt::TabFocusReason); break;
            case Keyboard::View:
                // Below the frame, on the view only.
                QTest::mouseClick(form->ui.Image3, Qt::LeftButton, {}, {form->ui.Image3->width() - 2, 178});
                break;
        }
    }

    void rebuild() {
        form.reset();
        WorkspaceState = TWorkspaceState{};
        form = std::make_unique<TForm1>();
    }
};

TEST_P(Framing, EndsWhereTheSameDragOrZoomArrowsEnd) {
    const FramingCase& c = GetParam();
    const QString photo = write_bmp("photo.bmp", 800, 600);

    prepare(c, photo);
    const Outcome before = outcome_of(*form);
    if (c.key != Qt::Key_unknown) {
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
    } else {
        QWidget* target = c.wheel_on_frame ? static_cast<QWidget*>(form->ui.Shape1) : form->ui.Image3;
        for (const int angle : c.wheel) send_wheel(target, angle, c.modifiers);
    }
    const Outcome by_keys = outcome_of(*form);
    EXPECT_EQ(by_keys != before, c.changes);

    rebuild();
    prepare(c, photo);
    if (c.drag != QPoint()) drag_frame(*form, c.drag);
    const bool left = c.left_arrows > 0;
    for (int i = 0; i < std::abs(c.left_arrows); ++i) {
        QTest::mouseClick(form->ui.ScrollBar1, Qt::LeftButton, {}, zoom_arrow(*form->ui.ScrollBar1, left));
    }
    EXPECT_EQ(by_keys, outcome_of(*form));
    EXPECT_TRUE(reports.empty());
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

INSTANTIATE_TEST_SUITE_P(
    KeysAndWheel, Framing,
    testing::Values(
        // Ctrl with an arrow, wherever the keyboard is.
        FramingCase{
            "CtrlRightOnZoomBar", {40, 20}, 10, Keyboard::ZoomBar, Qt::Key_Right, kCtrl, {}, false, {1, 0}, 0, true},
        FramingCase{
            "CtrlLeftOnZoomBar", {40, 20}, 10, Keyboard::ZoomBar, Qt::Key_Left, kCtrl, {}, false, {-1, 0}, 0, true},
        FramingCase{"CtrlUpOnRotateButton",
                    {40, 20},
                    10,
                    Keyboard::RotateButton,
                    Qt::Key_Up,
                    kCtrl,
                    {},
                    false,
                    {0, -1},
                    0,
                    true},
        FramingCase{"CtrlDownOnView", {40, 20}, 10, Keyboard::View, Qt::Key_Down, kCtrl, {}, false, {0, 1}, 0, true},
        FramingCase{"CtrlShiftRightOnZoomBar",
                    {40, 20},
                    10,
                    Keyboard::ZoomBar,
                    Qt::Key_Right,
                    kCtrlShift,
                    {},
                    false,
                    {10, 0},
                    0,
                    true},
        FramingCase{"CtrlShiftLeftOnRotateButton",
                    {40, 20},
                    10,
                    Keyboard::RotateButton,
                    Qt::Key_Left,
                    kCtrlShift,
                    {},
                    false,
                    {-10, 0},
                    0,
                    true},
        FramingCase{
            "CtrlShiftUpOnView", {40, 20}, 10, Keyboard::View, Qt::Key_Up, kCtrlShift, {}, false, {0, -10}, 0, true},
        FramingCase{"CtrlShiftDownOnZoomBar",
                    {40, 20},
                    10,
                    Keyboard::ZoomBar,
                    Qt::Key_Down,
                    kCtrlShift,
                    {},
                    false,
                    {0, 10},
                    0,
                    true},
        // The arrows alone, and with Shift, on the clicked view.
        FramingCase{"RightOnView", {40, 20}, 10, Keyboard::View, Qt::Key_Right, kNone, {}, false, {1, 0}, 0, true},
        FramingCase{"LeftOnView", {40, 20}, 10, Keyboard::View, Qt::Key_Left, kNone, {}, false, {-1, 0}, 0, true},
        FramingCase{"UpOnView", {40, 20}, 10, Keyboard::View, Qt::Key_Up, kNone, {}, false, {0, -1}, 0, true},
        FramingCase{"DownOnView", {40, 20}, 10, Keyboard::View, Qt::Key_Down, kNone, {}, false, {0, 1}, 0, true},
        FramingCase{"ShiftRightOnView",
                    {40, 20},
                    10,
                    Keyboard::View,
                    Qt::Key_Right,
                    Qt::ShiftModifier,
                    {},
                    false,
                    {10, 0},
                    0,
                    true},
        FramingCase{"ShiftDownOnView",
                    {40, 20},
                    10,
                    Keyboard::View,
                    Qt::Key_Down,
                    Qt::ShiftModifier,
                    {},
                    false,
                    {0, 10},
                    0,
                    true},
        // The edges hold the frame as a drag does (maxLeft 96, maxTop 36).
        FramingCase{
            "RightEdge", {90, 20}, 10, Keyboard::ZoomBar, Qt::Key_Right, kCtrlShift, {}, false, {10, 0}, 0, true},
        FramingCase{"AtTheRightEdge", {96, 20}, 10, Keyboard::View, Qt::Key_Right, kNone, {}, false, {1, 0}, 0, false},
        FramingCase{
            "LeftEdge", {3, 20}, 10, Keyboard::View, Qt::Key_Left, Qt::ShiftModifier, {}, false, {-10, 0}, 0, true},
        FramingCase{"TopEdge", {40, 0}, 10, Keyboard::ZoomBar, Qt::Key_Up, kCtrl, {}, false, {0, -1}, 0, false},
        FramingCase{
            "BottomEdge", {40, 30}, 10, Keyboard::RotateButton, Qt::Key_Down, kCtrlShift, {}, false, {0, 10}, 0, true},
        // + zooms in: the bar one step towards its start; - zooms out. The keypad's keys too.
        FramingCase{"PlusOnZoomBar", {40, 20}, 10, Keyboard::ZoomBar, Qt::Key_Plus, kNone, {}, false, {}, 1, true},
        FramingCase{
            "MinusOnRotateButton", {40, 20}, 10, Keyboard::RotateButton, Qt::Key_Minus, kNone, {}, false, {}, -1, true},
        FramingCase{
            "KeypadPlusOnView", {40, 20}, 10, Keyboard::View, Qt::Key_Plus, Qt::KeypadModifier, {}, false, {}, 1, true},
        FramingCase{"KeypadMinusOnZoomBar",
                    {40, 20},
                    10,
                    Keyboard::ZoomBar,
                    Qt::Key_Minus,
                    Qt::KeypadModifier,
                    {},
                    false,
                    {},
                    -1,
                    true},
        FramingCase{"PlusAtTheStart", {40, 20}, 0, Keyboard::ZoomBar, Qt::Key_Plus, kNone, {}, false, {}, 1, false},
        FramingCase{"MinusAtTheEnd", {40, 20}, 12, Keyboard::View, Qt::Key_Minus, kNone, {}, false, {}, -1, false},
        // The wheel: a notch away from the user zooms in, towards the user out.
        FramingCase{"NotchAway", {40, 20}, 10, Keyboard::ZoomBar, Qt::Key_unknown, kNone, {120}, false, {}, 1, true},
        FramingCase{
            "NotchTowards", {40, 20}, 10, Keyboard::ZoomBar, Qt::Key_unknown, kNone, {-120}, false, {}, -1, true},
        FramingCase{
            "TwoNotchesInOneEvent", {40, 20}, 10, Keyboard::ZoomBar, Qt::Key_unknown, kNone, {240}, false, {}, 2, true},
        FramingCase{
            "CtrlNotchOverTheFrame", {40, 20}, 10, Keyboard::View, Qt::Key_unknown, kCtrl, {120}, true, {}, 1, true},
        FramingCase{
            "NotchAtTheStart", {40, 20}, 0, Keyboard::ZoomBar, Qt::Key_unknown, kNone, {120}, false, {}, 1, false},
        // A touchpad's small events add up to whole steps, and no more.
        FramingCase{"FineScrollMakesOneStep",
                    {40, 20},
                    10,
                    Keyboard::ZoomBar,
                    Qt::Key_unknown,
                    kNone,
                    {30, 30, 30, 30, 30},
                    false,
                    {},
                    1,
                    true},
        FramingCase{"FineScrollShortOfANotch",
                    {40, 20},
                    10,
                    Keyboard::ZoomBar,
                    Qt::Key_unknown,
                    kNone,
                    {40, 40, 39},
                    false,
                    {},
                    0,
                    false},
        FramingCase{"FineScrollTurningBack",
                    {40, 20},
                    10,
                    Keyboard::ZoomBar,
                    Qt::Key_unknown,
                    kNone,
                    {100, -30, -100},
                    false,
                    {},
                    -1,
                    true}),
    [](const testing::TestParamInfo<FramingCase>& row) { return std::string(row.param.name); });

struct WheelCase {
    const char* name;
    std::vector<int> angles;
    std::vector<int> notches;  // given back by each
};

void PrintTo(const WheelCase& c, std::ostream* out) { *out << c.name; }

class WheelNotches : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelNotches, AddUpToWholeNotches) {
    const WheelCase& c = GetParam();
    frame_keys::WheelNotches wheel;
    std::vector<int> notches;
    for (const int angle : c.angles) notches.push_back(wheel.add(angle));
    EXPECT_EQ(notches, c.notches);
}

INSTANTIATE_TEST_SUITE_P(Angles, WheelNotches,
                         testing::Values(WheelCase{"OneNotchEach", {120, 120, -120}, {1, 1, -1}},
                                         WheelCase{"SeveralInOne", {360, -240}, {3, -2}},
                                         WheelCase{"FineStepsAddUp", {50, 50, 50, 50, 40}, {0, 0, 1, 0, 1}},
                                         WheelCase{"TurningBackStartsAgain", {100, -10, -100, -10}, {0, 0, 0, -1}},
                                         WheelCase{"NothingOfAHorizontalScroll", {0, 0}, {0, 0}}),
                         [](const testing::TestParamInfo<WheelCase>& row) { return std::string(row.param.name); });

// ---- The keyboard focus -----------------------------------------------------------------------

TEST_F(FormTest, ClickedViewTakesTheKeyboardAndTabKeepsTheDesignedOrder) {
    show_and_activate(*form);
    open(write_bmp("photo.bmp", 800, 600), 3);
    ASSERT_EQ(QApplication::focusWidget(), form->ui.ScrollBar1);

    // The view stays out of the Tab chain.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->ui.BitBtn1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->ui.ScrollBar1);

    // A click on the view beside the frame, then one on the frame: the view has the keyboard.
    QTest::mouseClick(form->ui.Image3, Qt::LeftButton, {}, {200, 170});
    EXPECT_EQ(QApplication::focusWidget(), form->ui.Image3);
    form->ui.BitBtn1->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(form->ui.Shape1, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(QApplication::focusWidget(), form->ui.Image3);
    EXPECT_EQ(form->ui.Shape1->pos(), QPoint(0, 0)) << "a click is no drag";

    // Tab from the view goes to the zoom bar, and on as designed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->ui.ScrollBar1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->ui.BitBtn1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->ui.ScrollBar1);

    // The zoom bar keeps its own arrows and ends.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 9);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 12);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 0);
    EXPECT_EQ(form->ui.Shape1->pos(), QPoint(0, 0));
}

TEST_F(FormTest, FocusMarkShowsAroundTheViewAndLeavesTheFrameTinted) {
    show_and_activate(*form);
    open(write_bmp("photo.bmp", 800, 600), 3);
    form->ui.Shape1->move(40, 20);
    const QImage unfocused = form->ui.Panel2->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QTest::mouseClick(form->ui.Image3, Qt::LeftButton, {}, {200, 170});
    ASSERT_EQ(QApplication::focusWidget(), form->ui.Image3);
    const QImage focused = form->ui.Panel2->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The mark: the view's edge changes where no frame lies over it.
    int changed = 0;
    for (int x = 0; x < 240; ++x) changed += focused.pixel(x, 179) != unfocused.pixel(x, 179) ? 1 : 0;
    EXPECT_GT(changed, 60);
    // The frame's tint stays whole over the mark: every pixel it fills is full blue.
    const QRect frame = form->ui.Shape1->geometry();
    for (int y = frame.top(); y < frame.bottom(); ++y) {
        for (int x = frame.left(); x < frame.right(); ++x) ASSERT_EQ(qBlue(focused.pixel(x, y)), 255) << x << "," << y;
    }
    // The frame moved onto the edge keeps its tint there as well.
    QTest::keyClick(form->ui.Image3, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(form->ui.Image3, Qt::Key_Up, Qt::ShiftModifier);
    ASSERT_EQ(form->ui.Shape1->y(), 0);
    const QImage at_edge = form->ui.Panel2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int x = 40; x < 40 + 143; ++x) ASSERT_EQ(qBlue(at_edge.pixel(x, 0)), 255) << x;

    // Gone when the keyboard leaves.
    form->ui.ScrollBar1->setFocus(Qt::TabFocusReason);
    form->ui.Shape1->move(40, 20);
    const QImage left = form->ui.Panel2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(left, unfocused);
}

TEST_F(FormTest, KeysWithoutAPhotoDoNothing) {
    show_and_activate(*form);
    const QRect frame = form->ui.Shape1->geometry();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Plus, Qt::Key_Minus}) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    EXPECT_EQ(form->ui.Shape1->geometry(), frame);
    EXPECT_FALSE(form->ui.Shape1->isVisible());
    EXPECT_TRUE(form->ui.StatusBar1->panel_text(0).isEmpty());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
