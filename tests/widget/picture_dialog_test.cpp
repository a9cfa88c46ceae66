// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "platform/forms/picture_preview.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/formats/bmp/bmp_writer.h"
#include "platform/graphics/formats/jpeg/jpeg_writer.h"
#include "tests/support/form_fixture.h"

// Each row gives a picture size and the size fit_inside must return for a 164 x 164 box.
struct FitCase {
    const char* name;
    QSize picture, expected;
};

class FitInside : public testing::TestWithParam<FitCase> {};

// A picture already inside the box keeps its size and is never enlarged; a larger one is scaled by
// 164 over its longer side.
TEST_P(FitInside, NaturalSizeWhenItFitsElseReducedInProportion) {
    EXPECT_EQ(forms::fit_inside(GetParam().picture, {164, 164}), GetParam().expected);
}

// 640 x 480 becomes 164 wide and 480 x 164 / 640 = 123 high; the 6000 x 1 line still keeps 1 pixel
// of height instead of shrinking to 0.
INSTANTIATE_TEST_SUITE_P(Pictures, FitInside,
                         testing::Values(FitCase{"small", {64, 48}, {64, 48}}, FitCase{"exact", {164, 164}, {164, 164}},
                                         FitCase{"wide", {640, 480}, {164, 123}},
                                         FitCase{"tall", {480, 640}, {123, 164}},
                                         FitCase{"thin_line", {6000, 1}, {164, 1}}),
                         [](const auto& row) { return std::string(row.param.name); });

// The caption is the size in brackets after a leading space; a file that does not read as a
// picture, or a folder, puts back the bare caption and clears the picture.
TEST_F(FormTest, PreviewPaneShowsSizeOrNone) {
    forms::PicturePreview pane;
    pane.show_file(write_bmp("photo.bmp", 64, 48));
    EXPECT_EQ(pane.caption(), " (64x48)");
    EXPECT_TRUE(pane.has_picture());

    QFile text(folder.filePath("notes.bmp"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just some words, no picture here");
    text.close();
    pane.show_file(text.fileName());
    EXPECT_EQ(pane.caption(), "Picture:");
    EXPECT_FALSE(pane.has_picture());
    pane.show_file(folder.path());  // a folder is no picture either
    EXPECT_EQ(pane.caption(), "Picture:");
}

// ---- The pane paints the picture it was given ---------------------------------------------------

// Four flat quarters: red, green (top), blue, white (bottom).
graphics::Bitmap quarters(int width, int height) {
    graphics::Bitmap bitmap(width, height, 24);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.row(y);
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const graphics::Rgb c = !bottom ? (right ? graphics::Rgb{0, 255, 0} : graphics::Rgb{255, 0, 0})
                                            : (right ? graphics::Rgb{255, 255, 255} : graphics::Rgb{0, 0, 255});
            // Each 24-bit pixel is written blue, green, red, so c.b goes into the first byte.
            row[3 * x] = c.b, row[3 * x + 1] = c.g, row[3 * x + 2] = c.r;
        }
    }
    return bitmap;
}

// Checks the middle of each quarter of `picture`, drawn at `size` centred in `shot`.
void expect_quarters(const QImage& shot, QSize size, const std::string& what) {
    // The picture is drawn centred, so its origin is half the spare room on each side, rounded
    // down by integer division.
    const QPoint origin((shot.width() - size.width()) / 2, (shot.height() - size.height()) / 2);
    const struct {
        int x4, y4;  // the point in quarters of the picture's size
        QColor colour;
    } points[] = {{1, 1, Qt::red}, {3, 1, Qt::green}, {1, 3, Qt::blue}, {3, 3, Qt::white}};
    // Points at 1/4 and 3/4 of the width and height fall in the middle of each quarter, away from
    // the borders where scaling and JPEG mix the colours.
    for (const auto& p : points) {
        const QPoint at = origin + QPoint(size.width() * p.x4 / 4, size.height() * p.y4 / 4);
        const QColor got = shot.pixelColor(at);
        // The three channel differences are summed and allowed up to 24, for JPEG at quality 95
        // and for the scaled pane.
        EXPECT_LE(std::abs(got.red() - p.colour.red()) + std::abs(got.green() - p.colour.green()) +
                      std::abs(got.blue() - p.colour.blue()),
                  24)
            << what << " at " << at.x() << "," << at.y() << ": " << got.name().toStdString();
    }
}

