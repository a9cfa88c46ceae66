// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/scroll_bar.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/forms/report.h"
#include "platform/graphics/core/errors.h"

namespace forms {

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setSingleStep(1);
    setPageStep(1);
    setFocusPolicy(Qt::StrongFocus);
    connect_guarded(this, &QScrollBar::valueChanged, this, [this](int value) { user_moved(value); });
    position_ = value();
}

void ScrollBar::SetPosition(int position) {
    position = std::clamp(position, minimum(), maximum());
    if (position == position_) return;
    position_ = position;
    {
        const QSignalBlocker quiet(this);  // our own change: OnChange runs below, once
        setValue(position);
    }
    if (OnChange) OnChange();
}

void ScrollBar::SetMax(int max) {
    if (max < minimum()) throw Error(graphics::messages::kScrollbarOutOfRange);
    {
        const QSignalBlocker quiet(this);
        setMaximum(max);
        setValue(std::min(position_, max));
    }
    if (position_ > max) {
        position_ = max;
        if (OnChange) OnChange();
    }
}

// Qt's own key handling inverts a scroll bar's arrows (invertedControls) and tells left from
// right by the layout direction; the zoom bar's keys are fixed here instead.
void ScrollBar::keyPressEvent(QKeyEvent* event) {
    int target = position_;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: target = position_ - singleStep(); break;
        case Qt::Key_Right:
        case Qt::Key_Down: target = position_ + singleStep(); break;
        case Qt::Key_PageUp: target = position_ - pageStep(); break;
        case Qt::Key_PageDown: target = position_ + pageStep(); break;
        case Qt::Key_Home: target = minimum(); break;
        case Qt::Key_End: target = maximum(); break;
        default: QScrollBar::keyPressEvent(event); return;
    }
    event->accept();
    setValue(std::clamp(target, minimum(), maximum()));  // valueChanged runs OnChange once
}

void ScrollBar::user_moved(int value) {
    if (value == position_) return;
    position_ = value;
    if (OnChange) OnChange();
}

}  // namespace forms
