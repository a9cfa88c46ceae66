// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/custom_size_dialog.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <array>

#include "device_profiles/device_profiles.h"

namespace {

// The script is a function-local static, so set_script and every Execute share one, built on first
// use. While it is empty, Execute shows the real window.
CustomSizeDialog::Script& script() {
    static CustomSizeDialog::Script current;
    return current;
}

struct CommonSize {
    const char* group;
    int width, height;
};

// The list shows these in this order, after its leading "Choose..." entry. Each item carries its
// size as a QSize in its item data.
constexpr std::array<CommonSize, 11> kCommonSizes{{
    {"Phone", 1080, 2400},
    {"Phone", 1170, 2532},
    {"Phone", 1290, 2796},
    {"Phone", 1440, 3200},
    {"Phone", 1080, 1920},
    {"Phone", 720, 1600},
    {"Tablet", 2048, 1536},
    {"Tablet", 2560, 1600},
    {"Desktop", 1920, 1080},
    {"Desktop", 2560, 1440},
    {"Desktop", 3840, 2160},
}};

// Both boxes share one range, so setValue clamps any size outside it, including a size taken from
// the list.
QSpinBox* pixel_box(QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(device_profiles::kCustomMinSide, device_profiles::kCustomMaxSide);
    return box;
}

}  // namespace

CustomSizeDialog::Form::Form(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Custom Size"));
    setModal(true);
    Width = pixel_box(this);
    Height = pixel_box(this);
    CommonSizes = new QComboBox(this);
    // The first entry only names the list; choosing a size fills both boxes.
    CommonSizes->addItem(QStringLiteral("Choose..."));
    for (const CommonSize& size : kCommonSizes) {
        CommonSizes->addItem(
            QStringLiteral("%1 %2 x %3").arg(QLatin1String(size.group)).arg(size.width).arg(size.height),
            QSize(size.width, size.height));
    }
    connect(CommonSizes, &QComboBox::activated, this, [this](int index) {
        const QSize size = CommonSizes->itemData(index).toSize();
        // "Choose..." carries no data, so toSize gives an invalid QSize. That size counts as
        // empty, and the boxes keep their values.
        if (size.isEmpty()) return;
        Width->setValue(size.width());
        Height->setValue(size.height());
    });
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Width"), Width);
    fields->addRow(QStringLiteral("&Height"), Height);
    fields->addRow(QStringLiteral("Common &sizes"), CommonSizes);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(Buttons);
    // With this order, Tab runs from Width to Height, then to the list, then to the buttons.
    setTabOrder(Width, Height);
    setTabOrder(Height, CommonSizes);
}

void CustomSizeDialog::set_script(Script s) { script() = std::move(s); }

bool CustomSizeDialog::Execute() {
    // Each call builds a fresh form that starts from the last confirmed size, for example 1080 x
    // 2400 before any confirmation.
    Form form(owner_);
    form.Width->setValue(Width);
    form.Height->setValue(Height);
    form.Width->setFocus(Qt::OtherFocusReason);
    form.Width->selectAll();  // typing replaces the number

    // When a script is set, it answers in place of exec, so the modal loop never runs.
    const bool confirmed = script() ? script()(form) : form.exec() == QDialog::Accepted;
    if (!confirmed) return false;
    // A half-typed number is taken as the box would take it on leaving it.
    form.Width->interpretText();
    form.Height->interpretText();
    // Width and Height change only on confirmation, so Cancel leaves the previous size in place.
    Width = form.Width->value();
    Height = form.Height->value();
    return true;
}
