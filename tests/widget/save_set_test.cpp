// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// File > Save Set driven with every dialog answered by script: each file is byte for byte the
// one File > Save writes for the same frame, an existing file is asked about once and the
// answer is kept, a photo that fails is listed with the report Open or Save gives it, and
// Cancel leaves only complete files.

#include <sys/mount.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "main_window/set_folder.h"
#include "main_window/set_saving.h"
#include "main_window/set_saving_dialogs.h"
#include "main_window/workspace_geometry.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/file_io_hooks.h"
#include "platform/graphics/formats/bmp/bmp_reader.h"
#include "tests/support/form_fixture.h"
#include "tests/support/open_watch.h"

namespace {

using set_naming::ExistingFiles;
using set_saving::FileType;
using set_saving::PhotoToSave;

// Returns an empty QByteArray when the file cannot be opened, so a missing output reads as empty
// and can never equal a real reference file.
QByteArray read_all(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Fixture that answers every Save Set dialog by script and logs what each one showed. Tests set
// the knobs (type, confirm_folder, existing_answer) before save_set() and check the logs
// afterwards.
class SaveSet : public FormTest {
protected:
    // out/ receives the set and single/ receives the File > Save references it is compared with;
    // both exist before any script runs.
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("out")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("single")));
        out = folder.filePath(QStringLiteral("out"));
        // Each call counts as one folder question. With confirm_folder false it returns false at
        // once and touches nothing; otherwise it puts out in Folder and sets Type index 1 for Bmp,
        // else 0.
        set_saving::SaveSetDialog::set_script([this](set_saving::SaveSetDialog::Form& dialog) {
            ++folder_questions;
            if (!confirm_folder) return false;
            dialog.Folder->setText(out);
            dialog.Type->setCurrentIndex(type == FileType::Bmp ? 1 : 0);
            return true;
        });
        // Every question gets the same existing_answer, so tests tell "asked once" apart from
        // "asked per file" only by how many texts were logged.
        set_saving::ExistingFilesQuestion::set_script([this](QMessageBox& box) {
            existing_questions.push_back(box.text());
            return existing_answer;
        });
        // Count and Photo are pushed together on each update, so counts[i] and photos_shown[i]
        // always describe the same update.
        set_saving::SaveSetProgress::set_script([this](set_saving::SaveSetProgress::Form& progress) {
            counts.push_back(progress.Count->text());
            photos_shown.push_back(progress.Photo->text());
        });
        set_saving::FailureList::set_script(
            [this](set_saving::FailureList::Form& list) { failure_lists.push_back(list.List->toPlainText()); });
        set_saving::SaveSetNotice::set_script([this](QMessageBox& box) { notices.push_back(box.text()); });
    }

    // Each script set in SetUp captures this fixture, so all of them, and the write probe, are
    // reset to nullptr before the base TearDown runs.
    void TearDown() override {
        set_saving::SaveSetDialog::set_script(nullptr);
        set_saving::ExistingFilesQuestion::set_script(nullptr);
        set_saving::SaveSetProgress::set_script(nullptr);
        set_saving::FailureList::set_script(nullptr);
        set_saving::SaveSetNotice::set_script(nullptr);
        set_saving::set_write_probe(nullptr);
        FormTest::TearDown();
    }

    // Opens the photo in the window, drags its frame by `drag`, and saves it with File > Save
    // under single/<reference>. Gives the photo as Save Set takes it, with the crop the window
    // rendered.
    PhotoToSave frame_and_save(const QString& path, QPoint drag, const QString& reference, FileType saved_as) {
        // The open filter index follows the extension: a path ending ".jpg" gets 1 and every other
        // path gets 3. The index also travels in the returned PhotoToSave.
        const int filter = path.endsWith(QStringLiteral(".jpg")) ? 1 : 3;
        open(path, filter);
        // The drag is pressed at (4, 4) on Shape1 and released at 4 plus the drag. For example,
        // {30, 12} moves from (4, 4) to (34, 16); a null drag leaves the frame where opening put
        // it.
        if (!drag.isNull()) {
            form->Shape1MouseDown(Qt::LeftButton, 4, 4);
            form->Shape1MouseMove(4 + drag.x(), 4 + drag.y());
            form->Shape1MouseUp(Qt::LeftButton, 4 + drag.x(), 4 + drag.y());
        }
        // The offset is the frame's position relative to the picture in window pixels, and
        // crop_start turns each axis into a source-pixel start using the workspace scale and
        // sizes.
        const QPoint offset = form->ui.Shape1->pos() - form->ui.Image3->pos();
        const graphics::SourceRect crop{workspace::crop_start(offset.x(), WorkspaceState.Scale,
                                                              WorkspaceState.CropWidth, WorkspaceState.PictureWidth),
                                        workspace::crop_start(offset.y(), WorkspaceState.Scale,
                                                              WorkspaceState.CropHeight, WorkspaceState.PictureHeight),
                                        WorkspaceState.CropWidth, WorkspaceState.CropHeight};
        // The reference is saved with filter index 3 for Bmp and 1 otherwise, whatever the photo
        // was opened as.
        answer(folder.filePath(QStringLiteral("single/") + reference), saved_as == FileType::Bmp ? 3 : 1);
        form->Save1Click();
        // The crop callback ignores the size it is given and always returns the rectangle the
        // window rendered, so Save Set cuts the same source pixels File > Save did.
        return {path.toStdString(), filter, [crop](graphics::Size) { return crop; }};
    }

    // The target is the size of Image2's picture and the smooth-scaling check, read from the
    // window as it stands after the last frame_and_save.
    [[nodiscard]] set_saving::SetTarget current_target() const {
        return {form->ui.Image2->picture().width(), form->ui.Image2->picture().height(),
                form->ui.SmoothScaling1->isChecked()};
    }

    // For a 320 x 480 target this gives "_320x480". Every expected output name in these tests is
    // built from it.
    [[nodiscard]] QString size_suffix() const {
        const set_saving::SetTarget target = current_target();
        return QStringLiteral("_%1x%2").arg(target.output_width).arg(target.output_height);
    }

    // Four photos, the third corrupt, two of them framed away from their start; a file named as
    // the second one's stands in out/ already. Each good photo is saved singly first.
    void make_set_of_four() {
        // All four reference files take the name the set type implies, here ".jpg" since type
        // starts as Jpeg, even for the bitmap and PNG sources.
        photos.push_back(frame_and_save(write_jpeg("a.jpg", 640, 480), {30, 12}, "a.jpg", type));
        photos.push_back(frame_and_save(write_bmp("b.bmp", 500, 700), {}, "b.jpg", type));
        // 16 bytes: the whole literal without its terminating null.
        const QString corrupt = write_file("c.jpg", QByteArray("\xFF\xD8\xFF\xE0 not a photo", 16));
        // Exactly one new report must follow the corrupt open. Its text is kept so a failure list
        // can be compared with the same words.
        const std::size_t before = reports.size();
        photos.push_back(frame_and_save(corrupt, {}, "c.jpg", type));
        ASSERT_EQ(reports.size(), before + 1) << "opening the corrupt photo gives a report";
        corrupt_report = QString::fromStdString(reports.back());
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZARVO_PICTURE_FIXTURES "/colour_p3_mosaic.png"),
                                folder.filePath(QStringLiteral("d.png"))));
        photos.push_back(frame_and_save(folder.filePath(QStringLiteral("d.png")), {-20, 40}, "d.jpg", type));
        // With reports emptied, any report seen after save_set() comes from Save Set itself.
        reports.clear();  // the single saves said nothing; the corrupt open's report is kept above

        // b's output name already holds a file before the set runs; this is what brings up the
        // existing-files question.
        ASSERT_TRUE(write_out(QStringLiteral("b") + size_suffix() + QStringLiteral(".jpg"), "an older wallpaper"));
    }

    // Succeeds only when the file opens and every byte is written.
    bool write_out(const QString& name, const QByteArray& bytes) {
        QFile file(QDir(out).filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Passes the photos gathered so far and the target the window shows now.
    void save_set() { set_saving::save_set(form.get(), photos, current_target()); }

    // The name is photo plus size suffix plus the extension the set's type gives, so "a" as Jpeg
    // becomes "a_WxH.jpg" in out/.
    [[nodiscard]] QString out_path(const QString& photo) const {
        return QDir(out).filePath(photo + size_suffix() + (type == FileType::Bmp ? ".bmp" : ".jpg"));
    }
    [[nodiscard]] QByteArray single(const QString& name) const {
        return read_all(folder.filePath(QStringLiteral("single/") + name));
    }
    // Hidden files are listed too, so a temporary file left behind by Save Set would change the
    // count.
    [[nodiscard]] QStringList out_files() const { return QDir(out).entryList(QDir::Files | QDir::Hidden); }

    QString out;
    FileType type = FileType::Jpeg;
    std::vector<PhotoToSave> photos;
    QString corrupt_report;

    bool confirm_folder = true;
    int folder_questions = 0;
    ExistingFiles existing_answer = ExistingFiles::ReplaceAll;
    QStringList existing_questions;
    QStringList counts;
    QStringList photos_shown;
    QStringList failure_lists;
    QStringList notices;
};

// Only b's output exists beforehand, so ReplaceAll must overwrite it and write a and d without
// asking about them.
TEST_F(SaveSet, ReplaceAllWritesEveryGoodPhotoAsASingleSaveWould) {
    make_set_of_four();
    existing_answer = ExistingFiles::ReplaceAll;
    save_set();

    // One question for the whole set, naming b's file and not a's.
    ASSERT_EQ(existing_questions.size(), 1) << "asked once for the whole set";
    EXPECT_TRUE(existing_questions.front().contains(QStringLiteral("b") + size_suffix() + QStringLiteral(".jpg")))
        << existing_questions.front().toStdString();
    EXPECT_FALSE(existing_questions.front().contains(QStringLiteral("a") + size_suffix()));

    // Each good photo's output must equal, byte for byte, the reference File > Save wrote for the
    // same frame.
    for (const char* name : {"a", "b", "d"}) {
        const QByteArray written = read_all(out_path(name));
        ASSERT_FALSE(written.isEmpty()) << name;
        EXPECT_EQ(written, single(QString(name) + ".jpg")) << name << ": not the bytes File > Save writes";
    }
    // The corrupt photo gets no file; out holds exactly the three good ones.
    EXPECT_FALSE(QFile::exists(out_path("c")));
    EXPECT_EQ(out_files().size(), 3) << out_files().join(' ').toStdString();

    ASSERT_EQ(failure_lists.size(), 1);
    // The failure list line is the photo's file name, ": ", then the report opening it gave.
    EXPECT_EQ(failure_lists.front(), QStringLiteral("c.jpg: ") + corrupt_report);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(folder_questions, 1);
}

// Checks that each progress update shows the photo whose place it names.
TEST_F(SaveSet, ProgressShowsThePhotoAndItsPlace) {
    make_set_of_four();
    save_set();
    ASSERT_FALSE(counts.empty());
    // The captured digit 1 to 4 indexes the list below, so "3 of 4" must show c.jpg.
    const QRegularExpression k_of_n(QStringLiteral("^([1-4]) of 4$"));
    for (qsizetype i = 0; i < counts.size(); ++i) {
        const QRegularExpressionMatch match = k_of_n.match(counts[i]);
        ASSERT_TRUE(match.hasMatch()) << counts[i].toStdString();
        const QString photo = QStringList{"a.jpg", "b.bmp", "c.jpg", "d.png"}[match.captured(1).toInt() - 1];
        EXPECT_EQ(photos_shown[i], photo) << counts[i].toStdString();
    }
    EXPECT_EQ(counts.front(), QStringLiteral("1 of 4"));
}

// Skip keeps b's older file untouched; a and d are still written, and c is listed as failed.
TEST_F(SaveSet, SkipLeavesTheExistingFileAndWritesTheRest) {
    make_set_of_four();
    existing_answer = ExistingFiles::Skip;
    save_set();

    EXPECT_EQ(existing_questions.size(), 1);
    EXPECT_EQ(read_all(out_path("b")), QByteArray("an older wallpaper"));
    EXPECT_EQ(read_all(out_path("a")), single("a.jpg"));
    EXPECT_EQ(read_all(out_path("d")), single("d.jpg"));
    EXPECT_EQ(out_files().size(), 3);
    ASSERT_EQ(failure_lists.size(), 1);
    EXPECT_EQ(failure_lists.front(), QStringLiteral("c.jpg: ") + corrupt_report);
    // The skipped photo is not among those written.
    EXPECT_FALSE(photos_shown.contains(QStringLiteral("b.bmp")));
}

// Cancel at the question leaves out/ holding only the file that was there before; no progress and
// no failure list appear.
TEST_F(SaveSet, CancelAtTheQuestionWritesNothing) {
    make_set_of_four();
    existing_answer = ExistingFiles::Cancel;
    save_set();

    EXPECT_EQ(existing_questions.size(), 1);
    EXPECT_EQ(out_files(), QStringList{QStringLiteral("b") + size_suffix() + QStringLiteral(".jpg")});
    EXPECT_EQ(read_all(out_path("b")), QByteArray("an older wallpaper"));
    EXPECT_TRUE(counts.empty()) << "no progress shown";
    EXPECT_TRUE(failure_lists.empty());
}

// Refusing the folder ends Save Set before anything else is asked, so out/ holds only b's older
// file.
TEST_F(SaveSet, CancelAtTheFolderAsksNothingMore) {
    make_set_of_four();
    confirm_folder = false;
    save_set();
    EXPECT_EQ(folder_questions, 1);
    EXPECT_TRUE(existing_questions.isEmpty());
    EXPECT_EQ(out_files().size(), 1);
    EXPECT_TRUE(failure_lists.empty());
}

// Cancel pressed, or Escape (or the close box, which the dialog takes as Escape).
struct CancelCase {
    // Used as the test name suffix.
    const char* name;
    // Called with the progress dialog to cancel it in one of the two ways.
    std::function<void(set_saving::SaveSetProgress::Form&)> cancel_by;
};

class SaveSetCancel : public SaveSet, public testing::WithParamInterface<CancelCase> {};

// b's older file is removed so no question comes up and cancel falls during writing.
TEST_P(SaveSetCancel, HalfwayLeavesOnlyCompleteFiles) {
    make_set_of_four();
    QFile::remove(out_path("b"));
    // Cancel fires at the first update whose bar value is at least 1.
    const int cancel_after = 1;  // as soon as the first photo is done
    const auto& cancel_by = GetParam().cancel_by;
    bool closed_while_writing = false;
    int done_at_cancel = -1;
    set_saving::SaveSetProgress::set_script([&](set_saving::SaveSetProgress::Form& progress) {
        // The finished handler is connected only on the first update, so one connection records
        // whether this dialog finished while save_set() was still running.
        if (counts.isEmpty()) QObject::connect(&progress, &QDialog::finished, [&] { closed_while_writing = true; });
        counts.push_back(progress.Count->text());
        // done_at_cancel is set once, so cancel_by runs at most once. Its value is 1 normally, or
        // 2 when both photos in flight came back before this update.
        if (done_at_cancel < 0 && progress.Bar->value() >= cancel_after) {
            done_at_cancel = progress.Bar->value();
            cancel_by(progress);
        }
    });
    save_set();

    EXPECT_TRUE(existing_questions.isEmpty());
    // Cancel came with the first result, before anything more was handed out: of the two
    // photos in flight one was written, the other at most finished, and the corrupt third and
    // the fourth were never begun.
    EXPECT_FALSE(QFile::exists(out_path("d")));
    EXPECT_TRUE(failure_lists.isEmpty()) << failure_lists.join('\n').toStdString();
    // Only a's and b's outputs may exist, and each must match its File > Save reference; any other
    // name fails the test.
    const std::map<QString, QString> single_of{{QFileInfo(out_path("a")).fileName(), "a.jpg"},
                                               {QFileInfo(out_path("b")).fileName(), "b.jpg"}};
    const QStringList written = out_files();
    EXPECT_FALSE(written.isEmpty()) << "the photo written first stays";
    for (const QString& name : written) {
        ASSERT_TRUE(single_of.contains(name)) << "unexpected file " << name.toStdString();
        EXPECT_EQ(read_all(QDir(out).filePath(name)), single(single_of.at(name))) << name.toStdString();
    }
    // With the other photo of the two still in flight, the dialog says it waits for it. (Both
    // may have come back together, on a busy machine.)
    if (done_at_cancel == 1) {
        // "Stopping after the file being written" is expected only when exactly one photo was done
        // at cancel.
        EXPECT_TRUE(counts.contains(QStringLiteral("Stopping after the file being written")));
    }
    EXPECT_FALSE(closed_while_writing) << "the dialog closed before the writing ended";
}

// Two ways to cancel: clicking the Cancel button, or reject(), which the dialog receives for
// Escape.
INSTANTIATE_TEST_SUITE_P(
    Ways, SaveSetCancel,
    testing::Values(CancelCase{"cancel_button",
                               [](set_saving::SaveSetProgress::Form& progress) {
                                   progress.Buttons->button(QDialogButtonBox::Cancel)->click();
                               }},
                    CancelCase{"escape_key", [](set_saving::SaveSetProgress::Form& progress) { progress.reject(); }}),
    [](const testing::TestParamInfo<CancelCase>& row) { return std::string(row.param.name); });

// A zero-interval timer counts each turn of the event loop. A count above zero shows the window's
// thread ran its events while the set was being written.
TEST_F(SaveSet, TheWindowsThreadKeepsTurningItsEventsWhileTheSetIsWritten) {
    // The set is the same four as in the other tests, so the check also covers the last photo
    // being written.
    make_set_of_four();
    existing_answer = ExistingFiles::ReplaceAll;
    int turns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    ticker.start(0);
    save_set();
    ticker.stop();
    EXPECT_GT(turns, 0) << "the window's thread waited without running its events";
    EXPECT_EQ(read_all(out_path("d")), single("d.jpg"));
}

// A folder named like a's output makes the file uncreatable. File > Save to the same path first
// records the exact report the set must list.
TEST_F(SaveSet, AFileThatCannotBeWrittenIsListedAndTheRestWritten) {
    make_set_of_four();
    // A folder standing under a's name: the file cannot be created.
    ASSERT_TRUE(QDir(out).mkdir(QFileInfo(out_path("a")).fileName()));
    // Filter index 1, as frame_and_save uses for Jpeg saves.
    answer(out_path("a"), 1);
    forms::guarded([this] { form->Save1Click(); });
    ASSERT_EQ(reports.size(), 1u) << "File > Save reports the same target";
    const QString save_report = QString::fromStdString(reports.front());
    reports.clear();

    // ReplaceAll is chosen so the question cannot stop the set before a's failure appears.
    existing_answer = ExistingFiles::ReplaceAll;
    save_set();
    EXPECT_EQ(read_all(out_path("b")), single("b.jpg"));
    EXPECT_EQ(read_all(out_path("d")), single("d.jpg"));
    // Failures are listed in set order, a before c, one per line.
    ASSERT_EQ(failure_lists.size(), 1);
    EXPECT_EQ(failure_lists.front(),
              QStringLiteral("a.jpg: ") + save_report + QStringLiteral("\nc.jpg: ") + corrupt_report);
}

// Two photos share the name beach, and a third already lies in out/ under the name the first
// beach's output would take. None of them may be overwritten.
TEST_F(SaveSet, TwoPhotosOfOneNameBothKeptAndNoPhotoOfTheSetIsWrittenOver) {
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("other")));
    photos.push_back(frame_and_save(write_jpeg("beach.jpg", 640, 480), {}, "beach.jpg", type));
    photos.push_back(frame_and_save(write_jpeg("other/beach.jpg", 480, 640), {}, "other_beach.jpg", type));
    // A photo in the target folder named as the first photo's file would be.
    const QString own_name = QStringLiteral("beach") + size_suffix() + QStringLiteral(".jpg");
    // own_name is "beach" plus suffix plus ".jpg", so the plain output name of the first beach is
    // already taken by a photo of the set.
    QFile::copy(folder.filePath("other/beach.jpg"), QDir(out).filePath(own_name));
    const QByteArray own_bytes = read_all(QDir(out).filePath(own_name));
    photos.push_back(frame_and_save(QDir(out).filePath(own_name), {}, "own.jpg", type));
    save_set();

    // No question is asked, since each output goes to a free name.
    EXPECT_TRUE(existing_questions.isEmpty());
    EXPECT_EQ(read_all(QDir(out).filePath(own_name)), own_bytes) << "a photo of the set was written over";
    const QString stem = QStringLiteral("beach") + size_suffix();
    // The beaches take numbered names _2 and _3, and the photo in out/ gets its own stem with a
    // second suffix.
    EXPECT_EQ(read_all(QDir(out).filePath(stem + "_2.jpg")), single("beach.jpg"));
    EXPECT_EQ(read_all(QDir(out).filePath(stem + "_3.jpg")), single("other_beach.jpg"));
    EXPECT_EQ(read_all(QDir(out).filePath(stem + size_suffix() + ".jpg")), single("own.jpg"));
    EXPECT_TRUE(failure_lists.empty());
}

