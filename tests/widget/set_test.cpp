// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// A set of photos in the main window: opened from the dialog, a drop or the command line's
// names; moved through with the menu and the keys; each photo's frame kept and shown again
// (read back with grab()); the crops Save Set is given; photos decoded on the worker thread.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "main_window/picture_files.h"
#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/core/pixel_ops.h"
#include "platform/graphics/formats/jpeg/jpeg_writer.h"
#include "tests/support/form_fixture.h"

namespace {

class SetTest : public FormTest {
protected:
    // Opens the files as a set through File > Open Set..., with the filter that reads by name.
    void open_set(const QStringList& paths, int filter_index = 4) {
        answer_files(paths, filter_index);
        forms::guarded([this] { form->OpenSet1Click(); });
    }

    void next() {
        forms::guarded([this] { form->NextPhoto1Click(); });
    }
    void previous() {
        forms::guarded([this] { form->PreviousPhoto1Click(); });
    }

    // Drags the frame by (dx, dy) view pixels, as the mouse would.
    void drag_frame(int dx, int dy) {
        form->Shape1MouseDown(Qt::LeftButton, 2, 2);
        form->Shape1MouseMove(2 + dx, 2 + dy);
        form->Shape1MouseUp(Qt::LeftButton, 2 + dx, 2 + dy);
    }

    [[nodiscard]] QImage wallpaper_shot() const { return form->ui.Image2->grab().toImage(); }
    [[nodiscard]] QImage view_shot() const { return form->ui.Panel2->grab().toImage(); }

    // What the window renders from a crop of the photo on screen: the wallpaper Save writes.
    [[nodiscard]] graphics::Bitmap render(const graphics::SourceRect& crop) const {
        const set_saving::SetTarget target = form->set_target();
        graphics::Bitmap wallpaper;
        const graphics::Bitmap& picture = form->ui.Image3->picture();
        if (target.smooth) {
            wallpaper = graphics::render_crop_smooth(picture, crop, target.output_width, target.output_height);
        } else {
            graphics::render_crop_into(wallpaper, picture, crop, target.output_width, target.output_height);
        }
        graphics::convert_to_srgb(form->ui.Image3->colour_transform(), wallpaper);
        return wallpaper;
    }

    // Save Set's crop for the photo on screen renders exactly the wallpaper the window shows.
    void expect_save_set_crop_renders_the_wallpaper(std::size_t index) {
        const std::vector<set_saving::PhotoToSave> photos = form->photos_to_save();
        ASSERT_LT(index, photos.size());
        expect_crop_renders_the_wallpaper(photos[index]);
    }

    // The crop Save Set takes for the photo on screen renders exactly the wallpaper shown.
    void expect_crop_renders_the_wallpaper(const set_saving::PhotoToSave& photo) {
        const graphics::Bitmap& picture = form->ui.Image3->picture();
        const graphics::SourceRect crop = photo.crop_for({picture.width(), picture.height()});
        const graphics::Bitmap rendered = render(crop);
        const graphics::Bitmap& shown = form->ui.Image2->picture();
        ASSERT_EQ(rendered.width(), shown.width());
        ASSERT_EQ(rendered.height(), shown.height());
        for (int y = 0; y < shown.height(); ++y) {
            ASSERT_TRUE(
                std::equal(shown.row(y), shown.row(y) + static_cast<std::ptrdiff_t>(shown.stride()), rendered.row(y)))
                << "row " << y;
        }
    }

    [[nodiscard]] std::string title() const { return form->windowTitle().toStdString(); }

    // Lets the worker finish reading ahead.
    void wait_read_ahead() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->reading_ahead(); }, 120000));
    }
};

TEST_F(SetTest, StartsWithNoSetAndTheSetCommandsOff) {
    form->UpdateActions();
    EXPECT_TRUE(form->photo_set().empty());
    EXPECT_FALSE(form->ui.NextPhoto1->isEnabled());
    EXPECT_FALSE(form->ui.PreviousPhoto1->isEnabled());
    EXPECT_FALSE(form->ui.SaveSet1->isEnabled());
    EXPECT_FALSE(form->ui.StartCentred1->isChecked());
    EXPECT_EQ(title(), "Zarvo");
}