// shown is the pixmap size the pane must use: the picture fitted into 164 x 164.
struct PaneCase {
    const char* name;
    const char* file;
    int width, height;
    QSize shown;
};

class PreviewPane : public FormTest, public testing::WithParamInterface<PaneCase> {
protected:
    QString write_quarters() {
        const QString path = folder.filePath(GetParam().file);
        const graphics::Bitmap picture = quarters(GetParam().width, GetParam().height);
        // endsWith is case-sensitive, so only a lower-case .bmp name gets the BMP encoder;
        // tall.JPG and camera.jpeg are written as JPEG at quality 95.
        graphics::write_file_atomically(path.toStdString(), path.endsWith(".bmp") ? graphics::encode_bmp(picture)
                                                                                  : graphics::encode_jpeg(picture, 95));
        return path;
    }
};

// The pane's pixmap must own its pixels: painted after the decoded picture and even the file
// are gone, it still shows the photo (a shared, freed buffer showed garbage or crashed).
TEST_P(PreviewPane, PaintsThePictureAfterItsSourceIsGone) {
    forms::PicturePreview pane;
    const QString path = write_quarters();
    pane.show_file(path);
    // With the file gone before painting, what the pane shows can only come from the pixmap it
    // kept.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(pane.caption(), QStringLiteral(" (%1x%2)").arg(GetParam().width).arg(GetParam().height));
    pane.show();
    QLabel* image = nullptr;
    // The label with a non-null pixmap is taken as the image; if several have one, the last found
    // wins.
    for (QLabel* label : pane.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) image = label;
    }
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixmap().size(), GetParam().shown);
    expect_quarters(image->grab().toImage(), GetParam().shown, "the pane");
}

TEST_P(PreviewPane, PreviewButtonShowsTheWholePicture) {
    forms::PicturePreview pane;
    pane.show_file(write_quarters());
    auto* button = pane.findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QString title;
    QImage shot;
    // click() opens the Preview window modally, so this zero-delay timer runs inside that window's
    // event loop, records its title and picture, and rejects it so that click() returns.
    QTimer::singleShot(0, [&] {
        auto* view = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (view == nullptr) return;  // the test fails below, at once
        title = view->windowTitle();
        for (QLabel* label : view->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) shot = label->grab().toImage();
        }
        view->reject();
    });
    button->click();
    // The window title is the size in brackets without the pane caption's leading space.
    EXPECT_EQ(title, QStringLiteral("(%1x%2)").arg(GetParam().width).arg(GetParam().height));
    // The Preview window shows the picture at its natural size, so even the 4000 x 3000 camera
    // photo is grabbed whole and checked unscaled.
    ASSERT_EQ(shot.size(), QSize(GetParam().width, GetParam().height));
    expect_quarters(shot, shot.size(), "the Preview window");
}

// The tall 300 x 900 picture becomes 164 high and 300 x 164 / 900 = 54.67, cut to 54, wide; the
// small 100 x 80 one keeps its size.
INSTANTIATE_TEST_SUITE_P(Pictures, PreviewPane,
                         testing::Values(PaneCase{"Jpeg640x480", "photo.jpg", 640, 480, {164, 123}},
                                         PaneCase{"CameraJpeg", "camera.jpeg", 4000, 3000, {164, 123}},
                                         PaneCase{"TallJpeg", "tall.JPG", 300, 900, {54, 164}},
                                         PaneCase{"SmallJpeg", "small.jpg", 100, 80, {100, 80}},
                                         PaneCase{"Bmp640x480", "photo.bmp", 640, 480, {164, 123}}),
                         [](const auto& row) { return std::string(row.param.name); });

