"""`cmake --install` (what `make install` runs) into a temporary DESTDIR: exactly the program, its
device pictures, the menu entry and the hicolor icons under the prefix, for the default prefix and
another one; the menu entry passes desktop-file-validate, and the program started as the entry
says (its Exec, in its Path) shows its window and opens the photo it is given."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import harness  # noqa: E402
from harness import check  # noqa: E402
from installed_files import check_installed_files, read_desktop_entry  # noqa: E402
from test_open import FRAME_TINT, check_opened, is_tinted, view_pixel  # noqa: E402

PREFIXES = ("/usr/local", "/opt/zarvo")


def install(cmake, build, destdir, prefix):
    env = dict(os.environ, DESTDIR=destdir)
    out = subprocess.run(
        [cmake, "--install", build, "--prefix", prefix, "--strip"], env=env, capture_output=True, text=True, timeout=300
    )
    check(out.returncode == 0, f"cmake --install --prefix {prefix} failed:\n{out.stdout}{out.stderr}")


def start_from_menu_entry(destdir, prefix, art):
    """Runs the entry's Exec in its Path (both under destdir), once bare and once with a photo."""
    entry = read_desktop_entry(destdir + f"{prefix}/share/applications/zarvo.desktop")
    program, field = entry["Exec"].split()
    check(field == "%f", f"Exec ends in {field!r}")
    folder = destdir + entry["Path"]
    with harness.Session(destdir + program, art, with_device_pictures=False, name="installed") as s:
        s.start_program(cwd=folder)
        s.wait_main_window()
        s.menu("alt+f", "e")
        check(s.wait_exit() == 0, "the installed program did not end with status 0")
    with harness.Session(destdir + program, art, with_device_pictures=False, name="installed-photo") as s:
        photo = s.path("photo.jpg")
        harness.make_mosaic(photo)
        s.start_program(photo, cwd=folder)
        s.wait_main_window()
        shot = s.wait_client(lambda shot: is_tinted(view_pixel(shot, FRAME_TINT // 2, FRAME_TINT // 2)), 20, "the crop frame")
        check_opened(shot)
        s.check_no_report()


def run(cmake, build, art):
    for prefix in PREFIXES:
        with tempfile.TemporaryDirectory(prefix="zarvo-install-") as destdir:
            install(cmake, build, destdir, prefix)
            check_installed_files(destdir, prefix, art)
            print(f"{prefix}: installed files ok")
            if prefix == PREFIXES[0]:
                start_from_menu_entry(destdir, prefix, art)
                print(f"{prefix}: started from its menu entry")


if __name__ == "__main__":
    harness.main(run, ("cmake", "build folder", "art folder"))
