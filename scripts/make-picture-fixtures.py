#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the coordinate-coded pictures of the reader tests into tests/fixtures/pictures/ with
other programs' encoders (ImageMagick's convert, cwebp, tiff tools, Pillow, heif-enc, cjxl), so the
readers are checked against files they did not write. tests/unit/picture_formats_test.cpp
computes the same colours from the coordinates.

The "orientation" files hold the upright picture stored turned or mirrored, with the Exif
Orientation (or TIFF Orientation tag) that shows it upright again.

Run from the repository root: python3 scripts/make-picture-fixtures.py
(Pillow comes from Debian's python3-pil: another python3 hands over to /usr/bin/python3.)
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

try:
    from PIL import Image
except ImportError:
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
    raise

OUT = os.path.join("tests", "fixtures", "pictures")
W, H = 37, 23  # odd sizes: row padding, uneven interlace passes


def rgb8(x, y):
    return ((7 * x) & 255, (11 * y) & 255, (3 * x + 5 * y) & 255)


def rgb16(x, y):
    return ((x * 1771 + y * 3) & 0xFFFF, (y * 2857 + x) & 0xFFFF, (x * y * 97) & 0xFFFF)


def alpha8(x, y):
    return (x * 13 + y * 7) & 255


def alpha16(x, y):
    return (x * 1500 + y * 900) & 0xFFFF


def grey8(x, y):
    return (x * 5 + y * 3) & 255


def grey4(x, y):
    return ((x + y) % 16) * 17


def palette(x, y):
    return ((x % 4) * 85, (y % 4) * 85, ((x + y) % 2) * 255)


# The transposition that stores an upright picture under each Orientation value (the inverse of
# the one that shows it upright), and ImageMagick's name for the value.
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
MAGICK_ORIENT = {1: "TopLeft", 2: "TopRight", 3: "BottomRight", 4: "BottomLeft", 5: "LeftTop", 6: "RightTop",
                 7: "RightBottom", 8: "LeftBottom"}
ORIENTATION_TAG = 0x0112


def stored_as(picture, value):
    return picture if STORE[value] is None else picture.transpose(STORE[value])


def exif_with(value):
    exif = Image.Exif()
    exif[ORIENTATION_TAG] = value
    return exif.tobytes()


def set_tiff_orientation(path, value):
    """Rewrites the Orientation entry of a little-endian TIFF's first IFD (any value, even one
    out of range)."""
    with open(path, "r+b") as f:
        data = bytearray(f.read())
        assert data[:4] == b"II*\0"
        ifd = struct.unpack_from("<I", data, 4)[0]
        for i in range(struct.unpack_from("<H", data, ifd)[0]):
            entry = ifd + 2 + 12 * i
            if struct.unpack_from("<H", data, entry)[0] == ORIENTATION_TAG:
                struct.pack_into("<H", data, entry + 8, value)
                f.seek(0)
                f.write(data)
                return
        raise ValueError(f"{path}: no Orientation entry")


def add_exif_chunk(path, exif):
    """Puts an eXIf chunk holding `exif` before the first IDAT, bare (from its TIFF header on) as
    the chunk's definition wants it."""
    exif = exif.removeprefix(b"Exif\0\0")
    with open(path, "rb") as f:
        data = f.read()
    body = b"eXIf" + exif
    chunk = struct.pack(">I", len(exif)) + body + struct.pack(">I", zlib.crc32(body))
    at = data.index(b"IDAT") - 4
    with open(path, "wb") as f:
        f.write(data[:at] + chunk + data[at:])


def pam(path, depth, maxval, tupltype, pixel):
    size = 2 if maxval > 255 else 1
    with open(path, "wb") as f:
        f.write(f"P7\nWIDTH {W}\nHEIGHT {H}\nDEPTH {depth}\nMAXVAL {maxval}\nTUPLTYPE {tupltype}\nENDHDR\n".encode())
        for y in range(H):
            for x in range(W):
                for v in pixel(x, y):
                    f.write(v.to_bytes(size, "big"))


def convert(source, target, *options):
    """`target` may start with ImageMagick's format prefix ("PNG24:name.png")."""
    prefix, _, name = target.rpartition(":")
    path = os.path.join(OUT, name)
    # no timestamps in the files: running the script again rewrites the same bytes
    stamps = ["-define", "png:exclude-chunks=date,time"] if name.endswith(".png") else []
    subprocess.run(["convert", source, *options, *stamps, f"{prefix}:{path}" if prefix else path], check=True)


def make_jxl(tmp, upright, upright_alpha):
    """JPEG XL by cjxl from PNGs Pillow writes (ImageMagick's carry a gAMA chunk, which cjxl keeps
    as a gamma 2.2 colour space). Lossless and lossy files are bare codestreams; the orientation
    ones are containers, their Exif box giving cjxl the orientation it writes into the codestream."""

    def cjxl(picture, target, *options, **save):
        source = os.path.join(tmp, target + ".png")
        picture.save(source, **save)
        subprocess.run(["cjxl", "--quiet", source, os.path.join(OUT, target), *options], check=True)

    grey = Image.new("L", (W, H))
    grey.putdata([grey8(x, y) for y in range(H) for x in range(W)])
    cjxl(upright, "rgb8_lossless.jxl", "-d", "0")
    cjxl(upright_alpha, "rgba8_lossless.jxl", "-d", "0")
    cjxl(grey, "grey8_lossless.jxl", "-d", "0")
    cjxl(upright, "rgb8_lossy.jxl", "-d", "1")
    cjxl(upright_alpha, "rgba8_lossy.jxl", "-d", "1")
    for value in STORE:
        cjxl(stored_as(upright, value), f"rgb8_orientation{value}.jxl", "-d", "0", exif=exif_with(value))
    # two frames: the reader shows the first
    frames = os.path.join(tmp, "animated.png")
    upright.save(frames, save_all=True, append_images=[Image.open(os.path.join(OUT, "palette.png")).convert("RGB")],
                 duration=100)
    subprocess.run(["cjxl", "--quiet", frames, os.path.join(OUT, "animated.jxl"), "-d", "0"], check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        src = {}
        for name, depth, maxval, tupl, pixel in [
            ("rgb8", 3, 255, "RGB", rgb8),
            ("rgb16", 3, 65535, "RGB", rgb16),
            ("rgba8", 4, 255, "RGB_ALPHA", lambda x, y: (*rgb8(x, y), alpha8(x, y))),
            ("rgba16", 4, 65535, "RGB_ALPHA", lambda x, y: (*rgb16(x, y), alpha16(x, y))),
            ("grey8", 1, 255, "GRAYSCALE", lambda x, y: (grey8(x, y),)),
            ("greya8", 2, 255, "GRAYSCALE_ALPHA", lambda x, y: (grey8(x, y), alpha8(x, y))),
            ("grey4", 1, 255, "GRAYSCALE", lambda x, y: (grey4(x, y),)),
            ("palette", 3, 255, "RGB", palette),
        ]:
            src[name] = os.path.join(tmp, name + ".pam")
            pam(src[name], depth, maxval, tupl, pixel)

        convert(src["rgb8"], "PNG24:rgb8.png")
        convert(src["rgb8"], "PNG24:rgb8_interlaced.png", "-interlace", "PNG")
        convert(src["rgb16"], "PNG48:rgb16.png", "-depth", "16")
        convert(src["rgba8"], "PNG32:rgba8.png")
        convert(src["rgba8"], "PNG32:rgba8_interlaced.png", "-interlace", "PNG")
        convert(src["rgba16"], "PNG64:rgba16.png", "-depth", "16")
        convert(src["grey8"], "grey8.png", "-define", "png:color-type=0", "-define", "png:bit-depth=8")
        convert(src["greya8"], "greya8.png", "-define", "png:color-type=4", "-define", "png:bit-depth=8")
        convert(src["grey4"], "grey4.png", "-define", "png:color-type=0", "-define", "png:bit-depth=4")
        convert(src["palette"], "PNG8:palette.png")

        def cwebp(source, target, *options):
            subprocess.run(["cwebp", "-quiet", *options, os.path.join(OUT, source), "-o", os.path.join(OUT, target)],
                           check=True)

        cwebp("rgb8.png", "rgb8_lossless.webp", "-lossless", "-exact")
        cwebp("rgba8.png", "rgba8_lossless.webp", "-lossless", "-exact")
        cwebp("grey8.png", "grey8_lossy.webp", "-q", "95")
        cwebp("rgb8.png", "rgb8_lossy.webp", "-q", "100", "-sharp_yuv")
        png = lambda name: os.path.join(OUT, name)
        convert(png("rgb8.png"), "rgb8_strips.tif", "-compress", "None", "-define", "tiff:rows-per-strip=5")
        convert(png("rgb8.png"), "rgb8_lzw.tif", "-compress", "LZW")
        convert(png("rgb8.png"), "rgb8_tiles.tif", "-compress", "LZW", "-define", "tiff:tile-geometry=16x16")
        convert(png("rgb16.png"), "rgb16.tif", "-depth", "16", "-compress", "Zip")
        convert(png("rgba8.png"), "rgba8.tif", "-compress", "LZW")
        convert(png("grey8.png"), "grey8.tiff", "-compress", "LZW")
        # two pages: the reader shows the first
        subprocess.run(["convert", png("rgb8.png"), png("palette.png"), os.path.join(OUT, "two_pages.tif")],
                       check=True)

        def heif_enc(source, target, *options):
            subprocess.run(["heif-enc", *options, png(source), "-o", os.path.join(OUT, target)], check=True,
                           stdout=subprocess.DEVNULL)

        lossless = ["-L", "-p", "chroma=444", "--matrix_coefficients=0"]
        heif_enc("rgb8.png", "rgb8_lossless.heic", *lossless)
        heif_enc("rgb8.png", "rgb8_lossless.avif", "-A", *lossless)
        heif_enc("grey8.png", "grey8_lossy.heic", "-q", "90")
        heif_enc("rgba8.png", "rgba8_lossless.avif", "-A", *lossless)

        # Turned or mirrored pictures with their orientation: PNG (eXIf chunk) and WebP (EXIF chunk)
        # by Pillow, TIFF (Orientation tag) by ImageMagick, HEIF by heif-enc from a tagged JPEG.
        upright = Image.open(png("rgb8.png")).convert("RGB")
        upright_alpha = Image.open(png("rgba8.png")).convert("RGBA")
        for value in STORE:
            stored_as(upright, value).save(png(f"rgb8_orientation{value}.png"), exif=exif_with(value))
        stored_as(upright_alpha, 5).save(png("rgba8_orientation5.png"), exif=exif_with(5))
        for value in (3, 6, 7):
            stored_as(upright, value).save(png(f"rgb8_orientation{value}.webp"), lossless=True, exact=True,
                                           exif=exif_with(value))
        stored_as(upright_alpha, 8).save(png("rgba8_orientation8.webp"), lossless=True, exact=True,
                                         exif=exif_with(8))
        for value in STORE:
            plain = os.path.join(tmp, f"stored{value}.png")
            stored_as(upright, value).save(plain)
            convert(plain, f"rgb8_orientation{value}.tif", "-orient", MAGICK_ORIENT[value], "-compress", "LZW")
        # Interlaced by ImageMagick, which drops the eXIf chunk: Pillow's Exif block goes back in.
        convert(png("rgb8_orientation6.png"), "PNG24:rgb8_orientation6_interlaced.png", "-interlace", "PNG")
        add_exif_chunk(png("rgb8_orientation6_interlaced.png"), exif_with(6))
        convert(png("rgba8_orientation5.png"), "PNG32:rgba8_orientation5_interlaced.png", "-interlace", "PNG")
        add_exif_chunk(png("rgba8_orientation5_interlaced.png"), exif_with(5))
        # ImageMagick turning a tagged JPEG (Pillow's, at quality 100 without chroma subsampling)
        # into a PNG writes the eXIf chunk after the pixels.
        tagged = os.path.join(tmp, "orientation6.jpg")
        stored_as(upright, 6).save(tagged, quality=100, subsampling=0, exif=exif_with(6))
        convert(tagged, "PNG24:rgb8_orientation6_exif_after_pixels.png")

        # Damaged or out-of-range tags on upright pictures: read as stored.
        upright.save(png("rgb8_orientation9.png"), exif=exif_with(9))
        upright.save(png("rgb8_orientation0.png"), exif=exif_with(0))
        convert(png("rgb8.png"), "PNG24:rgb8_exif_garbage.png")
        add_exif_chunk(png("rgb8_exif_garbage.png"), b"MM\0*\xff\xff\xff\xf0garbage")
        convert(png("rgb8.png"), "PNG24:rgb8_exif_cut.png")
        add_exif_chunk(png("rgb8_exif_cut.png"), exif_with(6)[:20])
        upright.save(png("rgb8_exif_garbage.webp"), lossless=True, exact=True, exif=b"Exif\0\0II*\0\x08\0\0\0\xff\xff")
        upright.save(png("rgb8_orientation9.webp"), lossless=True, exact=True, exif=exif_with(9))
        for value in (0, 9):
            convert(png("rgb8.png"), f"rgb8_orientation{value}.tif", "-compress", "LZW")
            set_tiff_orientation(png(f"rgb8_orientation{value}.tif"), value)

        # No rotated HEIF: Debian's heif-enc (libheif 1.15) writes no irot/imir box, not even for a
        # JPEG tagged with an orientation, and no other packaged tool writes one.

        make_jxl(tmp, upright, upright_alpha)

        # two frames: the reader shows the first
        subprocess.run(["img2webp", "-lossless", os.path.join(OUT, "rgb8.png"),
                        os.path.join(OUT, "palette.png"), "-o", os.path.join(OUT, "animated.webp")],
                       check=True, stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
