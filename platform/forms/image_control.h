// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

class QPainter;

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/bitmap.h"

namespace forms {

// Shows one picture: at its natural size from the top-left corner, or stretched to the control
// by nearest pixel. The picture is kept at full resolution; what is painted comes from a copy
// made once for the control's current size, so repaints never rescale the full picture.
// An empty picture paints nothing and lets the parent show through. A control given a focus
// policy shows a mark along its edge while it has the keyboard focus.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);

    // The picture with the conversion of its colours to sRGB (none: it is sRGB). What is
    // painted is converted; the picture itself stays as stored. A new picture drops the old
    // one's conversion.
    void set_picture(graphics::Bitmap picture, std::shared_ptr<const graphics::ColourTransform> colour = nullptr);
    [[nodiscard]] const std::shared_ptr<const graphics::ColourTransform>& colour_transform() const { return colour_; }
    [[nodiscard]] const graphics::Bitmap& picture() const { return picture_; }

    // The picture to write in place (render into it, swap it); call picture_changed() after.
    [[nodiscard]] graphics::Bitmap& picture_buffer() { return picture_; }
    void picture_changed() { invalidate(); }

    void setStretch(bool stretch);

    // The pixels as painted at the current size: null when nothing is painted.
    [[nodiscard]] const QImage& painted_image();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void invalidate();
    void paint_focus_mark(QPainter& painter) const;

    graphics::Bitmap picture_;
    std::shared_ptr<const graphics::ColourTransform> colour_;
    bool stretch_ = false;
    graphics::Bitmap display_;  // the picture in the display format at the size painted, kept between changes
    QImage display_image_;      // wraps display_'s pixels
    bool display_valid_ = false;
};

}  // namespace forms

namespace forms {
// A deep copy of a bitmap as a QImage (RGB32), e.g. for icons and button glyphs.
[[nodiscard]] QImage to_qimage(const graphics::Bitmap& bitmap);
}  // namespace forms
