# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Three photos with a face at the left, the right and the top of a lawn, named on the command
line. Device > Start on Subject is checked (and Frame Subject's key frames the photo already on
screen); Space goes through the set and File > Save Set... writes it. On screen the frame lies
over each whole face; each saved wallpaper shows its whole face: skin tones, which the lawn has
none of, fill part of it and reach neither side."""

import os
import shutil

import harness
from harness import check

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "subject")
PHOTOS = ["face_left.jpg", "face_right.jpg", "face_top.jpg"]
# The picture view with the crop frame over it (client pixels): the right of the T5/TX window.
VIEW = (336, 0, 236, 300)
# The face covers about 2.5% of a wallpaper framed on it; none of the lawn passes for skin.
SKIN_SHARE = 0.008


def skin(rgb):
    r, g, b = rgb
    return r > 95 and g > 40 and b > 20 and r > g + 15 and r > b + 15


def skin_share(image, left, top, width, height, step=3):
    seen = hits = 0
    for y in range(top, top + height, step):
        for x in range(left, left + width, step):
            seen += 1
            hits += skin(image.pixel(x, y))
    return hits / seen


def whole_face(image, left, top, width, height):
    """The face is held, not cut by a side of the frame: skin fills part of the picture and
    reaches neither its left nor its right edge."""
    edge = max(3, width // 40)
    return (skin_share(image, left, top, width, height) >= SKIN_SHARE
            and skin_share(image, left, top, edge, height, step=1) < 0.01
            and skin_share(image, left + width - edge, top, edge, height, step=1) < 0.01)


def framed_face(shot):
    """The frame (blue merged into the picture) lies over the face and leaves none of it out:
    skin shows under the frame's blue and hardly anywhere outside it."""
    under = outside = 0
    left, top, width, height = VIEW
    for y in range(top, top + height):
        for x in range(left, left + width):
            r, g, b = shot.pixel(x, y)
            if r > 95 and g > 40 and r > g + 15:
                if b >= 250:
                    under += 1
                elif skin((r, g, b)):
                    outside += 1
    return under >= 20 and outside <= 2


def title(s):
    return s.xdotool("getwindowname", s.main_window).strip()


def wait_face(s, index):
    name = PHOTOS[index]
    expected = f"Zarvo - {name} ({index + 1} of {len(PHOTOS)})"
    harness.wait_until(lambda: title(s) == expected, harness.WAIT, f"the title {expected!r}", interval=0.1)
    s.wait_client(framed_face, harness.WAIT, f"the frame over the whole face of {name}")


def frames_each_face(binary, art):
    with harness.Session(binary, art, name="subject") as s:
        paths = []
        for name in PHOTOS:
            paths.append(s.path(name))
            shutil.copyfile(os.path.join(FIXTURES, name), paths[-1])
        s.start_program(*paths)
        s.main_window = s.wait_window(r"^Zarvo - face_left\.jpg \(1 of 3\)$")
        _, _, _, height = s.window_geometry(s.main_window)
        s.menu_bar_height = height - harness.CLIENT_HEIGHT
        s.menu("alt+d", "o")  # Device > Start on Subject
        s.focus(s.main_window)
        s.key("f")  # Frame Subject: the photo on screen goes onto its face too
        wait_face(s, 0)
        for index in (1, 2):
            s.focus(s.main_window)
            s.key("space")
            wait_face(s, index)
        s.check_no_report()
        saves_the_set(s)


def saves_the_set(s):
    folder = s.path("wallpapers")
    os.mkdir(folder)
    for path in s.save_set(folder, [name.replace(".jpg", "_480x480.jpg") for name in PHOTOS]):
        wallpaper = harness.decode_picture(path)
        check((wallpaper.width, wallpaper.height) == (480, 480), f"{path} is {wallpaper.width}x{wallpaper.height}")
        share = skin_share(wallpaper, 0, 0, 480, 480)
        check(whole_face(wallpaper, 0, 0, 480, 480), f"{path} shows no whole face (skin in {share:.1%} of it)")
    s.check_no_report()
    print("each wallpaper shows its face")


def run(binary, art):
    frames_each_face(binary, art)


if __name__ == "__main__":
    harness.main(run)
