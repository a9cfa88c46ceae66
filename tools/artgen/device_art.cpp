// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artgen/device_art.h"

#include "tools/artgen/image_files.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace artgen {
namespace {

// Inclusive pixel bounds as a rectangle that covers exactly those pixels.
QRect pixels(int left, int top, int right, int bottom) { return QRect(left, top, right - left + 1, bottom - top + 1); }

// Builds a font whose size is in pixels, so text keeps the same pixel height whatever the
// display's DPI. The spacing is absolute pixels added between letters. Hinting is turned off, so
// glyphs follow their outlines instead of being snapped to the pixel grid. The weight is cast from
// an int, so callers pass QFont weight values.
QFont font(const QString& family, int pixel_size, int weight, bool italic = false, double spacing = 0) {
    QFont f(family);
    f.setPixelSize(pixel_size);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(italic);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// A screen opening: light lip, near-black frame, white glass.
void draw_screen(QPainter& p, QRect frame, QRect screen) {
    // The bands are drawn from the outside in, each overwriting the one before: a one-pixel lip
    // outside `frame`, a one-pixel dark border on the frame's own edge, and a lighter fill from
    // one pixel inside. A dark one-pixel ring just outside the screen then overwrites that fill.
    p.fillRect(frame.adjusted(-1, -1, 1, 1), QColor(0x6a, 0x6e, 0x75));
    p.fillRect(frame, QColor(0x12, 0x13, 0x15));
    p.fillRect(frame.adjusted(1, 1, -1, -1), QColor(0x1b, 0x1c, 0x1f));
    p.fillRect(screen.adjusted(-1, -1, 1, 1), QColor(0x0c, 0x0c, 0x0d));
    // The screen goes last, so none of the frame's bands can cover the glass.
    p.fillRect(screen, Qt::white);
}

// A metal key with a soft top light, centred on (cx, cy).
void draw_key(QPainter& p, QPointF centre, QSizeF size, double radius, QColor top, QColor bottom) {
    // `r` is the key's face, with `centre` at its middle.
    const QRectF r(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x18, 0x19, 0x1b));
    // The dark backing grows by 1.2 px on the left, top and right, and by 1.6 px below. This
    // leaves a heavier edge under the key, and its radius grows by one so the corners follow the
    // face.
    p.drawRoundedRect(r.adjusted(-1.2, -1.2, 1.2, 1.6), radius + 1, radius + 1);
    // The fill runs from `top` at the key's upper edge to `bottom` at its lower edge.
    QLinearGradient fill(0, r.top(), 0, r.bottom());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
    // The shine gradient covers only the top half, fading from translucent white to nothing at the
    // key's middle.
    QLinearGradient shine(0, r.top(), 0, r.center().y());
    shine.setColorAt(0, QColor(255, 255, 255, 110));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    // The shine is inset 1 px on three sides and cut to the upper half. A 31 x 24 key with radius
    // 9 gets a 29 x 11 shine with radius 8.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -r.height() / 2), radius - 1, radius - 1);
}

// The symbols draw_glyph can draw on a key.
enum class Glyph { Calendar, Contact, Home, Note };

// Every glyph uses the same ink and a 1.4 px round-capped pen. Each stays within about 6 px of `c`
// on either axis, small enough for the 31 x 24 keys it sits on.
void draw_glyph(QPainter& p, QPointF c, Glyph glyph) {
    const QColor ink(0x26, 0x28, 0x2c);
    p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
        case Glyph::Calendar:
            p.drawRect(QRectF(c.x() - 5, c.y() - 4, 10, 8.5));
            p.drawLine(QPointF(c.x() - 5, c.y() - 1.5), QPointF(c.x() + 5, c.y() - 1.5));
            // The fill brush and no pen make the square solid. The pen is left off on return, so
            // callers set their own pen before stroking.
            p.setBrush(ink);
            p.setPen(Qt::NoPen);
            p.drawRect(QRectF(c.x() + 0.5, c.y() + 0.5, 2.5, 2.2));
            break;
        case Glyph::Contact:
            // The head is a circle 2 px above the centre.
            p.drawEllipse(QPointF(c.x(), c.y() - 2), 2.6, 2.6);
            // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three
            // o'clock. 0 to 180 * 16 is the upper half of the 10 x 8 ellipse, which reads as
            // shoulders.
            p.drawArc(QRectF(c.x() - 5, c.y() + 1.5, 10, 8), 0, 180 * 16);
            break;
        case Glyph::Home: {
            // The roof is an open two-segment path, and the brush is off, so no line is drawn
            // along its base.
            QPainterPath roof;
            roof.moveTo(c.x() - 6, c.y());
            roof.lineTo(c.x(), c.y() - 5.5);
            roof.lineTo(c.x() + 6, c.y());
            p.drawPath(roof);
            // The walls start half a pixel below the eave line, so the roof meets them with no
            // gap.
            p.drawRect(QRectF(c.x() - 4, c.y() - 0.5, 8, 5));
            break;
        }
        case Glyph::Note:
            // The envelope is a rectangle whose two top corners join at c.y() + 1, forming the
            // flap.
            p.drawRect(QRectF(c.x() - 5.5, c.y() - 3.5, 11, 8));
            p.drawLine(QPointF(c.x() - 5.5, c.y() - 3.5), QPointF(c.x(), c.y() + 1));
            p.drawLine(QPointF(c.x() + 5.5, c.y() - 3.5), QPointF(c.x(), c.y() + 1));
            break;
    }
}

