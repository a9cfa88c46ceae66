// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

class QMenuBar;

namespace forms {

// Gives each caption of one menu level an access key: in order, the first letter or digit
// (case ignored) not yet taken at that level, marked with '&'. A caption with none free stays
// as it is. {"File", "Device", "About"} -> {"&File", "&Device", "&About"}.
[[nodiscard]] std::vector<std::string> assign_access_keys(const std::vector<std::string>& captions);

// Applies assign_access_keys to the menu bar and, level by level, to every menu below it.
void assign_access_keys(QMenuBar* menu_bar);

}  // namespace forms
