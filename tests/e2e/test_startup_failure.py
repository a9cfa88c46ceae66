# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up failure: a device picture missing from the working folder, with no data folder beside
the program either, gives a message box naming it; after Enter the program exits with status 1,
and the main window never shows. The program runs as a copy in a folder of its own, away from the
build's data folder (build/share/zarvo)."""

import os
import shutil
import time

import harness
from harness import check

# (name, device pictures in the folder, the message)
CASES = [
    ("no_device_pictures", [], "Cannot open file t5.bmp."),
    ("no_treo_picture", ["t5.bmp", "t5_ro.bmp"], "Cannot open file Treo650.bmp."),
]


def run_case(binary, art, name, pictures, message):
    with harness.Session(binary, art, with_device_pictures=False, name=f"startup-failure-{name}") as s:
        for picture in pictures:
            shutil.copy(os.path.join(art, picture), s.folder)
        lone = os.path.join(s.folder, "lone", "bin")
        os.makedirs(lone)
        s.binary = shutil.copy(binary, lone)
        s.start_program()
        box = s.wait_window("^Zarvo$")
        _, _, width, height = s.window_geometry(box)
        # The main window has the same title; the box is the smaller one.
        check(width != harness.CLIENT_WIDTH, f"{name}: the main window appeared ({width}x{height}), not a message box")
        text = s.read_box(box, expected=message)
        print(f"{name}: the box reads {text!r}")
        check(message in text, f"{name}: the box reads {text!r}, expected {message!r}")
        windows = s.find_windows("^Zarvo$")
        check(windows == [box], f"{name}: windows titled Zarvo besides the box: {windows}")

        s.focus(box)
        s.key("Return")
        status = s.wait_exit()
        check(status == 1, f"{name}: exit status {status} after the box, expected 1")


def run(binary, art):
    for case in CASES:
        started = time.monotonic()
        run_case(binary, art, *case)
        print(f"{case[0]}: ok ({time.monotonic() - started:.1f} s)")


if __name__ == "__main__":
    harness.main(run)
