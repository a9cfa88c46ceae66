// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#include "platform/graphics/formats/bmp/bmp_reader.h"
#include "platform/graphics/formats/jpeg/jpeg_reader.h"
#include "tests/support/form_fixture.h"

// One row of the name-completion table: name labels the generated test, typed is what the user
// entered, filter is the dialog's filter index, and used is the file name expected back.
struct ExtensionCase {
    const char* name;
    const char* typed;
    // Judging by the rows, index 1 adds .jpg, 2 adds .jpeg, 3 adds .bmp, and 4 leaves the name
    // unchanged.
    int filter;
    const char* used;
};

class CheckExtension : public testing::TestWithParam<ExtensionCase> {};

// The extension is added unless the name already ends with that exact extension in the same case,
// so "wall.JPG" under filter 1 becomes "wall.JPG.jpg"; a name shorter than the extension, such as
// "pg", is simply extended, and a dot in the folder part does not count.
TEST_P(CheckExtension, AppendsTheFilterExtensionCaseSensitively) {
    EXPECT_EQ(TForm1::CheckExtnedFileName(GetParam().typed, GetParam().filter), GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(Names, CheckExtension,
                         testing::Values(ExtensionCase{"plain_jpg", "wall", 1, "wall.jpg"},
                                         ExtensionCase{"has_jpg", "wall.jpg", 1, "wall.jpg"},
                                         ExtensionCase{"upper_case_jpg", "wall.JPG", 1, "wall.JPG.jpg"},
                                         ExtensionCase{"jpeg_under_jpg", "wall.jpeg", 1, "wall.jpeg.jpg"},
                                         ExtensionCase{"jpg_under_jpeg", "wall.jpg", 2, "wall.jpg.jpeg"},
                                         ExtensionCase{"bmp_under_jpg", "wall.bmp", 1, "wall.bmp.jpg"},
                                         ExtensionCase{"jpg_under_bmp", "wall.jpg", 3, "wall.jpg.bmp"},
                                         ExtensionCase{"plain_bmp", "wall", 3, "wall.bmp"},
                                         ExtensionCase{"shorter_than_extension", "pg", 1, "pg.jpg"},
                                         ExtensionCase{"empty", "", 2, ".jpeg"},
                                         ExtensionCase{"unknown_filter", "wall", 4, "wall"},
                                         ExtensionCase{"folder_kept", "/tmp/x.y/wall", 3, "/tmp/x.y/wall.bmp"}),
                         [](const auto& row) { return std::string(row.param.name); });

// Save needs only a picture on show, so it stays enabled when an open of a missing file follows a
// good one.
TEST_F(FormTest, SaveIsEnabledOnceThePreviewHoldsPixels) {
    form->UpdateActions();
    EXPECT_FALSE(form->ui.Save1->isEnabled());
    open(write_bmp("photo.bmp", 640, 480), 3);
    form->UpdateActions();
    EXPECT_TRUE(form->ui.Save1->isEnabled());
    open(folder.filePath("missing.bmp"), 3);  // a failed open keeps the wallpaper
    form->UpdateActions();
    EXPECT_TRUE(form->ui.Save1->isEnabled());
}

// With filter 3 the answer "wall" is completed to wall.bmp, and the 640x480 photo gives a 480x480
// wallpaper.
TEST_F(FormTest, SavesABitmapOfTheExactLayout) {
    open(write_bmp("photo.bmp", 640, 480), 3);
    answer(folder.filePath("wall"), 3);
    form->Save1Click();
    ASSERT_TRUE(reports.empty()) << reports.front();
    QFile file(folder.filePath("wall.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 14-byte file header plus 40-byte info header, then 480 rows of 480 four-byte pixels; rows of
    // 1920 bytes need no padding, so 54 + 921600 = 921654 bytes.
    ASSERT_EQ(bytes.size(), 54 + 4 * 480 * 480);
    // memcpy: header fields sit at odd offsets, where a direct load is misaligned
    auto u32 = [&](int at) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.constData() + at, 4);
        return v;
    };
    auto u16 = [&](int at) {
        std::uint16_t v = 0;
        std::memcpy(&v, bytes.constData() + at, 2);
        return v;
    };
    // Offsets checked: 2 is the file size, 10 the pixel data offset, 14 the info header size, 18
    // and 22 the width and height, 26 the plane count, 28 the bits per pixel, and 30 the
    // compression (0, none); a positive height marks bottom-up rows.
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(u32(2), 54u + 4 * 480 * 480);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 480u);
    EXPECT_EQ(u32(22), 480u);
    EXPECT_EQ(u16(26), 1);
    EXPECT_EQ(u16(28), 32);
    EXPECT_EQ(u32(30), 0u);
    // bottom-up: the file's first row is the wallpaper's last
    const graphics::Bitmap& wallpaper = form->ui.Image2->picture();
    EXPECT_EQ(std::memcmp(bytes.constData() + 54, wallpaper.row(479), 480 * 4), 0);
    // the dialog proposes the completed name next time
    EXPECT_EQ(form->SavePictureDialog1.FileName, folder.filePath("wall.bmp"));
    EXPECT_EQ(form->SavePictureDialog1.FilterIndex, 3);
}

TEST_F(FormTest, SavesAJpegCloseToThePreview) {
    open(write_bmp("photo.bmp", 640, 480), 3);
    answer(folder.filePath("wall"), 1);
    form->Save1Click();
    ASSERT_TRUE(reports.empty()) << reports.front();
    // Filter 1 completes the name to wall.jpg; the file is decoded back to check its size and its
    // 24-bit depth.
    const graphics::Bitmap saved = graphics::read_jpeg_file(folder.filePath("wall.jpg").toStdString());
    ASSERT_EQ(saved.width(), 480);
    ASSERT_EQ(saved.height(), 480);
    ASSERT_EQ(saved.bits_per_pixel(), 24);
    const graphics::Bitmap& wallpaper = form->ui.Image2->picture();
    // Samples every seventh pixel on both axes, at 0, 7, …, 476, which is 69 per axis; the sum is
    // divided by 69 * 69 * 3 channel values, with integer truncation.
    long total = 0;
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 480; x += 7) {
            const graphics::Rgb a = saved.pixel(x, y), b = wallpaper.pixel(x, y);
            total += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    EXPECT_LT(total / (69 * 69 * 3), 12);  // mean error per channel of a quality-90 file
}

// Only the size is compared: the 11-byte old content must have been replaced by the full bitmap.
TEST_F(FormTest, ReplacesAnExistingFileWithoutAsking) {
    open(write_bmp("photo.bmp", 640, 480), 3);
    QFile old(folder.filePath("wall.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();
    answer(folder.filePath("wall.bmp"), 3);
    form->Save1Click();
    EXPECT_EQ(QFileInfo(folder.filePath("wall.bmp")).size(), 54 + 4 * 480 * 480);
}

// A save into a folder that does not exist gives one report naming the completed path, with the
// .jpg already added.
TEST_F(FormTest, FailedSaveReportsAndLeavesNothingBehind) {
    open(write_bmp("photo.bmp", 640, 480), 3);
    const QString target = folder.filePath("no such folder/wall");
    answer(target, 1);
    forms::guarded([&] { form->Save1Click(); });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], ("Cannot create file " + target + ".jpg.").toStdString());
    EXPECT_EQ(form->SavePictureDialog1.FileName, target + ".jpg");  // the dialog keeps the completed name

    // A folder standing where the file should go is left alone.
    QDir(folder.path()).mkdir("taken.bmp");
    answer(folder.filePath("taken.bmp"), 3);
    forms::guarded([&] { form->Save1Click(); });
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], ("Cannot create file " + folder.filePath("taken.bmp") + ".").toStdString());
    EXPECT_TRUE(QFileInfo(folder.filePath("taken.bmp")).isDir());
    // Only the source photo is left as a file, so neither failed save left a partial file behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"photo.bmp"});
}

// Cancelling leaves the dialog at filter 1 with an empty name, so the dialog keeps a completed
// name only after a save is answered.
TEST_F(FormTest, SaveCancelledWritesNothing) {
    open(write_bmp("photo.bmp", 640, 480), 3);
    cancel_next();
    form->Save1Click();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"photo.bmp"});
    EXPECT_EQ(form->SavePictureDialog1.FilterIndex, 1);
    EXPECT_TRUE(form->SavePictureDialog1.FileName.isEmpty());
}
