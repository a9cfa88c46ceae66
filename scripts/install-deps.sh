#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Zarvo needs to build, run and test, only those missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libjpeg-dev libjpeg-turbo-progs
  libpng-dev libwebp-dev webp libtiff-dev libheif-dev libheif-examples liblcms2-dev
  libjxl-dev libjxl-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick tesseract-ocr fonts-dejavu-core
  python3 python3-pil
  # Faces: OpenCV's object detection with the cascades of opencv-data, loaded on first use. The
  # split development packages, not libopencv-dev. The subject test set's photos come from
  # scikit-image's data files; vipsthumbnail is the crop the subject finder is measured against.
  libopencv-objdetect-dev libopencv-core-dev opencv-data
  python3-skimage libvips-tools
  # The accessibility checks: a session bus with the accessibility bus on it, and the tree read
  # as a screen reader reads it.
  dbus at-spi2-core python3-pyatspi
  # The install and package checks: CPack's dependency scan needs `file`; the menu entry, the
  # software centres' metadata, the manual page and the package are checked by their own tools.
  desktop-file-utils appstream man-db lintian dpkg-dev file
)
if [ "${ZARVO_LINT:-}" = 1 ]; then
  packages+=(clang-format clang-tidy reuse)
fi
if [ "${ZARVO_FUZZ:-}" = 1 ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
