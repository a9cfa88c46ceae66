// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// artgen <outdir>: draws every picture of Zarvo into <outdir> (normally art/, whose files are committed).
#include "tools/artgen/desktop_icon.h"
#include "tools/artgen/device_art.h"
#include "tools/artgen/image_files.h"
#include "tools/artgen/small_art.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen <outdir>\n");
        return 2;
    }
    // Fonts need a GUI application, but nothing is shown: run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(".")) {
        std::fprintf(stderr, "artgen: cannot create %s\n", argv[1]);
        return 1;
    }
    try {
        using namespace artgen;
        // The overlays and the T5 files are cut from the very pixels that go into the JPEG.
        const QImage startup = draw_handheld();
        const QImage overlay = portrait_overlay(startup);
        write_jpeg(startup, out.filePath("startup_device.jpg"));
        write_bmp24(overlay, out.filePath("bezel_portrait.bmp"));
        write_bmp24(rotated_clockwise(overlay), out.filePath("bezel_landscape.bmp"));
        write_bmp24(t5_portrait(overlay), out.filePath("t5.bmp"));
        write_bmp24(t5_landscape(overlay), out.filePath("t5_ro.bmp"));
        write_bmp24(draw_phone(), out.filePath("Treo650.bmp"));
        write_bmp24(draw_rotate_glyph(), out.filePath("rotate.bmp"));
        write_bmp4(draw_icon(), icon_palette(), out.filePath("zarvo_icon.bmp"));
        write_jpeg(draw_about(), out.filePath("about.jpg"));
        // The icon theme's copies for desktop menus.
        write_png(with_transparent_background(draw_icon()), out.filePath("zarvo_icon_32.png"));
        write_png(draw_desktop_icon(256), out.filePath("zarvo_icon_256.png"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
