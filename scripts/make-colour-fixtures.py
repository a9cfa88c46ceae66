#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the pictures of the colour-profile end-to-end test into tests/fixtures/pictures/: a
mosaic of sRGB colours converted into Display P3 and tagged with that profile, as PNG, as
HEIC (heif-enc, lossless, RGB coded, profile carried over from the PNG) and as JPEG XL (cjxl,
lossless and lossy). tests/e2e/test_colour.py
holds the same sRGB colours and expects them back in the saved wallpaper.

The Display P3 profile is the one Little CMS builds in fuzz/make_colour_profile_seeds.cpp
(fuzz/seeds/colour_profile/p3.icc). Needs Debian's python3-pil (ImageCms), heif-enc and cjxl.

Run from the repository root: /usr/bin/python3 scripts/make-colour-fixtures.py
"""
import io
import os
import subprocess

from PIL import Image, ImageCms

OUT = os.path.join("tests", "fixtures", "pictures")
PROFILE = os.path.join("fuzz", "seeds", "colour_profile", "p3.icc")
PATCH = 160
# Four columns by three rows; colours where sRGB and Display P3 numbers differ by 20 or more
# levels, and two greys, which both spaces code alike.
COLOURS = [
    [(60, 200, 60), (200, 60, 60), (60, 60, 200), (120, 120, 120)],
    [(200, 200, 60), (60, 200, 200), (200, 60, 200), (240, 240, 240)],
    [(230, 140, 50), (50, 140, 230), (140, 230, 50), (30, 30, 30)],
]


def main():
    with open(PROFILE, "rb") as f:
        icc = f.read()
    mosaic = Image.new("RGB", (PATCH * 4, PATCH * 3))
    for row, colours in enumerate(COLOURS):
        for column, colour in enumerate(colours):
            mosaic.paste(colour, (column * PATCH, row * PATCH, (column + 1) * PATCH, (row + 1) * PATCH))
    wide = ImageCms.profileToProfile(mosaic, ImageCms.createProfile("sRGB"), ImageCms.ImageCmsProfile(io.BytesIO(icc)),
                                     renderingIntent=ImageCms.Intent.RELATIVE_COLORIMETRIC)
    png = os.path.join(OUT, "colour_p3_mosaic.png")
    wide.save(png, icc_profile=icc)
    subprocess.run(["heif-enc", "-L", "-p", "chroma=444", "--matrix_coefficients=0", png,
                    "-o", os.path.join(OUT, "colour_p3_mosaic.heic")], check=True)
    # JPEG XL: lossless keeps the profile as it is; lossy (XYB) records the colour space it
    # names, which libjxl decodes into.
    subprocess.run(["cjxl", "--quiet", png, os.path.join(OUT, "colour_p3_mosaic.jxl"), "-d", "0"], check=True)
    subprocess.run(["cjxl", "--quiet", png, os.path.join(OUT, "colour_p3_mosaic_lossy.jxl"), "-d", "1"], check=True)


if __name__ == "__main__":
    main()
