// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the media types Zarvo opens, separated by ';' as a desktop entry lists them: the build
// writes the menu entry and the software centres' metadata from this, so they never disagree
// with the open dialog.
#include <cstdio>
#include <string>

#include "platform/graphics/formats/format_table.h"

int main() {
    std::string line;
    for (const std::string& type : graphics::media_types()) line += type + ';';
    std::puts(line.c_str());
    return 0;
}