// Each type and rendering gives the bytes File > Save gives.
struct TypeCase {
    // Used as the test name suffix.
    const char* name;
    FileType type;
    // Whether smooth scaling is on during the single save and the set.
    bool smooth;
};

class SaveSetType : public SaveSet, public testing::WithParamInterface<TypeCase> {};

// Checks that each type and scaling gives the same bytes as a single save.
TEST_P(SaveSetType, WritesTheBytesOfASingleSave) {
    type = GetParam().type;
    // SmoothScaling1 is toggled only when it differs from the case, so every row starts from the
    // state it wants.
    if (form->ui.SmoothScaling1->isChecked() != GetParam().smooth) form->ui.SmoothScaling1->trigger();
    const char* extension = type == FileType::Bmp ? ".bmp" : ".jpg";
    // A 1000 x 700 JPEG dragged by {25, 9}; its reference name carries the extension of the type
    // being tested.
    photos.push_back(frame_and_save(write_jpeg("a.jpg", 1000, 700), {25, 9}, QString("a") + extension, type));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZARVO_PICTURE_FIXTURES "/colour_p3_mosaic.png"),
                            folder.filePath(QStringLiteral("p3.png"))));
    photos.push_back(
        frame_and_save(folder.filePath(QStringLiteral("p3.png")), {-3, 50}, QString("p3") + extension, type));
    ASSERT_TRUE(reports.empty()) << reports.front();
    save_set();

    EXPECT_EQ(read_all(out_path("a")), single(QString("a") + extension));
    EXPECT_EQ(read_all(out_path("p3")), single(QString("p3") + extension));
    EXPECT_TRUE(failure_lists.empty());
}

