// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace forms {

// The picture open and save dialogs: a file dialog with a pane beside the file list that
// previews the selected picture and gives its size. The dialog remembers the last confirmed
// file name and filter for the rest of the run. Tests answer it with a script instead of a
// window, so every handler that uses one runs offscreen.
class PictureDialog {
public:
    // OpenSeveral lets the user select several existing files at once.
    enum class Kind { Open, OpenSeveral, Save };

    struct Answer {
        QString file_name;
        int filter_index = 1;
        QStringList file_names = {};  // OpenSeveral: every file selected, in order (empty: file_name alone)
    };
    // Returns the user's answer, or nothing for Cancel.
    using Script = std::function<std::optional<Answer>(const PictureDialog&)>;

    PictureDialog(Kind kind, QWidget* owner) : kind_(kind), owner_(owner) {}

    // "Description (*.ext)|*.ext|..." pairs; FilterIndex counts them from 1.
    QString Filter;
    int FilterIndex = 1;
    QString FileName;
    // Every file confirmed, in order: FileName alone except for OpenSeveral.
    QStringList FileNames;

    // Shows the dialog modally; true when the user confirmed (FileName and FilterIndex updated).
    [[nodiscard]] bool Execute();

    [[nodiscard]] QStringList filter_descriptions() const;

    // While a script is set, Execute asks it instead of showing a window.
    static void set_script(Script script);

private:
    Kind kind_;
    QWidget* owner_;
};

}  // namespace forms
