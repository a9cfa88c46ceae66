#include "platform/forms/scroll_bar.h"

#include <QSignalBlocker>
#include <algorithm>

#include "platform/forms/report.h"
#include "platform/graphics/errors.h"

namespace forms {

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setSingleStep(1);
    setPageStep(1);
    connect(this, &QScrollBar::valueChanged, this, &ScrollBar::user_moved);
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
    if (max < minimum()) throw graphics::Error("Scrollbar property out of range");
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

void ScrollBar::user_moved(int value) {
    if (value == position_) return;
    position_ = value;
    if (OnChange) guarded(OnChange);
}

}  // namespace forms