// The four rows cover both types, each with and without smooth scaling.
INSTANTIATE_TEST_SUITE_P(Types, SaveSetType,
                         testing::Values(TypeCase{"jpeg", FileType::Jpeg, false}, TypeCase{"bmp", FileType::Bmp, false},
                                         TypeCase{"jpeg_smooth", FileType::Jpeg, true},
                                         TypeCase{"bmp_smooth", FileType::Bmp, true}),
                         [](const testing::TestParamInfo<TypeCase>& row) { return std::string(row.param.name); });

}  // namespace

namespace {

// The first set confirms out with Bitmaps; the second dialog must open with both.
TEST_F(SaveSet, TheDialogOpensWithTheFolderAndTypeLastConfirmed) {
    type = FileType::Bmp;
    photos.push_back(frame_and_save(write_jpeg("a.jpg", 640, 480), {}, "a.bmp", type));
    save_set();
    ASSERT_EQ(read_all(out_path("a")), single("a.bmp"));

    QString folder_shown;
    int type_shown = -1;
    bool ok_without_folder = true;
    // The script clears the folder and reads whether OK is still enabled, then returns true. Save
    // Set must treat this as a cancel and ask nothing more.
    set_saving::SaveSetDialog::set_script([&](set_saving::SaveSetDialog::Form& dialog) {
        folder_shown = dialog.Folder->text();
        type_shown = dialog.Type->currentIndex();
        dialog.Folder->clear();
        ok_without_folder = dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled();
        return true;  // OK with no folder is taken as Cancel
    });
    save_set();
    EXPECT_EQ(folder_shown, out);
    EXPECT_EQ(type_shown, 1) << "Bitmaps";
    EXPECT_FALSE(ok_without_folder);
    EXPECT_TRUE(existing_questions.isEmpty()) << "nothing more is asked";
}

}  // namespace

