// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QSpinBox>
#include <functional>

// The "Custom Size" dialog: width and height of a wallpaper target in pixels, with a list of
// common screen sizes that fills both. It opens with the size last confirmed in this run.
// Tests answer it with a script that works the dialog's controls instead of showing it.
class CustomSizeDialog {
public:
    // The dialog's controls, built fresh for each Execute.
    class Form : public QDialog {
    public:
        explicit Form(QWidget* owner);
        QSpinBox* Width = nullptr;
        QSpinBox* Height = nullptr;
        QComboBox* CommonSizes = nullptr;
        QDialogButtonBox* Buttons = nullptr;
    };

    // Works the form as a user would; returns true for OK, false for Cancel.
    using Script = std::function<bool(Form&)>;

    explicit CustomSizeDialog(QWidget* owner) : owner_(owner) {}

    int Width = 1080;
    int Height = 2400;

    // Shows the dialog modally; true when the user confirmed (Width and Height updated).
    [[nodiscard]] bool Execute();

    // While a script is set, Execute asks it instead of showing the window.
    static void set_script(Script script);

private:
    QWidget* owner_;
};
