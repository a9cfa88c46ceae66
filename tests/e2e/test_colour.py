# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Colours as shot: a mosaic of sRGB colours stored as Display P3 numbers and tagged with that
profile, as PNG, as HEIC and as JPEG XL (scripts/make-colour-fixtures.py), opened through
File > Open. The picture view shows, and the wallpaper saved as BMP holds, the sRGB colours, not
the numbers stored in the file."""

import os
import shutil

import harness
from harness import PANEL2_LEFT, check

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "pictures")
# Each with the open dialog's own filter for its type.
PICTURES = [("colour_p3_mosaic.png", 5), ("colour_p3_mosaic.heic", 7), ("colour_p3_mosaic.jxl", 9)]
# The same sRGB colours as scripts/make-colour-fixtures.py: 160x160 patches, four by three.
PATCH = 160
COLOURS = [
    [(60, 200, 60), (200, 60, 60), (60, 60, 200), (120, 120, 120)],
    [(200, 200, 60), (60, 200, 200), (200, 60, 200), (240, 240, 240)],
    [(230, 140, 50), (50, 140, 230), (140, 230, 50), (30, 30, 30)],
]
# Two conversions of 8-bit numbers (into Display P3 when the file was made, back on opening).
TOLERANCE = 4
# The 640x480 picture fits the view as 240x179, 2.6666667 picture pixels per view pixel; the
# T5/TX wallpaper is the picture's left 480x480, the first three columns of patches.
SCALE = 640 / 240
WALLPAPER = 480
VIEW_VISIBLE = harness.CLIENT_WIDTH - PANEL2_LEFT - 2


def patches(columns):
    for row, colours in enumerate(COLOURS):
        for column, colour in enumerate(colours[:columns]):
            yield colour, (column * PATCH + PATCH // 2, row * PATCH + PATCH // 2)


def view_shows_srgb(shot):
    """Red and green of each patch as the view shows it (the crop frame tints blue)."""
    for colour, (x, y) in patches(4):
        vx, vy = int(x / SCALE), int(y / SCALE)
        if vx >= VIEW_VISIBLE:
            continue
        if harness.colour_distance(shot.pixel(PANEL2_LEFT + vx, vy)[:2], colour[:2]) > TOLERANCE:
            return False
    return True


def check_stored_numbers_differ(path):
    """The file's own numbers are far from the sRGB colours: showing them unconverted fails."""
    stored = harness.decode_picture(path)
    largest = max(harness.colour_distance(stored.pixel(x, y), colour) for colour, (x, y) in patches(4))
    check(largest >= 20, f"{path}: stored numbers within {largest} levels of sRGB, the test would prove nothing")


def check_wallpaper(path):
    with open(path, "rb") as f:
        data = f.read()
    check(len(data) == 54 + 4 * WALLPAPER * WALLPAPER, f"{path} has {len(data)} bytes")
    saved = harness.decode_picture(path)
    for colour, (x, y) in patches(3):
        seen = saved.pixel(x, y)
        check(harness.colour_distance(seen, colour) <= TOLERANCE, f"{path}: {x},{y} holds {seen}, expected {colour}")


def run(binary, art):
    with harness.Session(binary, art, name="colour") as s:
        s.start_program()
        s.wait_main_window()
        for name, filter_index in PICTURES:
            picture = s.path(name)
            shutil.copyfile(os.path.join(FIXTURES, name), picture)
            check_stored_numbers_differ(picture)

            s.menu("alt+f", "o")
            s.answer_file_dialog(picture, filter_index)
            s.focus(s.main_window)
            s.wait_client(view_shows_srgb, harness.WAIT, f"the picture view to show {name} in sRGB")
            s.check_no_report()

            stem = "wall_" + name.replace(".", "_")
            s.save_wallpaper(s.path(stem), 3)
            saved = s.path(stem + ".bmp")
            harness.wait_until(lambda: os.path.exists(saved), harness.WAIT, f"{stem}.bmp to be written")
            check_wallpaper(saved)
            print(f"{name}: ok")


if __name__ == "__main__":
    harness.main(run)
