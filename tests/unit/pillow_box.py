#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the Pillow Image.BOX references for smooth_scaling_test into the folder given.

picture.ppm is a 480 x 360 noise picture; every other file is one crop of it reduced with
Image.BOX at a whole-number ratio (where Pillow's box filter is the exact area mean). The crops
must match the table in smooth_scaling_test.cpp."""
import random
import sys
from pathlib import Path

from PIL import Image

CASES = {
    "whole_picture_by_5": ((0, 0, 480, 360), (96, 72)),
    "inside_by_2": ((37, 21, 320, 240), (160, 120)),
    "inside_by_3": ((100, 60, 300, 300), (100, 100)),
    "t5_largest_by_10": ((0, 0, 360, 360), (36, 36)),
    "by_7": ((11, 13, 224, 168), (32, 24)),
}


def main() -> None:
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    rng = random.Random(13)
    picture = Image.frombytes("RGB", (480, 360), bytes(rng.randrange(256) for _ in range(480 * 360 * 3)))
    picture.save(folder / "picture.ppm")
    for name, ((left, top, width, height), size) in CASES.items():
        crop = picture.crop((left, top, left + width, top + height))
        crop.resize(size, Image.BOX).save(folder / f"{name}.ppm")


if __name__ == "__main__":
    main()
