// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artgen/desktop_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <stdexcept>

namespace artgen {
namespace {

// Coordinates are the 32 x 32 icon's pixels; the painter scales them to the size drawn.
class Skyline {
public:
    explicit Skyline(QPainter& painter) : p_(painter) {}

    // A building over icon pixels l..r x t..b (inclusive), outlined, with rows of windows every
    // step_x by step_y icon pixels, twice as many as the small icon has.
    void building(double l, double t, double r, double b, QColor wall, QColor window, double step_x, double step_y) {
        const QRectF body(l, t, r - l + 1, b - t + 1);
        p_.fillRect(body, QColor(0x10, 0x14, 0x1c));
        const QRectF inner = body.adjusted(kOutline, kOutline, -kOutline, 0);
        QLinearGradient shade(inner.topLeft(), inner.topRight());
        shade.setColorAt(0, wall.lighter(112));
        shade.setColorAt(1, wall.darker(118));
        p_.fillRect(inner, shade);
        for (double y = inner.top() + 0.7; y + kWindowHeight < inner.bottom() - 0.4; y += step_y / 2) {
            for (double x = inner.left() + 0.5; x + kWindowWidth < inner.right() - 0.3; x += step_x / 2) {
                p_.fillRect(QRectF(x, y, kWindowWidth, kWindowHeight), window);
            }
        }
    }

    void fill(double l, double t, double r, double b, QColor colour) {
        p_.fillRect(QRectF(l, t, r - l + 1, b - t + 1), colour);
    }

private:
    static constexpr double kOutline = 0.35;
    static constexpr double kWindowWidth = 0.5;
    static constexpr double kWindowHeight = 0.6;
    QPainter& p_;
};

}  // namespace

QImage draw_desktop_icon(int size) {
    if (size < 32 || size % 32 != 0) throw std::invalid_argument("icon size must be a multiple of 32");
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);

    // A rounded tile of sky, so the icon has a shape of its own on any menu background.
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, 32, 32), 4, 4);
    p.setClipPath(tile);
    QLinearGradient sky(0, 0, 0, 30);
    sky.setColorAt(0, QColor(0x2a, 0xc8, 0xf0));
    sky.setColorAt(1, QColor(0xb8, 0xf4, 0xff));
    p.fillRect(QRectF(0, 0, 32, 32), sky);

    const QColor white(0xf4, 0xf6, 0xf8), grey(0x80, 0x84, 0x8c), silver(0xc4, 0xc8, 0xcc), blue(0x1c, 0x48, 0xe0),
        navy(0x10, 0x20, 0x70), aqua(0x60, 0xe8, 0xff), lit(0xff, 0xe0, 0x40);
    Skyline city(p);
    // Back row: a grey tower with a mast and its light, a blue glass block.
    city.fill(16.8, 0.5, 17.2, 3, QColor(0x10, 0x14, 0x1c));
    p.setBrush(QColor(0xff, 0x30, 0x20));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(17, 0.9), 0.5, 0.5);
    city.building(14, 3, 20, 29, grey, white, 2, 2);
    city.building(22, 7, 30, 29, blue, white.darker(104), 2, 2);
    // Front row: a white-and-blue grid tower with its silver crown, a low silver one, a grey one.
    city.building(1, 9, 10, 29, white, blue, 2, 2);
    city.fill(1.35, 9.35, 9.65, 10, silver);
    city.building(10, 16, 18, 29, silver, navy, 2, 3);
    city.building(24, 19, 31.6, 29, grey, aqua, 3, 2);
    // Street and a patch of lit plaza.
    city.fill(0, 29, 31, 29, grey);
    city.fill(0, 30, 31, 31, QColor(0x00, 0x80, 0x80));
    city.fill(12, 28.4, 16, 30, lit);
    return image;
}

void write_png(const QImage& image, const QString& path) {
    if (!image.save(path, "PNG")) throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace artgen
