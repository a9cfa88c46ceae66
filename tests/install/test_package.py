# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Debian package (what `make package` writes): package zarvo at the project's version for
this machine's architecture, depending on the Qt 6 and libjpeg-turbo libraries the binary links
and on Qt's window-system plugins, holding exactly the files of `make install` under /usr (the
manual page among them), with a menu entry that names /usr and passes desktop-file-validate.
lintian finds no error in it, and each warning it still gives is explained in the README."""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import harness  # noqa: E402
from harness import check  # noqa: E402
from installed_files import check_installed_files  # noqa: E402

# Packages the dependencies must name (the first three and libjpeg from the binary itself).
NEEDED = ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libjpeg62-turbo", "libc6", "libstdc++6", "qt6-qpa-plugins",
          "libopencv-objdetect406", "libopencv-core406", "opencv-data")


def command(*args, cwd=None):
    out = subprocess.run(args, cwd=cwd, capture_output=True, text=True, timeout=600)
    check(out.returncode == 0, f"{' '.join(args)} failed:\n{out.stdout}{out.stderr}")
    return out.stdout


def depends(field):
    """The package names of a Depends field, alternatives included."""
    names = set()
    for clause in field.split(","):
        for alternative in clause.split("|"):
            names.add(alternative.split("(")[0].strip())
    return names


README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")


def check_lintian(deb):
    out = subprocess.run(["lintian", "--tag-display-limit", "0", deb], capture_output=True, text=True, timeout=600)
    print(out.stdout.strip() or "lintian: nothing to say")
    check(out.returncode in (0, 2) or not out.stderr.strip(), f"lintian failed to run: {out.stderr}")
    found = re.findall(r"^([EW]): zarvo(?: \S+)?: (\S+)", out.stdout, re.MULTILINE)
    errors = sorted({tag for kind, tag in found if kind == "E"})
    check(not errors, f"lintian reports errors: {errors}\n{out.stdout}")
    with open(README, encoding="utf-8") as f:
        readme = f.read()
    unexplained = sorted({tag for kind, tag in found if kind == "W" and f"`{tag}`" not in readme})
    check(not unexplained, f"lintian warnings the README does not explain: {unexplained}")


def run(cpack, build, version, art):
    with tempfile.TemporaryDirectory(prefix="zarvo-package-") as folder:
        command(cpack, "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", folder, cwd=build)
        architecture = command("dpkg", "--print-architecture").strip()
        deb = os.path.join(folder, f"zarvo_{version}_{architecture}.deb")
        check(os.path.isfile(deb), f"no {os.path.basename(deb)} among {os.listdir(folder)}")

        fields = {name: command("dpkg-deb", "-f", deb, name).strip() for name in ("Package", "Version", "Architecture", "Depends")}
        print(f"Depends: {fields['Depends']}")
        check(fields["Package"] == "zarvo", f"Package: {fields['Package']}")
        check(fields["Version"] == version, f"Version: {fields['Version']}, expected {version}")
        check(fields["Architecture"] == architecture, f"Architecture: {fields['Architecture']}")
        missing = [name for name in NEEDED if name not in depends(fields["Depends"])]
        check(not missing, f"Depends lacks {missing}: {fields['Depends']}")

        unpacked = os.path.join(folder, "root")
        command("dpkg-deb", "-x", deb, unpacked)
        check_installed_files(unpacked, "/usr", art)
        check_lintian(deb)


if __name__ == "__main__":
    harness.main(run, ("cpack", "build folder", "version", "art folder"))
