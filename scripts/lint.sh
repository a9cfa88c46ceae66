#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Licence, style and static checks over our own sources (`make lint`): every file's licence
# declared (`reuse lint`), clang-format as .clang-format says, then clang-tidy with the checks in .clang-tidy over the program's sources, read with
# the compile commands of a configured build. Fails on any finding.
#   scripts/lint.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

# A new file without its SPDX header (or a line in .reuse/dep5) fails here.
reuse lint --quiet || { reuse lint; exit 1; }
echo "reuse: every file's licence declared"

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
echo "clang-format: ${#sources[@]} files clean"

mapfile -t units < <(git ls-files 'app/*.cpp' 'about_window/*.cpp' 'builtin_pictures/*.cpp' 'main_window/*.cpp' 'subject/*.cpp' \
                                  'platform/*.cpp' 'tools/*.cpp')
# Findings go to standard output; clang-tidy's counts of suppressed warnings in system headers
# go to standard error and are dropped. xargs fails when any run found something.
printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet --extra-arg=-Wno-error 2>/dev/null
echo "clang-tidy: ${#units[@]} files clean"
