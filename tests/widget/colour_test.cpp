// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Colours as shot in the main window: a picture tagged with a wide-gamut profile shows, renders
// and saves its sRGB colours; an untagged one (or one whose profile is refused) is shown, rendered
// and saved exactly as it always was.

#include <QFile>
#include <QLabel>

#include <cstdlib>
#include <functional>

#include "platform/forms/picture_preview.h"
#include "platform/graphics/formats/bmp/bmp_reader.h"
#include "tests/support/colour_fixtures.h"
#include "tests/support/form_fixture.h"

namespace cf = colour_fixtures;

namespace {

constexpr int kSide = 480;  // a T5/TX crop of ten steps: the wallpaper is the picture 1:1

struct ColourCase {
    const char* name;
    std::function<cf::Bytes()> profile;  // empty: untagged
    bool converts;                       // false: every pixel exactly as stored
    bool smooth;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

cf::Bytes untagged() { return {}; }

class PictureColours : public FormTest, public testing::WithParamInterface<ColourCase> {
protected:
    // The sRGB picture, converted into the profile and tagged with it, as a PNG.
    QString write_tagged(const cf::RgbPicture& original, const cf::Bytes& profile) {
        const cf::RgbPicture stored =
            profile.empty() || !GetParam().converts ? original : cf::converted_into(original, profile);
        const cf::Bytes png =
            cf::png_file(stored, profile.empty() ? cf::Bytes{} : cf::png_chunk_bytes("iCCP", cf::iccp_data(profile)));
        const QString path = folder.filePath("photo.png");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(png.data()), qint64(png.size()));
        return path;
    }
};

// The largest difference per channel at (x, y) between `got` and the original at (px, py).
int difference(graphics::Rgb got, const cf::RgbPicture& original, int px, int py) {
    const std::uint8_t* want = &original.rgb[(std::size_t(py) * std::size_t(original.width) + std::size_t(px)) * 3];
    return std::max({std::abs(got.r - want[0]), std::abs(got.g - want[1]), std::abs(got.b - want[2])});
}

int largest_difference(const graphics::Bitmap& wallpaper, const cf::RgbPicture& original) {
    int largest = 0;
    for (int y = 0; y < kSide; y += 7) {
        for (int x = 0; x < kSide; x += 5)
            largest = std::max(largest, difference(wallpaper.pixel(x, y), original, x, y));
    }
    return largest;
}

TEST_P(PictureColours, ShowsRendersAndSavesSrgb) {
    const ColourCase& c = GetParam();
    const cf::RgbPicture original = cf::coordinate_picture(kSide, kSide);
    form->ui.SmoothScaling1->setChecked(c.smooth);
    open(write_tagged(original, c.profile()), 3);
    ASSERT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(form->ui.Image3->colour_transform() != nullptr, c.converts);

    const int tolerance = c.converts ? 3 : 0;
    const graphics::Bitmap& wallpaper = form->ui.Image2->picture();
    ASSERT_EQ(wallpaper.width(), kSide);
    EXPECT_LE(largest_difference(wallpaper, original), tolerance);

    // The picture view: 240 x 240, each view pixel the picture's pixel at twice its place.
    const QImage& view = form->ui.Image3->painted_image();
    ASSERT_EQ(view.width(), kSide / 2);
    int largest = 0;
    for (int y = 0; y < view.height(); y += 3) {
        for (int x = 0; x < view.width(); x += 3) {
            const QRgb p = view.pixel(x, y);
            const graphics::Rgb got{std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))};
            largest = std::max(largest, difference(got, original, 2 * x, 2 * y));
        }
    }
    EXPECT_LE(largest, tolerance) << "the picture view";

    // A drag renders (and converts) on every move; the release renders in full again.
    form->Shape1MouseDown(Qt::LeftButton, 10, 10);
    form->Shape1MouseMove(10, 10);
    form->Shape1MouseUp(Qt::LeftButton, 10, 10);
    EXPECT_LE(largest_difference(form->ui.Image2->picture(), original), tolerance) << "after a drag";

    answer(folder.filePath("wall"), 3);
    form->Save1Click();
    ASSERT_TRUE(reports.empty()) << reports.front();
    const graphics::Bitmap saved = graphics::read_bmp_file(folder.filePath("wall.bmp").toStdString());
    EXPECT_LE(largest_difference(saved, original), tolerance) << "the saved wallpaper";
    // The picture itself is kept as stored.
    if (c.converts) {
        EXPECT_GT(largest_difference(form->ui.Image3->picture(), original), 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, PictureColours,
                         testing::Values(ColourCase{"DisplayP3", cf::display_p3_profile, true, false},
                                         ColourCase{"AdobeRgbSmooth", cf::adobe_rgb_profile, true, true},
                                         ColourCase{"UntaggedIsUnchanged", untagged, false, false},
                                         ColourCase{"UntaggedSmoothIsUnchanged", untagged, false, true},
                                         ColourCase{"RefusedProfileIsTakenAsSrgb", cf::grey_profile, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// A new picture drops the previous one's conversion.
TEST_F(FormTest, ANewPictureDropsTheOldConversion) {
    const cf::RgbPicture original = cf::coordinate_picture(kSide, kSide);
    const auto write = [&](const char* name, const cf::Bytes& png) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(png.data()), qint64(png.size()));
        return folder.filePath(name);
    };
    const cf::Bytes p3 = cf::display_p3_profile();
    open(write("tagged.png",
               cf::png_file(cf::converted_into(original, p3), cf::png_chunk_bytes("iCCP", cf::iccp_data(p3)))),
         3);
    ASSERT_NE(form->ui.Image3->colour_transform(), nullptr);
    open(write("plain.png", cf::png_file(original)), 3);
    EXPECT_EQ(form->ui.Image3->colour_transform(), nullptr);
    EXPECT_EQ(largest_difference(form->ui.Image2->picture(), original), 0);
}

// The open dialog's preview pane shows the tagged picture's sRGB colours too; untagged, the
// stored ones.
struct PaneCase {
    const char* name;
    std::function<cf::Bytes()> profile;
};

void PrintTo(const PaneCase& c, std::ostream* os) { *os << c.name; }

class PaneColours : public FormTest, public testing::WithParamInterface<PaneCase> {};

TEST_P(PaneColours, ShowsSrgb) {
    const cf::RgbPicture original = cf::coordinate_picture(164, 164);  // shown at natural size
    const cf::Bytes profile = GetParam().profile();
    const cf::Bytes png =
        cf::png_file(profile.empty() ? original : cf::converted_into(original, profile),
                     profile.empty() ? cf::Bytes{} : cf::png_chunk_bytes("iCCP", cf::iccp_data(profile)));
    const QString path = folder.filePath("pane.png");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(png.data()), qint64(png.size()));
    }
    forms::PicturePreview pane;
    pane.show_file(path);
    QImage shown;
    for (QLabel* label : pane.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) shown = label->pixmap().toImage();
    }
    ASSERT_EQ(shown.size(), QSize(164, 164));
    int largest = 0;
    for (int y = 0; y < 164; y += 3) {
        for (int x = 0; x < 164; x += 3) {
            const QRgb p = shown.pixel(x, y);
            largest = std::max(
                largest,
                difference({std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))}, original, x, y));
        }
    }
    EXPECT_LE(largest, profile.empty() ? 0 : 3);
}

INSTANTIATE_TEST_SUITE_P(Profiles, PaneColours,
                         testing::Values(PaneCase{"DisplayP3", cf::display_p3_profile}, PaneCase{"Untagged", untagged}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