// The button is built in layers: a dark backing disc 2.2 px wider, a ring with a top-to-bottom
// gradient, a soft highlight, a recessed centre key and four arrows. Every size scales with `r`.
// With r = 31 the centre key has radius 12.4 and the arrows sit 21.7 px out.
void draw_five_way(QPainter& p, QPointF c, double r, QColor ring_top, QColor ring_bottom) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x16, 0x17, 0x19));
    p.drawEllipse(c, r + 2.2, r + 2.2);
    QLinearGradient ring(0, c.y() - r, 0, c.y() + r);
    ring.setColorAt(0, ring_top);
    ring.setColorAt(1, ring_bottom);
    p.setBrush(ring);
    p.drawEllipse(c, r, r);
    // The radial highlight is centred up and to the left of the middle, at (-0.3r, -0.4r). It
    // fades out over 1.1r and is drawn over the same disc.
    QRadialGradient soft(c.x() - r * 0.3, c.y() - r * 0.4, r * 1.1);
    soft.setColorAt(0, QColor(255, 255, 255, 55));
    soft.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(soft);
    p.drawEllipse(c, r, r);
    // The centre key sits a little lower than the ring, so it is lit from the other side.
    const double inner = r * 0.4;
    // A dark ring 1.5 px wide surrounds the centre key.
    p.setBrush(QColor(0x22, 0x23, 0x26));
    p.drawEllipse(c, inner + 1.5, inner + 1.5);
    // The centre's gradient runs in the reverse direction from the ring's.
    QLinearGradient dish(0, c.y() - inner, 0, c.y() + inner);
    dish.setColorAt(0, ring_bottom);
    dish.setColorAt(1, ring_top);
    p.setBrush(dish);
    p.drawEllipse(c, inner, inner);
    p.setBrush(QColor(0x2a, 0x2c, 0x30));
    const double a = r * 0.7;  // arrow distance from the centre
    // `s` sets the arrow's size. With r = 31 it is about 4 px.
    const double s = r * 0.13;
    // One upward arrow is drawn, turned by 90 degrees each time round, giving up, right, down and
    // left. save/restore stop the rotations from adding up.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(c);
        p.rotate(90.0 * i);
        QPolygonF arrow;
        // The tip lies a + s from the centre, and the base lies 0.6s nearer than `a` and is 2.4s
        // wide. With r = 31 the tip is 25.7 px out, the base 19.3 px, and the base about 9.7 px
        // wide.
        arrow << QPointF(0, -a - s) << QPointF(s * 1.2, -a + s * 0.6) << QPointF(-s * 1.2, -a + s * 0.6);
        p.drawPolygon(arrow);
        p.restore();
    }
}