TEST_F(SetTest, MenusPlaceTheNewItemsWithTheirAccessKeysAndKeys) {
    QStringList file;
    for (QAction* action : form->ui.File1->actions()) {
        if (!action->isSeparator()) file << action->text();
    }
    EXPECT_EQ(file, (QStringList{"&Open", "O&pen Set...", "&Save", "S&ave Set...", "&Next Photo", "P&revious Photo",
                                 "&Exit"}));
    EXPECT_EQ(form->ui.NextPhoto1->shortcut(), QKeySequence(Qt::Key_Space));
    EXPECT_EQ(form->ui.PreviousPhoto1->shortcut(), QKeySequence(Qt::Key_Backspace));
    EXPECT_TRUE(form->ui.StartCentred1->isCheckable());
    const QList<QAction*> device = form->ui.Device1->actions();
    EXPECT_EQ(device[device.size() - 3], form->ui.StartCentred1);  // then Start on Subject, Frame Subject
    EXPECT_EQ(form->ui.StartCentred1->text(), "St&art Centred");
}

TEST_F(SetTest, OpenIsASetOfOneThatEndsTheSetBefore) {
    open_set({write_bmp("a.bmp", 640, 480), write_bmp("b.bmp", 800, 600)});
    EXPECT_EQ(title(), "Zarvo - a.bmp (1 of 2)");
    open(write_bmp("c.bmp", 300, 200), 3);
    EXPECT_EQ(form->photo_set().size(), 1u);
    EXPECT_EQ(title(), "Zarvo");
    form->UpdateActions();
    EXPECT_FALSE(form->ui.NextPhoto1->isEnabled());
    EXPECT_TRUE(form->ui.SaveSet1->isEnabled());
    EXPECT_EQ(WorkspaceState.PictureWidth, 300);
}

// The walk through a set of four, one corrupt: each frame comes back as it was left, the
// corrupt photo gives Open's report only when the user reaches it, and the ends are plain.
TEST_F(SetTest, EachPhotoKeepsItsFrameAcrossMoves) {
    form->show();
    const QString corrupt = write_file("c.jpg", "\xFF\xD8\xFF\xE0 not a JPEG at all");
    open_set({write_bmp("a.bmp", 640, 480), write_jpeg("b.jpg", 800, 600), corrupt, write_bmp("d.bmp", 300, 600)});
    ASSERT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(title(), "Zarvo - a.bmp (1 of 4)");
    form->ui.ScrollBar1->SetPosition(8);
    drag_frame(30, 12);
    const QImage a_wallpaper = wallpaper_shot();
    const QImage a_view = view_shot();
    const QRect a_frame = form->ui.Shape1->geometry();
    expect_save_set_crop_renders_the_wallpaper(0);

    next();
    EXPECT_EQ(title(), "Zarvo - b.jpg (2 of 4)");
    EXPECT_EQ(WorkspaceState.PictureWidth, 800);
    EXPECT_EQ(form->ui.Shape1->pos(), form->ui.Image3->pos());  // seen for the first time: at the corner
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 10);
    drag_frame(50, 20);
    const QImage b_wallpaper = wallpaper_shot();
    const QRect b_frame = form->ui.Shape1->geometry();
    expect_save_set_crop_renders_the_wallpaper(1);
    wait_read_ahead();
    EXPECT_TRUE(reports.empty());  // the corrupt photo was read ahead: nothing said yet

    next();
    EXPECT_EQ(title(), "Zarvo - c.jpg (3 of 4)");
    ASSERT_EQ(reports.size(), 1u);
    // The report Open gives for the same file, and the photo shown before stays.
    EXPECT_EQ(WorkspaceState.PictureWidth, 800);
    EXPECT_FALSE(WorkspaceState.FrameShown);

    next();
    EXPECT_EQ(title(), "Zarvo - d.bmp (4 of 4)");
    EXPECT_EQ(WorkspaceState.PictureWidth, 300);
    form->UpdateActions();
    EXPECT_FALSE(form->ui.NextPhoto1->isEnabled());
    next();  // at the end: nothing wraps round
    EXPECT_EQ(title(), "Zarvo - d.bmp (4 of 4)");

    previous();
    EXPECT_EQ(reports.size(), 2u);
    previous();
    EXPECT_EQ(title(), "Zarvo - b.jpg (2 of 4)");
    EXPECT_EQ(form->ui.Shape1->geometry(), b_frame);
    EXPECT_EQ(wallpaper_shot(), b_wallpaper);

    previous();
    EXPECT_EQ(title(), "Zarvo - a.bmp (1 of 4)");
    EXPECT_EQ(form->ui.Shape1->geometry(), a_frame);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 8);
    EXPECT_EQ(wallpaper_shot(), a_wallpaper);
    EXPECT_EQ(view_shot(), a_view);
    form->UpdateActions();
    EXPECT_FALSE(form->ui.PreviousPhoto1->isEnabled());
    EXPECT_TRUE(form->ui.NextPhoto1->isEnabled());

    ASSERT_EQ(reports.size(), 2u);
    open(corrupt, 4);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], reports[2]);
    EXPECT_EQ(reports[1], reports[2]);
}

