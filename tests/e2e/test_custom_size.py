# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Custom Size: Alt+D, C opens the "Custom Size" dialog; a typed 300 x 400 becomes the target. The
device view shows the wallpaper inside a generic bezel, a drag moves the crop, and File > Save as
BMP writes a 300 x 400 file holding the crop under the frame."""

import os

import harness
from harness import check

WIDTH, HEIGHT = 300, 400
# The portrait device view, 331 x 496, less a bezel of 18 and a margin of 6 on each side.
BOX_WIDTH, BOX_HEIGHT = 331 - 48, 496 - 48


def preview_rect():
    """Where the wallpaper preview sits in the device view: fitted to the box, centred."""
    if WIDTH * BOX_HEIGHT >= HEIGHT * BOX_WIDTH:
        width, height = BOX_WIDTH, (HEIGHT * BOX_WIDTH + WIDTH // 2) // WIDTH
    else:
        width, height = (WIDTH * BOX_HEIGHT + HEIGHT // 2) // HEIGHT, BOX_HEIGHT
    return (331 - width) // 2, (496 - height) // 2, width, height


def shows(crop):
    def condition(shot):
        try:
            harness.check_preview(shot, crop, preview_rect())
            return True
        except harness.Failure:
            return False

    return condition


def run(binary, art):
    with harness.Session(binary, art, name="custom_size") as s:
        photo = s.start_with_mosaic()

        s.menu("alt+d", "c")
        dialog = s.wait_window("^Custom Size$", 10, exclude=[s.main_window])
        s.focus(dialog)
        # The width box has the keyboard with its number selected; Tab selects the height's.
        s.type_text(str(WIDTH))
        s.key("Tab")
        s.type_text(str(HEIGHT))
        s.key("Return")
        s.wait_window_gone(dialog, timeout=10)
        s.check_no_report()

        # Ten steps of 30 x 40 at the view's corner: the crop is 300 x 400 from the photo's corner.
        shot = s.wait_client(shows((0, 0, WIDTH, HEIGHT)), 10, "the preview to show the crop at the corner")
        left, top, width, height = preview_rect()
        bezel = shot.pixel(left - 8, top + height // 2)
        check(max(bezel) < 70, f"the bezel beside the preview is {bezel}, not dark")
        print(f"target {WIDTH}x{HEIGHT}: preview at {preview_rect()}")

        # The frame is 112 x 150 view pixels at Panel2's corner; 60 view pixels right is photo
        # column trunc(60 * 2.6666667) = 160.
        s.drag_client((harness.PANEL2_LEFT + 50, 60), (harness.PANEL2_LEFT + 110, 60), steps=6)
        crop = (160, 0, WIDTH, HEIGHT)
        s.wait_client(shows(crop), 10, "the preview to follow the drag")

        s.save_wallpaper(s.path("wall"), 3)
        path = s.path("wall.bmp")
        expected_bytes = 54 + 4 * WIDTH * HEIGHT
        harness.wait_until(lambda: os.path.exists(path) and os.path.getsize(path) == expected_bytes, 10,
                           "wall.bmp to be written")
        harness.check_bmp(path, WIDTH, HEIGHT, crop)
        print("saved: ok")


if __name__ == "__main__":
    harness.main(run)