// The maker's mark: a small planet with a tilted ring.
void draw_logo(QPainter& p, QPointF c, QColor colour) {
    // The ball has radius 4.2. Its radial gradient is centred up and left of the ball, so the
    // light falls from that side.
    p.setPen(Qt::NoPen);
    QRadialGradient ball(c.x() - 1.5, c.y() - 1.5, 5.5);
    ball.setColorAt(0, QColor(0xf2, 0xf3, 0xf5));
    ball.setColorAt(1, colour.darker(130));
    p.setBrush(ball);
    p.drawEllipse(c, 4.2, 4.2);
    p.save();
    p.translate(c);
    // The ring ellipse is tilted 22 degrees counter-clockwise on screen.
    p.rotate(-22);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 1.2));
    p.drawArc(QRectF(-9, -3.2, 18, 6.4), 180 * 16, 180 * 16);  // front half of the ring
    p.setPen(QPen(colour.darker(115), 1.0));
    // Only the two 18-degree ends of the ring's back half are drawn, in a darker pen. The middle
    // of the back half is left out, so the ring seems to pass behind the ball.
    p.drawArc(QRectF(-9, -3.2, 18, 6.4), 0, 18 * 16);
    p.drawArc(QRectF(-9, -3.2, 18, 6.4), 162 * 16, 18 * 16);
    p.restore();
}

// The dark frame, kScreenFrameWidth wide, around the screen on every side.
void frame_screen(HandheldGeometry& g) {
    // Each frame bound lies five pixels outside the matching screen bound. A screen_left of 58
    // gives frame_left 53, and screen_right 271 gives frame_right 276.
    g.frame_left = g.screen_left - kScreenFrameWidth;
    g.frame_top = g.screen_top - kScreenFrameWidth;
    g.frame_bottom = g.screen_bottom + kScreenFrameWidth;
    g.frame_right = g.screen_right + kScreenFrameWidth;
}

}  // namespace

