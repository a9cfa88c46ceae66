# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""The open dialog's preview pane with a camera-size photo: selecting the 4000x3000 photo shows its
size in the pane's caption and the photo reduced in the pane, "Preview" shows the photo at natural
size in its own window titled with that size, Esc closes it, and after the dialog is cancelled the
program runs on with nothing reported."""

import re
import subprocess

import harness
from harness import check

WIDTH, HEIGHT = 4000, 3000
# Four flat patches in the photo's top-left corner, which the preview window shows at natural
# size; the rest is grey. (left, top, colour)
PATCH_WIDTH, PATCH_HEIGHT = 400, 300
PATCHES = [
    (0, 0, (220, 30, 30)),
    (400, 0, (30, 200, 30)),
    (0, 300, (30, 30, 220)),
    (400, 300, (230, 220, 40)),
]
GREY = (128, 128, 128)
# A grey point of the photo that the 1000x750 preview window still shows.
GREY_POINT = (880, 640)
CAPTION = f"({WIDTH}x{HEIGHT})"


def make_camera_photo(path):
    args = [harness.CONVERT, "-size", f"{WIDTH}x{HEIGHT}", "xc:rgb(%d,%d,%d)" % GREY]
    for left, top, (r, g, b) in PATCHES:
        args += ["-fill", f"rgb({r},{g},{b})", "-draw", f"rectangle {left},{top} {left + PATCH_WIDTH - 1},{top + PATCH_HEIGHT - 1}"]
    subprocess.run(args + ["-quality", "90", path], check=True, timeout=120)


def samples():
    """Photo points to check in the preview window, each with its colour: the patches' centres and
    a grey point. The window's margins shift the photo by a few pixels, far less than a patch."""
    points = [((left + PATCH_WIDTH // 2, top + PATCH_HEIGHT // 2), colour) for left, top, colour in PATCHES]
    return points + [(GREY_POINT, GREY)]


def pane_thumbnail_problem(shot):
    """Why the pane's thumbnail (at the dialog's right) does not show the photo, or None.

    The thumbnail's red patch is found by its colour; the other patches and the grey must lie
    beside it, as in the photo."""
    red = PATCHES[0][2]
    pane_left = shot.width - 200
    reds = [
        (x, y)
        for y in range(shot.height // 2)
        for x in range(pane_left, shot.width)
        if harness.colour_distance(shot.pixel(x, y), red) <= 40
    ]
    if len(reds) < 20:
        return f"no red patch in the pane ({len(reds)} red pixels)"
    left, top = min(x for x, _ in reds), min(y for _, y in reds)
    width, height = max(x for x, _ in reds) - left + 1, max(y for _, y in reds) - top + 1
    expected = [
        ((left + (px // PATCH_WIDTH + 0.5) * width, top + (py // PATCH_HEIGHT + 0.5) * height), colour) for px, py, colour in PATCHES
    ]
    expected.append(((left + 5 * width, top + 5 * height), GREY))
    for (x, y), colour in expected:
        seen = shot.pixel(int(x), int(y))
        if harness.colour_distance(seen, colour) > 40:
            return f"the pane's thumbnail shows {seen} at dialog {int(x)},{int(y)}, expected {colour}"
    return None


def normalised(text):
    # OCR may read the x as X or a multiplication sign, and put spaces inside the brackets.
    return re.sub(r"\s+", "", text).replace("X", "x").replace("\u00d7", "x")


def run(binary, art):
    with harness.Session(binary, art, name="preview") as s:
        photo = s.path("camera.jpg")
        make_camera_photo(photo)
        s.start_program()
        s.wait_main_window()

        s.menu("alt+f", "o")
        dialog = s.wait_file_dialog()
        # Click the photo in the file list, where OCR finds its name once the list has it. (Its
        # name typed in the name field would select it without making it the current file, and the
        # pane follows the current file.)
        _, _, _, dialog_height = s.window_geometry(dialog)
        found = harness.wait_until(
            lambda: s.find_words(dialog, lambda word, x, y: word == "camera.jpg" and 40 < y < dialog_height - 80),
            harness.WAIT,
            "the file list to show camera.jpg",
            interval=0.2,
        )
        s.click_screen(*found[0])
        read = [""]

        def caption_shows_size():
            # The caption is the pane's first line, at the dialog's top right.
            shot = s.window_shot(dialog)
            read[0] = normalised(harness.ocr(shot.crop(shot.width - 200, 8, 200, 32)))
            return CAPTION in read[0]

        try:
            harness.wait_until(caption_shows_size, harness.WAIT, f"the pane's caption to read {CAPTION}", interval=0.2)
        except harness.Failure as e:
            raise harness.Failure(f"{e}; it reads {read[0]!r}")

        problem = [None]

        def thumbnail_shows_photo():
            problem[0] = pane_thumbnail_problem(s.window_shot(dialog))
            return problem[0] is None

        try:
            harness.wait_until(thumbnail_shows_photo, harness.WAIT, "the pane to show the photo", interval=0.2)
        except harness.Failure as e:
            raise harness.Failure(f"{e}; {problem[0]}")

        # Press the pane's "Preview" button, found by its text.
        found = harness.wait_until(
            lambda: s.find_words(dialog, lambda word, x, y: word == "Preview"), harness.WAIT, "the Preview button", interval=0.2
        )
        s.click_screen(*found[0])

        view = s.wait_window(r"^\(%dx%d\)$" % (WIDTH, HEIGHT))
        miss = [None]

        def shows_photo():
            s.check_running()
            shot = s.window_shot(view)
            for (px, py), colour in samples():
                # The photo sits at the window's top left, inside the layout's margin and the
                # scroll area's frame.
                seen = shot.pixel(px + 12, py + 12)
                if harness.colour_distance(seen, colour) > 24:
                    miss[0] = f"photo {px},{py} shows {seen}, expected {colour}"
                    return False
            return True

        try:
            harness.wait_until(shows_photo, harness.WAIT, "the preview window to show the photo", interval=0.2)
        except harness.Failure as e:
            raise harness.Failure(f"{e}; {miss[0]}")

        s.focus(view)
        s.key("Escape")
        s.wait_window_gone(view)

        s.focus(dialog)
        s.key("Escape")
        s.wait_window_gone(dialog)
        s.check_no_report()


if __name__ == "__main__":
    harness.main(run)
