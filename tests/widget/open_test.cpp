// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>

#include "tests/support/form_fixture.h"

// One row per picture: its size, whether it is written as JPEG and opened under filter 1 or as BMP
// under filter 3, and the view rectangle, zoom bar maximum and frame size that opening must give.
struct OpenCase {
    const char* name;
    int width, height;
    bool jpeg;
    QRect view;
    int zoom_max;
    QSize frame;
};

class OpenPicture : public FormTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenPicture, FitsTheViewAndShowsTheFrame) {
    const OpenCase& c = GetParam();
    const QString path =
        c.jpeg ? write_jpeg("photo.jpg", c.width, c.height) : write_bmp("photo.bmp", c.width, c.height);
    open(path, c.jpeg ? 1 : 3);
    // The streamed message is only built when the assertion fails, which is when reports is not
    // empty, so front() always has an element to read.
    ASSERT_TRUE(reports.empty()) << reports.front();
    EXPECT_TRUE(WorkspaceState.PictureLoaded);
    EXPECT_EQ(WorkspaceState.PictureWidth, c.width);
    EXPECT_EQ(WorkspaceState.PictureHeight, c.height);
    EXPECT_EQ(form->ui.Image3->geometry(), c.view);
    EXPECT_EQ(form->ui.ScrollBar1->Max(), c.zoom_max);
    // The zoom bar starts at step 10, or at its maximum when fewer steps fit: the portrait row has
    // maximum 4 and starts at 4, and the tiny row starts at 0.
    EXPECT_EQ(form->ui.ScrollBar1->Position(), std::min(10, c.zoom_max));
    // Each zoom step stands for 48 picture pixels of crop, so step 10 gives a crop 480 wide.
    EXPECT_EQ(WorkspaceState.CropWidth, form->ui.ScrollBar1->Position() * 48);  // bar and crop agree
    EXPECT_TRUE(WorkspaceState.FrameShown);
    // The frame must be visible even in the tiny row, where step 0 makes it 0 x 0.
    EXPECT_TRUE(form->ui.Shape1->isVisibleTo(form.get()));
    EXPECT_EQ(form->ui.Shape1->pos(), c.view.topLeft());
    EXPECT_EQ(form->ui.Shape1->size(), c.frame);
    EXPECT_EQ(form->ui.Image2->picture().width(), 480);
    EXPECT_EQ(form->ui.Image2->picture().height(), 480);
    EXPECT_EQ(form->ui.Image2->picture().bits_per_pixel(), 32);
}

