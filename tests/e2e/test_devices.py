# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Devices: Treo 650 Phone Mode and PDA Mode rearrange the window and render the wallpaper at
their sizes (a saved BMP has Phone Mode's 320x240), T5/TX comes back, and the rotate button turns
it to landscape."""

import os

import harness
from harness import PANEL2_LEFT, check

# Client pixels of the rotate button's middle: Panel2 4,184 29x21.
ROTATE_BUTTON = (4 + 14, 184 + 10)


def wait_window_size(s, size, what):
    harness.wait_until(lambda: s.window_size() == size, harness.WAIT, f"{what}: window size {size} (it is {s.window_size()})")


def run(binary, art):
    with harness.Session(binary, art, name="devices") as s:
        photo = s.start_with_mosaic()

        # Phone Mode: a 320x240 crop at the photo's corner, shown at 80,162 160x120.
        s.menu("alt+d", "r", "h")
        wait_window_size(s, (583, 571), "Phone Mode")
        s.wait_preview((0, 0, 320, 240), (80, 162, 160, 120), what="Phone Mode preview")
        s.save_wallpaper(s.path("phone"), 3)
        path = s.path("phone.bmp")
        harness.wait_until(lambda: os.path.exists(path), harness.WAIT, "phone.bmp to be written")
        harness.check_bmp(path, 320, 240, (0, 0, 320, 240))

        # PDA Mode: 320x320 at 80,142 160x160.
        s.menu("alt+d", "r", "p")
        s.wait_preview((0, 0, 320, 320), (80, 142, 160, 160), what="PDA Mode preview")
        check(s.window_size() == (583, 571), f"PDA Mode: window size {s.window_size()}")

        # T5/TX again: 480x480 at 58,52, covered by the portrait bezel from x 270.
        s.menu("alt+d", "t")
        s.wait_preview((0, 0, 480, 480), (58, 52, 330, 330), (270 - 58, 330), what="T5/TX preview")
        check(s.window_size() == (583, 571), f"T5/TX: window size {s.window_size()}")

        # The rotate button, with the mouse: landscape, the preview at 116,57 above the landscape
        # bezel (from y 275) and Panel2 at x 500.
        s.click_client(PANEL2_LEFT + ROTATE_BUTTON[0], ROTATE_BUTTON[1])
        wait_window_size(s, (749, 407), "T5/TX landscape")
        s.wait_preview((0, 0, 480, 480), (116, 57, 330, 330), (330, 275 - 57), what="landscape preview")
        s.check_no_report()


if __name__ == "__main__":
    harness.main(run)
