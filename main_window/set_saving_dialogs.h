// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <functional>

#include "main_window/set_naming.h"
#include "main_window/set_saving.h"

// The questions Save Set asks and what it shows while it writes. Each can be answered by a
// script instead of a window, so tests work them offscreen.
namespace set_saving {

// "Save Set": the folder to write into and the type of the files. It opens with the folder and
// type last confirmed in this run (at first, the first photo's folder and JPEG).
class SaveSetDialog {
public:
    // The dialog's controls, built fresh for each Execute.
    class Form : public QDialog {
    public:
        explicit Form(QWidget* owner);
        QLineEdit* Folder = nullptr;
        QPushButton* Browse = nullptr;
        QComboBox* Type = nullptr;  // "JPEG Image File (*.jpg)", "Bitmaps (*.bmp)"
        QDialogButtonBox* Buttons = nullptr;
    };

    // Works the form as a user would; returns true for OK, false for Cancel.
    using Script = std::function<bool(Form&)>;

    QString Folder;
    FileType Type = FileType::Jpeg;

    // Shows the dialog modally; true when the user confirmed (Folder and Type updated).
    [[nodiscard]] bool Execute(QWidget* owner);

    // While a script is set, Execute asks it instead of showing the window.
    static void set_script(Script script);
};

// The one question about files that stand already: replace them all, skip them, or cancel.
class ExistingFilesQuestion {
public:
    // Reads the box as a user would and gives the answer.
    using Script = std::function<set_naming::ExistingFiles(QMessageBox&)>;

    // `names` are the files that stand in `folder`.
    [[nodiscard]] static set_naming::ExistingFiles ask(QWidget* owner, const QStringList& names, const QString& folder);
    static void set_script(Script script);
};

// The progress of the writing: the photo and "k of n", a bar, and Cancel. With a script set the
// dialog is never shown; the script is called on the window's thread after every change, and
// may press Cancel.
class SaveSetProgress {
public:
    class Form : public QDialog {
    public:
        explicit Form(QWidget* owner);
        QLabel* Photo = nullptr;  // the photo's file name
        QLabel* Count = nullptr;  // "k of n"
        QProgressBar* Bar = nullptr;
        QDialogButtonBox* Buttons = nullptr;  // Cancel

        // Escape and the close box press Cancel; the dialog stays until the writing has ended.
        void reject() override;
    };
    using Script = std::function<void(Form&)>;
    static void set_script(Script script);
    [[nodiscard]] static const Script& script();
};

// The list shown at the end of the photos that were not saved, one line each:
// "<photo file name>: <the report Open or Save gives>".
class FailureList {
public:
    class Form : public QDialog {
    public:
        explicit Form(QWidget* owner, const QStringList& lines);
        QLabel* Summary = nullptr;
        QPlainTextEdit* List = nullptr;
        QDialogButtonBox* Buttons = nullptr;
    };
    using Script = std::function<void(Form&)>;
    static void show(QWidget* owner, const QStringList& lines);
    static void set_script(Script script);
};

// A word at the end of a save that skipped files: how many were written and how many skipped,
// or that nothing was written because every file exists already.
class SaveSetNotice {
public:
    using Script = std::function<void(QMessageBox&)>;
    static void show(QWidget* owner, const QString& text);
    static void set_script(Script script);
};

}  // namespace set_saving
