// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The committed pictures in art/: sizes and depths, and the pixel relations the window relies on
// (the overlays must hide the preview's overhang without a visible seam).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <string>

namespace {

QString art(const char* name) { return QString(ZARVO_ART_DIR) + "/" + name; }

QImage load(const char* name) {
    QImage image(art(name));
    EXPECT_FALSE(image.isNull()) << name;
    return image.convertToFormat(QImage::Format_RGB32);
}

// Bits per pixel from a BMP info header, 0 when the file is not a BMP.
int bmp_depth(const char* name) {
    QFile file(art(name));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = file.read(30);
    if (head.size() < 30 || !head.startsWith("BM")) return 0;
    return std::uint8_t(head[28]) | std::uint8_t(head[29]) << 8;
}

bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

int brightness(QRgb c) { return (qRed(c) + qGreen(c) + qBlue(c)) / 3; }

struct FileCase {
    const char* name;
    const char* file;
    int width, height;
    int bmp_bits;  // 0 for JPEG
};

class ArtFile : public testing::TestWithParam<FileCase> {};

TEST_P(ArtFile, HasItsSizeAndDepth) {
    const FileCase& c = GetParam();
    const QImage image(art(c.file));
    ASSERT_FALSE(image.isNull()) << c.file;
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
    if (c.bmp_bits != 0) {
        EXPECT_EQ(bmp_depth(c.file), c.bmp_bits);
    } else {
        EXPECT_FALSE(image.isGrayscale());
    }
}

INSTANTIATE_TEST_SUITE_P(Art, ArtFile,
                         testing::Values(FileCase{"StartupDevice", "startup_device.jpg", 332, 496, 0},
                                         FileCase{"About", "about.jpg", 336, 225, 0},
                                         FileCase{"BezelPortrait", "bezel_portrait.bmp", 63, 496, 24},
                                         FileCase{"BezelLandscape", "bezel_landscape.bmp", 496, 63, 24},
                                         FileCase{"RotateGlyph", "rotate.bmp", 29, 21, 24},
                                         FileCase{"Icon", "zarvo_icon.bmp", 32, 32, 4},
                                         FileCase{"T5", "t5.bmp", 331, 496, 24},
                                         FileCase{"T5Rotated", "t5_ro.bmp", 496, 331, 24},
                                         FileCase{"Phone", "Treo650.bmp", 331, 496, 24}),
                         [](const testing::TestParamInfo<FileCase>& row) { return std::string(row.param.name); });

TEST(ArtOverlay, PortraitStripIsCutFromTheStartupPicture) {
    const QImage startup = load("startup_device.jpg");
    const QImage overlay = load("bezel_portrait.bmp");
    ASSERT_EQ(overlay.size(), QSize(63, 496));
    for (int y = 0; y < 496; ++y) {
        for (int x = 0; x < 59; ++x) {
            // The JPEG is lossy; a misplaced strip would differ by far more at the frame and keys.
            ASSERT_TRUE(near(overlay.pixel(x, y), startup.pixel(272 + x, y), 12)) << "overlay " << x << "," << y;
        }
        for (int x = 59; x < 63; ++x) ASSERT_GE(brightness(overlay.pixel(x, y)), 245) << x << "," << y;
    }
}

TEST(ArtOverlay, LandscapeStripIsThePortraitOneTurnedClockwise) {
    const QImage portrait = load("bezel_portrait.bmp");
    const QImage landscape = load("bezel_landscape.bmp");
    ASSERT_EQ(landscape.size(), QSize(496, 63));
    for (int y = 0; y < 496; ++y) {
        for (int x = 0; x < 63; ++x) ASSERT_EQ(landscape.pixel(495 - y, x), portrait.pixel(x, y)) << x << "," << y;
    }
}

TEST(ArtOverlay, DevicePicturesMatchTheOverlayPaintedOverThem) {
    const QImage portrait = load("bezel_portrait.bmp");
    const QImage landscape = load("bezel_landscape.bmp");
    const QImage t5 = load("t5.bmp");
    const QImage t5_ro = load("t5_ro.bmp");
    for (int y = 0; y < 496; ++y) {
        for (int x = 270; x < 331; ++x) ASSERT_EQ(t5.pixel(x, y), portrait.pixel(x - 270, y)) << x << "," << y;
    }
    for (int y = 275; y < 331; ++y) {
        for (int x = 0; x < 496; ++x) ASSERT_EQ(t5_ro.pixel(x, y), landscape.pixel(x, y - 275)) << x << "," << y;
    }
}

// The white screen must lie where the preview is shown, ringed by the dark frame.
struct ScreenCase {
    const char* name;
    const char* file;
    QRect white;  // must be white
    QRect ring;   // the pixels just outside must be dark (the frame); null: see ArtOpening
    int tolerance;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class ArtScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(ArtScreen, LiesUnderThePreview) {
    const ScreenCase& c = GetParam();
    const QImage image = load(c.file);
    for (int y = c.white.top(); y <= c.white.bottom(); ++y) {
        for (int x = c.white.left(); x <= c.white.right(); ++x) {
            ASSERT_GE(brightness(image.pixel(x, y)), 255 - c.tolerance) << x << "," << y;
        }
    }
    const QRect r = c.ring;
    if (r.isNull()) return;
    for (int x = r.left(); x <= r.right(); ++x) {
        EXPECT_LT(brightness(image.pixel(x, r.top())), 60) << x;
        EXPECT_LT(brightness(image.pixel(x, r.bottom())), 60) << x;
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        EXPECT_LT(brightness(image.pixel(r.left(), y)), 60) << y;
        EXPECT_LT(brightness(image.pixel(r.right(), y)), 60) << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Art, ArtScreen,
                         testing::Values(
                             // Start-up: white 60..271 x 58..375, frame 54..276 x 52..380.
                             ScreenCase{"StartupDevice", "startup_device.jpg", QRect(QPoint(62, 60), QPoint(269, 373)),
                                        QRect(QPoint(55, 53), QPoint(275, 379)), 12},
                             // Portrait: the visible preview, 58..269 x 52..381; the overlay covers 270 on.
                             ScreenCase{"T5", "t5.bmp", QRect(QPoint(58, 52), QPoint(269, 381)), QRect(), 0},
                             // Landscape: the visible preview, 116..445 x 57..274; the overlay covers 275 down.
                             ScreenCase{"T5Rotated", "t5_ro.bmp", QRect(QPoint(116, 57), QPoint(445, 274)), QRect(), 0},
                             // PDA preview 80..239 x 142..301 exactly.
                             ScreenCase{"Phone", "Treo650.bmp", QRect(QPoint(80, 142), QPoint(239, 301)),
                                        QRect(QPoint(79, 141), QPoint(240, 302)), 0}),
                         [](const testing::TestParamInfo<ScreenCase>& row) { return std::string(row.param.name); });

// A device picture's screen opening: exactly the visible preview, the rest of the screen white
// to its edge, ringed by one dark frame of equal width on every side no overlay covers.
struct OpeningCase {
    const char* name;
    const char* file;
    QRect opening;
    bool right_covered;   // by the portrait overlay
    bool bottom_covered;  // by the landscape overlay
};

void PrintTo(const OpeningCase& c, std::ostream* out) { *out << c.name; }

class ArtOpening : public testing::TestWithParam<OpeningCase> {};

// Dark pixels counted outward from (x, y), one step of (dx, dy) at a time.
int dark_run(const QImage& image, int x, int y, int dx, int dy) {
    int run = 0;
    while (image.rect().contains(x, y) && brightness(image.pixel(x, y)) < 60) {
        ++run;
        x += dx;
        y += dy;
    }
    return run;
}

TEST_P(ArtOpening, IsRingedByOneFrameOfEqualWidth) {
    const OpeningCase& c = GetParam();
    const QImage image = load(c.file);
    const QRect o = c.opening;
    for (int y = o.top(); y <= o.bottom(); ++y) {
        for (int x = o.left(); x <= o.right(); ++x) ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    }

    // The ring just outside: one colour on every open side, corners included.
    const QRect ring = o.adjusted(-1, -1, c.right_covered ? 0 : 1, c.bottom_covered ? 0 : 1);
    const QRgb colour = image.pixel(ring.topLeft());
    EXPECT_LT(brightness(colour), 60);
    for (int x = ring.left(); x <= ring.right(); ++x) {
        EXPECT_EQ(image.pixel(x, ring.top()), colour) << "top " << x;
        if (!c.bottom_covered) {
            EXPECT_EQ(image.pixel(x, ring.bottom()), colour) << "bottom " << x;
        }
    }
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        EXPECT_EQ(image.pixel(ring.left(), y), colour) << "left " << y;
        if (!c.right_covered) {
            EXPECT_EQ(image.pixel(ring.right(), y), colour) << "right " << y;
        }
    }

    // The frame's width, measured straight out from every pixel of every open side.
    const int width = dark_run(image, o.left() - 1, o.top(), -1, 0);
    EXPECT_GE(width, 3);
    for (int x = o.left(); x <= o.right(); ++x) {
        EXPECT_EQ(dark_run(image, x, o.top() - 1, 0, -1), width) << "top at " << x;
        if (!c.bottom_covered) {
            EXPECT_EQ(dark_run(image, x, o.bottom() + 1, 0, 1), width) << "bottom at " << x;
        }
    }
    for (int y = o.top(); y <= o.bottom(); ++y) {
        EXPECT_EQ(dark_run(image, o.left() - 1, y, -1, 0), width) << "left at " << y;
        if (!c.right_covered) {
            EXPECT_EQ(dark_run(image, o.right() + 1, y, 1, 0), width) << "right at " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Art, ArtOpening,
    testing::Values(OpeningCase{"T5", "t5.bmp", QRect(QPoint(58, 52), QPoint(269, 381)), true, false},
                    OpeningCase{"T5Rotated", "t5_ro.bmp", QRect(QPoint(116, 57), QPoint(445, 274)), false, true},
                    OpeningCase{"Phone", "Treo650.bmp", QRect(QPoint(80, 142), QPoint(239, 301)), false, false}),
    [](const testing::TestParamInfo<OpeningCase>& row) { return std::string(row.param.name); });

// The button's border covers the glyph's outer two pixels: nothing but its blue is drawn there.
TEST(ArtGlyph, KeepsItsDrawingInsideTheButtonsBorder) {
    const QImage glyph = load("rotate.bmp");
    const QRgb blue = glyph.pixel(0, 0);
    const QRect inside(2, 2, 25, 17);
    int drawn_inside = 0;
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            if (!inside.contains(x, y)) {
                EXPECT_EQ(glyph.pixel(x, y), blue) << x << "," << y;
            } else if (glyph.pixel(x, y) != blue) {
                ++drawn_inside;
            }
        }
    }
    EXPECT_GT(drawn_inside, 60);
}

// The icon's background is the one palette colour that stands for transparency.
TEST(ArtIcon, HasTheTransparentKeyBehindTheBuildingsOnly) {
    const QImage icon = load("zarvo_icon.bmp");
    const QRgb key = qRgb(255, 0, 255);
    EXPECT_EQ(icon.pixel(0, 0), key);
    EXPECT_EQ(icon.pixel(31, 0), key);
    int background = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) background += icon.pixel(x, y) == key ? 1 : 0;
    }
    EXPECT_GT(background, 100);         // the sky
    EXPECT_LT(background, 1024 - 300);  // the buildings
    EXPECT_NE(icon.pixel(5, 20), key);
}

