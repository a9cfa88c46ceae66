// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace forms {

// A filled rectangle without outline, merged into what lies beneath it: each pixel becomes the
// bitwise OR of its colour and the brush colour (so a blue brush tints). As a rectangle without
// pen, the fill covers width-1 x height-1 pixels; the last column and row stay untouched.
// Mouse positions are reported relative to the control's current top-left corner; after a
// press the control keeps receiving moves and the release wherever the pointer goes.
class ShapeControl : public QWidget {
    Q_OBJECT
public:
    explicit ShapeControl(QWidget* parent = nullptr);

signals:
    void mouse_down(Qt::MouseButton button, int x, int y);
    void mouse_move(int x, int y);
    void mouse_up(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QColor brush_color_ = Qt::blue;
};

}  // namespace forms
