// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include "about_window/Unit2.h"
#include "tests/support/form_fixture.h"

TEST_F(FormTest, AboutIsOneModelessWindowThatKeepsItsText) {
    TForm2 about;
    Form2 = &about;
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.windowTitle(), "About");
    // The image's 121-pixel height plus a 4-pixel gap puts the memo's top at 125, and 125 + 76
    // gives the 201-pixel height that the second test expects for the whole window.
    EXPECT_EQ(about.pos(), QPoint(509, 366));
    const QStringList lines = about.ui.Memo1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "    Zarvo ");
    EXPECT_EQ(lines[1], "    for T5/TX/Treo 650");
    EXPECT_EQ(lines[2], "    Ver. 2.0.0");
    for (const QString& line : lines) EXPECT_TRUE(line.startsWith("    "));
    // The memo stays editable, so the text appended further down must still be there after the
    // window is closed and reopened.
    EXPECT_FALSE(about.ui.Memo1->isReadOnly());
    EXPECT_EQ(about.ui.Image1->geometry(), QRect(0, 0, 161, 121));
    EXPECT_EQ(about.ui.Memo1->geometry(), QRect(0, 125, 161, 76));
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);

    form->show();
    // A second click while the window is already shown must leave that same window showing and the
    // main window visible beside it.
    form->About1Click();
    form->About1Click();
    EXPECT_TRUE(about.isVisible());
    EXPECT_TRUE(form->isVisible());  // modeless: the main window stays
    about.ui.Memo1->appendPlainText("typed");
    about.move(600, 400);
    // Closing only hides the dialog. The next click shows the same object again with the typed
    // text still there.
    about.close();
    EXPECT_FALSE(about.isVisible());
    form->About1Click();
    EXPECT_TRUE(about.isVisible());
    EXPECT_TRUE(about.ui.Memo1->toPlainText().endsWith("typed"));
    // Clearing the global keeps it from pointing at this stack object once the test ends.
    Form2 = nullptr;
}

TEST_F(FormTest, AboutScrollsOnlyWhenSmallerThanItsContents) {
    TForm2 about;
    about.show();
    QApplication::processEvents();
    EXPECT_EQ(about.size(), QSize(161, 201)) << about.width() << "x" << about.height();
    EXPECT_FALSE(about.ui.Scroller->horizontalScrollBar()->isVisible());
    // 100 x 100 is smaller than the 161 x 201 contents in both directions, so both bars appear. At
    // 300 x 300 neither is needed.
    about.resize(100, 100);
    QApplication::processEvents();
    EXPECT_TRUE(about.ui.Scroller->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(about.ui.Scroller->verticalScrollBar()->isVisible());
    about.resize(300, 300);
    QApplication::processEvents();
    EXPECT_FALSE(about.ui.Scroller->verticalScrollBar()->isVisible());
}

TEST_F(FormTest, AboutMemoHasTheButtonFaceAndShowsFiveWholeIndentedLines) {
    TForm2 about;
    about.show();
    QApplication::processEvents();
    QPlainTextEdit& memo = *about.ui.Memo1;
    const QImage shot = memo.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // cursorRect gives viewport pixels, but the grab covers the whole memo with its frame, so this
    // offset maps one onto the other.
    const QPoint origin = memo.viewport()->geometry().topLeft();
    const QRgb face = about.palette().color(QPalette::Button).rgb();
    // Right of every line, inside the sunken border.
    EXPECT_EQ(shot.pixel(memo.width() - 4, memo.height() / 2), face);
    EXPECT_NE(face, qRgb(255, 255, 255));

    int lines = 0;
    for (QTextBlock block = memo.document()->firstBlock(); block.isValid(); block = block.next(), ++lines) {
        EXPECT_TRUE(block.text().startsWith("    ")) << lines;
        EXPECT_EQ(block.layout()->lineCount(), 1) << "line " << lines + 1 << " wraps: " << block.text().toStdString();
        QTextCursor end(block);
        end.movePosition(QTextCursor::EndOfBlock);
        QTextCursor start(block);
        const QRect first = memo.cursorRect(start);
        const QRect last = memo.cursorRect(end);  // viewport pixels
        EXPECT_GE(first.top(), 0) << lines;
        EXPECT_LT(last.bottom(), memo.viewport()->height()) << "line " << lines + 1 << " is cut off";
        EXPECT_LT(last.right(), memo.viewport()->width()) << lines;
        // As painted: the line has ink in its band, and none of it left of the indent.
        int ink_left = shot.width();
        for (int y = first.top(); y <= first.bottom(); ++y) {
            for (int x = 0; x < memo.viewport()->width(); ++x) {
                // Any pixel darker than grey 100 counts as ink. The smallest such x is where the
                // line's text starts.
                if (qGray(shot.pixel(origin.x() + x, origin.y() + y)) < 100) ink_left = std::min(ink_left, x);
            }
        }
        EXPECT_LT(ink_left, last.right()) << "line " << lines + 1 << " shows no text";
        // The indent's four spaces must leave more than 8 pixels of blank between the block's
        // start and its first ink.
        EXPECT_GT(ink_left, first.right() + 8) << "line " << lines + 1 << " has lost its indent";
    }
    EXPECT_EQ(lines, 5);
}
