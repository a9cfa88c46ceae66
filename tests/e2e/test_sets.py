# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Three photos named on the command line open as a set: the title gives the photo's name and its
place, Space moves to the next photo and Backspace to the one before, read back from the title
and from the wallpaper preview's pixels. Space at the last photo does not wrap round. File > Save
Set... into a new folder writes the three wallpapers, each at 480x480 in its photo's colour."""

import os

import subprocess

import harness
from harness import check

# (file, colour): three plain photos, one colour each, so the wallpaper tells them apart.
PHOTOS = [("one.jpg", (210, 40, 40)), ("two.jpg", (40, 190, 60)), ("three.jpg", (50, 60, 220))]
# A point well inside the wallpaper preview (T5/TX portrait, left of the bezel), client pixels.
PREVIEW_POINT = (160, 200)


def make_photo(path, rgb):
    subprocess.run(
        [harness.CONVERT, "-size", "640x480", f"xc:rgb{rgb}", "-quality", "95", "-sampling-factor", "1x1", path],
        check=True,
        timeout=30,
    )


def title(s):
    return s.xdotool("getwindowname", s.main_window).strip()


def wait_photo(s, index):
    """Waits until the title names photo `index` (from 0) with its place and the wallpaper shows
    its colour."""
    name, rgb = PHOTOS[index]
    expected = f"Zarvo - {name} ({index + 1} of {len(PHOTOS)})"
    harness.wait_until(lambda: title(s) == expected, harness.WAIT, f"the title {expected!r}", interval=0.1)
    s.wait_client(
        lambda shot: harness.colour_distance(shot.pixel(*PREVIEW_POINT), rgb) <= 24, harness.WAIT, f"the wallpaper of {name}"
    )


def moves_through_the_set(binary, art):
    with harness.Session(binary, art, name="sets") as s:
        paths = []
        for name, rgb in PHOTOS:
            paths.append(s.path(name))
            make_photo(paths[-1], rgb)
        s.start_program(*paths)
        s.main_window = s.wait_window(r"^Zarvo - one\.jpg \(1 of 3\)$")
        _, _, width, height = s.window_geometry(s.main_window)
        check(width == harness.CLIENT_WIDTH, f"main window {width} wide, expected {harness.CLIENT_WIDTH}")
        s.menu_bar_height = height - harness.CLIENT_HEIGHT
        s.focus(s.main_window)
        wait_photo(s, 0)
        for key, index in (("space", 1), ("space", 2), ("BackSpace", 1), ("BackSpace", 0), ("space", 1)):
            s.focus(s.main_window)
            s.key(key)
            wait_photo(s, index)
        # Space at the last photo stays there: Backspace then gives the one before it, not the first.
        s.key("space")
        wait_photo(s, 2)
        s.key("space")
        s.key("BackSpace")
        wait_photo(s, 1)
        s.check_no_report()
        s.check_running()
        saves_the_set(s)


def saves_the_set(s):
    folder = s.path("wallpapers")
    os.mkdir(folder)
    paths = s.save_set(folder, [name.replace(".jpg", "_480x480.jpg") for name, _ in PHOTOS])
    for path, (_, rgb) in zip(paths, PHOTOS):
        check(harness.picture_size(path) == (480, 480), f"{path} is {harness.picture_size(path)}")
        seen = harness.decode_picture(path).pixel(240, 240)
        check(harness.colour_distance(seen, rgb) <= 24, f"{path} holds {seen}, expected {rgb}")
    check(sorted(os.listdir(folder)) == sorted(n.replace(".jpg", "_480x480.jpg") for n, _ in PHOTOS),
          f"the folder holds {sorted(os.listdir(folder))}")
    s.check_no_report()
    print("Save Set wrote the three wallpapers")


def run(binary, art):
    moves_through_the_set(binary, art)


if __name__ == "__main__":
    harness.main(run)