// The maximum is the shorter side divided by 48, rounded down: 600 / 48 = 12.5 gives 12, 200 / 48
// gives 4 and 30 / 48 gives 0. Landscape and square rows are scaled to 240 wide and the portrait
// row to 180 high, each centred in 240 x 180, so 200 x 300 becomes 120 x 180 at x = 60 and the
// square sits at y = (180 - 240) / 2 = -30. The frame is the 480 crop scaled the same way: 480 /
// (800 / 240) = 144.
INSTANTIATE_TEST_SUITE_P(
    Pictures, OpenPicture,
    testing::Values(OpenCase{"bmp640x480", 640, 480, false, {0, 0, 240, 179}, 10, {179, 179}},
                    OpenCase{"jpeg800x600", 800, 600, true, {0, 0, 240, 180}, 12, {144, 144}},
                    OpenCase{
                        "portrait200x300_smaller_than_ten_steps", 200, 300, false, {60, 0, 120, 180}, 4, {115, 115}},
                    OpenCase{"square1000", 1000, 1000, true, {0, -30, 240, 240}, 20, {115, 115}},
                    OpenCase{"tiny40x30_no_step_fits", 40, 30, false, {0, 0, 240, 179}, 0, {0, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

// The wallpaper takes the picture's pixels unscaled: on a 640 x 480 picture the diagonal points 0,
// 100 and 479, the last row, match one for one.
TEST_F(FormTest, OpenedPixelsReachTheWallpaper) {
    open(write_bmp("photo.bmp", 640, 480), 3);
    const graphics::Bitmap& wallpaper = form->ui.Image2->picture();
    const graphics::Bitmap& picture = form->ui.Image3->picture();
    for (int xy : {0, 100, 479}) EXPECT_EQ(wallpaper.pixel(xy, xy), picture.pixel(xy, xy));
}

TEST_F(FormTest, CancelChangesNothing) {
    open(write_bmp("photo.bmp", 800, 600), 3);
    form->ui.ScrollBar1->SetPosition(7);
    const QRect frame = form->ui.Shape1->geometry();
    // The dialog is cancelled here, so Open1Click must return leaving the hand-set zoom step and
    // the frame as they were.
    cancel_next();
    form->Open1Click();
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 7);
    EXPECT_EQ(form->ui.Shape1->geometry(), frame);
    EXPECT_TRUE(WorkspaceState.FrameShown);
}

// (A bitmap under the JPEG filter opens by its content: text is what fails there now.)
// A failed open leaves the photo on screen as it was: the workspace is reset only once the new
// photo has been read.
TEST_F(FormTest, NoPictureUnderJpegFilterFailsAndKeepsTheOldPicture) {
    open(write_bmp("photo.bmp", 800, 600), 3);
    // Step 5 gives a crop width of 5 x 48 = 240, the value checked after the failed open.
    form->ui.ScrollBar1->SetPosition(5);
    const graphics::Bitmap old_wallpaper = form->ui.Image2->picture();
    const QRect frame_before = form->ui.Shape1->geometry();
    const QRect view_before = form->ui.Image3->geometry();
    open(write_file("other.bmp", "a few words, no picture in any format"), 1);

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "JPEG error #52.");
    // Nothing is reset: the photo on screen stays with its frame and zoom ...
    EXPECT_TRUE(WorkspaceState.FrameShown);
    EXPECT_TRUE(form->ui.Shape1->isVisibleTo(form.get()));
    EXPECT_EQ(form->ui.Shape1->geometry(), frame_before);
    EXPECT_EQ(form->ui.Image3->geometry(), view_before);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 5);
    EXPECT_EQ(WorkspaceState.CropWidth, 240);
    // ... and everything else stays from the previous picture.
    EXPECT_TRUE(WorkspaceState.PictureLoaded);
    EXPECT_EQ(WorkspaceState.PictureWidth, 800);
    EXPECT_EQ(WorkspaceState.PictureHeight, 600);
    EXPECT_FLOAT_EQ(WorkspaceState.Scale, 800.0f / 240.0f);
    EXPECT_EQ(form->ui.ScrollBar1->Max(), 12);
    EXPECT_EQ(form->ui.Image3->picture().width(), 800);
    // Only the first wallpaper row is compared: 480 pixels of 4 bytes each at 32 bits per pixel.
    EXPECT_EQ(std::memcmp(form->ui.Image2->picture().row(0), old_wallpaper.row(0), 480 * 4), 0);
}

struct OpenFailureCase {
    const char* name;
    const char* file;     // created with `content` unless null content
    const char* content;  // nullptr: no file
    int filter;
    const char* message;  // %s: the full path
};

class OpenFailure : public FormTest, public testing::WithParamInterface<OpenFailureCase> {};

TEST_P(OpenFailure, ReportsAClearMessage) {
    const OpenFailureCase& c = GetParam();
    // With no content the path is only built and never written, which gives the missing-file rows.
    const QString path = c.content ? write_file(c.file, c.content) : folder.filePath(c.file);
    open(path, c.filter);
    ASSERT_EQ(reports.size(), 1u);
    // The expected text holds %s where the full path goes, so it is compared with the real
    // temporary path filled in.
    EXPECT_EQ(reports[0], QString::fromUtf8(c.message).replace("%s", path).toStdString());
    EXPECT_FALSE(WorkspaceState.PictureLoaded);
    EXPECT_EQ(WorkspaceState.Scale, 0.0f);
}

// The extension is checked whatever the filter: .gif fails the same under Bitmaps (3) and All
// pictures (4), and a name with no extension is reported as (.). The empty .jpg under filter 2,
// the broken PNG and the text .bmp fail in their readers instead, and an empty .bmp has a message
// of its own.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenFailure,
    testing::Values(
        OpenFailureCase{"missing_jpeg", "nothing.jpg", nullptr, 1, "Cannot open file %s."},
        OpenFailureCase{"missing_bmp", "nothing.bmp", nullptr, 3, "Cannot open file %s."},
        OpenFailureCase{"empty_jpeg", "empty.jpg", "", 2, "JPEG error #41."},
        OpenFailureCase{"unknown_extension", "photo.gif", "GIF89a", 3, "Unknown picture file extension (.gif)"},
        OpenFailureCase{"unknown_extension_under_all_pictures", "photo.gif", "GIF89a", 4,
                        "Unknown picture file extension (.gif)"},
        OpenFailureCase{"broken_png", "photo.png", "\x89PNG\r\n\x1a\nbroken", 5, "PNG error: unexpected end of file."},
        OpenFailureCase{"no_extension", "photo", "BM", 3, "Unknown picture file extension (.)"},
        OpenFailureCase{"not_a_bitmap", "text.bmp", "hello, this is text not a bitmap", 3,
                        "Bitmap image is not valid."},
        OpenFailureCase{"empty_bitmap_refused", "empty.bmp", "", 3, "The picture is empty: it has no pixels."}),
    [](const auto& row) { return std::string(row.param.name); });

