// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>

class QWidget;

// Framing without a mouse: the keys and the wheel that move and zoom the crop frame.
//
// - Ctrl with an arrow moves the frame one view pixel, Ctrl+Shift with an arrow ten, whatever
//   has the keyboard in the window (window shortcuts, so they win over the zoom bar's own
//   arrows).
// - The picture view takes the keyboard when clicked (on the frame too); there the arrows alone
//   move the frame one pixel, and Shift with them ten. It stays out of the Tab order.
// - "+" zooms in (the zoom bar one step towards its start) and "-" zooms out, the main keys and
//   the keypad's, whatever has the keyboard.
// - The wheel over the picture view steps the zoom one step per notch, away from the user
//   zooming in; a touchpad's small events add up to whole steps.
namespace frame_keys {

// One view pixel by default, ten with Shift.
inline constexpr int kShiftDistance = 10;

// The move an arrow key asks for, in view pixels: with `shift`, ten pixels; nothing for a key
// that is not an arrow.
[[nodiscard]] std::optional<QPoint> arrow_move(int key, bool shift);

// Adds a wheel's angle (eighths of a degree, 120 a notch, positive away from the user) up to
// whole notches: each call gives the notches completed, positive away from the user. A turn the
// other way starts again from nothing.
class WheelNotches {
public:
    [[nodiscard]] int add(int angle);

private:
    int pending_ = 0;
};

// What the keys and the wheel do: move the frame by view pixels, and zoom in (positive) or out
// (negative) by whole steps.
struct Actions {
    std::function<void(QPoint)> move_frame;
    std::function<void(int)> zoom_in;
};

// Wires the window's shortcuts and the picture view's keys and wheel; `frame` is the crop frame
// laid over the view (a click or the wheel there counts as on the view).
class FrameKeys : public QObject {
public:
    FrameKeys(QWidget* window, QWidget* view, QWidget* frame, Actions actions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void add_shortcut(QWidget* window, const QList<QKeySequence>& keys, std::function<void()> run);

    QWidget* view_;
    QWidget* frame_;
    Actions actions_;
    WheelNotches wheel_;
};

}  // namespace frame_keys
