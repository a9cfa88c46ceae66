#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "form_fixture.h"
#include "platform/forms/picture_preview.h"
#include "platform/graphics/bmp_writer.h"
#include "platform/graphics/file_io.h"

struct FitCase {
    const char* name;
    QSize picture, expected;
};

class FitInside : public testing::TestWithParam<FitCase> {};

TEST_P(FitInside, NaturalSizeWhenItFitsElseReducedInProportion) {
    EXPECT_EQ(forms::fit_inside(GetParam().picture, {164, 164}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Pictures, FitInside,
                         testing::Values(FitCase{"small", {64, 48}, {64, 48}}, FitCase{"exact", {164, 164}, {164, 164}},
                                         FitCase{"wide", {640, 480}, {164, 123}},
                                         FitCase{"tall", {480, 640}, {123, 164}},
                                         FitCase{"thin_line", {6000, 1}, {164, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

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

TEST_F(FormTest, DialogsStartAtTheFirstFilterAndRememberTheLastChoice) {
    EXPECT_EQ(form->OpenPictureDialog1.FilterIndex, 1);
    EXPECT_EQ(form->OpenPictureDialog1.filter_descriptions(),
              (QStringList{"JPEG Image File (*.jpg)", "JPEG Image File (*.jpeg)", "Bitmaps (*.bmp)"}));
    EXPECT_EQ(form->SavePictureDialog1.filter_descriptions().size(), 3);
    const QString path = write_bmp("photo.bmp", 64, 48);
    open(path, 3);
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
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen_filter = dialog->selectedNameFilter();
        if (auto* pane = dialog->findChild<forms::PicturePreview*>()) {
            pane->show_file(path);
            seen_caption = pane->caption();
        }
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_TRUE(form->OpenPictureDialog1.Execute());
    EXPECT_EQ(seen_filter, "Bitmaps (*.bmp)");
    EXPECT_EQ(seen_caption, " (64x48)");
    EXPECT_EQ(form->OpenPictureDialog1.FileName, path);
    EXPECT_EQ(form->OpenPictureDialog1.FilterIndex, 3);
}
