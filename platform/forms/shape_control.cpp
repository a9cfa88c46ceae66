// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/shape_control.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms {

ShapeControl::ShapeControl(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void ShapeControl::paintEvent(QPaintEvent*) {
    // Below 2 pixels on a side the width-1 x height-1 fill would be empty, so painting is skipped.
    if (width() < 2 || height() < 2) return;
    QPainter painter(this);
    // Each pixel becomes the bitwise OR of the brush and what is beneath. Example: blue 0000FF
    // over grey 808080 gives 8080FF.
    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    painter.fillRect(0, 0, width() - 1, height() - 1, brush_color_);
}

void ShapeControl::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // The position is relative to the widget and rounded to whole pixels.
    emit mouse_down(event->button(), p.x(), p.y());
}

void ShapeControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit mouse_move(p.x(), p.y());
}

void ShapeControl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit mouse_up(event->button(), p.x(), p.y());
}

}  // namespace forms
