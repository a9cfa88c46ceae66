// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "tests/support/form_fixture.h"

namespace {
// Drags the frame with real mouse events: press at `grip` inside it, move by each step in turn.
void drag(TForm1& form, QPoint grip, const std::vector<QPoint>& moves) {
    QWidget* frame = form.ui.Shape1;
    QTest::mousePress(frame, Qt::LeftButton, {}, grip);
    for (const QPoint& to : moves) {
        // positions relative to the frame as it stands now, as the window system reports them
        QTest::mouseMove(frame, to - frame->pos());
    }
    QTest::mouseRelease(frame, Qt::LeftButton, {}, moves.back() - frame->pos());
}
}  // namespace

TEST_F(FormTest, DragToTheRightLimitHoldsTheCropInsideThePicture) {
    form->show();
    open(write_bmp("photo.bmp", 640, 480), 3);
    ASSERT_EQ(form->ui.Shape1->size(), QSize(179, 179));
    // Panel2 coordinates of the grip point as the pointer goes: far right, then back.
    drag(*form, {10, 10}, {QPoint(300, 10)});
    EXPECT_EQ(form->ui.Shape1->pos(), QPoint(61, 0));
    EXPECT_FALSE(WorkspaceState.MouseIsDown);
    EXPECT_EQ(form->ui.StatusBar1->panel_text(0), "X=160");
    EXPECT_EQ(form->ui.StatusBar1->panel_text(1), "Y=0");
    // The wallpaper is the last 480 columns of the picture: no white band.
    const graphics::Bitmap& wallpaper = form->ui.Image2->picture();
    const graphics::Bitmap& picture = form->ui.Image3->picture();
    EXPECT_EQ(wallpaper.pixel(479, 0), picture.pixel(639, 0));
    EXPECT_EQ(wallpaper.pixel(0, 200), picture.pixel(160, 200));
}

TEST_F(FormTest, DragFollowsTheGripPointAndStopsAtEveryLimit) {
    form->show();
    open(write_bmp("photo.bmp", 1600, 1200), 3);  // view 240 x 180, frame 72 x 72
    ASSERT_EQ(form->ui.Shape1->size(), QSize(72, 72));
    struct Step {
        QPoint pointer;
        QPoint frame;
    };
    const Step steps[] = {{{30, 40}, {20, 30}}, {{-50, -50}, {0, 0}}, {{500, 500}, {168, 108}}, {{100, 60}, {90, 50}}};
    QWidget* frame = form->ui.Shape1;
    QTest::mousePress(frame, Qt::LeftButton, {}, {10, 10});
    for (const Step& step : steps) {
        QTest::mouseMove(frame, step.pointer - frame->pos());
        EXPECT_EQ(frame->pos(), step.frame) << step.pointer.x() << "," << step.pointer.y();
    }
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(10, 10));
    // 90 view pixels times the float Scale (6.6666665) truncate to 599 picture pixels.
    EXPECT_EQ(form->ui.StatusBar1->panel_text(0), "X=599");
    EXPECT_EQ(form->ui.StatusBar1->panel_text(1), "Y=333");
}

TEST_F(FormTest, DragThatLeavesTheWindowKeepsMovingUntilRelease) {
    // While the button is held the frame receives every move, wherever the pointer is; the
    // positions it gets are then far outside its own bounds.
    form->show();
    open(write_bmp("photo.bmp", 1600, 1200), 3);
    QWidget* frame = form->ui.Shape1;
    auto pointer_at = [&](QPoint in_form) { return form->ui.Panel2->mapFrom(form.get(), in_form) - frame->pos(); };
    QTest::mousePress(frame, Qt::LeftButton, {}, {10, 10});
    QTest::mouseMove(frame, pointer_at({-200, 900}));  // far outside the window, below left
    EXPECT_EQ(frame->pos(), QPoint(0, 108));
    QTest::mouseMove(frame, pointer_at(form->ui.Panel2->mapTo(form.get(), QPoint(60, 20))));  // back inside
    EXPECT_EQ(frame->pos(), QPoint(50, 10));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(WorkspaceState.MouseIsDown);
    QTest::mouseMove(frame, QPoint(30, 30));  // no button: nothing moves
    EXPECT_EQ(frame->pos(), QPoint(50, 10));
}

TEST_F(FormTest, ZoomBarResizesCropAndFrameFromTheCorner) {
    open(write_bmp("photo.bmp", 800, 600), 3);
    form->ui.Shape1->move(20, 30);
    form->ui.ScrollBar1->SetPosition(5);
    EXPECT_EQ(WorkspaceState.CropWidth, 240);
    EXPECT_EQ(form->ui.Shape1->geometry(), QRect(20, 30, 72, 72));
    form->ui.ScrollBar1->SetPosition(12);
    EXPECT_EQ(WorkspaceState.CropWidth, 576);
    // the user drags the thumb past the picture: refused, the crop stays
    form->ui.ScrollBar1->setMaximum(20);
    form->ui.ScrollBar1->setValue(13);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 13);
    EXPECT_EQ(WorkspaceState.CropWidth, 576);
    EXPECT_EQ(form->ui.StatusBar1->panel_text(0), "");  // zooming never writes the status bar
}

TEST_F(FormTest, ZoomArrowMovesByOne) {
    form->show();
    open(write_bmp("photo.bmp", 800, 600), 3);
    form->ui.ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 9);
    EXPECT_EQ(WorkspaceState.CropWidth, 432);
    form->ui.ScrollBar1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 10);
}

TEST_F(FormTest, PressOutsideTheFrameDoesNothing) {
    form->show();
    open(write_bmp("photo.bmp", 1600, 1200), 3);
    QTest::mousePress(form->ui.Image3, Qt::LeftButton, {}, {200, 150});
    QTest::mouseMove(form->ui.Image3, {100, 100});
    QTest::mouseRelease(form->ui.Image3, Qt::LeftButton, {}, {100, 100});
    EXPECT_EQ(form->ui.Shape1->pos(), QPoint(0, 0));
    EXPECT_FALSE(WorkspaceState.MouseIsDown);
}
