# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""A photo named on the command line opens right after the main window shows, as File > Open would
with the filter its extension suits: the frame is shown and the wallpaper rendered. Qt's own
options still work beside it (several photos open as a set: test_sets.py). A name with another
extension or a missing file gives the standard report, and the program goes on."""

import shutil

import harness
from harness import check
from test_open import FRAME_TINT, check_opened, is_tinted, view_pixel

# (name, the file named, whether it exists (a JPEG photo), the report's first words)
REPORTS = [
    ("unknown_extension", "photo.gif", True, "Unknown picture file extension (.gif)"),
    ("missing_file", "gone.jpg", False, "Cannot open file /"),
]


def opens_photo(binary, art):
    with harness.Session(binary, art, name="command-line") as s:
        photo = s.path("photo.JPG")
        harness.make_mosaic(photo)
        # -platform is Qt's and must not be taken for the photo.
        s.start_program("-platform", "xcb", photo)
        s.wait_main_window()
        shot = s.wait_client(lambda shot: is_tinted(view_pixel(shot, FRAME_TINT // 2, FRAME_TINT // 2)), 20, "the crop frame")
        check_opened(shot)
        s.check_no_report()


def wait_main_window_beside_a_box(s, timeout=20):
    """The main window and a report both titled Zarvo: the main window is the one of its width."""

    def both():
        s.check_running()
        windows = s.find_windows("^Zarvo$")
        mains = [w for w in windows if s.window_size(w)[0] == harness.CLIENT_WIDTH]
        return mains[0] if mains and len(windows) >= 2 else None

    s.main_window = harness.wait_until(both, timeout, "the main window and a report", interval=0.1)
    s.menu_bar_height = s.window_size()[1] - harness.CLIENT_HEIGHT


def reports(binary, art, name, file_name, exists, message):
    with harness.Session(binary, art, name=f"command-line-{name}") as s:
        path = s.path(file_name)
        if exists:
            harness.make_mosaic(s.path("photo.jpg"))
            shutil.copy(s.path("photo.jpg"), path)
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
    opens_photo(binary, art)
    for case in REPORTS:
        reports(binary, art, *case)


if __name__ == "__main__":
    harness.main(run)
