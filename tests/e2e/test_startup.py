# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up: the main window shows the device picture and the portrait bezel, and File > Exit ends
the program with status 0."""

import os

import harness
from harness import check

# The bezel overlay starts at client x 270; the device view clips it at 331.
BEZEL_LEFT = 270
DEVICE_VIEW_WIDTH = 331
DEVICE_VIEW_HEIGHT = 496


def run(binary, art):
    device = harness.decode_picture(os.path.join(art, "startup_device.jpg"))
    bezel = harness.decode_picture(os.path.join(art, "bezel_portrait.bmp"))

    with harness.Session(binary, art, name="startup") as s:
        s.start_program()
        window = s.wait_main_window()
        x, y, _, _ = s.window_geometry(window)
        check((x, y) == (262, 113), f"main window at {x},{y}, expected 262,113")

        shot = s.client_shot()
        # Left of the bezel the device picture shows as it is; the JPEG decoders may differ slightly.
        worst = (0, (0, 0))
        for cy in range(0, DEVICE_VIEW_HEIGHT, 3):
            for cx in range(0, BEZEL_LEFT, 3):
                d = harness.colour_distance(shot.pixel(cx, cy), device.pixel(cx, cy))
                worst = max(worst, (d, (cx, cy)))
        check(worst[0] <= 16, f"device picture differs by {worst[0]} at client {worst[1]}")

        # The bezel is a bitmap: the same pixels, nearly exactly.
        mismatches = []
        for cy in range(DEVICE_VIEW_HEIGHT):
            for cx in range(BEZEL_LEFT, DEVICE_VIEW_WIDTH):
                if harness.colour_distance(shot.pixel(cx, cy), bezel.pixel(cx - BEZEL_LEFT, cy)) > 2:
                    mismatches.append((cx, cy))
        check(not mismatches, f"{len(mismatches)} bezel pixels differ, first at client {mismatches[:3]}")

        # Nothing is open yet: the status bar is empty.
        status = harness.ocr(shot.crop(0, 496, 200, 19)).strip()
        check("X=" not in status and "Y=" not in status, f"status bar reads {status!r} before any drag")

        s.menu("alt+f", "e")
        status = s.wait_exit()
        check(status == 0, f"File > Exit ended the program with status {status}, expected 0")


if __name__ == "__main__":
    harness.main(run)
