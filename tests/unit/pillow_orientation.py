#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the Exif orientation fixtures for jpeg_orientation_test into the folder given.

One upright picture, 5 x 3 blocks of 16 x 16 pixels, each block a flat colour coded by its
place (red from the column, green from the row), is stored eight times as Pillow would store
it for each Exif Orientation 1 to 8: turned or mirrored so that honouring the tag shows it
upright again. Pillow's own ImageOps.exif_transpose checks each file before it is kept.
The blocks are flat and aligned to the 8 x 8 DCT blocks (4:4:4, quality 95), so JPEG keeps
every pixel within a few levels. Also written: the same at 8 x 8 blocks (40 x 24, sizes that are
no multiple of 16), in grayscale for two orientations, orientation 6 in a big-endian (Motorola)
Exif, and a file with no Exif at all."""
import struct
import sys
from pathlib import Path

from PIL import Image, ImageOps

BLOCK, COLUMNS, ROWS = 16, 5, 3
ORIENTATION_TAG = 0x0112
# The transposition that stores an upright picture under each tag (the inverse of the one that
# shows it upright).
STORE = {
    1: None,
    2: Image.Transpose.FLIP_LEFT_RIGHT,
    3: Image.Transpose.ROTATE_180,
    4: Image.Transpose.FLIP_TOP_BOTTOM,
    5: Image.Transpose.TRANSPOSE,
    6: Image.Transpose.ROTATE_90,
    7: Image.Transpose.TRANSVERSE,
    8: Image.Transpose.ROTATE_270,
}


def block_colour(column, row):
    return (30 + 50 * column, 40 + 80 * row, 200 - 30 * column)


def upright_picture(block=BLOCK):
    picture = Image.new("RGB", (COLUMNS * block, ROWS * block))
    for row in range(ROWS):
        for column in range(COLUMNS):
            box = (column * block, row * block, (column + 1) * block, (row + 1) * block)
            picture.paste(block_colour(column, row), box)
    return picture


def close(a, b):
    a, b = a.convert("RGB"), b.convert("RGB")
    return all(abs(x - y) <= 6 for pa, pb in zip(a.getdata(), b.getdata()) for x, y in zip(pa, pb))


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    upright = upright_picture()
    small = upright_picture(8)
    gray = upright.convert("L")
    files = [(f"orientation{value}", upright, value) for value in STORE]
    files += [(f"small{value}", small, value) for value in STORE]
    files += [(f"gray{value}", gray, value) for value in (3, 6)]
    for name, picture, value in files:
        stored = picture if STORE[value] is None else picture.transpose(STORE[value])
        exif = Image.Exif()
        exif[ORIENTATION_TAG] = value
        path = folder / f"{name}.jpg"
        stored.save(path, quality=95, subsampling=0, exif=exif.tobytes())
        shown = ImageOps.exif_transpose(Image.open(path))
        if shown.size != picture.size or not close(shown, picture):
            sys.exit(f"{path}: Pillow does not show it upright")
    # Motorola byte order: Pillow writes Intel, so the TIFF header and IFD are written here.
    tiff = b"MM" + struct.pack(">HI", 42, 8) + struct.pack(">H", 1)
    tiff += struct.pack(">HHIHH", ORIENTATION_TAG, 3, 1, 6, 0) + struct.pack(">I", 0)
    upright.transpose(STORE[6]).save(folder / "orientation6_big_endian.jpg", quality=95, subsampling=0,
                                     exif=b"Exif\0\0" + tiff)
    upright.save(folder / "no_exif.jpg", quality=95, subsampling=0)


if __name__ == "__main__":
    main()