// ---- A folder that cannot take the files, a disk that fills, files that stand ---------------

namespace {

// A small tmpfs mounted on a folder while it lives (root only; false where mounting fails).
class SmallDisk {
public:
    // Mounts a tmpfs of the given size on the folder, so 65536 gives "size=65536". mounted_
    // records whether ::mount succeeded.
    SmallDisk(const QString& folder, std::size_t bytes, bool read_only) : path_(folder.toStdString()) {
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", read_only ? MS_RDONLY : 0, options.c_str()) == 0;
    }
    // Unmounts with MNT_DETACH only when this object mounted, so a failed mount is never undone.
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    // Copying is deleted so only one object can unmount a given mount.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    [[nodiscard]] bool mounted() const { return mounted_; }

private:
    std::string path_;
    bool mounted_ = false;
};

// Save Set's report for a folder refused with this errno, as the standard report shows it.
std::string set_folder_report(const QString& folder, int error) {
    // The trailing "." is appended to match the report as the standard report shows it.
    return set_folder::cannot_write(folder.toStdString(), error) + ".";
}

// How a folder that cannot take the files is laid out: the real thing where this machine can
// (a user without the right, a read-only tmpfs as root), else Save Set's own check answering as
// such a folder would.
enum class Refusal { ReadOnlyFolder, MissingParent, ReadOnlyFileSystem };

// One refusal per row.
struct RefusedCase {
    const char* name;
    Refusal refusal;
};

// Each row checks that a refused folder gives one report before any photo is opened.
class SaveSetRefused : public SaveSet, public testing::WithParamInterface<RefusedCase> {};

// Three photos that open cleanly, so the only report can come from the refused folder.
TEST_P(SaveSetRefused, GivesOneReportAndDecodesNothing) {
    photos.push_back(frame_and_save(write_jpeg("a.jpg", 640, 480), {}, "a.jpg", type));
    photos.push_back(frame_and_save(write_bmp("b.bmp", 500, 700), {}, "b.jpg", type));
    photos.push_back(frame_and_save(write_bmp("c.bmp", 300, 200), {}, "c.jpg", type));
    ASSERT_TRUE(reports.empty()) << reports.front();
    std::string expected;
    std::unique_ptr<SmallDisk> disk;
    switch (GetParam().refusal) {
        case Refusal::ReadOnlyFolder:
            expected = set_folder_report(out, EACCES);
            // Root writes despite file modes, so as root the write probe answers EACCES. Any other
            // user gets out/ reduced to owner read and execute.
            if (::geteuid() == 0) {
                // Root writes anyway: the check answers as the folder would for a user.
                set_saving::set_write_probe([](const std::string&) { return EACCES; });
            } else {
                ASSERT_TRUE(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            }
            break;
        case Refusal::MissingParent:
            // The parent "gone" does not exist. Save Set must report that and must not create it,
            // as the last check confirms.
            out = folder.filePath(QStringLiteral("gone/out"));
            expected = "Cannot save the set in " + out.toStdString() + ": the folder above it does not exist.";
            break;
        case Refusal::ReadOnlyFileSystem:
            expected = set_folder_report(out, EROFS);
            // A 64 KiB read-only tmpfs on out/. When it cannot be mounted, the probe answers EROFS
            // instead.
            disk = std::make_unique<SmallDisk>(out, 65536, true);
            if (!disk->mounted()) set_saving::set_write_probe([](const std::string&) { return EROFS; });
            break;
    }

    // The OpenWatch counts file opens during the save; none means the folder was refused before
    // any photo was decoded.
    const OpenWatch opens;
    forms::guarded([this] { save_set(); });
    // Owner read, write and execute are restored on out/ in every row, including those that never
    // changed them.
    QFile::setPermissions(folder.filePath(QStringLiteral("out")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(opens.opens(), 0) << "a photo was decoded";
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front(), expected);
    EXPECT_TRUE(counts.empty()) << "no progress shown";
    EXPECT_TRUE(failure_lists.empty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("gone"))));
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveSetRefused,
                         testing::Values(RefusedCase{"read_only_folder", Refusal::ReadOnlyFolder},
                                         RefusedCase{"missing_parent", Refusal::MissingParent},
                                         RefusedCase{"read_only_file_system", Refusal::ReadOnlyFileSystem}),
                         [](const testing::TestParamInfo<RefusedCase>& row) { return std::string(row.param.name); });

// out/new is missing but its parent out/ takes files, so Save Set creates it and writes there
// without a report.
TEST_F(SaveSet, AMissingFolderWhoseParentTakesFilesIsCreated) {
    photos.push_back(frame_and_save(write_jpeg("a.jpg", 640, 480), {}, "a.jpg", type));
    out = folder.filePath(QStringLiteral("out/new"));
    save_set();
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(read_all(out_path("a")), single("a.jpg"));
}

// The write(2) the files are written with, running out of room after a budget of bytes.
std::atomic<long long> room_left{0};
// The whole count is taken from the budget before the check, so a write larger than what is left
// fails with ENOSPC and writes nothing. For example, 100 left and a 150-byte write leaves -50, and
// every later write fails as well.
ssize_t write_until_full(int fd, const void* data, std::size_t count) {
    const long long before = room_left.fetch_sub(static_cast<long long>(count));
    if (before < static_cast<long long>(count)) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, count);
}

