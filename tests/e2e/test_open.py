# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Opening a 640x480 photo: the picture view shows it reduced, the crop frame tints its top-left
square blue, and the preview shows the photo's top-left 480x480 region. A file that cannot be
read gives a message box; the program carries on and opens the next photo as usual."""

import harness
from harness import PANEL2_LEFT, check

# A 640x480 photo fits the view as 240x179 (2.6666667 photo pixels per view pixel) at Panel2 0,0,
# and the 480x480 crop as a 179x179 frame, tinted over 178x178 pixels.
SCALE = 640 / 240
VIEW_HEIGHT = 179
FRAME_TINT = 178
# Only 238 of the view's columns lie inside the window.
VIEW_VISIBLE = harness.CLIENT_WIDTH - PANEL2_LEFT
# The preview at start-up: 58,57 330x330, covered by the bezel from client x 270.
PREVIEW = (58, 57, 330, 330)
PREVIEW_VISIBLE = (270 - 58, 330)


def view_pixel(shot, vx, vy):
    return shot.pixel(PANEL2_LEFT + vx, vy)


def is_tinted(rgb):
    return rgb[2] == 255


# (name, bytes of the file or None for no file, what the message box says first)
BAD_FILES = [
    ("not_a_jpeg", b"not a picture at all\n" * 10, "JPEG error #52."),
    ("missing", None, "Cannot open file /"),
]


def check_opened(shot):
    # Every patch at its place in the view; inside the frame blue is 255 and red and green stay.
    for row in range(harness.MOSAIC_ROWS):
        for column in range(harness.MOSAIC_COLUMNS):
            vx = int((column + 0.5) * harness.PATCH_WIDTH / SCALE)
            vy = int((row + 0.5) * harness.PATCH_HEIGHT / SCALE)
            if vx >= VIEW_VISIBLE:
                continue
            rgb = view_pixel(shot, vx, vy)
            inside = vx < FRAME_TINT and vy < FRAME_TINT
            where = f"view {vx},{vy}"
            check(is_tinted(rgb) == inside, f"{where}: colour {rgb}, expected {'in' if inside else 'out'}side the frame's tint")
            harness.check_patch(rgb, (column, row), where, ignore_blue=inside)

    # The tint ends exactly with the frame's width - 1 and height - 1.
    check(is_tinted(view_pixel(shot, FRAME_TINT - 1, 100)), "frame tint missing at its right edge")
    check(not is_tinted(view_pixel(shot, FRAME_TINT, 100)), "frame tint reaches past its right edge")
    check(is_tinted(view_pixel(shot, 100, FRAME_TINT - 1)), "frame tint missing at its bottom edge")
    check(not is_tinted(view_pixel(shot, 100, FRAME_TINT)), "frame tint reaches past its bottom edge")
    # Below the 179 rows of the view, Panel2 shows no picture.
    below = view_pixel(shot, 100, VIEW_HEIGHT + 1)
    check(harness.nearest_patch(below)[1] > 24, f"picture colour {below} below the view")

    harness.check_preview(shot, (0, 0, 480, 480), PREVIEW, PREVIEW_VISIBLE)


def check_bad_file(s, name, content, message):
    path = s.path(f"{name}.jpg")
    if content is not None:
        with open(path, "wb") as f:
            f.write(content)
    s.open_picture(path, expect_report=True)
    box, text = s.wait_report(expected=message)
    check(message in text and text.endswith("."), f"{name}: the box reads {text!r}, expected {message!r} ... '.'")
    s.focus(box)
    s.key("Return")
    s.wait_window_gone(box)
    s.check_running()


def run(binary, art):
    with harness.Session(binary, art, name="open") as s:
        photo = s.start_with_mosaic()
        check_opened(s.wait_preview((0, 0, 480, 480), PREVIEW, PREVIEW_VISIBLE))

        for case in BAD_FILES:
            check_bad_file(s, *case)

        s.open_picture(photo)
        check_opened(s.wait_preview((0, 0, 480, 480), PREVIEW, PREVIEW_VISIBLE))


if __name__ == "__main__":
    harness.main(run)
