#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as a desktop would run it for a screen reader: on its own X display (the xcb
# platform) and its own session bus, with the accessibility bus (at-spi2-core) started on that
# bus before the command, and Qt's bridge to it on. Qt only looks for a bus already started.
set -eu
exec dbus-run-session -- sh -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
  export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" "$@"
' sh "$@"
