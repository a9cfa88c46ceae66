#include <QApplication>
#include <QScrollBar>
#include "about_window/Unit2.h"
#include "form_fixture.h"

TEST_F(FormTest, AboutIsOneModelessWindowThatKeepsItsText) {
    TForm2 about;
    Form2 = &about;
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.pos(), QPoint(509, 366));
    const QStringList lines = about.ui.Memo1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "    Zarvo ");
    EXPECT_EQ(lines[1], "    for T5/TX/Treo 650");
    EXPECT_EQ(lines[2], "    Ver. 2.0.0");
    for (const QString& line : lines) EXPECT_TRUE(line.startsWith("    "));
    EXPECT_FALSE(about.ui.Memo1->isReadOnly());
    EXPECT_EQ(about.ui.Image1->geometry(), QRect(0, 0, 161, 121));
    EXPECT_EQ(about.ui.Memo1->geometry(), QRect(0, 125, 161, 76));
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);

    form->show();
    form->About1Click();
    form->About1Click();
    EXPECT_TRUE(about.isVisible());
    EXPECT_TRUE(form->isVisible());  // modeless: the main window stays
    about.ui.Memo1->appendPlainText("typed");
    about.move(600, 400);
    about.close();
    EXPECT_FALSE(about.isVisible());
    form->About1Click();
    EXPECT_TRUE(about.isVisible());
    EXPECT_TRUE(about.ui.Memo1->toPlainText().endsWith("typed"));
    Form2 = nullptr;
}

TEST_F(FormTest, AboutScrollsOnlyWhenSmallerThanItsContents) {
    TForm2 about;
    about.show();
    QApplication::processEvents();
    EXPECT_EQ(about.size(), QSize(161, 201)) << about.width() << "x" << about.height();
    EXPECT_FALSE(about.ui.Scroller->horizontalScrollBar()->isVisible());
    about.resize(100, 100);
    QApplication::processEvents();
    EXPECT_TRUE(about.ui.Scroller->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(about.ui.Scroller->verticalScrollBar()->isVisible());
    about.resize(300, 300);
    QApplication::processEvents();
    EXPECT_FALSE(about.ui.Scroller->verticalScrollBar()->isVisible());
}
