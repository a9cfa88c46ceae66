# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""The zoom bar's keyboard: after a photo is opened the bar has the keyboard without a click;
Left, Home, End and Right move it the way they point and the frame and the preview follow; Tab goes
to the rotate button and back to the bar."""

import harness
from harness import PANEL2_LEFT, check

# A 640x480 photo: view 240x179 at Panel2 0,0, 2.6666667 photo pixels per view pixel, zoom bar
# 0..10 at 10 (a 480x480 crop, a 179x179 frame). One step is 48 photo pixels.
PREVIEW = (58, 57, 330, 330)
PREVIEW_VISIBLE = (270 - 58, 330)


def frame_size(steps):
    return int(steps * 48 / 2.6666667)


def tinted(shot, vx, vy):
    return shot.pixel(PANEL2_LEFT + vx, vy)[2] == 255


def tint_width(shot):
    """How many view columns along row 1 are tinted, counted from the view's left edge."""
    width = 0
    while width < 240 and tinted(shot, width, 1):
        width += 1
    return width


def expect_frame(s, steps, what):
    # The fill leaves the frame's last column untouched.
    expected = max(0, frame_size(steps) - 1)
    shot = s.wait_client(lambda shot: tint_width(shot) == expected, 10, f"{what}: a frame tint {expected} wide")
    if steps * 48 > max(harness.PATCH_WIDTH, harness.PATCH_HEIGHT):  # a patch centre lies in the crop
        harness.check_preview(shot, (0, 0, steps * 48, steps * 48), PREVIEW, PREVIEW_VISIBLE, what=what)
    return shot


def run(binary, art):
    with harness.Session(binary, art, name="zoomkeys") as s:
        photo = s.start_with_mosaic()
        expect_frame(s, 10, "after opening")

        # No click anywhere: the keys reach the bar.
        s.focus(s.main_window)
        s.key("Left")
        expect_frame(s, 9, "Left")
        s.key("Left", "Left")
        expect_frame(s, 7, "Left twice more")
        s.key("End")
        expect_frame(s, 10, "End")
        s.key("Right")  # already at the maximum
        s.key("Home")
        expect_frame(s, 0, "Home")
        s.key("Right")
        expect_frame(s, 1, "Right")

        # Tab goes to the rotate button and back: the bar has the keys again.
        s.key("Tab", "Tab", "Right")
        expect_frame(s, 2, "Tab, Tab, Right")
        s.check_no_report()


if __name__ == "__main__":
    harness.main(run)
