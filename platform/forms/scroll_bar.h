// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>
#include <functional>

namespace forms {

// A scroll bar whose position is always clamped into [Min, Max] and whose OnChange runs only
// when the position really changes: at once, inside the setter that changed it, or after the
// user moved it. Minimum 0 unless set; arrows and trough clicks move by 1. It takes the
// keyboard focus by Tab or click; then the arrow and page keys move it by 1 the way the arrow
// points (Left and Up lower it), Home and End go to the minimum and the maximum.
class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(QWidget* parent = nullptr);

    [[nodiscard]] int Position() const { return position_; }
    [[nodiscard]] int Max() const { return maximum(); }
    [[nodiscard]] int Min() const { return minimum(); }

    void SetPosition(int position);
    // Throws forms::Error("Scrollbar property out of range") for a maximum below the minimum.
    void SetMax(int max);

    std::function<void()> OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void user_moved(int value);

    int position_ = 0;
};

}  // namespace forms
