# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Saving: File > Save with each file type writes the 480x480 wallpaper under the typed name with
that type's extension added: JPEG for .jpg and .jpeg, a 32-bit BMP for .bmp. Saving over an
existing file replaces it without asking."""

import os
import subprocess
import time

import harness
from harness import check

WIDTH = HEIGHT = 480
CROP = (0, 0, 480, 480)

# (name, file type in the dialog, file written)
CASES = [
    ("jpg", 1, "wall.jpg"),
    ("jpeg", 2, "wall.jpeg"),
    ("bmp", 3, "wall.bmp"),
]


# The preview at start-up: 58,57 330x330, covered by the bezel from client x 270.
PREVIEW = (58, 57, 330, 330)
PREVIEW_VISIBLE = (270 - 58, 330)


def replaced(path):
    """Whether wall.bmp holds the moved crop: photo column 80 onwards, so red at its left."""
    try:
        return harness.decode_picture(path).pixel(40, 80)[0] > 20
    except (subprocess.CalledProcessError, harness.Failure):
        return False  # not there or not complete yet


def check_jpeg(path):
    with open(path, "rb") as f:
        head = f.read(3)
    check(head[:2] == b"\xff\xd8", f"{path} starts with {head.hex()}, not a JPEG")
    size = harness.picture_size(path)
    check(size == (WIDTH, HEIGHT), f"{path} is {size}, expected {WIDTH}x{HEIGHT}")
    harness.check_wallpaper_file(path, WIDTH, HEIGHT, CROP)


def check_bmp(path, crop=CROP):
    harness.check_bmp(path, WIDTH, HEIGHT, crop, bits=32)


def run(binary, art):
    with harness.Session(binary, art, name="save") as s:
        photo = s.start_with_mosaic()

        for name, filter_index, written in CASES:
            started = time.monotonic()
            s.save_wallpaper(s.path("wall"), filter_index)
            path = s.path(written)
            harness.wait_until(lambda: os.path.exists(path), harness.WAIT, f"{written} to be written")
            others = sorted(f for f in os.listdir(s.folder) if f.startswith("wall") and f not in {c[2] for c in CASES})
            check(not others, f"{name}: unexpected files {others}")
            (check_bmp if written.endswith(".bmp") else check_jpeg)(path)
            print(f"{name}: ok ({time.monotonic() - started:.1f} s)")

        # Again as BMP after a crop change: no question, the file holds the new crop.
        s.drag_client((harness.PANEL2_LEFT + 90, 90), (harness.PANEL2_LEFT + 90 + 30, 90), steps=6)
        # 30 view pixels right: the crop starts at photo column trunc(30 * 2.6666667) = 80, and the
        # preview shows it before the save.
        s.wait_preview((80, 0, 480, 480), PREVIEW, PREVIEW_VISIBLE, what="preview of the moved crop")
        s.save_wallpaper(s.path("wall"), 3)
        s.check_no_report()
        path = s.path("wall.bmp")
        harness.wait_until(lambda: replaced(path), harness.WAIT, "wall.bmp to be replaced")
        check_bmp(path, (80, 0, 480, 480))
        print("bmp over the last one: ok")


if __name__ == "__main__":
    harness.main(run)
