# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""A photo named on the command line opens right after the main window shows, as File > Open would
with the filter its extension suits: the frame is shown and the wallpaper rendered. Qt's own
options still work beside it (several photos open as a set: test_sets.py). The names a file
manager hands over open too: a JPEG extension beside .jpg (.jfif) and no extension at all, read by
the content. A name with another extension, a text file with no extension or a missing file gives
the standard report, and the program goes on. The window's X11 class is the menu entry's
StartupWMClass, so the two are one application in the dock."""

import configparser
import os
import re
import shutil
import subprocess

import harness
from harness import check
from test_open import FRAME_TINT, check_opened, is_tinted, view_pixel

# (name, the file named, what it holds: "jpeg" (a JPEG photo), "text" or None (no file), the
# report's first words)
REPORTS = [
    ("unknown_extension", "photo.gif", "text", "Unknown picture file extension (.gif)"),
    ("text_without_extension", "notes", "text", "Unknown picture file extension"),
    ("missing_file", "gone.jpg", None, "Cannot open file /"),
]

# The JPEG photo under names a file manager hands over.
OPENED_NAMES = ["photo.JPG", "photo.jfif", "photo"]

DESKTOP_ENTRY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "org.zarvo.Zarvo.desktop.in")


def window_class(s):
    """The main window's WM_CLASS: (instance, class)."""
    out = subprocess.run(["xprop", "-id", str(s.main_window), "WM_CLASS"], env=s.env, capture_output=True, text=True,
                         timeout=20).stdout
    return tuple(re.findall(r'"([^"]*)"', out))


def check_window_class(s):
    entry = configparser.ConfigParser(interpolation=None, delimiters=("=",))
    entry.optionxform = str
    entry.read(DESKTOP_ENTRY, encoding="utf-8")
    wanted = entry["Desktop Entry"].get("StartupWMClass")
    found = window_class(s)
    print(f"WM_CLASS {found}, the menu entry's StartupWMClass {wanted!r}")
    check(len(found) == 2 and found[1] == wanted, f"the window's class {found} is not the entry's {wanted!r}")


def opens_photo(binary, art, name):
    with harness.Session(binary, art, name="command-line") as s:
        photo = s.path(name)
        harness.make_mosaic(s.path("mosaic.jpg"))
        shutil.copy(s.path("mosaic.jpg"), photo)
        # -platform is Qt's and must not be taken for the photo.
        s.start_program("-platform", "xcb", photo)
        s.wait_main_window()
        shot = s.wait_client(lambda shot: is_tinted(view_pixel(shot, FRAME_TINT // 2, FRAME_TINT // 2)), 20,
                             f"the crop frame over {name}")
        check_opened(shot)
        s.check_no_report()
        if name == OPENED_NAMES[0]:
            check_window_class(s)


def wait_main_window_beside_a_box(s, timeout=20):
    """The main window and a report both titled Zarvo: the main window is the one of its width."""

    def both():
        s.check_running()
        windows = s.find_windows("^Zarvo$")
        mains = [w for w in windows if s.window_size(w)[0] == harness.CLIENT_WIDTH]
        return mains[0] if mains and len(windows) >= 2 else None

    s.main_window = harness.wait_until(both, timeout, "the main window and a report", interval=0.1)
    s.menu_bar_height = s.window_size()[1] - harness.CLIENT_HEIGHT


def reports(binary, art, name, file_name, content, message):
    with harness.Session(binary, art, name=f"command-line-{name}") as s:
        path = s.path(file_name)
        if content == "jpeg":
            harness.make_mosaic(s.path("photo.jpg"))
            shutil.copy(s.path("photo.jpg"), path)
        elif content == "text":
            with open(path, "w", encoding="utf-8") as f:
                f.write("Buy milk.\nCall the card shop about the wallpapers.\n")
        s.start_program(path)
        wait_main_window_beside_a_box(s)
        box, text = s.wait_report()
        print(f"{name}: the box reads {text!r}")
        check(message in text, f"{name}: the box reads {text!r}, expected {message!r}")
        s.focus(box)
        s.key("Return")
        s.wait_window_gone(box)
        s.check_running()
        check(s.find_windows("^Zarvo$") == [s.main_window], f"{name}: the main window is gone after the report")
        # Nothing opened: no crop frame over the picture view.
        shot = s.client_shot()
        check(not is_tinted(view_pixel(shot, FRAME_TINT // 2, FRAME_TINT // 2)), f"{name}: a crop frame shows")


def run(binary, art):
    for name in OPENED_NAMES:
        opens_photo(binary, art, name)
    for case in REPORTS:
        reports(binary, art, *case)


if __name__ == "__main__":
    harness.main(run)