// The handheld is painted onto an opaque white canvas in layers: rim, shell, face, screen,
// lettering, then buttons. Later layers cover earlier ones.
QImage draw_handheld(const HandheldGeometry& g) {
    QImage image(g.canvas_width, g.canvas_height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);
    // `d` is added only to body_right, frame_right, screen_right, the model name's right end and
    // the rightmost key. Everything on the left keeps its place.
    const int d = g.right_shift;

    // Body: a light rim, then the darker shell. Shading only varies from top to bottom or near the
    // outer edges, so the strip that the overlay moves two pixels left shows no seam.
    const QRectF body(g.body_left, g.body_top, g.body_right + d + 1 - g.body_left, g.body_bottom + 1 - g.body_top);
    // Adding 1 turns the inclusive bounds into a width and height. The defaults give a 309 x 483
    // body.
    QLinearGradient rim(0, body.top(), 0, body.bottom());
    rim.setColorAt(0, QColor(0xb9, 0xbd, 0xc3));
    rim.setColorAt(0.45, QColor(0x92, 0x96, 0x9c));
    rim.setColorAt(1, QColor(0x5c, 0x60, 0x66));
    p.setBrush(rim);
    p.drawRoundedRect(body, 40, 40);

    // The shell is inset 3 px, and its radius of 37 is the rim's 40 less 3, so the corners stay
    // parallel.
    const QRectF shell = body.adjusted(3, 3, -3, -3);
    QLinearGradient shell_fill(0, shell.top(), 0, shell.bottom());
    shell_fill.setColorAt(0, QColor(0x5a, 0x5e, 0x64));
    shell_fill.setColorAt(0.12, QColor(0x4a, 0x4d, 0x53));
    shell_fill.setColorAt(0.8, QColor(0x3c, 0x3f, 0x44));
    shell_fill.setColorAt(1, QColor(0x2e, 0x30, 0x34));
    p.setBrush(shell_fill);
    p.drawRoundedRect(shell, 37, 37);
    // This horizontal overlay lightens the first tenth of the shell's width and darkens the last
    // tenth. The middle stays untouched.
    QLinearGradient sides(shell.left(), 0, shell.right(), 0);
    sides.setColorAt(0, QColor(255, 255, 255, 34));
    sides.setColorAt(0.1, QColor(255, 255, 255, 0));
    sides.setColorAt(0.9, QColor(0, 0, 0, 0));
    sides.setColorAt(1, QColor(0, 0, 0, 46));
    p.setBrush(sides);
    p.drawRoundedRect(shell, 37, 37);
    // The highlight is a stroke, not a fill. Its gradient covers only the top 60 px, so only the
    // upper part of the outline is lit.
    QLinearGradient top_light(0, shell.top(), 0, shell.top() + 60);
    top_light.setColorAt(0, QColor(255, 255, 255, 120));
    top_light.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(top_light), 1.3));
    // The outline is inset 0.7 px with radius 36, which keeps the 1.3 px stroke inside the shell's
    // edge.
    p.drawRoundedRect(shell.adjusted(0.7, 0.7, -0.7, -0.7), 36, 36);

    // Bezel: a recessed face with a dark lower lip and a lit upper one.
    const QRectF face = body.adjusted(11, 10, -11, -10);
    // The face is inset 11 px on each side and 10 px top and bottom. Its fill darkens towards the
    // bottom.
    QLinearGradient face_fill(0, face.top(), 0, face.bottom());
    face_fill.setColorAt(0, QColor(0x36, 0x39, 0x3e));
    face_fill.setColorAt(0.5, QColor(0x2d, 0x2f, 0x33));
    face_fill.setColorAt(1, QColor(0x27, 0x29, 0x2c));
    p.setBrush(face_fill);
    // The face's stroke shades from dark along the top edge to light along the bottom.
    QLinearGradient face_edge(0, face.top(), 0, face.bottom());
    face_edge.setColorAt(0, QColor(0x1a, 0x1b, 0x1d));
    face_edge.setColorAt(1, QColor(0x8a, 0x8e, 0x94));
    p.setPen(QPen(QBrush(face_edge), 1.4));
    p.drawRoundedRect(face, 30, 30);

    // pixels() turns the inclusive bounds into rectangles. With the default geometry the frame is
    // 54..276 x 52..380, which is 223 x 329 px.
    draw_screen(p, pixels(g.frame_left, g.frame_top, g.frame_right + d, g.frame_bottom),
                pixels(g.screen_left, g.screen_top, g.screen_right + d, g.screen_bottom));

    // Lettering: maker at the top left, model at the top right, clear of the overlay's seam.
    const QColor letters(0xd4, 0xd7, 0xdc);
    // The logo's centre sits 30 px in from the body's left edge. The name starts 13 px right of
    // that centre, on a baseline 5 px below it.
    draw_logo(p, QPointF(g.body_left + 30, 32), letters);
    p.setPen(letters);
    p.setFont(font("URW Gothic", 13, QFont::DemiBold, false, 1.6));
    p.drawText(QPointF(g.body_left + 43, 37), "ZARVO");
    const QFont model = font("DejaVu Sans", 14, QFont::Bold, true);
    p.setFont(model);
    // The model name is right-aligned. Its measured width is subtracted from x = 300 + d, so it
    // moves with the right-hand parts.
    const double model_right = 300 + d;
    p.drawText(QPointF(model_right - QFontMetricsF(model).horizontalAdvance("Z5"), 37), "Z5");

    // Button row: two application keys, the five-way button, two more keys.
    const double row_y = 431;
    const QColor key_top(0x9c, 0xa0, 0xa7), key_bottom(0x5e, 0x62, 0x68);
    // Only the last key lies right of the screen, so only its x takes `d`.
    const struct {
        double x;
        Glyph glyph;
    } keys[] = {{43, Glyph::Calendar}, {98, Glyph::Contact}, {234, Glyph::Home}, {289.0 + d, Glyph::Note}};
    // Each key is drawn first, then its glyph on the same centre.
    for (const auto& key : keys) {
        draw_key(p, QPointF(key.x, row_y), QSizeF(31, 24), 9, key_top, key_bottom);
        draw_glyph(p, QPointF(key.x, row_y), key.glyph);
    }
    // The five-way button lies left of the screen's right edge, so it is not shifted.
    draw_five_way(p, QPointF(166, row_y), 31, QColor(0xa8, 0xac, 0xb3), QColor(0x5a, 0x5e, 0x64));
    return image;
}

