// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "ui_Unit2.h"

// The About window: a picture over a few editable lines about the program. Created hidden at
// start-up; its close box hides it, so it keeps its place, size and text until the program ends.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    Ui::TForm2 ui;
};

extern TForm2* Form2;
