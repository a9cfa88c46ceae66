// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Start-up: a fresh process from exec to Zarvo's main window built and shown, against the same for
// an empty Qt window, in rounds that take turns so both meet the same load. Given
// `--against <another build's bench_startup>`, that build's window takes its turn in each round
// too: the way to time a change to start-up side by side with the build before it.
#include <QApplication>
#include <QWidget>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_window.h"

namespace {

constexpr int kRounds = 21;

// Builds and shows a window, lets it paint, and leaves without tearing anything down: only the
// start counts.
[[noreturn]] void start_and_leave(int argc, char** argv, bool zarvo) {
    QApplication application(argc, argv);
    std::unique_ptr<QWidget> window;
    if (zarvo) {
        window = bench::make_window();
    } else {
        window = std::make_unique<QWidget>();
        window->resize(640, 480);
        window->show();
    }
    QCoreApplication::processEvents();
    std::fflush(stdout);
    std::_Exit(0);
}

struct Cost {
    double wall_ms = 0;
    double cpu_ms = 0;
};

Cost run_child(const std::string& program, const char* mode) {
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(mode), nullptr};
        execv(program.c_str(), argv);
        _exit(127);
    }
    int status = 0;
    rusage used{};
    wait4(child, &status, 0, &used);
    const auto ended = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s %s failed\n", program.c_str(), mode);
        std::exit(1);
    }
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {std::chrono::duration<double, std::milli>(ended - started).count(), ms(used.ru_utime) + ms(used.ru_stime)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Series {
    const char* name;
    std::string program;
    const char* mode;
    std::vector<double> wall;
    std::vector<double> cpu;
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 2 && std::strcmp(argv[1], "--child-empty") == 0) start_and_leave(argc, argv, false);
    if (argc == 2 && std::strcmp(argv[1], "--child-zarvo") == 0) start_and_leave(argc, argv, true);

    const std::string self = "/proc/self/exe";
    std::vector<Series> series{{"empty Qt window", self, "--child-empty", {}, {}},
                               {"Zarvo's window", self, "--child-zarvo", {}, {}}};
    if (argc == 3 && std::strcmp(argv[1], "--against") == 0)
        series.push_back({"Zarvo's window, other build", argv[2], "--child-zarvo", {}, {}});

    for (Series& each : series) run_child(each.program, each.mode);  // caches warm before the rounds
    for (int round = 0; round < kRounds; ++round) {
        for (Series& each : series) {
            const Cost cost = run_child(each.program, each.mode);
            each.wall.push_back(cost.wall_ms);
            each.cpu.push_back(cost.cpu_ms);
        }
    }
    std::printf("start-up, exec to window shown, median of %d rounds:\n", kRounds);
    for (const Series& each : series) {
        std::printf("  %-28s %6.1f ms wall %6.1f ms CPU; %.3f and %.3f times the empty window\n", each.name,
                    median(each.wall), median(each.cpu), median(each.wall) / median(series[0].wall),
                    median(each.cpu) / median(series[0].cpu));
    }
    if (series.size() == 3) {
        std::printf("  this build against the other: %.3f wall, %.3f CPU (target <= 1.02)\n",
                    median(series[1].wall) / median(series[2].wall), median(series[1].cpu) / median(series[2].cpu));
    }
    return 0;
}
