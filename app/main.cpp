// Zarvo: turns a photograph into a wallpaper for a handheld device.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <exception>

#include "about_window/Unit2.h"
#include "builtin_pictures/builtin_pictures.h"
#include "main_window/Unit1.h"
#include "platform/forms/report.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setApplicationName(QString::fromStdString(forms::application_title(argc > 0 ? argv[0] : "Zarvo")));
    // The About window must not keep the program alive once the main window has closed.
    application.setQuitOnLastWindowClosed(false);

    try {
        application.setWindowIcon(QPixmap::fromImage(builtin_pictures::window_icon()));
        TForm1 main_window;
        Form1 = &main_window;
        TForm2 about_window;
        Form2 = &about_window;
        main_window.show();
        // Photos named on the command line open as a set, in their order, as soon as the loop
        // runs; Qt has already taken its own options (-platform and the like) out of the arguments.
        const QStringList arguments = QApplication::arguments();
        if (arguments.size() > 1) emit main_window.files_to_open(arguments.mid(1));
        const int status = application.exec();
        Form1 = nullptr;
        Form2 = nullptr;
        return status;
    } catch (const std::exception& e) {
        // Start-up failed (a device picture is missing or unreadable): report it and say so.
        forms::show_report(e.what());
        return 1;
    }
}
