#include "about_window/Unit2.h"

#include "main_window/builtin_pictures.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    ui.setupUi(this);
    QFont designed_font = font();
    designed_font.setPixelSize(11);
    setFont(designed_font);

    ui.Image1->set_picture(builtin_pictures::about_picture());
    ui.Memo1->setBackgroundRole(QPalette::Window);
    ui.Memo1->setPlainText(
        QStringLiteral("    Zarvo \n"
                       "    for T5/TX/Treo 650\n"
                       "    Ver. 2.0.0\n"
                       "    Pictures and code by the Zarvo team\n"
                       "    JPEG by libjpeg-turbo, windows by Qt"));
    // The contents (161 x 201) fit without scroll bars; smaller windows scroll them.
    const QSize contents = ui.Contents->size();
    resize(contents);
    move(509, 366);
}