// The source rectangle covers start-up columns 272..330, 59 in all, copied to overlay columns
// 0..58. Columns 59..62 keep the white fill.
QImage portrait_overlay(const QImage& startup) {
    QImage overlay(63, 496, QImage::Format_RGB32);
    overlay.fill(Qt::white);
    QPainter p(&overlay);
    p.drawImage(QPoint(0, 0), startup, QRect(272, 0, 59, 496));
    return overlay;
}

QImage t5_portrait(const QImage& overlay) {
    // The screen is exactly the visible part of the portrait preview, columns 58..269 and rows
    // 52..381, ringed by the frame on the three sides the overlay leaves. The overlay shows the
    // start-up picture two columns left of its place there, so the right-hand parts move with it.
    HandheldGeometry g;
    // d = -2 gives screen_right 269, frame_right 274 and body_right 318.
    g.canvas_width = 331;
    g.right_shift = -2;
    g.screen_left = 58;
    g.screen_top = 52;
    g.screen_bottom = 381;
    // The frame is computed from the new screen bounds, so a five-pixel band stays round the moved
    // screen.
    frame_screen(g);
    QImage image = draw_handheld(g);
    QPainter p(&image);
    // At x = 270 the overlay's copy of start-up columns 272..276, the frame band right of the
    // screen, lands on columns 270..274. That is exactly the frame drawn here. The canvas is 331
    // wide, so only overlay columns 0..60 are kept.
    p.drawImage(QPoint(270, 0), overlay);
    return image;
}

QImage t5_landscape(const QImage& overlay) {
    // Drawn upright, then turned. Upright, the landscape preview covers columns 57..274 and rows
    // 50..379, and the overlay starts at column 275: the screen is exactly that rectangle and
    // reaches three columns further right than in the start-up picture, so the right-hand parts
    // move with it.
    HandheldGeometry g;
    g.canvas_width = 331;
    // d = 3 gives screen_right 274 and frame_right 279. The overlay at 275 puts its copied frame
    // band on 275..279.
    g.right_shift = 3;
    g.screen_left = 57;
    g.screen_top = 50;
    g.screen_bottom = 379;
    frame_screen(g);
    QImage upright = draw_handheld(g);
    {
        QPainter p(&upright);
        p.drawImage(QPoint(275, 0), overlay);
    }
    // Turning the 331 x 496 upright picture gives 496 x 331.
    return rotated_clockwise(upright);
}