TEST(ArtIcon, UsesSixteenColours) {
    const QImage icon(art("zarvo_icon.bmp"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_LE(icon.colorCount(), 16);
    EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
}

// The icon theme's copies: the 32 x 32 one is the program icon with its key colour see-through;
// the large one is drawn with a see-through border, so its corners are round on a menu.
TEST(ArtIcon, ThemeCopiesMatchTheProgramIcon) {
    const QImage small = QImage(art("zarvo_icon_32.png")).convertToFormat(QImage::Format_ARGB32);
    const QImage large(art("zarvo_icon_256.png"));
    const QImage icon = load("zarvo_icon.bmp");
    ASSERT_FALSE(small.isNull());
    ASSERT_FALSE(large.isNull());
    ASSERT_EQ(small.size(), icon.size());
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb want = icon.pixel(x, y), got = small.pixel(x, y);
            if (qRgb(qRed(want), qGreen(want), qBlue(want)) == qRgb(255, 0, 255)) {
                EXPECT_EQ(qAlpha(got), 0) << "at " << x << "," << y;
            } else {
                EXPECT_EQ(got, want | 0xFF000000u) << "at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(large.size(), QSize(256, 256));
    EXPECT_TRUE(large.hasAlphaChannel());
    EXPECT_EQ(qAlpha(large.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(large.pixel(128, 128)), 255);
}

}  // namespace
