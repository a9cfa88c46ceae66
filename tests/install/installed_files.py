# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""What `make install` and the Debian package put on a machine, and checks of those files that
both tests share."""

import configparser
import gzip
import os
import re
import struct
import subprocess

from harness import check

APP_ID = "org.zarvo.Zarvo"
LICENCE = "GPL-3.0-or-later"
# The GNU form of a program's licence notice, as `--version` and the manual page print it.
LICENCE_LINE = "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>."
FREE_SOFTWARE = ("This is free software: you are free to change and redistribute it.",
                 "There is NO WARRANTY, to the extent permitted by law.")
DEVICE_PICTURES = ("t5.bmp", "t5_ro.bmp", "Treo650.bmp")
ICON_SIZES = (32, 256)
# Every format the program opens, as the menu entry and the metadata must declare them.
MEDIA_TYPES = (
    "image/jpeg", "image/bmp", "image/png", "image/webp", "image/heif", "image/heic", "image/avif", "image/tiff", "image/jxl"
)


def expected_files(prefix):
    """Every file installed under prefix (a path starting with /), each as a path from the root."""
    files = [
        f"{prefix}/bin/zarvo",
        f"{prefix}/lib/zarvo/modules/zarvo_faces.so",
        f"{prefix}/share/applications/{APP_ID}.desktop",
        f"{prefix}/share/metainfo/{APP_ID}.metainfo.xml",
        f"{prefix}/share/man/man1/zarvo.1.gz",
        f"{prefix}/share/doc/zarvo/copyright",
        f"{prefix}/share/doc/zarvo/changelog.gz",
    ]
    files += [f"{prefix}/share/zarvo/{name}" for name in DEVICE_PICTURES]
    files += [f"{prefix}/share/icons/hicolor/{n}x{n}/apps/zarvo.png" for n in ICON_SIZES]
    return sorted(files)


def files_under(root):
    """Every file below root, as a path from root starting with /."""
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            found.append("/" + os.path.relpath(os.path.join(folder, name), root))
    return sorted(found)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", f"{path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


def read_desktop_entry(path):
    entry = configparser.ConfigParser(interpolation=None, delimiters=("=",))
    entry.optionxform = str  # keys are case-sensitive
    entry.read(path, encoding="utf-8")
    check(entry.has_section("Desktop Entry"), f"{path} has no [Desktop Entry] group")
    return entry["Desktop Entry"]


def silent(args, what):
    """Runs a checker that must pass without a word."""
    out = subprocess.run(args, capture_output=True, text=True, timeout=120)
    said = (out.stdout + out.stderr).strip()
    check(out.returncode == 0 and not said, f"{what}: status {out.returncode}: {said}")


def check_desktop_entry(path, prefix):
    """The menu entry passes desktop-file-validate without a word, starts the installed program on
    the files it is given from any folder (no Path=), and declares every type the program opens."""
    silent(["desktop-file-validate", path], f"desktop-file-validate {path}")
    entry = read_desktop_entry(path)
    wanted = {
        "Type": "Application",
        "Name": "Zarvo",
        "Exec": f"{prefix}/bin/zarvo %F",
        "Icon": "zarvo",
        "Categories": "Graphics;2DGraphics;RasterGraphics;",
        # The window's X11 class (the application's name): shell and menu entry are one application.
        "StartupWMClass": "Zarvo",
    }
    for key, value in wanted.items():
        check(entry.get(key) == value, f"{path}: {key}={entry.get(key)!r}, expected {value!r}")
    check("Path" not in entry, f"{path}: Path={entry.get('Path')!r}, the program needs no folder of its own")
    check(entry.get("Comment", "").strip(), f"{path}: no Comment")
    declared = [t for t in entry.get("MimeType", "").split(";") if t]
    check(sorted(declared) == sorted(MEDIA_TYPES), f"{path}: MimeType lists {declared}, expected {list(MEDIA_TYPES)}")


def check_metainfo(path):
    """The software centres' metadata passes appstreamcli's own check, offline, without a warning,
    and provides the binary and every media type the program opens."""
    out = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", path], capture_output=True, text=True, timeout=120)
    said = out.stdout + out.stderr
    problems = [line for line in said.splitlines() if line.startswith(("E:", "W:"))]
    check(out.returncode == 0 and not problems, f"appstreamcli validate {path}: status {out.returncode}:\n{said}")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    check(f"<id>{APP_ID}</id>" in text and f"<launchable type=\"desktop-id\">{APP_ID}.desktop</launchable>" in text,
          f"{path}: id or launchable is not {APP_ID}")
    check("<binary>zarvo</binary>" in text, f"{path}: does not provide the binary zarvo")
    check(f"<project_license>{LICENCE}</project_license>" in text, f"{path}: project_license is not {LICENCE}")
    for media_type in MEDIA_TYPES:
        check(f"<mediatype>{media_type}</mediatype>" in text, f"{path}: does not provide {media_type}")


def check_manual_page(path):
    """The manual page renders without a warning and covers what a user looks for."""
    with gzip.open(path, "rt", encoding="utf-8") as f:
        source = f.read()
    for section in ("NAME", "SYNOPSIS", "OPTIONS", "FILES", "EXIT STATUS"):
        check(f".SH {section}" in source or f'.SH "{section}"' in source, f"{path}: no {section} section")
    out = subprocess.run(["man", "--warnings", "-l", path], capture_output=True, text=True, timeout=60,
                         env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="0"))
    check(out.returncode == 0 and not out.stderr.strip(), f"man --warnings -l {path}: status {out.returncode}: {out.stderr}")
    check("zarvo" in out.stdout, f"man -l {path} printed no page")
    page = " ".join(out.stdout.split())
    check(".SH COPYRIGHT" in source and LICENCE_LINE.replace(" ", "") in page.replace(" ", "")
          and " ".join(FREE_SOFTWARE) in page, f"{path}: no COPYRIGHT section with the licence")


def check_installed_files(root, prefix, art):
    """The files under root (a DESTDIR or an unpacked package) for the given prefix."""
    found = files_under(root)
    check(found == expected_files(prefix), f"installed files:\n  {found}\nexpected:\n  {expected_files(prefix)}")
    program = root + f"{prefix}/bin/zarvo"
    check(os.access(program, os.X_OK), f"{program} is not executable")
    for name in DEVICE_PICTURES:
        with open(root + f"{prefix}/share/zarvo/{name}", "rb") as installed, open(os.path.join(art, name), "rb") as source:
            check(installed.read() == source.read(), f"installed {name} differs from art/{name}")
    for n in ICON_SIZES:
        icon = root + f"{prefix}/share/icons/hicolor/{n}x{n}/apps/zarvo.png"
        check(png_size(icon) == (n, n), f"{icon} is {png_size(icon)}, expected {n}x{n}")
    check_desktop_entry(root + f"{prefix}/share/applications/{APP_ID}.desktop", prefix)
    check_metainfo(root + f"{prefix}/share/metainfo/{APP_ID}.metainfo.xml")
    check_manual_page(root + f"{prefix}/share/man/man1/zarvo.1.gz")
    check_copyright(root + f"{prefix}/share/doc/zarvo/copyright")


def check_copyright(path):
    """The package's copyright file is machine-readable (DEP-5) and gives every file the licence,
    with the licence's text or the place Debian keeps it."""
    with open(path, encoding="utf-8") as f:
        paragraphs = [p for p in f.read().split("\n\n") if p.strip()]
    fields = [dict(re.findall(r"^([A-Za-z-]+): ?(.*)$", p, re.MULTILINE)) for p in paragraphs]
    check(fields[0].get("Format", "").startswith("https://www.debian.org/doc/packaging-manuals/copyright-format/1.0"),
          f"{path}: not a machine-readable copyright file")
    every_file = [f for f in fields if f.get("Files") == "*"]
    check(len(every_file) == 1 and every_file[0].get("License") == LICENCE, f"{path}: Files: * is not under {LICENCE}")
    stand_alone = [p for p, f in zip(paragraphs, fields) if "Files" not in f and f.get("License") == LICENCE]
    check(len(stand_alone) == 1 and "/usr/share/common-licenses/GPL-3" in stand_alone[0],
          f"{path}: no stand-alone {LICENCE} paragraph naming /usr/share/common-licenses/GPL-3")
