// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest runs first and strips the flags it recognises from argc and argv, so
    // QApplication never sees them.
    QApplication application(argc, argv);
    application.setApplicationName("Zarvo");
    return RUN_ALL_TESTS();
}
