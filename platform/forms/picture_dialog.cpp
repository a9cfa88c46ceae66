// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/picture_dialog.h"

#include <QFileDialog>
#include <QGridLayout>

#include "platform/forms/picture_preview.h"

namespace forms {

namespace {
// One script is shared by every dialog for the whole run. While it is empty, Execute shows a real
// window.
PictureDialog::Script& script() {
    static PictureDialog::Script s;
    return s;
}
}  // namespace

void PictureDialog::set_script(Script s) { script() = std::move(s); }

QStringList PictureDialog::filter_descriptions() const {
    // Example: "Bitmaps (*.bmp)|*.bmp|All (*.*)|*.*" splits into four parts. The even indexes give
    // "Bitmaps (*.bmp)" and "All (*.*)".
    const QStringList parts = Filter.split('|');
    QStringList descriptions;
    for (qsizetype i = 0; i < parts.size(); i += 2) descriptions << parts[i];
    return descriptions;
}

bool PictureDialog::Execute() {
    if (script()) {
        const std::optional<Answer> answer = script()(*this);
        if (!answer) return false;
        // An answer without file_names falls back to file_name alone, so FileNames is never empty
        // and first() is valid.
        FileNames = answer->file_names.isEmpty() ? QStringList{answer->file_name} : answer->file_names;
        FileName = FileNames.first();
        FilterIndex = answer->filter_index;
        return true;
    }

    QFileDialog dialog(owner_);
    // The preview pane is added to the dialog's own grid layout, which is only reached through the
    // widget-based dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The chosen name need not exist, and saving replaces a file without asking.
    dialog.setFileMode(kind_ == Kind::OpenSeveral ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    if (kind_ == Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    const QStringList descriptions = filter_descriptions();
    dialog.setNameFilters(descriptions);
    // FilterIndex counts from 1. A value outside the descriptions leaves the dialog's default
    // filter selected.
    if (FilterIndex >= 1 && FilterIndex <= descriptions.size()) dialog.selectNameFilter(descriptions[FilterIndex - 1]);
    if (!FileName.isEmpty()) dialog.selectFile(FileName);

    auto* preview = new PicturePreview(&dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        // The pane takes a new column to the right of every existing one and spans all rows.
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    }
    // The dialog is the preview's parent, so the preview is deleted with it when Execute returns.
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::show_file);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileNames = dialog.selectedFiles();
    FileName = FileNames.first();
    // indexOf gives -1 for an unknown filter, which makes FilterIndex 0.
    FilterIndex = static_cast<int>(descriptions.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

}  // namespace forms
