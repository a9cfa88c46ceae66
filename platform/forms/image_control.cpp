// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/image_control.h"

#include <QPainter>

#include "platform/graphics/core/pixel_ops.h"

namespace forms {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {}

// Replaces the picture and its transform together, so passing no transform also drops the old
// picture's conversion; the painted copy is rebuilt at the next paint.
void ImageControl::set_picture(graphics::Bitmap picture, std::shared_ptr<const graphics::ColourTransform> colour) {
    picture_ = std::move(picture);
    colour_ = std::move(colour);
    invalidate();
}

void ImageControl::setStretch(bool stretch) {
    // Setting the same mode returns early, so the cached painted copy is kept.
    if (stretch_ == stretch) return;
    stretch_ = stretch;
    invalidate();
}

void ImageControl::invalidate() {
    display_valid_ = false;
    // The painted image only wraps display_'s pixels, so it is dropped before display_ can be
    // rendered again.
    display_image_ = QImage();
    update();
}

void ImageControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At natural size the painted copy does not depend on the control's size, so only a stretched
    // picture is rebuilt on resize.
    if (stretch_) invalidate();
}

const QImage& ImageControl::painted_image() {
    // The flag is set before the work, so an empty picture or a zero size leaves a null image that
    // is not retried until the next invalidate().
    if (!display_valid_) {
        display_valid_ = true;
        if (!picture_.empty()) {
            // Example: a 640x480 picture in a 300x200 control gives a 300x200 copy when stretched;
            // otherwise it gives 640x480, drawn from the top-left and clipped by the widget.
            const int w = stretch_ ? width() : picture_.width();
            const int h = stretch_ ? height() : picture_.height();
            if (w > 0 && h > 0) {
                // The whole picture is the source rectangle, scaled to w x h into display_, which
                // is reused between rebuilds.
                graphics::render_crop_into(display_, picture_, {0, 0, picture_.width(), picture_.height()}, w, h);
                graphics::convert_to_srgb(colour_, display_);
                // The QImage is built over display_'s rows with its stride and without a copy, so
                // it stays valid only while display_ is left alone.
                display_image_ =
                    QImage(display_.row(0), w, h, static_cast<qsizetype>(display_.stride()), QImage::Format_RGB32);
            }
        }
    }
    return display_image_;
}

void ImageControl::paintEvent(QPaintEvent*) {
    const QImage& image = painted_image();
    // With nothing to draw and no focus mark, no painter is made and the parent shows through.
    if (image.isNull() && !hasFocus()) return;
    QPainter painter(this);
    if (!image.isNull()) painter.drawImage(0, 0, image);
    if (hasFocus()) paint_focus_mark(painter);
}

// A dashed black line on a white one along the control's edge, seen on any picture. Controls
// laid over this one (a crop frame) paint after it, so the mark never covers them.
void ImageControl::paint_focus_mark(QPainter& painter) const {
    // The rectangle is shrunk by one pixel so the 1-pixel pen's right and bottom lines fall inside
    // the widget. The white pass shows through the gaps of the black dashes.
    const QRect edge = rect().adjusted(0, 0, -1, -1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(edge);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(edge);
}

}  // namespace forms

namespace forms {
QImage to_qimage(const graphics::Bitmap& bitmap) {
    if (bitmap.empty()) return {};
    // Rendering at the bitmap's own size only converts it to the display format. The copy() below
    // is needed because the QImage wraps the local display bitmap, which is destroyed on return.
    graphics::Bitmap display = graphics::stretch_to_display(bitmap, bitmap.width(), bitmap.height());
    return QImage(display.row(0), display.width(), display.height(), static_cast<qsizetype>(display.stride()),
                  QImage::Format_RGB32)
        .copy();
}
}  // namespace forms
