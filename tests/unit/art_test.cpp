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
                         [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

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
    QRect ring;   // the pixels just outside must be dark (the frame)
    int tolerance;
};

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
    for (int x = r.left(); x <= r.right(); ++x) {
        EXPECT_LT(brightness(image.pixel(x, r.top())), 60) << x;
        EXPECT_LT(brightness(image.pixel(x, r.bottom())), 60) << x;
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        EXPECT_LT(brightness(image.pixel(r.left(), y)), 60) << y;
        EXPECT_LT(brightness(image.pixel(r.right(), y)), 60) << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Art, ArtScreen,
    testing::Values(
        // Start-up: white 60..271 x 58..375, frame 54..276 x 52..380.
        ScreenCase{"StartupDevice", "startup_device.jpg", QRect(QPoint(62, 60), QPoint(269, 373)),
                   QRect(QPoint(55, 53), QPoint(275, 379)), 12},
        // Portrait: the overlay's frame line starts at 270, so the screen stops at 269.
        ScreenCase{"T5", "t5.bmp", QRect(QPoint(60, 58), QPoint(269, 375)), QRect(QPoint(59, 57), QPoint(270, 376)), 0},
        // Landscape preview 116..445 x 57..274: the screen 120..439 x 60..274, the overlay's frame at 275.
        ScreenCase{"T5Rotated", "t5_ro.bmp", QRect(QPoint(120, 60), QPoint(439, 274)),
                   QRect(QPoint(119, 59), QPoint(440, 275)), 0},
        // PDA preview 80..239 x 142..301 exactly.
        ScreenCase{"Phone", "Treo650.bmp", QRect(QPoint(80, 142), QPoint(239, 301)),
                   QRect(QPoint(79, 141), QPoint(240, 302)), 0}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST(ArtIcon, UsesSixteenColours) {
    const QImage icon(art("zarvo_icon.bmp"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_LE(icon.colorCount(), 16);
    EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
}

// The icon theme's copies: the 32 x 32 one is the program icon itself; the large one is drawn
// with a see-through border, so its corners are round on a menu.
TEST(ArtIcon, ThemeCopiesMatchTheProgramIcon) {
    const QImage small(art("zarvo_icon_32.png"));
    const QImage large(art("zarvo_icon_256.png"));
    ASSERT_FALSE(small.isNull());
    ASSERT_FALSE(large.isNull());
    EXPECT_EQ(small.convertToFormat(QImage::Format_RGB32), load("zarvo_icon.bmp"));
    EXPECT_EQ(large.size(), QSize(256, 256));
    EXPECT_TRUE(large.hasAlphaChannel());
    EXPECT_EQ(qAlpha(large.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(large.pixel(128, 128)), 255);
}

}  // namespace
