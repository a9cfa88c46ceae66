"""What `make install` and the Debian package put on a machine, and checks of those files that
both tests share."""

import configparser
import os
import struct
import subprocess

from harness import check

DEVICE_PICTURES = ("t5.bmp", "t5_ro.bmp", "Treo650.bmp")
ICON_SIZES = (32, 256)


def expected_files(prefix):
    """Every file installed under prefix (a path starting with /), each as a path from the root."""
    files = [f"{prefix}/bin/Zarvo", f"{prefix}/share/applications/zarvo.desktop"]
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


def check_desktop_entry(path, prefix):
    """The menu entry passes desktop-file-validate without a word and starts the installed program
    on the file it is given, inside the folder of the device pictures."""
    out = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True, timeout=60)
    said = (out.stdout + out.stderr).strip()
    check(out.returncode == 0 and not said, f"desktop-file-validate {path}: status {out.returncode}: {said}")
    entry = read_desktop_entry(path)
    wanted = {
        "Type": "Application",
        "Name": "Zarvo",
        "Exec": f"{prefix}/bin/Zarvo %f",
        "Path": f"{prefix}/share/zarvo",
        "Icon": "zarvo",
        "MimeType": "image/jpeg;image/bmp;",
        "Categories": "Graphics;",
    }
    for key, value in wanted.items():
        check(entry.get(key) == value, f"{path}: {key}={entry.get(key)!r}, expected {value!r}")
    check(entry.get("Comment", "").strip(), f"{path}: no Comment")


def check_installed_files(root, prefix, art):
    """The files under root (a DESTDIR or an unpacked package) for the given prefix."""
    found = files_under(root)
    check(found == expected_files(prefix), f"installed files:\n  {found}\nexpected:\n  {expected_files(prefix)}")
    program = root + f"{prefix}/bin/Zarvo"
    check(os.access(program, os.X_OK), f"{program} is not executable")
    for name in DEVICE_PICTURES:
        with open(root + f"{prefix}/share/zarvo/{name}", "rb") as installed, open(os.path.join(art, name), "rb") as source:
            check(installed.read() == source.read(), f"installed {name} differs from art/{name}")
    for n in ICON_SIZES:
        icon = root + f"{prefix}/share/icons/hicolor/{n}x{n}/apps/zarvo.png"
        check(png_size(icon) == (n, n), f"{icon} is {png_size(icon)}, expected {n}x{n}")
    check_desktop_entry(root + f"{prefix}/share/applications/zarvo.desktop", prefix)
