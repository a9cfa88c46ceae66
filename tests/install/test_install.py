# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""`cmake --install` (what `make install` runs) into a temporary DESTDIR: exactly the program, its
device pictures, the menu entry, the metadata, the manual page and the icons under the prefix, for
the default prefix and another one. The installed program then behaves as an installed program
should: started from an unrelated folder it finds its device pictures and opens a PNG and a HEIC;
a device picture in the working folder wins over the installed one; without the data folder it
reports the missing picture and exits with status 1; and --help, --version, an unknown option and
"--" do what the conventions say, the first three with no display at all."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import harness  # noqa: E402
from harness import check  # noqa: E402
from installed_files import FREE_SOFTWARE, LICENCE_LINE, check_installed_files  # noqa: E402
from test_colour import FIXTURES, view_shows_srgb  # noqa: E402

PREFIXES = ("/usr/local", "/opt/zarvo")
VERSION = "2.0.0"
# A device picture of one flat colour, to tell it from the installed one.
OWN_T5_COLOUR = (200, 40, 160)


def install(cmake, build, destdir, prefix):
    env = dict(os.environ, DESTDIR=destdir)
    out = subprocess.run(
        [cmake, "--install", build, "--prefix", prefix, "--strip"], env=env, capture_output=True, text=True, timeout=300
    )
    check(out.returncode == 0, f"cmake --install --prefix {prefix} failed:\n{out.stdout}{out.stderr}")


def without_display(program, *args):
    """Runs the program with no display of any kind, as from a text console or a script."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    return subprocess.run([program, *args], env=env, cwd="/", capture_output=True, text=True, timeout=60, stdin=subprocess.DEVNULL)


def check_command_line(program):
    out = without_display(program, "--help")
    check(out.returncode == 0 and out.stdout.startswith("Usage: zarvo") and not out.stderr,
          f"--help: status {out.returncode}, stdout {out.stdout!r}, stderr {out.stderr!r}")
    check("--version" in out.stdout and "--" in out.stdout, f"--help does not list the options: {out.stdout!r}")
    out = without_display(program, "--version")
    expected = f"Zarvo {VERSION}\nCopyright (C) 2026 Zarvo developers.\n{LICENCE_LINE}\n" + "\n".join(FREE_SOFTWARE) + "\n"
    check(out.returncode == 0 and out.stdout == expected and not out.stderr,
          f"--version: status {out.returncode}, stdout {out.stdout!r}, stderr {out.stderr!r}")
    out = without_display(program, "--no-such-option", "photo.jpg")
    lines = out.stderr.splitlines()
    check(out.returncode == 2 and not out.stdout and len(lines) == 2 and "no-such-option" in lines[0] and "--help" in lines[1],
          f"an unknown option: status {out.returncode}, stdout {out.stdout!r}, stderr {out.stderr!r}")
    print("command line: --help, --version and an unknown option answer without a display")


def open_elsewhere(program, art, name, photo_name, in_root):
    """Starts the installed program on a copy of a colour fixture, in / with the photo's full path
    or in the photo's folder (without device pictures) after "--" with its bare name, and waits
    for its colours."""
    with harness.Session(program, art, with_device_pictures=False, name=f"installed-{photo_name}") as s:
        photo = s.path(photo_name)
        shutil.copyfile(os.path.join(FIXTURES, name), photo)
        if in_root:
            s.start_program(photo, cwd="/")
        else:
            s.start_program("--", photo_name)
        s.wait_main_window()
        s.wait_client(view_shows_srgb, harness.WAIT, f"the picture view to show {photo_name}")
        s.check_no_report()
        s.menu("alt+f", "e")
        check(s.wait_exit() == 0, "the installed program did not end with status 0")
    print(f"started in {'/' if in_root else 'its folder'} with {photo_name}: opened")


def own_device_picture_wins(program, art):
    with harness.Session(program, art, with_device_pictures=False, name="installed-own-t5") as s:
        size = harness.picture_size(os.path.join(art, "t5.bmp"))
        r, g, b = OWN_T5_COLOUR
        subprocess.run([harness.CONVERT, "-size", f"{size[0]}x{size[1]}", f"xc:rgb({r},{g},{b})", "-type", "TrueColor",
                        "BMP3:" + s.path("t5.bmp")], check=True, timeout=30)
        s.start_program()
        s.wait_main_window()
        s.menu("alt+d", "t")
        s.wait_client(lambda shot: harness.colour_distance(shot.pixel(20, 200), OWN_T5_COLOUR) <= 4, harness.WAIT,
                      "the T5/TX picture from the working folder")
        s.check_no_report()
    print("a t5.bmp in the working folder wins over the installed one")


def no_data_folder(program, art, data_folder):
    shutil.rmtree(data_folder)
    with harness.Session(program, art, with_device_pictures=False, name="installed-no-data") as s:
        s.start_program(cwd="/")
        box = s.wait_window("^Zarvo$")
        text = s.read_box(box, expected="Cannot open file t5.bmp.")
        check("Cannot open file t5.bmp." in text, f"the report reads {text!r}")
        s.focus(box)
        s.key("Return")
        status = s.wait_exit()
        check(status == 1, f"exit status {status} after the report, expected 1")
    print("without its data folder: the report names t5.bmp and the status is 1")


def run(cmake, build, art):
    for prefix in PREFIXES:
        with tempfile.TemporaryDirectory(prefix="zarvo-install-") as destdir:
            install(cmake, build, destdir, prefix)
            check_installed_files(destdir, prefix, art)
            print(f"{prefix}: installed files ok")
            if prefix != PREFIXES[0]:
                continue
            program = destdir + f"{prefix}/bin/zarvo"
            check_command_line(program)
            open_elsewhere(program, art, "colour_p3_mosaic.png", "-mosaic.png", in_root=False)
            open_elsewhere(program, art, "colour_p3_mosaic.heic", "mosaic.heic", in_root=True)
            own_device_picture_wins(program, art)
            no_data_folder(program, art, destdir + f"{prefix}/share/zarvo")


if __name__ == "__main__":
    harness.main(run, ("cmake", "build folder", "art folder"))
