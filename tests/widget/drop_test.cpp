// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped onto the main window from a file manager open as File > Open would; anything
// else is refused at the drag cursor and leaves the workspace alone.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include "platform/graphics/core/file_io.h"
#include "platform/graphics/formats/bmp/bmp_writer.h"
#include "tests/support/form_fixture.h"

namespace {

using DropTest = FormTest;

// What the drag carries: URLs (a leading "/" is a file in the test's folder) or plain text.
struct DropCase {
    const char* name;
    std::vector<const char*> urls;
    const char* text;
    bool taken;
    int opened_width;  // 0: nothing opens
};

class DropKind : public DropTest, public testing::WithParamInterface<DropCase> {};

TEST_P(DropKind, OpensALocalFileAndRefusesTheRest) {
    const DropCase& c = GetParam();
    write_bmp("wide.bmp", 96, 48);
    write_bmp("narrow.bmp", 64, 48);
    write_jpeg("PHOTO.JPG", 80, 60);
    QMimeData data;
    QList<QUrl> urls;
    for (const char* url : c.urls) {
        urls.push_back(url[0] == '/' ? QUrl::fromLocalFile(folder.path() + url) : QUrl(url));
    }
    if (!urls.isEmpty()) data.setUrls(urls);
    if (c.text) data.setText(c.text);

    EXPECT_EQ(drag_and_drop(data), c.taken);
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(WorkspaceState.PictureLoaded, c.opened_width != 0);
    EXPECT_EQ(WorkspaceState.PictureWidth, c.opened_width);
    EXPECT_EQ(WorkspaceState.FrameShown, c.opened_width != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DropKind,
    testing::Values(DropCase{"bitmap_file", {"/wide.bmp"}, nullptr, true, 96},
                    DropCase{"jpeg_file_upper_case_name", {"/PHOTO.JPG"}, nullptr, true, 80},
                    DropCase{"several_files_first_opens", {"/narrow.bmp", "/wide.bmp"}, nullptr, true, 64},
                    DropCase{"web_address", {"https://example.org/photo.jpg"}, nullptr, false, 0},
                    DropCase{
                        "web_address_before_a_file", {"https://example.org/a.jpg", "/wide.bmp"}, nullptr, false, 0},
                    DropCase{"text_naming_a_file", {}, "/tmp/wide.bmp", false, 0},
                    DropCase{"nothing", {}, nullptr, false, 0}),
    [](const testing::TestParamInfo<DropCase>& row) { return std::string(row.param.name); });

TEST_F(DropTest, DroppedPhotoIsPaintedInTheWallpaperPreview) {
    form->show();
    graphics::Bitmap orange(640, 480, 24);
    for (int y = 0; y < 480; ++y) {
        for (std::size_t x = 0; x < 640; ++x) {
            std::uint8_t* pixel = orange.row(y) + 3 * x;
            pixel[0] = 40;  // blue, green, red
            pixel[1] = 160;
            pixel[2] = 220;
        }
    }
    const QString path = folder.filePath("orange.bmp");
    graphics::write_file_atomically(path.toStdString(), graphics::encode_bmp(orange));
    ASSERT_TRUE(drop_urls({QUrl::fromLocalFile(path)}));
    ASSERT_TRUE(reports.empty()) << reports.front();
    const QImage preview = form->ui.Image2->grab().toImage();
    EXPECT_EQ(QColor(preview.pixel(preview.width() / 2, preview.height() / 2)), QColor(220, 160, 40));
}

// A file that cannot be opened is taken by the cursor (it is a file) and gives the report that
// File > Open gives with the filter its extension suits.
struct DropFailureCase {
    const char* name;
    const char* file;
    const char* content;  // nullptr: no such file
    const char* message;  // %s: the full path
};

class DropFailure : public DropTest, public testing::WithParamInterface<DropFailureCase> {};

TEST_P(DropFailure, ReportsAndKeepsGoing) {
    const DropFailureCase& c = GetParam();
    const QString path = c.content ? write_file(c.file, c.content) : folder.filePath(c.file);
    EXPECT_TRUE(drop_urls({QUrl::fromLocalFile(path)}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], QString::fromUtf8(c.message).replace("%s", path).toStdString());
    EXPECT_FALSE(WorkspaceState.PictureLoaded);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DropFailure,
    testing::Values(DropFailureCase{"missing", "gone.jpg", nullptr, "Cannot open file %s."},
                    DropFailureCase{"unknown_extension", "photo.gif", "GIF89a",
                                    "Unknown picture file extension (.gif)"},
                    DropFailureCase{"bitmap_named_jpeg", "photo.jpeg", "BM not really", "JPEG error #52."}),
    [](const testing::TestParamInfo<DropFailureCase>& row) { return std::string(row.param.name); });

}  // namespace
