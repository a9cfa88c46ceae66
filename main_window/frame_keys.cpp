// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/frame_keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <array>

#include "platform/forms/report.h"

namespace frame_keys {

namespace {

constexpr int kNotch = 120;  // QWheelEvent::angleDelta of one notch

constexpr std::array<Qt::Key, 4> kArrows{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};

}  // namespace

std::optional<QPoint> arrow_move(int key, bool shift) {
    const int distance = shift ? kShiftDistance : 1;
    switch (key) {
        case Qt::Key_Left: return QPoint(-distance, 0);
        case Qt::Key_Right: return QPoint(distance, 0);
        case Qt::Key_Up: return QPoint(0, -distance);
        case Qt::Key_Down: return QPoint(0, distance);
        default: return std::nullopt;
    }
}

int WheelNotches::add(int angle) {
    if ((angle > 0 && pending_ < 0) || (angle < 0 && pending_ > 0)) pending_ = 0;
    pending_ += angle;
    const int notches = pending_ / kNotch;  // truncates toward zero: the rest waits
    pending_ -= notches * kNotch;
    return notches;
}

FrameKeys::FrameKeys(QWidget* window, QWidget* view, QWidget* frame, Actions actions)
    : QObject(window), view_(view), frame_(frame), actions_(std::move(actions)) {
    // The view takes the keyboard by a click, never by Tab; a click on the frame gives it to the
    // view as well.
    view_->setFocusPolicy(Qt::ClickFocus);
    frame_->setFocusPolicy(Qt::ClickFocus);
    frame_->setFocusProxy(view_);
    view_->installEventFilter(this);
    frame_->installEventFilter(this);

    for (const Qt::Key arrow : kArrows) {
        for (const bool shift : {false, true}) {
            const QPoint distance = *arrow_move(arrow, shift);
            const Qt::KeyboardModifiers modifiers =
                shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
            add_shortcut(window, {QKeySequence(modifiers | arrow)},
                         [this, distance] { actions_.move_frame(distance); });
        }
    }
    add_shortcut(window, {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)},
                 [this] { actions_.zoom_in(1); });
    add_shortcut(window, {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)},
                 [this] { actions_.zoom_in(-1); });
}

// A window shortcut: an action of the window that is in no menu. The zoom bar does not claim
// these keys (no ShortcutOverride), so they reach the window wherever the focus is.
void FrameKeys::add_shortcut(QWidget* window, const QList<QKeySequence>& keys, std::function<void()> run) {
    auto* action = new QAction(window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    forms::connect_guarded(action, &QAction::triggered, action, [run = std::move(run)](bool) { run(); });
}

bool FrameKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == view_) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) return false;
        const std::optional<QPoint> move = arrow_move(key->key(), modifiers == Qt::ShiftModifier);
        if (!move) return false;
        forms::guarded([&] { actions_.move_frame(*move); });
        return true;
    }
    if (event->type() == QEvent::Wheel && (watched == view_ || watched == frame_)) {
        const int notches = wheel_.add(static_cast<QWheelEvent*>(event)->angleDelta().y());
        if (notches != 0) forms::guarded([&] { actions_.zoom_in(notches); });
        return true;
    }
    return false;
}

}  // namespace frame_keys
