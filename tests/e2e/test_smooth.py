# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Smooth scaling: a photo of one-pixel black and yellow stripes, its crop reduced by half. By
nearest pixel the wallpaper keeps one stripe of each two and shows one flat colour; Alt+D, S checks
"Smooth scaling" and the wallpaper turns to the stripes' mean, a dark yellow; Alt+D, S again brings
the nearest-pixel render back."""

import struct

import harness
from harness import PANEL2_LEFT, check

WIDTH, HEIGHT = 1920, 1440  # view 240x180: 8 photo pixels per view pixel
BLACK, YELLOW = (0, 0, 0), (255, 255, 0)
MEAN = (128, 128, 0)
# A point of the T5/TX wallpaper preview (58,57 330x330) clear of the bezel.
PREVIEW_POINT = (58 + 100, 57 + 150)
# The zoom bar: Panel2 35,185 201x21; its right arrow is at its right end.
ZOOM_RIGHT_ARROW = (PANEL2_LEFT + 35 + 201 - 8, 185 + 10)
FRAME_AT_20_STEPS = 960 // 8


def write_stripes(path):
    row = b"".join(bytes((0, 255, 255)) if x % 2 else bytes((0, 0, 0)) for x in range(WIDTH))
    pixels = row * HEIGHT
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54) + info + pixels)


def near(rgb, want, tolerance=6):
    return harness.colour_distance(rgb, want) <= tolerance


def preview_shows(*colours):
    return lambda shot: any(near(shot.pixel(*PREVIEW_POINT), c) for c in colours)


def frame_width(shot, vy=60):
    """Tinted (blue) columns along one row of the picture view."""
    return sum(1 for x in range(harness.CLIENT_WIDTH - PANEL2_LEFT) if shot.pixel(PANEL2_LEFT + x, vy)[2] >= 200)


def run(binary, art):
    with harness.Session(binary, art, name="smooth") as s:
        photo = s.path("stripes.bmp")
        write_stripes(photo)
        s.start_program()
        s.wait_main_window()
        s.menu("alt+f", "o")
        s.answer_file_dialog(photo, 3)
        s.focus(s.main_window)
        s.wait_client(preview_shows(BLACK, YELLOW), 20, "the wallpaper of the opened stripes")

        # Ten clicks on the right arrow: 20 zoom steps, a 960x960 crop to 480x480.
        for _ in range(10):
            s.click_client(*ZOOM_RIGHT_ARROW)
        s.wait_client(lambda shot: frame_width(shot) >= FRAME_AT_20_STEPS - 2, 10, "the frame at 20 zoom steps")
        shot = s.client_shot()
        check(preview_shows(BLACK, YELLOW)(shot), f"nearest pixel shows {shot.pixel(*PREVIEW_POINT)}, not one stripe")

        s.menu("alt+d", "s")
        s.wait_client(preview_shows(MEAN), 10, f"the smooth render's {MEAN}")
        s.menu("alt+d", "s")
        s.wait_client(preview_shows(BLACK, YELLOW), 10, "the nearest-pixel render again")
        s.check_no_report()


if __name__ == "__main__":
    harness.main(run)