// One storage kind per row.
struct FullCase {
    const char* name;
    bool tmpfs;  // a real small file system (root), or the write hook
};

class SaveSetDiskFull : public SaveSet, public testing::WithParamInterface<FullCase> {};

// Checks that a disk filling up mid-set stops with one report and leaves only complete files.
TEST_P(SaveSetDiskFull, StopsWithOneReportAndTheFilesWrittenStayComplete) {
    type = FileType::Bmp;
    // Six BMPs, p0 to p5, 400 to 450 pixels wide, each opened with filter 3 and cropped to 320 x
    // 240 at the origin.
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("p%1.bmp").arg(i);
        photos.push_back({write_bmp(name, 400 + 10 * i, 300).toStdString(), 3, [](graphics::Size) {
                              return graphics::SourceRect{0, 0, 320, 240};
                          }});
    }
    const set_saving::SetTarget target{320, 240, false};
    // 54 + 4 × 320 × 240 = 307254 bytes per output file.
    const std::size_t file_bytes = 54 + 4 * 320 * 240;
    // 307254 × 5 / 2 = 768135 bytes: room for two whole files and half of a third.
    const std::size_t room = file_bytes * 5 / 2;  // two files and a half
    std::unique_ptr<SmallDisk> disk;
    if (GetParam().tmpfs) {
        // The tmpfs is made exactly room bytes; if it will not mount the row is skipped.
        disk = std::make_unique<SmallDisk>(out, room, false);
        if (!disk->mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root; the write hook row covers it";
    } else {
        // room_left is reset before the hook is installed, so each run starts with the full
        // budget.
        room_left = static_cast<long long>(room);
        graphics::detail::write_function = write_until_full;
    }
    forms::guarded([&] { set_saving::save_set(form.get(), photos, target); });
    // The write function is set back to ::write right after the save, before any check can end the
    // test.
    graphics::detail::write_function = ::write;

    ASSERT_EQ(reports.size(), 1u) << "one report for the whole save";
    const QStringList written = out_files();
    // At least one file and fewer than six must remain.
    EXPECT_GE(written.size(), 1);
    EXPECT_LT(written.size(), 6);
    // The count in the report must match the files actually left in out/.
    EXPECT_EQ(reports.front(), QStringLiteral("Save Set stopped: Stream write error. %1 of 6 files were written.")
                                   .arg(written.size())
                                   .toStdString());
    // Every remaining file must have the full size and read back as a BMP, so no partial file is
    // left.
    for (const QString& name : written) {
        EXPECT_EQ(QFileInfo(QDir(out).filePath(name)).size(), static_cast<qint64>(file_bytes)) << name.toStdString();
        EXPECT_NO_THROW(static_cast<void>(graphics::read_bmp_file(QDir(out).filePath(name).toStdString())));
    }
    EXPECT_TRUE(failure_lists.empty()) << "the same failure listed for every photo left";
}

