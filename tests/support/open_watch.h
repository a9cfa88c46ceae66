// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Counts the opens of files for reading, through the hook the graphics code calls on each.
#include <functional>
#include <string>
#include <utility>

#include "platform/graphics/core/file_io_hooks.h"

// Counts open_for_reading's opens while it lives; on the first, runs `on_first_open` if set.
class OpenWatch {
public:
    explicit OpenWatch(std::function<void(const std::string&)> on_first_open = {}) {
        on_first_open_ = std::move(on_first_open);
        opens_ = 0;
        graphics::detail::opened_for_reading = [](const std::string& path) {
            if (++opens_ == 1 && on_first_open_) on_first_open_(path);
        };
    }
    ~OpenWatch() {
        graphics::detail::opened_for_reading = nullptr;
        on_first_open_ = {};
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    [[nodiscard]] int opens() const { return opens_; }

private:
    static inline int opens_ = 0;
    static inline std::function<void(const std::string&)> on_first_open_;
};
