#!/usr/bin/env python3
"""Writes the coordinate-coded pictures of the reader tests into tests/fixtures/pictures/ with
other programs' encoders (ImageMagick's convert, cwebp, tiff tools), so the readers are checked
against files they did not write. tests/unit/picture_formats_test.cpp computes the same
colours from the coordinates.

Run from the repository root: python3 scripts/make-picture-fixtures.py
"""
import os
import subprocess
import tempfile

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

        # two frames: the reader shows the first
        subprocess.run(["img2webp", "-lossless", os.path.join(OUT, "rgb8.png"),
                        os.path.join(OUT, "palette.png"), "-o", os.path.join(OUT, "animated.webp")],
                       check=True, stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