TEST_F(SetTest, SaveSetCropsMatchWhatTheWindowRendersForEveryPhoto) {
    const QStringList paths{write_bmp("a.bmp", 640, 480), write_jpeg("b.jpg", 1000, 700), write_bmp("c.bmp", 350, 900)};
    open_set(paths);
    drag_frame(20, 7);
    form->N3202401Click();  // Phone Mode: the target Save Set writes at
    drag_frame(11, 30);
    // The crops are taken now; photos never shown get the frame they would start with.
    const std::vector<set_saving::PhotoToSave> photos = form->photos_to_save();
    ASSERT_EQ(photos.size(), 3u);
    const set_saving::SetTarget target = form->set_target();
    EXPECT_EQ(target.output_width, 320);
    EXPECT_EQ(target.output_height, 240);
    EXPECT_FALSE(target.smooth);
    for (std::size_t i = 0; i < photos.size(); ++i) {
        EXPECT_EQ(photos[i].path, paths[static_cast<int>(i)].toStdString());
        EXPECT_EQ(photos[i].filter_index, 4);
    }
    for (std::size_t i = 0; i < photos.size(); ++i) {
        SCOPED_TRACE(i);
        expect_crop_renders_the_wallpaper(photos[i]);  // taken before moving, as Save Set takes them
        next();
    }
}

TEST_F(SetTest, SaveSetCropsFollowSmoothScalingAndStartCentred) {
    form->ui.SmoothScaling1->trigger();
    form->ui.StartCentred1->trigger();
    open_set({write_bmp("a.bmp", 640, 480), write_jpeg("b.jpg", 1000, 700)});
    EXPECT_TRUE(form->set_target().smooth);
    expect_save_set_crop_renders_the_wallpaper(0);
    const std::vector<set_saving::PhotoToSave> photos = form->photos_to_save();
    const graphics::SourceRect unseen = photos[1].crop_for({1000, 700});
    next();
    expect_save_set_crop_renders_the_wallpaper(1);
    const graphics::SourceRect shown = form->photos_to_save()[1].crop_for({1000, 700});
    EXPECT_EQ(unseen.left, shown.left);
    EXPECT_EQ(unseen.top, shown.top);
    EXPECT_EQ(unseen.width, shown.width);
}

struct StartCase {
    const char* name;
    bool centred;
    bool through_open;
};

class StartRules : public SetTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartRules, NewPhotosStartAtTheCornerOrCentred) {
    const StartCase& c = GetParam();
    if (c.centred) form->ui.StartCentred1->trigger();
    const QString path = write_bmp("a.bmp", 800, 600);
    if (c.through_open) {
        open(path, 3);
    } else {
        open_set({write_bmp("z.bmp", 640, 480), path});
        next();
    }
    ASSERT_TRUE(reports.empty()) << reports.front();
    const QRect view = form->ui.Image3->geometry();
    const QRect frame = form->ui.Shape1->geometry();
    EXPECT_EQ(frame.size(), QSize(144, 144));
    const QPoint expected = c.centred ? view.topLeft() + QPoint((240 - 144) / 2, (180 - 144) / 2) : view.topLeft();
    EXPECT_EQ(frame.topLeft(), expected);
    expect_save_set_crop_renders_the_wallpaper(form->photo_set().current());
}

INSTANTIATE_TEST_SUITE_P(Rules, StartRules,
                         testing::Values(StartCase{"corner_open", false, true}, StartCase{"centred_open", true, true},
                                         StartCase{"corner_next_photo", false, false},
                                         StartCase{"centred_next_photo", true, false}),
                         [](const testing::TestParamInfo<StartCase>& row) { return std::string(row.param.name); });

TEST_F(SetTest, FramesAreKeptForEachTarget) {
    open_set({write_bmp("a.bmp", 1600, 1200), write_bmp("b.bmp", 640, 480)});
    drag_frame(40, 10);
    const QRect t5_frame = form->ui.Shape1->geometry();
    form->N320x3201Click();  // PDA Mode: a first frame for this target, at the corner
    EXPECT_EQ(form->ui.Shape1->pos(), form->ui.Image3->pos());
    drag_frame(25, 25);
    const QRect pda_frame = form->ui.Shape1->geometry();
    next();
    previous();
    EXPECT_EQ(form->ui.Shape1->geometry(), pda_frame);
    form->T5TX1Click();
    EXPECT_EQ(form->ui.Shape1->geometry(), t5_frame);
    expect_save_set_crop_renders_the_wallpaper(0);
}

