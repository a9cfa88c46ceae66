#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Decodes every JPEG XL fixture with djxl (Debian's libjxl-tools) into a PAM file of the same
name in the folder given: the reference jxl_reader_test checks the reader's pixels against.
Where djxl writes no PAM (a picture with an ICC profile, an animation) it writes PPM: NAME.ppm,
or for an animation one file a frame (NAME-0.ppm, ...), whose first is kept as NAME.ppm.

    djxl_references.py FIXTURES_FOLDER OUTPUT_FOLDER
"""
import subprocess
import sys
from pathlib import Path


def main():
    fixtures, out = Path(sys.argv[1]), Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for picture in sorted(fixtures.glob("*.jxl")):
        if djxl(picture, out / (picture.stem + ".pam")) != 0:
            if djxl(picture, out / (picture.stem + ".ppm")) != 0:
                sys.exit(f"djxl cannot decode {picture}")
            first_frame = out / (picture.stem + "-0.ppm")
            if first_frame.exists():
                first_frame.replace(out / (picture.stem + ".ppm"))


def djxl(picture, target):
    return subprocess.run(["djxl", str(picture), str(target), "--quiet", "--num_threads=1"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode


if __name__ == "__main__":
    main()