QImage draw_phone() {
    QImage image(331, 496, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);
    const double cx = 160;  // centre of the screen (80..239)

    // Antenna stub behind the top right corner.
    QLinearGradient stub(226, 0, 254, 0);
    stub.setColorAt(0, QColor(0x2c, 0x2e, 0x33));
    stub.setColorAt(0.4, QColor(0x5b, 0x5f, 0x66));
    stub.setColorAt(1, QColor(0x26, 0x28, 0x2c));
    p.setBrush(stub);
    // The antenna is drawn before the shell, which starts at y = 32, so the shell covers the
    // antenna's lower part.
    p.drawRoundedRect(QRectF(226, 10, 28, 50), 9, 9);

    // Silver shell.
    const QRectF body(40, 32, 240, 456);
    // A horizontal gradient gives the shell bright and dark edges. The vertical overlay drawn
    // after it lightens the top and darkens the bottom.
    QLinearGradient shell(body.left(), 0, body.right(), 0);
    shell.setColorAt(0, QColor(0x8e, 0x93, 0x9a));
    shell.setColorAt(0.08, QColor(0xd8, 0xdb, 0xe0));
    shell.setColorAt(0.5, QColor(0xc3, 0xc7, 0xcd));
    shell.setColorAt(0.92, QColor(0xa9, 0xae, 0xb5));
    shell.setColorAt(1, QColor(0x72, 0x77, 0x7e));
    p.setBrush(shell);
    p.drawRoundedRect(body, 46, 46);
    QLinearGradient shade(0, body.top(), 0, body.bottom());
    shade.setColorAt(0, QColor(255, 255, 255, 60));
    shade.setColorAt(0.3, QColor(255, 255, 255, 0));
    shade.setColorAt(0.75, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 70));
    p.setBrush(shade);
    p.drawRoundedRect(body, 46, 46);

    // Dark front face around the screen and the keys.
    const QRectF face = body.adjusted(9, 14, -9, -11);
    QLinearGradient face_fill(0, face.top(), 0, face.bottom());
    face_fill.setColorAt(0, QColor(0x3a, 0x40, 0x4a));
    face_fill.setColorAt(1, QColor(0x22, 0x26, 0x2d));
    p.setBrush(face_fill);
    p.setPen(QPen(QColor(0x6c, 0x72, 0x7b), 1.2));
    p.drawRoundedRect(face, 36, 36);
    p.setPen(Qt::NoPen);

    // Earpiece and brand.
    p.setBrush(QColor(0x10, 0x11, 0x14));
    p.drawRoundedRect(QRectF(cx - 28, 70, 56, 7), 3.5, 3.5);
    p.setBrush(QColor(0x3b, 0x40, 0x48));
    // Nine holes, 5 px apart from cx - 20 to cx + 20, sit on the earpiece slot's middle line (70 +
    // 3.5).
    for (int i = 0; i < 9; ++i) {
        p.drawEllipse(QPointF(cx - 20 + 5 * i, 73.5), 1.1, 1.1);
    }
    p.setPen(QColor(0xd6, 0xda, 0xe0));
    const QFont brand = font("URW Gothic", 15, QFont::DemiBold, false, 3.5);
    p.setFont(brand);
    const QString name = "ORBIT";
    // The name is centred by half its measured advance, then moved right by 1.75 px. That is half
    // of its 3.5 px letter spacing.
    p.drawText(QPointF(cx - QFontMetricsF(brand).horizontalAdvance(name) / 2 + 1.75, 117), name);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7c, 0xd4, 0x6a));
    p.drawEllipse(QPointF(226, 111), 2.2, 2.2);  // signal light

    // The frame is seven pixels wide on every side here: 80 - 73, 246 - 239, 142 - 135 and 308 -
    // 301.
    draw_screen(p, pixels(73, 135, 246, 308), pixels(80, 142, 239, 301));

    // Call, home, five-way, menu, end.
    const double row_y = 336;
    const QColor key_top(0xd0, 0xd3, 0xd8), key_bottom(0x8d, 0x92, 0x99);
    // The four keys are placed in mirror pairs about cx = 160: the outer pair is 82 px out and 30
    // wide, the inner pair 47 px out and 26 wide.
    draw_key(p, QPointF(78, row_y), QSizeF(30, 18), 8, key_top, key_bottom);
    draw_key(p, QPointF(113, row_y), QSizeF(26, 18), 8, key_top, key_bottom);
    draw_key(p, QPointF(207, row_y), QSizeF(26, 18), 8, key_top, key_bottom);
    draw_key(p, QPointF(242, row_y), QSizeF(30, 18), 8, key_top, key_bottom);
    // The green call stroke crosses the first key, and the red end stroke crosses the last with
    // the opposite slope.
    p.setPen(QPen(QColor(0x2e, 0x9a, 0x3c), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(72, row_y + 1), QPointF(84, row_y - 1));
    p.setPen(QPen(QColor(0xc8, 0x2b, 0x2b), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(236, row_y - 1), QPointF(248, row_y + 1));
    draw_glyph(p, QPointF(113, row_y), Glyph::Home);
    // Three bars 3.5 px apart on the fourth key, centred at x = 207, form its symbol.
    p.setPen(QPen(QColor(0x26, 0x28, 0x2c), 1.4, Qt::SolidLine, Qt::RoundCap));
    for (int i = -1; i <= 1; ++i) {
        p.drawLine(QPointF(202, row_y + 3.5 * i), QPointF(212, row_y + 3.5 * i));
    }
    draw_five_way(p, QPointF(cx, row_y), 19, QColor(0xe2, 0xe5, 0xea), QColor(0x86, 0x8b, 0x93));

    // Thumb keyboard.
    const char* const rows[4][10] = {
        {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"},
        {"A", "S", "D", "F", "G", "H", "J", "K", "L", "\u21b5"},
        {"\u21e7", "Z", "X", "C", "V", "B", "N", "M", ",", "."},
        {"alt", "@", "0", "", "", "", "", "$", "sym", "\u232b"},
    };
    // Ten keys and nine gaps make a row 203.4 px wide. Centring it on cx gives left = 58.3.
    const double key_w = 18, key_h = 16, gap_x = 2.6, gap_y = 5.5;
    const double left = cx - (10 * key_w + 9 * gap_x) / 2;
    const QColor cap_top(0xf1, 0xf2, 0xf4), cap_bottom(0xb6, 0xba, 0xc0);
    for (int r = 0; r < 4; ++r) {
        // The rows are 21.5 px apart: y = 378, 399.5, 421 and 442.5.
        const double y = 378 + r * (key_h + gap_y);
        for (int k = 0; k < 10; ++k) {
            double x = left + k * (key_w + gap_x) + key_w / 2;
            double w = key_w;
            const QString label = QString::fromUtf8(rows[r][k]);
            // In the bottom row, slots 3..6 merge into one space bar. Only slot 3 is drawn; it
            // spans four keys and three gaps (79.8 px) and is centred over them. Slots 4..6 are
            // skipped.
            if (r == 3 && k >= 3 && k <= 6) {
                if (k != 3) continue;
                w = 4 * key_w + 3 * gap_x;  // space bar
                x = left + 3 * (key_w + gap_x) + w / 2;
            }
            draw_key(p, QPointF(x, y), QSizeF(w, key_h), 6, cap_top, cap_bottom);
            p.setPen(QColor(0x25, 0x27, 0x2b));
            // Labels longer than one UTF-16 unit, such as "alt" and "sym", get a 6 px font. Single
            // characters, including the arrow symbols, get 9 px.
            p.setFont(font("DejaVu Sans", label.size() > 1 ? 6 : 9, QFont::Bold));
            // The label is centred in the key's own rectangle, so the wide space bar centres
            // correctly too.
            p.drawText(QRectF(x - w / 2, y - key_h / 2, w, key_h), Qt::AlignCenter, label);
            p.setPen(Qt::NoPen);
        }
    }
    p.setBrush(QColor(0x0e, 0x0f, 0x11));
    // The microphone hole is drawn last, on the shell below the keyboard.
    p.drawEllipse(QPointF(cx, 468), 1.6, 1.6);  // microphone
    return image;
}

}  // namespace artgen
