# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Cropping: dragging the frame beyond the window stops it at the view's right edge, the status bar
tells the crop's corner in photo pixels and the preview follows; a click on the zoom bar's left
arrow shrinks the crop by one step."""

import re

import harness
from harness import PANEL2_LEFT, check

# A 640x480 photo: view 240x179 at Panel2 0,0, 2.6666667 photo pixels per view pixel; the 480x480
# crop is a 179x179 frame, which can go right as far as 240 - 179 = 61.
FRAME_SIZE = 179
FRAME_RIGHTMOST = 61
PREVIEW = (58, 57, 330, 330)
PREVIEW_VISIBLE = (270 - 58, 330)
# The zoom bar: Panel2 35,185 201x21; its left arrow is at its left end.
ZOOM_LEFT_ARROW = (PANEL2_LEFT + 35 + 8, 185 + 10)


def tinted(shot, vx, vy):
    return shot.pixel(PANEL2_LEFT + vx, vy)[2] == 255


def tint_extent(shot, vy=100, vx=100):
    """The tinted columns along row vy and rows along column vx of the view, as (first, last)."""
    columns = [x for x in range(harness.CLIENT_WIDTH - PANEL2_LEFT) if tinted(shot, x, vy)]
    rows = [y for y in range(179) if tinted(shot, vx, y)]
    check(columns and rows, "no tinted frame in the view")
    return (columns[0], columns[-1]), (rows[0], rows[-1])


def status_text(shot):
    text = harness.ocr(shot.crop(0, 496, 200, 19))
    # The panels' sunken edges may read as bars, and X as x.
    return re.sub(r"[\s|\[\]]+", " ", text).strip().upper()


def run(binary, art):
    with harness.Session(binary, art, name="crop") as s:
        photo = s.start_with_mosaic()

        # Grab the frame in its middle and drag it far to the right, past the window's edge.
        grip = (PANEL2_LEFT + FRAME_SIZE // 2, FRAME_SIZE // 2)
        s.drag_client(grip, (900, FRAME_SIZE // 2 + 40), steps=15)

        read = [""]

        def status_reads_corner(shot):
            text = read[0] = status_text(shot)
            return re.search(r"\bX=160\b", text) and re.search(r"\bY=0\b", text)

        try:
            shot = s.wait_client(status_reads_corner, harness.WAIT, "the status bar to read X=160 Y=0")
        except harness.Failure as e:
            raise harness.Failure(f"{e}; it reads {read[0]!r}")
        columns, rows = tint_extent(shot)
        # Dragged 40 pixels down too, but the frame is as high as the view can hold it.
        check(columns == (FRAME_RIGHTMOST, harness.CLIENT_WIDTH - PANEL2_LEFT - 1), f"frame tint over view columns {columns}, expected from {FRAME_RIGHTMOST} to the window's edge")
        check(rows == (0, FRAME_SIZE - 2), f"frame tint over view rows {rows}, expected 0..{FRAME_SIZE - 2}")
        harness.check_preview(shot, (160, 0, 480, 480), PREVIEW, PREVIEW_VISIBLE)

        # One zoom step less: a 432x432 crop, a frame of trunc(432 / 2.6666667) = 161 pixels at the same
        # corner, now starting at photo column trunc(61 * 2.6666667) = 162.
        s.click_client(*ZOOM_LEFT_ARROW)
        expected = ((FRAME_RIGHTMOST, FRAME_RIGHTMOST + 161 - 2), (0, 161 - 2))
        shot = s.wait_client(lambda shot: tint_extent(shot) == expected, harness.WAIT, f"the frame tint to cover {expected}")
        harness.check_preview(shot, (162, 0, 432, 432), PREVIEW, PREVIEW_VISIBLE)
        s.check_no_report()


if __name__ == "__main__":
    harness.main(run)