INSTANTIATE_TEST_SUITE_P(Disks, SaveSetDiskFull,
                         testing::Values(FullCase{"small_tmpfs", true}, FullCase{"write_hook", false}),
                         [](const testing::TestParamInfo<FullCase>& row) { return std::string(row.param.name); });

// Both outputs already exist and Skip is chosen, so nothing is opened and a single notice says so.
TEST_F(SaveSet, SkipWithEverythingThereSaysNothingWasWritten) {
    photos.push_back(frame_and_save(write_jpeg("a.jpg", 640, 480), {}, "a.jpg", type));
    photos.push_back(frame_and_save(write_bmp("b.bmp", 500, 700), {}, "b.jpg", type));
    ASSERT_TRUE(write_out(QStringLiteral("a") + size_suffix() + QStringLiteral(".jpg"), "older a"));
    ASSERT_TRUE(write_out(QStringLiteral("b") + size_suffix() + QStringLiteral(".jpg"), "older b"));
    existing_answer = ExistingFiles::Skip;
    const OpenWatch opens;
    save_set();
    EXPECT_EQ(opens.opens(), 0);
    EXPECT_EQ(notices, QStringList{QStringLiteral("All 2 files exist already; nothing was written.")});
    EXPECT_EQ(read_all(out_path("a")), QByteArray("older a"));
    EXPECT_TRUE(reports.empty());
}

