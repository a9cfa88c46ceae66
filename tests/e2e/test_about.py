# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""About: Alt+A shows the window titled "About" beside the main window, which keeps working; the
program still exits with status 0 through File > Exit while it is open."""

import harness
from harness import check


def run(binary, art):
    with harness.Session(binary, art, name="about") as s:
        s.start_program()
        s.wait_main_window()
        s.menu("alt+a")
        about = s.wait_window("^About$", 10)
        _, _, width, height = s.window_geometry(about)
        check((width, height) == (161, 201), f"About window {width}x{height}, expected 161x201")
        # About is not modal: the main window's menu still answers.
        s.check_no_report()
        s.menu("alt+f", "e")
        status = s.wait_exit()
        check(status == 0, f"File > Exit with About open ended the program with status {status}, expected 0")


if __name__ == "__main__":
    harness.main(run)