// A .JPEG file opens under the Bitmaps filter too, and upper-case extensions are accepted, so
// neither the filter nor the case of the name stops these files from opening.
TEST_F(FormTest, UppercaseBmpAndJpegNamesUnderBitmapFilterOpen) {
    open(write_bmp("PHOTO.BMP", 64, 48), 3);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(WorkspaceState.PictureWidth, 64);
    open(write_jpeg("photo.JPEG", 96, 48), 3);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(WorkspaceState.PictureWidth, 96);
}

struct FormatOpenCase {
    const char* name;
    const char* fixture;  // in tests/fixtures/pictures, copied under `file`
    const char* file;
    int filter;
};

class OpenOtherFormat : public FormTest, public testing::WithParamInterface<FormatOpenCase> {};

TEST_P(OpenOtherFormat, OpensThroughTheDialogAndRendersTheWallpaper) {
    const FormatOpenCase& c = GetParam();
    const QString path = folder.filePath(c.file);
    // QFile::copy fails when the fixture cannot be read or the target already exists; the
    // assertion stops the test there.
    ASSERT_TRUE(QFile::copy(QString(ZARVO_PICTURE_FIXTURES "/") + c.fixture, path));
    open(path, c.filter);
    ASSERT_TRUE(reports.empty()) << reports.front();
    // Every fixture in the table opens as 37 x 23, the JPEG XL one stored with orientation 6
    // included.
    EXPECT_EQ(WorkspaceState.PictureWidth, 37);
    EXPECT_EQ(WorkspaceState.PictureHeight, 23);
    EXPECT_TRUE(WorkspaceState.FrameShown);
    // the fixture's top-left pixel is black (all its channels code 0 there)
    EXPECT_EQ(form->ui.Image3->picture().pixel(0, 0), (graphics::Rgb{0, 0, 0}));
}

// Filter 4 is All pictures, 5 PNG, 6 WebP, 7 HEIF, 8 TIFF and 9 JPEG XL; a .tif also opens under
// Bitmaps (3).
INSTANTIATE_TEST_SUITE_P(Files, OpenOtherFormat,
                         testing::Values(FormatOpenCase{"png_by_its_filter", "rgb8.png", "photo.png", 5},
                                         FormatOpenCase{"png_upper_case_by_all_pictures", "rgb8.png", "PHOTO.PNG", 4},
                                         FormatOpenCase{"webp_by_its_filter", "rgb8_lossless.webp", "photo.webp", 6},
                                         FormatOpenCase{"tiff_by_its_filter", "rgb8_lzw.tif", "scan.TIFF", 8},
                                         FormatOpenCase{"tif_by_bitmaps_filter", "rgb8_tiles.tif", "scan.tif", 3},
                                         FormatOpenCase{"heic_by_its_filter", "rgb8_lossless.heic", "IMG_0001.HEIC", 7},
                                         FormatOpenCase{"avif_by_all_pictures", "rgb8_lossless.avif", "web.avif", 4},
                                         FormatOpenCase{"jxl_by_its_filter", "rgb8_lossless.jxl", "photo.jxl", 9},
                                         FormatOpenCase{"jxl_turned_upright_by_all_pictures", "rgb8_orientation6.jxl",
                                                        "PHOTO.JXL", 4}),
                         [](const auto& row) { return std::string(row.param.name); });