// With b skipped, a and d written and c failed, the notice counts 2 written and 1 skipped.
TEST_F(SaveSet, SkipSaysHowManyWereWrittenAndHowManySkipped) {
    make_set_of_four();
    existing_answer = ExistingFiles::Skip;
    save_set();
    EXPECT_EQ(notices, QStringList{QStringLiteral("2 files were written; 1 that exists already was skipped.")});
    ASSERT_EQ(failure_lists.size(), 1);  // the corrupt photo is still listed
}

// On a memory card "A_320x480.JPG" is the file "a_320x480.jpg" would write: it is asked about,
// and Skip keeps it.
TEST_F(SaveSet, AFileThatDiffersOnlyInCaseIsAskedAbout) {
    // The file already there uses upper case for the stem, suffix and extension.
    photos.push_back(frame_and_save(write_jpeg("a.jpg", 640, 480), {}, "a.jpg", type));
    const QString standing = QStringLiteral("A") + size_suffix().toUpper() + QStringLiteral(".JPG");
    ASSERT_TRUE(write_out(standing, "older A"));
    existing_answer = ExistingFiles::Skip;
    save_set();
    // The case-only match must bring one question naming the file as it is spelled on disk; Skip
    // keeps it as the only file.
    ASSERT_EQ(existing_questions.size(), 1);
    EXPECT_TRUE(existing_questions.front().contains(standing)) << existing_questions.front().toStdString();
    EXPECT_EQ(out_files(), QStringList{standing});
    EXPECT_EQ(notices, QStringList{QStringLiteral("The file exists already; nothing was written.")});
}

}  // namespace
