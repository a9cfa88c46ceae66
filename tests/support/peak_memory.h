// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fstream>
#include <string>

// How far the process's resident memory rose above where it stood when this was made. The
// kernel's high-water mark is reset first, so a peak of an earlier test does not hide this one.
class PeakMemory {
public:
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";
        start_kb_ = status_kb("VmRSS:");
    }

    [[nodiscard]] long grown_kb() const { return status_kb("VmHWM:") - start_kb_; }

private:
    [[nodiscard]] static long status_kb(const std::string& field) {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
        }
        return 0;
    }

    long start_kb_ = 0;
};
