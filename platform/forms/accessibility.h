// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace forms {

// Gives our own controls their roles for assistive technology (a screen reader reaches them
// through Qt's accessibility bridge, AT-SPI on Linux): an ImageControl and a ShapeControl are
// graphics (the bridge has no role for an indicator), a StatusBar a status bar. Their names and
// descriptions are the widgets' accessibleName and accessibleDescription, their value the text
// given to set_accessible_value. Safe to call more than once.
void install_accessible_roles();

// The value a reader reads for one of our controls ("162, 0, 480 by 480"); a change is
// announced to the reader (a value change event), an unchanged value sends nothing.
void set_accessible_value(QWidget* control, const QString& value);
[[nodiscard]] QString accessible_value(const QWidget* control);

// Set a control's name or description, announced to a reader when it changes (Qt announces
// every setting, even of the same text).
void set_accessible_name(QWidget* control, const QString& name);
void set_accessible_description(QWidget* control, const QString& description);

}  // namespace forms
