#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes small BMP files of every layout the reader knows into fuzz/seeds/bmp/.

`make seeds` runs it from the repository root, after the JPEG seeds it copies.
"""
import os
import struct

OUT = os.path.join("fuzz", "seeds", "bmp")
WIDTH, HEIGHT = 5, 3  # odd width: row padding and half-used bytes

PALETTE = [(0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 255, 0),
           (0, 0, 255), (255, 255, 0), (0, 255, 255), (255, 0, 255)]


def stride(bpp):
    return ((WIDTH * bpp + 31) // 32) * 4


def index_rows(bpp):
    rows = b""
    for y in range(HEIGHT):
        row = bytearray(stride(bpp))
        for x in range(WIDTH):
            index = (x + 2 * y) % min(len(PALETTE), 1 << bpp)
            per_byte = 8 // bpp
            shift = 8 - bpp * (x % per_byte + 1)
            row[x // per_byte] |= index << shift
        rows += bytes(row)
    return rows


def direct_rows(bpp, masks):
    rows = b""
    for y in range(HEIGHT):
        row = bytearray(stride(bpp))
        for x in range(WIDTH):
            r, g, b = PALETTE[(x + 2 * y) % len(PALETTE)]
            if bpp == 24:
                row[3 * x:3 * x + 3] = bytes((b, g, r))
                continue
            word = 0
            for value, mask in zip((r, g, b), masks):
                if value:
                    word |= mask
            row[x * bpp // 8:(x + 1) * bpp // 8] = word.to_bytes(bpp // 8, "little")
        rows += bytes(row)
    return rows


def bmp(header_size, bpp, pixels, compression=0, palette=None, masks=None,
        masks_after=False, top_down=False, colours_used=0):
    if header_size == 12:
        info = struct.pack("<IHHHH", 12, WIDTH, HEIGHT, 1, bpp)
    else:
        info = struct.pack("<IiiHHIIiiII", header_size, WIDTH, -HEIGHT if top_down else HEIGHT,
                           1, bpp, compression, len(pixels), 0, 0, colours_used, 0)
        if header_size >= 52:
            info += struct.pack("<III", *(masks or (0, 0, 0)))
        info += bytes(header_size - len(info))
    extra = struct.pack("<III", *masks) if masks_after else b""
    table = b""
    for r, g, b in palette or []:
        table += bytes((b, g, r)) + (b"" if header_size == 12 else b"\0")
    offset = 14 + len(info) + len(extra) + len(table)
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return head + info + extra + table + pixels


def pal(bpp):
    return PALETTE[:min(len(PALETTE), 1 << bpp)]


RLE8 = bytes([2, 2, 0, 3, 3, 4, 5, 0, 0, 0, 0, 2, 1, 0, 2, 6, 0, 0, 5, 7, 0, 1])
RLE4 = bytes([5, 0x23, 0, 0, 0, 5, 0x45, 0x67, 0x10, 0, 0, 0, 0, 2, 1, 0, 3, 0x71, 0, 1])
M555 = (0x7C00, 0x03E0, 0x001F)
M565 = (0xF800, 0x07E0, 0x001F)
M888 = (0xFF0000, 0xFF00, 0xFF)
M1010 = (0x3FF00000, 0xFFC00, 0x3FF)
MRGBA = (0xFF, 0xFF00, 0xFF0000)

SEEDS = {
    "core1.bmp": bmp(12, 1, index_rows(1), palette=pal(1)),
    "core4.bmp": bmp(12, 4, index_rows(4), palette=pal(4)),
    "core8.bmp": bmp(12, 8, index_rows(8), palette=pal(8)),
    "core24.bmp": bmp(12, 24, direct_rows(24, None)),
    "info1.bmp": bmp(40, 1, index_rows(1), palette=pal(1)),
    "info4.bmp": bmp(40, 4, index_rows(4), palette=pal(4), colours_used=8),
    "info8.bmp": bmp(40, 8, index_rows(8), palette=pal(8), colours_used=8),
    "info16.bmp": bmp(40, 16, direct_rows(16, M555)),
    "info24.bmp": bmp(40, 24, direct_rows(24, None)),
    "info32.bmp": bmp(40, 32, direct_rows(32, M888)),
    "topdown24.bmp": bmp(40, 24, direct_rows(24, None), top_down=True),
    "rle8.bmp": bmp(40, 8, RLE8, compression=1, palette=pal(8)),
    "rle4.bmp": bmp(40, 4, RLE4, compression=2, palette=pal(4)),
    "bitfields565.bmp": bmp(40, 16, direct_rows(16, M565), compression=3, masks=M565, masks_after=True),
    "bitfields1010.bmp": bmp(40, 32, direct_rows(32, M1010), compression=3, masks=M1010, masks_after=True),
    "v3bitfields.bmp": bmp(56, 32, direct_rows(32, MRGBA), compression=3, masks=MRGBA),
    "v4bitfields565.bmp": bmp(108, 16, direct_rows(16, M565), compression=3, masks=M565),
    "v5rgb32.bmp": bmp(124, 32, direct_rows(32, M888)),
    "v5topdown8.bmp": bmp(124, 8, index_rows(8), palette=pal(8), colours_used=8, top_down=True),
}

os.makedirs(OUT, exist_ok=True)
for name, data in sorted(SEEDS.items()):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
print(f"{len(SEEDS)} seeds, {sum(len(d) for d in SEEDS.values())} bytes in {OUT}")

# fuzz_picture_loader: every BMP and JPEG seed behind the two selector bytes (extension, filter
# index), once under its own extension by filter 3 and once under the JPEG filter.
LOADER_OUT = os.path.join("fuzz", "seeds", "picture_loader")
# Indices into the target's names: ".gif", ".ico", "", then the format table's extensions in its
# order (JPEG, BMP, PNG, WebP, HEIF, TIFF), each lower case then upper case.
EXT_JPG, EXT_BMP, EXT_PNG, EXT_WEBP, EXT_HEIC, EXT_TIF = 3, 7, 9, 11, 13, 19
os.makedirs(LOADER_OUT, exist_ok=True)
count = 0
for kind, ext in (("bmp", EXT_BMP), ("jpeg", EXT_JPG)):
    folder = os.path.join("fuzz", "seeds", kind)
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        stem = os.path.splitext(name)[0]
        for selectors, suffix in ((bytes((ext, 2)), "ext"), (bytes((EXT_JPG if kind == "bmp" else EXT_BMP, 0)), "filter1")):
            with open(os.path.join(LOADER_OUT, f"{kind}_{stem}_{suffix}"), "wb") as f:
                f.write(selectors + data)
            count += 1

# The readers of other formats: their seeds are the test pictures that other programs' encoders
# wrote (scripts/make-picture-fixtures.py), each also behind the loader's selector bytes with
# filter index 4 ("All pictures").
FIXTURES = os.path.join("tests", "fixtures", "pictures")
for kind, suffix, ext in (("png", ".png", EXT_PNG), ("webp", ".webp", EXT_WEBP), ("tiff", ".tif", EXT_TIF), ("heif", ".heic", EXT_HEIC)):
    folder = os.path.join("fuzz", "seeds", kind)
    os.makedirs(folder, exist_ok=True)
    for name in sorted(os.listdir(FIXTURES)):
        if not name.endswith(suffix):
            continue
        with open(os.path.join(FIXTURES, name), "rb") as f:
            data = f.read()
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        with open(os.path.join(LOADER_OUT, f"{kind}_{os.path.splitext(name)[0]}_all"), "wb") as f:
            f.write(bytes((ext, 3)) + data)
        count += 1
print(f"{count} seeds in {LOADER_OUT}")

# fuzz_exif_orientation: APP1 payloads ("Exif\0\0" and a TIFF header) in both byte orders, and
# bare blocks.
EXIF_OUT = os.path.join("fuzz", "seeds", "exif_orientation")


def app1(order, entries, ifd=8, count=None, next_ifd=0):
    e = "<" if order == "II" else ">"
    data = b"Exif\0\0" + order.encode() + struct.pack(e + "HI", 42, ifd)
    data += bytes(6 + ifd - len(data))
    data += struct.pack(e + "H", len(entries) if count is None else count)
    for tag, kind, values, value in entries:
        data += struct.pack(e + "HHI", tag, kind, values)
        data += struct.pack(e + "HH", value, 0) if kind == 3 else struct.pack(e + "I", value)
    return data + struct.pack(e + "I", next_ifd)


EXIF_SEEDS = {"xmp": b"http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>"}
for order in ("II", "MM"):
    o = order.lower()
    EXIF_SEEDS[f"{o}_orientation6"] = app1(order, [(0x0112, 3, 1, 6)])
    EXIF_SEEDS[f"{o}_orientation8_among_tags"] = app1(
        order, [(0x0100, 4, 1, 4000), (0x0101, 4, 1, 3000), (0x010F, 2, 6, 100), (0x0112, 3, 1, 8)], next_ifd=8)
    EXIF_SEEDS[f"{o}_ifd_further_in"] = app1(order, [(0x0112, 3, 1, 3)], ifd=24)
    EXIF_SEEDS[f"{o}_count_past_end"] = app1(order, [(0x0112, 3, 1, 5)], count=900)
    # bare, as PNG's eXIf and WebP's EXIF chunks hold it
    EXIF_SEEDS[f"{o}_bare_orientation6"] = app1(order, [(0x0112, 3, 1, 6)])[6:]
os.makedirs(EXIF_OUT, exist_ok=True)
for name, data in sorted(EXIF_SEEDS.items()):
    with open(os.path.join(EXIF_OUT, name), "wb") as f:
        f.write(data)
print(f"{len(EXIF_SEEDS)} seeds in {EXIF_OUT}")
