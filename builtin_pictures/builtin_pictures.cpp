// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "builtin_pictures/builtin_pictures.h"

#include <QFile>
#include <QPainter>
#include <span>

#include "platform/forms/image_control.h"
#include "platform/graphics/core/colour_key.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/bmp/bmp_reader.h"
#include "platform/graphics/formats/jpeg/jpeg_reader.h"

// The pictures live in a static library, so their resource must be registered by hand.
static void register_art_resource() { Q_INIT_RESOURCE(art); }

namespace builtin_pictures {

namespace {
// Reads named pictures from the compiled resource under ":/art/" and decodes them with the
// program's own JPEG and BMP readers into graphics::Bitmap, each public accessor being one fixed
// file name sent through jpeg or bmp. The resource is registered on the first read only.
// generic_device paints straight into a bitmap's memory, and window_icon turns the icon's key
// colour into transparency.
QByteArray resource(const char* name) {
    // A function-local static is initialised once, so Q_INIT_RESOURCE runs only on the first call.
    static const bool registered = (register_art_resource(), true);
    (void)registered;
    QFile file(QStringLiteral(":/art/") + QString::fromLatin1(name));
    // A missing or unreadable name throws graphics::Error rather than returning empty bytes.
    if (!file.open(QIODevice::ReadOnly)) throw graphics::Error(graphics::messages::cannot_open(name));
    return file.readAll();
}

// The span views the array's storage without copying; in jpeg and bmp the temporary array lives
// until the decode returns.
std::span<const std::uint8_t> bytes(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())};
}

graphics::Bitmap jpeg(const char* name) { return graphics::decode_jpeg(bytes(resource(name))); }
graphics::Bitmap bmp(const char* name) { return graphics::decode_bmp(bytes(resource(name))); }
}  // namespace

graphics::Bitmap startup_device() { return jpeg("startup_device.jpg"); }
graphics::Bitmap bezel_portrait() { return bmp("bezel_portrait.bmp"); }
graphics::Bitmap bezel_landscape() { return bmp("bezel_landscape.bmp"); }
graphics::Bitmap rotate_glyph() { return bmp("rotate.bmp"); }
graphics::Bitmap program_icon() { return bmp("zarvo_icon.bmp"); }
graphics::Bitmap about_picture() { return jpeg("about.jpg"); }

graphics::Bitmap generic_device(int width, int height, const QRect& screen, int bezel, QRgb background) {
    graphics::Bitmap device(width, height, 32, graphics::Bitmap::Fill::None);
    // The QImage wraps the bitmap's rows with their stride, so painting writes into `device`;
    // Fill::None is safe here only because fill covers every pixel next.
    QImage canvas(device.row(0), width, height, static_cast<qsizetype>(device.stride()), QImage::Format_RGB32);
    canvas.fill(background);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(34, 36, 40));
    // The body reaches `bezel` pixels past the screen on each side, with corners of radius 1.5 ×
    // bezel (bezel 18 gives 27).
    const QRectF body = QRectF(screen).adjusted(-bezel, -bezel, bezel, bezel);
    painter.drawRoundedRect(body, bezel * 1.5, bezel * 1.5);
    painter.setBrush(QColor(10, 10, 12));  // the screen's edge, under the wallpaper preview
    painter.drawRect(QRectF(screen).adjusted(-2, -2, 2, 2));
    return device;
}

QImage window_icon() {
    // A 16-colour bitmap has no alpha: one palette colour the drawing never uses stands for it.
    constexpr QRgb kTransparentKey = qRgb(255, 0, 255);
    QImage icon = forms::to_qimage(program_icon()).convertToFormat(QImage::Format_ARGB32);
    // The span counts 32-bit pixels: a 32 x 32 ARGB32 icon is 4096 bytes, 1024 pixels.
    graphics::clear_colour_key({reinterpret_cast<std::uint32_t*>(icon.bits()), std::size_t(icon.sizeInBytes()) / 4},
                               kTransparentKey);
    return icon;
}

}  // namespace builtin_pictures
