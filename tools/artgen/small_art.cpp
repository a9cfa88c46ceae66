// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artgen/small_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/graphics/core/colour_key.h"

namespace artgen {
namespace {

// Fixed-seed generator: the committed pictures must come out the same on every run.
class Random {
public:
    // A linear congruential generator: the state wraps modulo 2^32 through unsigned overflow.
    explicit Random(std::uint32_t seed) : state_(seed) {}
    [[nodiscard]] double next() {  // 0..1
        state_ = state_ * 1664525u + 1013904223u;
        // Only the top 24 bits of the state are kept and divided by 2^24. The result lies in [0,
        // 1) and never reaches 1.
        return double(state_ >> 8) / double(1u << 24);
    }
    // The result lies in [low, high), since next() stays below 1.
    [[nodiscard]] double range(double low, double high) { return low + (high - low) * next(); }

private:
    std::uint32_t state_ = 1;
};

// Averages over a window of 2 * radius + 1 pixels, along rows and then along columns. Each pass
// reads a copy, so pixels already written don't feed back. Near edges only in-range pixels count;
// with radius 2, an edge pixel averages 3 instead of 5. `count` is never zero, because the pixel
// itself is always included.
void box_blur(QImage& image, int radius) {
    const int w = image.width(), h = image.height();
    auto pass = [&](bool horizontal) {
        const QImage src = image.copy();
        const int n = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        for (int line = 0; line < lines; ++line) {
            for (int i = 0; i < n; ++i) {
                int r = 0, g = 0, b = 0, count = 0;
                for (int k = i - radius; k <= i + radius; ++k) {
                    if (k < 0 || k >= n) continue;
                    const QRgb c = horizontal ? src.pixel(k, line) : src.pixel(line, k);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                    ++count;
                }
                // Integer division truncates the average. qRgb makes the output fully opaque.
                const QRgb out = qRgb(r / count, g / count, b / count);
                if (horizontal) {
                    image.setPixel(i, line, out);
                } else {
                    image.setPixel(line, i, out);
                }
            }
        }
    };
    // Two rounds of the row and column passes give a softer falloff than one.
    for (int i = 0; i < 2; ++i) {
        pass(true);
        pass(false);
    }
}

// The coordinates must lie inside the image.
void put(QImage& image, const std::vector<std::pair<int, int>>& points, QColor colour) {
    for (const auto& [x, y] : points) image.setPixel(x, y, colour.rgb());
}

// Draws a one-pixel border on inclusive bounds. With `round`, both loops skip the four corner
// pixels, which softens the corners.
void outline(QImage& image, int left, int top, int right, int bottom, QColor colour, bool round = false) {
    for (int x = left; x <= right; ++x) {
        if (round && (x == left || x == right)) continue;
        image.setPixel(x, top, colour.rgb());
        image.setPixel(x, bottom, colour.rgb());
    }
    for (int y = top; y <= bottom; ++y) {
        if (round && (y == top || y == bottom)) continue;
        image.setPixel(left, y, colour.rgb());
        image.setPixel(right, y, colour.rgb());
    }
}

// A cell of brush strokes that reads as hand lettering without being any real script.
void draw_lettering(QPainter& p, QRectF cell, Random& random) {
    // int(next() * 3) is 0..2, so each cell gets 3 to 5 strokes.
    const int strokes = 3 + int(random.next() * 3);
    for (int i = 0; i < strokes; ++i) {
        const bool across = random.next() < 0.5;
        // Strokes start in the cell's upper left part. A horizontal stroke runs 35-60% of the
        // width to the right with a small vertical drift. A vertical stroke drops 30-55% of the
        // height with up to 20% sideways drift.
        QPointF a(cell.left() + random.range(0.05, 0.5) * cell.width(),
                  cell.top() + random.range(0.05, 0.6) * cell.height());
        QPointF b = across ? QPointF(a.x() + random.range(0.35, 0.6) * cell.width(),
                                     a.y() + random.range(-0.1, 0.15) * cell.height())
                           : QPointF(a.x() + random.range(-0.2, 0.2) * cell.width(),
                                     a.y() + random.range(0.3, 0.55) * cell.height());
        // The curve's control point is the midpoint moved by up to 4 px on each axis, which bends
        // the stroke slightly.
        const QPointF bend((a.x() + b.x()) / 2 + random.range(-4, 4), (a.y() + b.y()) / 2 + random.range(-4, 4));
        QPainterPath path(a);
        path.quadTo(bend, b);
        // The pen width varies from 2.4 to 3.6 px per stroke.
        p.setPen(QPen(QColor(0xf6, 0xd2, 0x2a), random.range(2.4, 3.6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
}

}  // namespace

QImage draw_rotate_glyph() {
    // Pixels are set one by one with no painter, so every pixel is exactly the background, white
    // or the pale colour.
    QImage image(29, 21, QImage::Format_RGB32);
    image.fill(QColor(0x3a, 0x6e, 0xb4));
    const QColor white(255, 255, 255), pale(0xa9, 0xc6, 0xea);
    // The button's border covers the outer two pixels: everything is drawn inside them.
    // Upright: body, screen, a row of keys.
    outline(image, 2, 2, 10, 18, white, true);
    // The upright device's screen sits inside its 9 x 17 body.
    outline(image, 4, 4, 8, 11, white);
    put(image, {{4, 14}, {8, 14}, {6, 13}, {5, 14}, {7, 14}, {6, 15}, {4, 16}, {8, 16}}, white);
    // On its side: the top turned to the right, the keys on the left.
    outline(image, 12, 11, 26, 18, pale, true);
    // The turned device is 15 x 8, its screen on the right and key dots on the left, drawn in the
    // paler colour.
    outline(image, 20, 13, 24, 16, pale);
    put(image, {{14, 13}, {14, 16}, {16, 14}, {17, 13}, {17, 15}, {18, 14}}, pale);
    // A curved arrow from the one to the other.
    put(image,
        {{13, 5},
         {14, 4},
         {15, 3},
         {16, 3},
         {17, 3},
         {18, 3},
         {19, 3},
         {20, 4},
         {21, 4},
         {22, 5},
         {23, 6},
         {24, 7},
         {24, 8},
         {24, 9},
         {22, 8},
         {23, 9},
         {25, 8},
         {26, 7}},
        white);
    return image;
}

const Palette16& icon_palette() {
    // The local static is built on the first call, so the returned reference stays valid.
    // draw_icon and kIconTransparentIndex depend on the entries' order.
    static const Palette16 palette = {
        QColor(0, 0, 0),       QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(128, 128, 0),
        QColor(0, 0, 128),     QColor(128, 0, 128), QColor(0, 128, 128), QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(255, 255, 0),
        QColor(0, 0, 255),     QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 255),
    };
    return palette;
}

QImage draw_icon() {
    const Palette16& c = icon_palette();
    // Every colour is taken from the palette itself. Each pixel is then an exact entry, and
    // write_bmp4's nearest() maps it at distance 0.
    const QColor black = c[0], navy = c[4], silver = c[7], grey = c[8], yellow = c[11], blue = c[12], aqua = c[14],
                 white = c[15], teal = c[6];
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(c[kIconTransparentIndex]);
    QPainter p(&image);  // integer rectangles only: every pixel stays a palette colour
    // Bounds are inclusive, as with pixels().
    auto fill = [&](int l, int t, int r, int b, QColor colour) {
        p.fillRect(QRect(l, t, r - l + 1, b - t + 1), colour);
    };
    // Fills the wall, then lights one pixel every step_x and step_y, starting one in from the left
    // and top edges and stopping before the right and bottom. With grid(15, 4, 19, 29, …, 2, 2)
    // the windows are at x = 16, 18 and y = 5..27.
    auto grid = [&](int l, int t, int r, int b, QColor wall, QColor window, int step_x, int step_y) {
        fill(l, t, r, b, wall);
        for (int y = t + 1; y < b; y += step_y) {
            for (int x = l + 1; x < r; x += step_x) image.setPixel(x, y, window.rgb());
        }
    };
    // Back row: a grey tower with a mast, a blue glass block.
    fill(17, 0, 17, 3, black);
    // Each building's black fill is one pixel larger than its grid, leaving a black outline.
    fill(14, 3, 20, 29, black);
    grid(15, 4, 19, 29, grey, white, 2, 2);
    fill(22, 7, 30, 29, black);
    grid(23, 8, 29, 29, blue, white, 2, 2);
    // Front row: a white-and-blue grid tower and a low grey one.
    fill(1, 9, 10, 29, black);
    grid(2, 10, 9, 29, white, blue, 2, 2);
    fill(2, 10, 9, 10, silver);
    fill(10, 16, 18, 29, black);
    grid(11, 17, 17, 29, silver, navy, 2, 3);
    fill(24, 19, 31, 29, black);
    grid(25, 20, 31, 29, grey, aqua, 3, 2);
    // Street and a patch of lit plaza.
    fill(0, 30, 31, 31, teal);
    fill(0, 29, 31, 29, grey);
    // The lit patch is drawn last, over the grey line and the building bottoms.
    fill(12, 28, 16, 30, yellow);
    return image;
}

QImage with_transparent_background(const QImage& icon) {
    const QRgb key = icon_palette()[kIconTransparentIndex].rgb();
    QImage image = icon.convertToFormat(QImage::Format_ARGB32);
    // ARGB32 rows are exactly 4 bytes per pixel, so sizeInBytes / 4 is width x height. The whole
    // pixel buffer, as 32-bit words, goes to graphics::clear_colour_key with the background
    // entry's colour.
    graphics::clear_colour_key({reinterpret_cast<std::uint32_t*>(image.bits()), std::size_t(image.sizeInBytes()) / 4},
                               key);
    return image;
}

QImage draw_about() {
    const int w = 336, h = 225;
    QImage image(w, h, QImage::Format_RGB32);
    {
        // Background, later softened as if out of focus: wall, a dark poster, the desk, a keyboard.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The wall gradient spans y = 0..110; the desk, drawn afterwards, covers y 100 and below.
        QLinearGradient wall(0, 0, 0, 110);
        wall.setColorAt(0, QColor(0x5e, 0x58, 0x55));
        wall.setColorAt(1, QColor(0xb0, 0xa4, 0x94));
        p.fillRect(image.rect(), wall);
        QLinearGradient poster(0, 0, 0, 74);
        poster.setColorAt(0, QColor(0x1c, 0x1e, 0x26));
        poster.setColorAt(1, QColor(0x2a, 0x2c, 0x36));
        p.fillRect(QRect(196, 0, 140, 74), poster);
        QLinearGradient desk(0, 100, 0, h);
        desk.setColorAt(0, QColor(0xc8, 0xb2, 0x8e));
        desk.setColorAt(1, QColor(0x9a, 0x7c, 0x58));
        p.setPen(Qt::NoPen);
        p.setBrush(desk);
        p.drawRect(QRectF(0, 100, w, h - 100));
        QPolygonF board;
        board << QPointF(-4, 72) << QPointF(214, 66) << QPointF(226, 110) << QPointF(-4, 122);
        p.setBrush(QColor(0x1e, 0x1f, 0x23));
        p.drawPolygon(board);
        // Keys are placed by interpolating inside the board's four corners: `s` runs left to right
        // and `t` runs down. The small margins (0.008 and 0.03) leave gaps between keys. Rows
        // darken further down; the fifth row uses darker(124).
        for (int row = 0; row < 5; ++row) {
            const double t0 = row / 5.0 + 0.03, t1 = (row + 1) / 5.0 - 0.03;
            for (int k = 0; k < 15; ++k) {
                const double s0 = k / 15.0 + 0.008, s1 = (k + 1) / 15.0 - 0.008;
                // The point at fraction `s` is found on the top and bottom edges, then `t` moves
                // between them. at(0, 0) is (-4, 72) and at(1, 1) is (226, 110).
                auto at = [&](double s, double t) {
                    const QPointF top = QPointF(-4, 72) + (QPointF(214, 66) - QPointF(-4, 72)) * s;
                    const QPointF bottom = QPointF(-4, 122) + (QPointF(226, 110) - QPointF(-4, 122)) * s;
                    return top + (bottom - top) * t;
                };
                QPolygonF cap;
                cap << at(s0, t0) << at(s1, t0) << at(s1, t1) << at(s0, t1);
                p.setBrush(QColor(0xa4, 0xa5, 0xaa).darker(100 + row * 6));
                p.drawPolygon(cap);
            }
        }
    }
    // The background is blurred with radius 2 before the foreground is painted, so only the
    // background looks out of focus.
    box_blur(image, 2);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // The fixed seed makes the lettering strokes repeat from run to run.
    Random random(20061);
    // Five 22 x 36 cells, 25 px apart and each 3 px lower, fall within the poster's area (x
    // 196..335, y 0..73).
    for (int i = 0; i < 5; ++i) draw_lettering(p, QRectF(206 + i * 25, 10 + i * 3, 22, 36), random);
    // The pen left by draw_lettering is cleared so the shapes below have no outline.
    p.setPen(Qt::NoPen);

    // Soft shadows on the desk.
    auto shadow = [&](QPointF centre, double rx, double ry, int alpha) {
        p.save();
        p.translate(centre);
        // Radial gradients are circular. Scaling y by ry / rx squashes the circle into an rx by ry
        // ellipse; for 78 x 16 the factor is about 0.21.
        p.scale(1, ry / rx);
        QRadialGradient g(QPointF(0, 0), rx);
        g.setColorAt(0, QColor(40, 25, 10, alpha));
        g.setColorAt(1, QColor(40, 25, 10, 0));
        p.setBrush(g);
        p.drawEllipse(QPointF(0, 0), rx, rx);
        p.restore();
    };
    shadow(QPointF(112, 198), 78, 16, 150);
    shadow(QPointF(262, 188), 58, 10, 120);

    // Picture frame with a cartoon.
    p.setBrush(QColor(0xb4, 0xb0, 0xaa));
    // The thin slanted strip on the frame's left gives it depth.
    QPolygonF side;
    side << QPointF(200, 88) << QPointF(206, 84) << QPointF(206, 190) << QPointF(200, 192);
    p.drawPolygon(side);
    QLinearGradient frame(206, 84, 286, 190);
    frame.setColorAt(0, QColor(0xfb, 0xfb, 0xf9));
    frame.setColorAt(1, QColor(0xd8, 0xd6, 0xd2));
    p.setBrush(frame);
    p.drawRect(QRectF(206, 84, 80, 106));
    const QRectF art(215, 93, 62, 88);
    p.setBrush(QColor(0x6c, 0xc4, 0xf2));
    p.drawRect(art);
    // Until the restore, everything is clipped to the picture, which cuts the hills off at its
    // edges.
    p.save();
    p.setClipRect(art);
    p.setBrush(QColor(0xff, 0xd8, 0x2e));
    p.drawEllipse(QPointF(265, 104), 7, 7);
    p.setPen(QPen(QColor(0xff, 0xd8, 0x2e), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Eight rays, 45 degrees apart, run from 9.5 px to 13 px out from the sun's centre.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(265, 104);
        p.rotate(45.0 * i);
        p.drawLine(QPointF(0, -9.5), QPointF(0, -13));
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5c, 0xc0, 0x4a));
    p.drawEllipse(QPointF(236, 196), 52, 38);
    p.setBrush(QColor(0x3e, 0x9e, 0x3a));
    p.drawEllipse(QPointF(284, 200), 30, 30);
    p.setBrush(QColor(0xf2, 0x6d, 0xa8));  // a round cartoon creature on the hill
    p.drawEllipse(QPointF(238, 146), 15, 14);
    p.drawEllipse(QPointF(226, 134), 4, 6);
    p.drawEllipse(QPointF(250, 134), 4, 6);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(232, 144), 4.2, 5);
    p.drawEllipse(QPointF(244, 144), 4.2, 5);
    p.setBrush(QColor(0x20, 0x20, 0x28));
    p.drawEllipse(QPointF(233, 145), 2, 2.6);
    p.drawEllipse(QPointF(245, 145), 2, 2.6);
    p.setPen(QPen(QColor(0x8a, 0x20, 0x40), 1.3, Qt::SolidLine, Qt::RoundCap));
    // The arc from 200 to 340 degrees passes through the bottom of the ellipse, which draws a
    // smile.
    p.drawArc(QRectF(233, 148, 10, 6), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0x3a, 0x3a));
    p.drawEllipse(QPointF(263, 165), 3.5, 3.5);
    p.setBrush(QColor(0xff, 0xf0, 0x60));
    p.drawEllipse(QPointF(263, 165), 1.4, 1.4);
    p.setBrush(QColor(0x8e, 0x5c, 0xd6));
    p.drawEllipse(QPointF(222, 170), 3, 3);
    // The glare is transparent except for a thin diagonal band around 0.5, where it peaks at alpha
    // 70.
    QLinearGradient glare(215, 93, 277, 181);
    glare.setColorAt(0, QColor(255, 255, 255, 0));
    glare.setColorAt(0.45, QColor(255, 255, 255, 0));
    glare.setColorAt(0.5, QColor(255, 255, 255, 70));
    glare.setColorAt(0.6, QColor(255, 255, 255, 0));
    p.setBrush(glare);
    p.drawRect(art);
    p.restore();

    // The orange ball figure with a big disc on its side.
    p.setBrush(QColor(0xc8, 0x5a, 0x10));
    // The feet are drawn first so the ball covers their upper part.
    p.drawEllipse(QPointF(84, 196), 14, 7);
    p.drawEllipse(QPointF(124, 196), 14, 7);
    // The gradient is centred up and left of the ball's centre (104, 140). Its radius of 74
    // exceeds the ball's 56, so the darkest stop never fills the ball's edge.
    QRadialGradient ball(QPointF(84, 118), 74);
    ball.setColorAt(0, QColor(0xff, 0xce, 0x86));
    ball.setColorAt(0.35, QColor(0xfb, 0x97, 0x2e));
    ball.setColorAt(0.8, QColor(0xd6, 0x62, 0x0e));
    ball.setColorAt(1, QColor(0x8c, 0x38, 0x04));
    p.setBrush(ball);
    p.drawEllipse(QPointF(104, 140), 56, 56);
    p.setBrush(QColor(0x1c, 0x14, 0x10));
    p.drawEllipse(QPointF(88, 134), 6.5, 9);
    p.drawEllipse(QPointF(118, 133), 6.5, 9);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(86, 130), 2.2, 2.6);
    p.drawEllipse(QPointF(116, 129), 2.2, 2.6);
    p.setPen(QPen(QColor(0x5a, 0x24, 0x06), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(94, 146, 18, 10), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    QRadialGradient shine(QPointF(78, 106), 18);
    shine.setColorAt(0, QColor(255, 255, 255, 170));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawEllipse(QPointF(78, 106), 18, 13);
    p.save();
    // The disc is drawn in a frame moved to (158, 140) and turned 8 degrees. A darker ellipse
    // offset 3 px left shows as its edge, then the disc face, a hub and its hole are drawn on top.
    p.translate(158, 140);
    p.rotate(-8);
    QRadialGradient disc(QPointF(-4, -10), 50);
    disc.setColorAt(0, QColor(0x7a, 0x7b, 0x80));
    disc.setColorAt(0.7, QColor(0x45, 0x46, 0x4b));
    disc.setColorAt(1, QColor(0x26, 0x26, 0x2a));
    p.setBrush(QColor(0x1e, 0x1e, 0x22));
    p.drawEllipse(QPointF(-3, 0), 17, 47);
    p.setBrush(disc);
    p.drawEllipse(QPointF(0, 0), 16, 46);
    p.setBrush(QColor(0x9a, 0x9b, 0xa0));
    p.drawEllipse(QPointF(1, -2), 5, 13);
    p.setBrush(QColor(0x3a, 0x3b, 0x40));
    p.drawEllipse(QPointF(1.5, -2), 2.5, 7);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 80), 1.5));
    // The 60-140 degree arc lies across the top of the rim, as a highlight.
    p.drawArc(QRectF(-16, -46, 32, 92), 60 * 16, 80 * 16);
    p.restore();

    // Light falloff and a little grain, as a photograph has.
    p.setPen(Qt::NoPen);
    // The vignette stays clear out to 55% of its 230 px radius (126.5 px), then darkens towards
    // alpha 110. The corners, about 202 px from the centre, are partly darkened.
    QRadialGradient vignette(QPointF(w / 2.0, h / 2.0), 230);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 110));
    p.setBrush(vignette);
    p.drawRect(image.rect());
    // The painter is ended before the raw pixel loop reads and writes the image.
    p.end();
    // The grain has its own seed, independent of the lettering's generator.
    Random grain(7);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // int() truncates toward zero, so `n` is -3..3. Zero is twice as likely as any other
            // value, since all of (-1, 1) maps to it.
            const int n = int(grain.range(-4, 4));
            const QRgb c = image.pixel(x, y);
            // Each channel is clamped to 0..255, and the same offset goes to all three channels,
            // so the grain brightens or darkens without tinting.
            image.setPixel(
                x, y, qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255)));
        }
    }
    return image;
}

}  // namespace artgen
