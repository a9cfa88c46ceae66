// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/graphics/core/errors.h"

// The message of the graphics::Error a call throws, or "" when it throws none.
[[nodiscard]] std::string error_of(auto&& call) {
    try {
        (void)call();
    } catch (const graphics::Error& e) {
        return e.what();
    }
    return "";
}
