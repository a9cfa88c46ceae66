// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_window/Unit2.h"

#include "builtin_pictures/builtin_pictures.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    ui.setupUi(this);
    QFont designed_font = font();
    designed_font.setPixelSize(11);
    setFont(designed_font);

    ui.Image1->set_picture(builtin_pictures::about_picture());
    // The memo's face is the button face; its text area paints with the Base colour.
    QPalette memo_colours = ui.Memo1->palette();
    memo_colours.setColor(QPalette::Base, memo_colours.color(QPalette::Button));
    ui.Memo1->setPalette(memo_colours);
    ui.Memo1->setPlainText(
        QStringLiteral("    Zarvo \n"
                       "    for T5/TX/Treo 650\n"
                       "    Ver. 2.0.0\n"
                       "    Art, code: Zarvo team\n"
                       "    Uses Qt, libjpeg-turbo"));
    // Unit2.ui gives the size, at which the contents fit without scroll bars (smaller windows
    // scroll them); a form's place is not set by its .ui.
    move(509, 366);
}