TEST_F(SetTest, SpaceAndBackspaceMoveWhateverHasTheFocus) {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    open_set({write_bmp("a.bmp", 1600, 1200), write_bmp("b.bmp", 800, 600), write_bmp("c.bmp", 300, 200)});
    form->ui.ScrollBar1->setFocus();
    const int zoom = form->ui.ScrollBar1->Position();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(title(), "Zarvo - b.bmp (2 of 3)");
    form->ui.BitBtn1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(title(), "Zarvo - c.bmp (3 of 3)");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(title(), "Zarvo - b.bmp (2 of 3)");
    form->ui.ScrollBar1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(title(), "Zarvo - a.bmp (1 of 3)");
    EXPECT_EQ(form->ui.ScrollBar1->Position(), zoom);  // the bar's own keys stay its own
    QTest::keyClick(form->ui.ScrollBar1, Qt::Key_Right);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), zoom + 1);
    EXPECT_EQ(title(), "Zarvo - a.bmp (1 of 3)");
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(SetTest, SeveralDroppedFilesOpenAsASetInTheirOrder) {
    const QString b = write_bmp("b.bmp", 800, 600);
    const QString a = write_bmp("a.bmp", 640, 480);
    ASSERT_TRUE(drop_urls({QUrl::fromLocalFile(b), QUrl("https://example.org/x.jpg"), QUrl::fromLocalFile(a)}));
    ASSERT_EQ(form->photo_set().size(), 2u);
    EXPECT_EQ(form->photo_set().photo(0).path, b.toStdString());
    EXPECT_EQ(form->photo_set().photo(1).path, a.toStdString());
    EXPECT_EQ(title(), "Zarvo - b.bmp (1 of 2)");
}

TEST_F(SetTest, NamesFromTheCommandLineOpenAsASetInTheirOrder) {
    const QStringList names{write_jpeg("Z.JPG", 640, 480), write_bmp("a.bmp", 800, 600),
                            write_jpeg("m.jpeg", 300, 200)};
    emit form->files_to_open(names);
    QCoreApplication::processEvents();
    ASSERT_EQ(form->photo_set().size(), 3u);
    EXPECT_EQ(form->photo_set().photo(0), (picture_set::Photo{names[0].toStdString(), 1}));
    EXPECT_EQ(form->photo_set().photo(1), (picture_set::Photo{names[1].toStdString(), 3}));
    EXPECT_EQ(form->photo_set().photo(2), (picture_set::Photo{names[2].toStdString(), 2}));
    EXPECT_EQ(title(), "Zarvo - Z.JPG (1 of 3)");
}