// The Preview button reads the file again when clicked, so a file deleted after it was shown in
// the pane gives the Cannot open file report.
TEST_F(FormTest, PreviewOfAFileGoneSinceItWasSelectedIsReported) {
    forms::PicturePreview pane;
    const QString path = write_bmp("photo.bmp", 64, 48);
    pane.show_file(path);
    ASSERT_TRUE(QFile::remove(path));
    pane.findChild<QToolButton*>()->click();  // no window opens: nothing to wait for
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], ("Cannot open file " + path + ".").toStdString());
}

// The open dialog starts on filter 1 and lists nine filters; the save dialog lists only the first
// three.
TEST_F(FormTest, DialogsStartAtTheFirstFilterAndRememberTheLastChoice) {
    EXPECT_EQ(form->OpenPictureDialog1.FilterIndex, 1);
    EXPECT_EQ(form->OpenPictureDialog1.filter_descriptions(),
              (QStringList{"JPEG Image File (*.jpg)", "JPEG Image File (*.jpeg)", "Bitmaps (*.bmp)",
                           "All pictures (*.jpg *.jpeg *.jpe *.jfif *.bmp *.dib *.png *.webp *.heic *.heif *.hif "
                           "*.avif *.avifs *.tif *.tiff *.jxl)",
                           "PNG Image File (*.png)", "WebP Image File (*.webp)",
                           "HEIF Image File (*.heic *.heif *.hif *.avif *.avifs)", "TIFF Image File (*.tif *.tiff)",
                           "JPEG XL (*.jxl)"}));
    // The handhelds take JPEG and BMP: saving offers only those.
    EXPECT_EQ(form->SavePictureDialog1.filter_descriptions(),
              (QStringList{"JPEG Image File (*.jpg)", "JPEG Image File (*.jpeg)", "Bitmaps (*.bmp)"}));
    const QString path = write_bmp("photo.bmp", 64, 48);
    open(path, 3);
    // Opening under filter 3 and then cancelling the dialog shows that the name and filter of the
    // last open are what the dialog keeps.
    cancel_next();
    form->Open1Click();
    EXPECT_EQ(form->OpenPictureDialog1.FileName, path);
    EXPECT_EQ(form->OpenPictureDialog1.FilterIndex, 3);
}

TEST_F(FormTest, RealDialogProposesTheRememberedNameAndFilter) {
    // The real (non-native) dialog, answered by pressing its buttons from a timer.
    forms::PictureDialog::set_script(nullptr);
    const QString path = write_bmp("photo.bmp", 64, 48);
    form->OpenPictureDialog1.FileName = path;
    form->OpenPictureDialog1.FilterIndex = 3;
    QString seen_filter;
    QString seen_caption;
    // The zero-delay timer fires once Execute's modal loop is running, so the active modal widget
    // is the dialog Execute put up.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            // Fail at once: whatever window is modal goes, so Execute returns instead of waiting.
            ADD_FAILURE() << "no file dialog is up";
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            return;
        }
        // The remembered FilterIndex 3 must select the third filter, Bitmaps.
        seen_filter = dialog->selectedNameFilter();
        // The preview pane is looked up among the dialog's children; if none is there,
        // seen_caption stays empty and the caption check fails.
        if (auto* pane = dialog->findChild<forms::PicturePreview*>()) {
            pane->show_file(path);
            seen_caption = pane->caption();
        }
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // Accepting keeps the proposed name, so Execute returns true with FileName and FilterIndex
    // unchanged.
    EXPECT_TRUE(form->OpenPictureDialog1.Execute());
    EXPECT_EQ(seen_filter, "Bitmaps (*.bmp)");
    EXPECT_EQ(seen_caption, " (64x48)");
    EXPECT_EQ(form->OpenPictureDialog1.FileName, path);
    EXPECT_EQ(form->OpenPictureDialog1.FilterIndex, 3);
}
