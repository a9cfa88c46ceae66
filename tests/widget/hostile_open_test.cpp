// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile files opened through the window, one a row: each gives its message, and the workspace
// stays usable, so a good photo opened afterwards behaves as on a fresh start.

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <string>

#include "tests/support/bmp_bytes.h"
#include "tests/support/form_fixture.h"

namespace {

// Wraps the helpers' byte vector in a QByteArray so it can go to write_file or be spliced like any
// other file content.
QByteArray to_qbytes(const test_bytes::Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Just the headers of a 24-bit BMP declaring width x height.
QByteArray bmp_header(std::int32_t width, std::int32_t height) {
    return to_qbytes(test_bytes::bmp_headers({.width = width, .height = height}));
}

// Exposes the fixture's write_jpeg through a using-declaration in the public section, so that the
// free function huge_jpeg can call it.
class HostileOpen : public FormTest {
public:
    using FormTest::write_jpeg;

    QByteArray read(const QString& path) {
        QFile file(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
        // return void; on failure readAll gives back empty bytes.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

QByteArray huge_jpeg(HostileOpen& test) {
    QByteArray jpeg = test.read(test.write_jpeg("small.jpg", 64, 48));
    // Finds the frame header of a real small JPEG; its four bytes from offset 5 are the height and
    // width fields, both overwritten below.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    EXPECT_GT(sof, 0);
    jpeg.replace(sof + 5, 4, QByteArray("\xFF\xDC\xFF\xDC", 4));  // 65500 x 65500
    return jpeg;
}

QByteArray rle_overrun() {
    // The pixel offset of 62 is the 54 header bytes plus 8 bytes for the two 4-byte palette
    // entries added next.
    test_bytes::Bytes rle =
        test_bytes::bmp_headers({.width = 4, .height = 1, .bpp = 8, .compression = 1 /* RLE8 */, .pixel_offset = 62});
    rle.insert(rle.end(), 8, 0);                      // two black palette entries
    rle.insert(rle.end(), {0x09, 0x01, 0x00, 0x01});  // a run of 9 in a row of 4
    return to_qbytes(rle);
}

struct HostileCase {
    const char* name;
    const char* file;
    // Takes the fixture so that huge_jpeg can write a genuine JPEG first; the other cases ignore
    // it.
    std::function<QByteArray(HostileOpen&)> bytes;
    // The open dialog's filter index: 3 for BMP, and 1 reads the bytes as JPEG even under a .bmp
    // name, as the last case shows.
    int filter;
    std::string message;
};

class HostileOpenFile : public HostileOpen, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileOpenFile, GivesItsMessageAndAGoodPhotoThenOpensNormally) {
    const HostileCase& c = GetParam();
    open(write_file(c.file, c.bytes(*this)), c.filter);
    ASSERT_EQ(reports.size(), 1u) << c.file;
    EXPECT_EQ(reports[0], c.message) << c.file;
    // A failed open must leave nothing loaded and no crop frame, even if one was shown before.
    EXPECT_FALSE(WorkspaceState.PictureLoaded);
    EXPECT_FALSE(form->ui.Shape1->isVisibleTo(form.get()));

    reports.clear();
    open(write_bmp("photo.bmp", 640, 480), 3);
    // gtest evaluates the streamed message only when the assertion fails, so front() is read only
    // when reports is not empty.
    ASSERT_TRUE(reports.empty()) << reports.front();
    EXPECT_TRUE(WorkspaceState.PictureLoaded);
    EXPECT_EQ(WorkspaceState.PictureWidth, 640);
    EXPECT_EQ(WorkspaceState.PictureHeight, 480);
    // The fresh-start layout for a 640 x 480 photo, checked so that leftovers from the hostile
    // file would show here.
    EXPECT_EQ(form->ui.Image3->geometry(), QRect(0, 0, 240, 179));
    EXPECT_EQ(form->ui.ScrollBar1->Max(), 10);
    EXPECT_TRUE(WorkspaceState.FrameShown);
    EXPECT_TRUE(form->ui.Shape1->isVisibleTo(form.get()));
    EXPECT_EQ(form->ui.Image2->picture().width(), 480);
    const graphics::Bitmap& picture = form->ui.Image3->picture();
    EXPECT_EQ(form->ui.Image2->picture().pixel(100, 100), picture.pixel(100, 100));

    answer(folder.filePath("wall"), 3);
    forms::guarded([&] { form->Save1Click(); });
    EXPECT_TRUE(reports.empty());
    // A saved 480 x 480 wallpaper at 4 bytes per pixel after a 54-byte header: 54 + 921600 =
    // 921654 bytes.
    EXPECT_EQ(QFileInfo(folder.filePath("wall.bmp")).size(), 54 + 4 * 480 * 480);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileOpenFile,
    testing::Values(HostileCase{"HugeBmp", "huge.bmp", [](HostileOpen&) { return bmp_header(65500, 65500); }, 3,
                                "Out of system resources."},
                    HostileCase{"BottomlessBmp", "bottomless.bmp",
                                [](HostileOpen&) { return bmp_header(0x7FFFFFFF, -0x7FFFFFFF); }, 3,
                                "Out of system resources."},
                    HostileCase{"ShortBmp", "short.bmp", [](HostileOpen&) { return bmp_header(640, 480); }, 3,
                                "Stream read error."},
                    HostileCase{"RleOverrun", "rle.bmp", [](HostileOpen&) { return rle_overrun(); }, 3,
                                "Bitmap image is not valid."},
                    HostileCase{"HugeJpeg", "huge.jpg", huge_jpeg, 1, "Out of system resources."},
                    HostileCase{"GarbageJpeg", "garbage.jpg", [](HostileOpen&) { return QByteArray(300, '\xA5'); }, 2,
                                "JPEG error #52."},
                    HostileCase{"GarbageBmpThroughTheJpegFilter", "garbage.bmp",
                                [](HostileOpen&) { return QByteArray(300, '\xA5'); }, 1, "JPEG error #52."}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