// Nothing read ahead is shown for another photo: a new set at the same places, or a file changed
// on disk after it was read ahead for a set that is gone.
TEST_F(SetTest, NothingReadAheadIsShownForTheWrongPhoto) {
    open_set({write_bmp("a.bmp", 640, 480), write_bmp("b.bmp", 800, 600)});
    wait_read_ahead();  // b.bmp, 800 wide, is decoded ahead
    open_set({write_bmp("c.bmp", 300, 200), write_bmp("d.bmp", 500, 400)});
    next();
    EXPECT_EQ(WorkspaceState.PictureWidth, 500);
    previous();
    EXPECT_EQ(WorkspaceState.PictureWidth, 300);
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(SetTest, TheNextPhotoIsDecodedAhead) {
    const QString b = write_bmp("b.bmp", 800, 600);
    open_set({write_bmp("a.bmp", 640, 480), b});
    wait_read_ahead();
    QFile::remove(b);  // already decoded: moving on needs no file
    next();
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(WorkspaceState.PictureWidth, 800);
}

TEST_F(SetTest, ClosingTheWindowWhileAPhotoIsDecodedEndsCleanly) {
    form->show();
    graphics::Bitmap big(4000, 3000, 24);
    const QString path = folder.filePath("big.jpg");
    graphics::write_file_atomically(path.toStdString(), graphics::encode_jpeg(big, 90));
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    open(path, 1);
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_FALSE(WorkspaceState.PictureLoaded);  // the window closed before the photo was there
    form.reset();                                // waits for the decode, which nobody takes
}

// ---- A failed open leaves the set as it was ---------------------------------------------------

// How a photo that turns out to be corrupt is opened over a set being framed.
enum class OpenedBy { Open, OpenSet, Drop, CommandLine };

struct FailedOpenCase {
    const char* name;
    OpenedBy by;
};

class FailedOpen : public SetTest, public testing::WithParamInterface<FailedOpenCase> {
protected:
    void open_corrupt(const QString& corrupt) {
        switch (GetParam().by) {
            case OpenedBy::Open: open(corrupt, 4); break;
            case OpenedBy::OpenSet: open_set({corrupt, write_bmp("e.bmp", 500, 400)}); break;
            case OpenedBy::Drop: ASSERT_TRUE(drop_urls({QUrl::fromLocalFile(corrupt)})); break;
            case OpenedBy::CommandLine:
                emit form->files_to_open({corrupt});
                QCoreApplication::processEvents();
                break;
        }
    }

    // The crop Save Set would write for every photo of the set, at sizes of their own.
    [[nodiscard]] std::vector<graphics::SourceRect> crops() {
        std::vector<graphics::SourceRect> taken;
        for (const set_saving::PhotoToSave& photo : form->photos_to_save())
            taken.push_back(photo.crop_for({1000, 700}));
        return taken;
    }
};

TEST_P(FailedOpen, LeavesTheSetItsPlaceItsFramesAndTheTitle) {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    open_set({write_bmp("a.bmp", 640, 480), write_jpeg("b.jpg", 800, 600), write_bmp("c.bmp", 1000, 700),
              write_bmp("d.bmp", 300, 600)});
    // Every photo framed; the user is back on the second.
    drag_frame(30, 12);
    next();
    drag_frame(10, 20);
    next();
    form->ui.ScrollBar1->SetPosition(8);
    drag_frame(25, 9);
    const QRect c_frame = form->ui.Shape1->geometry();
    next();
    drag_frame(4, 30);
    previous();
    previous();
    form->ui.ScrollBar1->SetPosition(7);
    drag_frame(3, 4);
    ASSERT_TRUE(reports.empty()) << reports.front();
    wait_read_ahead();

    const std::string title_before = title();
    const QRect frame_before = form->ui.Shape1->geometry();
    const QImage wallpaper_before = wallpaper_shot();
    const QImage view_before = view_shot();
    const std::vector<graphics::SourceRect> crops_before = crops();
    ASSERT_EQ(title_before, "Zarvo - b.jpg (2 of 4)");

    const QString corrupt = write_file("bad.jpg", "\xFF\xD8\xFF\xE0 not a JPEG at all");
    std::string expected_report;
    try {
        static_cast<void>(picture_files::open_picture_file(corrupt.toStdString(), 4));
    } catch (const std::exception& e) {
        expected_report = forms::report_text(e.what());
    }
    ASSERT_FALSE(expected_report.empty());
    open_corrupt(corrupt);

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], expected_report);
    EXPECT_EQ(title(), title_before);
    EXPECT_EQ(form->photo_set().size(), 4u);
    EXPECT_EQ(form->photo_set().current(), 1u);
    EXPECT_TRUE(WorkspaceState.FrameShown);
    EXPECT_TRUE(form->ui.Shape1->isVisibleTo(form.get()));
    EXPECT_EQ(form->ui.Shape1->geometry(), frame_before);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 7);
    EXPECT_EQ(wallpaper_shot(), wallpaper_before);
    EXPECT_EQ(view_shot(), view_before);
    const std::vector<graphics::SourceRect> crops_after = crops();
    ASSERT_EQ(crops_after.size(), crops_before.size());
    for (std::size_t i = 0; i < crops_after.size(); ++i) {
        EXPECT_EQ(crops_after[i].left, crops_before[i].left) << i;
        EXPECT_EQ(crops_after[i].top, crops_before[i].top) << i;
        EXPECT_EQ(crops_after[i].width, crops_before[i].width) << i;
    }

    // Space goes on from where the user was, to the frame the third photo kept.
    form->ui.ScrollBar1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(title(), "Zarvo - c.bmp (3 of 4)");
    EXPECT_EQ(form->ui.Shape1->geometry(), c_frame);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 8);
    EXPECT_EQ(reports.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, FailedOpen,
                         testing::Values(FailedOpenCase{"open", OpenedBy::Open},
                                         FailedOpenCase{"open_set", OpenedBy::OpenSet},
                                         FailedOpenCase{"drop", OpenedBy::Drop},
                                         FailedOpenCase{"command_line", OpenedBy::CommandLine}),
                         [](const testing::TestParamInfo<FailedOpenCase>& row) { return std::string(row.param.name); });

}  // namespace
