# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real Zarvo binary on a private Xvfb: keys and mouse through xdotool, screenshots
read back as pixels, text read back with tesseract.

Every test script does

    with harness.Session(binary, art_dir) as s:
        s.start_program()
        ...

and the session stops the program and its Xvfb and removes its folder however the test ends.
"""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import struct
import time

# The full path: another `convert` may come first on PATH.
CONVERT = "/usr/bin/convert"
IDENTIFY = "/usr/bin/identify"
DJXL = "/usr/bin/djxl"
IMPORT = "/usr/bin/import"

DEVICE_PICTURES = ("t5.bmp", "t5_ro.bmp", "Treo650.bmp")

# Lines that start a sanitizer's report.
SANITIZER_MARKERS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")

# The designed size of the main window's client area (below the menu bar).
CLIENT_WIDTH = 573
CLIENT_HEIGHT = 515
# Panel2, holding the picture view, the crop frame, the zoom bar and the rotate button (client pixels,
# portrait arrangements).
PANEL2_LEFT = 335
# In the T5/TX landscape arrangement the window is 749 wide and Panel2 starts at 500.
LANDSCAPE_WIDTH = 749
PANEL2_LEFT_LANDSCAPE = 500
# The picture view is fitted into Panel2's top-left 240x180.
VIEW_AREA_WIDTH = 240
VIEW_AREA_HEIGHT = 180
# The pictures the main window may show first: the start-up device picture, or a device's when the
# start picks one.
PAINT_PICTURES = ("startup_device.jpg", "t5.bmp", "Treo650.bmp")


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# How long a step waits for what it needs. Waits return as soon as the condition holds, so this
# only bounds how long a failing step takes; it is generous for a loaded two-core machine.
WAIT = 60


def wait_until(condition, timeout, what, interval=0.05):
    """Polls condition() until it gives a true value, which is returned; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


# ---- Pictures ------------------------------------------------------------------------------------


class Image:
    """An RGB picture held as rows of bytes."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    @staticmethod
    def from_ppm(ppm):
        tokens = []
        pos = 0
        # Header: P6, width, height, maxval, separated by white space and comments.
        while len(tokens) < 4:
            while ppm[pos : pos + 1].isspace():
                pos += 1
            if ppm[pos : pos + 1] == b"#":
                pos = ppm.index(b"\n", pos) + 1
                continue
            start = pos
            while not ppm[pos : pos + 1].isspace():
                pos += 1
            tokens.append(ppm[start:pos])
        check(tokens[0] == b"P6", f"not a binary PPM: {tokens[0]!r}")
        width, height, maxval = int(tokens[1]), int(tokens[2]), int(tokens[3])
        check(maxval == 255, f"PPM max value {maxval}, expected 255")
        pos += 1
        data = ppm[pos : pos + 3 * width * height]
        check(len(data) == 3 * width * height, "truncated PPM")
        return Image(width, height, data)

    def pixel(self, x, y):
        check(0 <= x < self.width and 0 <= y < self.height, f"pixel {x},{y} outside {self.width}x{self.height}")
        i = 3 * (y * self.width + x)
        return tuple(self.data[i : i + 3])

    def crop(self, x, y, width, height):
        rows = [self.data[3 * ((y + r) * self.width + x) : 3 * ((y + r) * self.width + x + width)] for r in range(height)]
        return Image(width, height, b"".join(rows))

    def to_ppm(self):
        return b"P6\n%d %d\n255\n" % (self.width, self.height) + self.data

    def save(self, path, scale=1):
        """Writes the picture in the format the path's extension names, enlarged `scale` times."""
        args = [CONVERT, "ppm:-"]
        if scale != 1:
            args += ["-scale", f"{scale * 100}%"]
        subprocess.run(args + [path], input=self.to_ppm(), check=True, timeout=30)


def decode_picture(path):
    """Any picture file ImageMagick reads, as an RGB Image; JPEG XL, which Debian's ImageMagick
    does not read, through djxl first."""
    if path.lower().endswith(".jxl"):
        with tempfile.TemporaryDirectory() as folder:
            png = os.path.join(folder, "decoded.png")
            subprocess.run([DJXL, path, png, "--quiet"], capture_output=True, check=True, timeout=30)
            return decode_picture(png)
    out = subprocess.run(
        [CONVERT, path, "-alpha", "off", "-depth", "8", "ppm:-"], capture_output=True, check=True, timeout=30
    ).stdout
    return Image.from_ppm(out)


def picture_size(path):
    out = subprocess.run([IDENTIFY, "-format", "%w %h", path], capture_output=True, check=True, timeout=30)
    width, height = out.stdout.decode().split()[:2]
    return int(width), int(height)


def colour_distance(a, b):
    return max(abs(int(p) - int(q)) for p, q in zip(a, b))


def as_float32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def view_fit(width, height):
    """Where the picture view lands in Panel2 for a picture: the longer side fills the view area,
    sizes truncated, centred."""
    scale = as_float32(height / VIEW_AREA_HEIGHT) if width < height else as_float32(width / VIEW_AREA_WIDTH)
    fit = {"left": 0, "top": 0, "width": VIEW_AREA_WIDTH, "height": VIEW_AREA_HEIGHT}
    if width < height:
        fit["width"] = int(width / scale)
        fit["left"] = (VIEW_AREA_WIDTH - fit["width"]) // 2
    else:
        fit["height"] = int(height / scale)
        fit["top"] = (VIEW_AREA_HEIGHT - fit["height"]) // 2
    return fit


def reduced_picture(path, width, height):
    """The picture file reduced to width x height by area averaging."""
    out = subprocess.run(
        [CONVERT, path, "-alpha", "off", "-scale", f"{width}x{height}!", "-depth", "8", "ppm:-"],
        capture_output=True,
        check=True,
        timeout=60,
    ).stdout
    return Image.from_ppm(out)


def local_spread(image, x, y, radius=2):
    """How far the colours around x, y lie apart (red and green)."""
    values = [
        image.pixel(i, j)[:2]
        for j in range(max(0, y - radius), min(image.height, y + radius + 1))
        for i in range(max(0, x - radius), min(image.width, x + radius + 1))
    ]
    return max(max(v[c] for v in values) - min(v[c] for v in values) for c in range(2))


def flat_points(image, visible_width, step=8, count=16):
    """Points of the picture where its colour is nearly flat, so any scaling shows that colour
    there: up to `count`, spread over the picture, each as ((x, y), colour, spread)."""
    candidates = [
        ((x, y), image.pixel(x, y), local_spread(image, x, y))
        for y in range(2, image.height - 2, step)
        for x in range(2, min(image.width, visible_width) - 2, step)
    ]
    check(candidates, f"no part of the {image.width}x{image.height} picture view is visible")
    flat = [c for c in candidates if c[2] <= 8]
    if len(flat) < 4:
        flat = sorted(candidates, key=lambda c: c[2])[:8]
    return flat[:: max(1, len(flat) // count)][:count]


def device_picture_points(path, count=16):
    """Points left of the wallpaper preview where a device picture is flat and neither black (a
    window not painted yet) nor the window's grey, each as ((x, y), colour)."""
    picture = decode_picture(path)
    points = []
    for y in range(4, min(picture.height, 490) - 4, 6):
        for x in range(4, 54, 6):
            rgb = picture.pixel(x, y)
            if colour_distance(rgb, (0, 0, 0)) > 40 and colour_distance(rgb, (239, 239, 239)) > 24 and local_spread(picture, x, y) <= 6:
                points.append(((x, y), rgb))
    check(len(points) >= 4, f"{path} has too few flat points to tell it was painted")
    return points[:: max(1, len(points) // count)][:count]


def _tesseract(image, scale, args):
    """What tesseract prints for an enlarged grey copy of the picture, given its arguments."""
    with tempfile.TemporaryDirectory(prefix="zarvo-ocr-") as folder:
        png = os.path.join(folder, "text.png")
        subprocess.run(
            [CONVERT, "ppm:-", "-colorspace", "Gray", "-filter", "Catrom", "-resize", f"{scale * 100}%", png],
            input=image.to_ppm(),
            check=True,
            timeout=30,
        )
        out = subprocess.run(["tesseract", png, "stdout", *args], capture_output=True, timeout=60)
        return out.stdout.decode(errors="replace")


def ocr(image, scale=4, single_line=True):
    """The text tesseract reads in an enlarged copy of the picture."""
    return _tesseract(image, scale, ["--psm", "7"] if single_line else [])


def ocr_words(image, scale=3):
    """The words tesseract reads in the picture, each as (text, x, y, width, height) in the
    picture's own pixels."""
    tsv = _tesseract(image, scale, ["tsv"])
    words = []
    for line in tsv.splitlines()[1:]:
        fields = line.split("\t")
        if len(fields) == 12 and fields[11].strip():
            left, top, width, height = (int(v) // scale for v in fields[6:10])
            words.append((fields[11].strip(), left, top, width, height))
    return words


# ---- One program on one private display -------------------------------------------------------------


class Session:
    def __init__(self, binary, art_dir, with_device_pictures=True, name="e2e"):
        self.binary = os.path.abspath(binary)
        self.art_dir = os.path.abspath(art_dir)
        self.with_device_pictures = with_device_pictures
        self.name = name
        self.folder = None
        self.display = None
        self.xvfb = None
        self.program = None
        self.program_log = None
        self.env = None
        self.main_window = None
        self.menu_bar_height = None

    # -- lifetime --

    def __enter__(self):
        try:
            self.folder = tempfile.mkdtemp(prefix=f"zarvo-{self.name}-")
            if self.with_device_pictures:
                for name in DEVICE_PICTURES:
                    shutil.copy(os.path.join(self.art_dir, name), self.folder)
            self._start_xvfb()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, kind, value, traceback):
        if kind is None:
            # A sanitizer's report fails the test even when every step passed.
            report = self.sanitizer_report()
            if report:
                self._report_failure()
                self.close()
                raise Failure(f"the program reported a fault: {report}")
        else:
            self._report_failure()
        self.close()
        return False

    def close(self):
        for proc in (self.program, self.xvfb):
            if proc is not None and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait(timeout=5)
        self.program = None
        self.xvfb = None
        if self.program_log is not None:
            self.program_log.close()
            self.program_log = None
        if self.folder is not None:
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = None

    def _report_failure(self):
        # Keep what the screen showed and what the program said, to see why.
        try:
            if self.xvfb is not None and self.xvfb.poll() is None:
                path = os.path.join(tempfile.gettempdir(), f"zarvo-e2e-{self.name}-at-failure.png")
                self.screenshot().save(path)
                print(f"screen at the failure: {path}", file=sys.stderr)
        except Exception as e:  # the report must not hide the failure itself
            print(f"no screenshot of the failure: {e}", file=sys.stderr)
        text = self.program_output().strip()
        if text:
            print("program output:\n" + text, file=sys.stderr)

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        try:
            # -noreset: otherwise the server resets whenever its last client leaves, and refuses
            # connections meanwhile (after our readiness probe, for one).
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,),
                stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
                start_new_session=True,
            )
            os.close(write_end)
            write_end = -1
            text = b""
            deadline = time.monotonic() + WAIT
            while not text.endswith(b"\n"):
                left = deadline - time.monotonic()
                check(left > 0 and self.xvfb.poll() is None, "Xvfb did not start")
                ready, _, _ = select.select([read_end], [], [], left)
                if ready:
                    chunk = os.read(read_end, 64)
                    check(chunk, "Xvfb closed its display pipe without naming a display")
                    text += chunk
        finally:
            if write_end >= 0:
                os.close(write_end)
            os.close(read_end)
        self.display = ":" + text.decode().strip()

        env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "XDG_", "WAYLAND"))}
        env.pop("XAUTHORITY", None)
        env["DISPLAY"] = self.display
        env["QT_QPA_PLATFORM"] = "xcb"
        env["LANG"] = env["LC_ALL"] = "C.UTF-8"
        # The file dialog keeps its history in the user's settings: keep that in our folder.
        env["XDG_CONFIG_HOME"] = os.path.join(self.folder, ".config")
        env["XDG_RUNTIME_DIR"] = os.path.join(self.folder, ".runtime")
        # A program built with the sanitizers stops at its first fault, with a report in its output
        # (see sanitizer_report). Leaks are checked when it exits by itself, less the few that the
        # libraries under the toolkit keep until exit on purpose.
        env.setdefault("ASAN_OPTIONS", "abort_on_error=1:halt_on_error=1:detect_leaks=1")
        env.setdefault("LSAN_OPTIONS", "suppressions=" + os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan_suppressions.txt"))
        env.setdefault("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1")
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        self.env = env
        # A first client before the program's: a display that cannot be used fails here, plainly.
        wait_until(lambda: self._tool_ok(["xdotool", "getdisplaygeometry"]), WAIT, "Xvfb to answer")

    def _tool_ok(self, args):
        return subprocess.run(args, env=self.env, capture_output=True, timeout=20).returncode == 0

    # -- the program --

    def path(self, name):
        return os.path.join(self.folder, name)

    def start_program(self, *args, cwd=None):
        """Starts the program with the given arguments, in the session's folder unless told."""
        self.program_log = open(os.path.join(self.folder, "program.log"), "w+")
        self.program = subprocess.Popen(
            [self.binary, *args],
            cwd=cwd or self.folder,
            env=self.env,
            stdin=subprocess.DEVNULL,
            stdout=self.program_log,
            stderr=subprocess.STDOUT,
        )

    def wait_main_window(self, timeout=WAIT):
        """Waits for the main window and its first paint, gives it the keyboard and notes where its
        client area is."""
        self.main_window = self.wait_window("^Zarvo$", timeout)
        self.focus(self.main_window)
        x, y, width, height = self.window_geometry(self.main_window)
        check(width == CLIENT_WIDTH, f"main window {width} wide, expected {CLIENT_WIDTH}")
        self.menu_bar_height = height - CLIENT_HEIGHT
        check(10 <= self.menu_bar_height <= 60, f"main window {height} high: no menu bar above the client area?")
        self.wait_device_picture(timeout)
        return self.main_window

    def wait_device_picture(self, timeout=WAIT):
        """Waits until the main window shows a device picture left of the wallpaper preview: its
        first paint has landed. Any device picture counts, so a start that picks a device works too."""
        choices = [device_picture_points(os.path.join(self.art_dir, name)) for name in PAINT_PICTURES]
        worst = [None]

        def shows_device():
            shot = self.client_shot()
            for points in choices:
                misses = [(xy, shot.pixel(*xy), rgb) for xy, rgb in points if colour_distance(shot.pixel(*xy), rgb) > 24]
                if not misses:
                    return True
                worst[0] = misses[0]
            return False

        try:
            wait_until(shows_device, timeout, "the main window to show the device picture", interval=0.2)
        except Failure as e:
            raise Failure(f"{e}; at client {worst[0][0]} it shows {worst[0][1]}, the picture has {worst[0][2]}")

    def wait_exit(self, timeout=WAIT):
        try:
            return self.program.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not exit within {timeout} s")

    def check_running(self):
        status = self.program.poll()
        if status is not None:
            report = self.sanitizer_report()
            raise Failure(f"the program exited with status {status}" + (f": {report}" if report else ""))

    def program_output(self):
        if self.program_log is None:
            return ""
        self.program_log.flush()
        with open(self.program_log.name, errors="replace") as log:
            return log.read()

    def sanitizer_report(self):
        """The first line of an AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer report
        in the program's output, or None."""
        for line in self.program_output().splitlines():
            if any(marker in line for marker in SANITIZER_MARKERS):
                return line.strip()
        return None

    # -- X --

    def xdotool(self, *args, timeout=20):
        out = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, timeout=timeout)
        if out.returncode != 0:
            # A window gone because the program died: say that instead.
            if self.program is not None:
                self.check_running()
            raise Failure(f"xdotool {' '.join(map(str, args))} failed: {out.stderr.decode(errors='replace').strip()}")
        return out.stdout.decode()

    def find_windows(self, title_pattern):
        out = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", title_pattern], env=self.env, capture_output=True, timeout=20
        )
        return [int(w) for w in out.stdout.split()]

    def wait_window(self, title_pattern, timeout=WAIT, exclude=()):
        """The first visible window whose title matches, other than those excluded."""

        def found():
            if self.program is not None and self.program.poll() is not None:
                raise Failure(f"the program exited with status {self.program.returncode} before '{title_pattern}' appeared")
            windows = [w for w in self.find_windows(title_pattern) if w not in exclude]
            return windows[0] if windows else None

        return wait_until(found, timeout, f"a window titled {title_pattern}", interval=0.1)

    def wait_window_gone(self, window, timeout=WAIT):
        wait_until(lambda: window not in self.visible_windows(), timeout, f"window {window} to close", interval=0.1)

    def visible_windows(self):
        return self.find_windows(".*")

    def popup_windows(self, exclude=()):
        """The program's visible windows besides the main window and those excluded: menus, lists
        of a combo box or a completer, message boxes."""
        if self.program is None:
            return []
        out = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid)], env=self.env, capture_output=True, timeout=20
        )
        return [w for w in map(int, out.stdout.split()) if w != self.main_window and w not in exclude]

    def focused_window(self):
        out = subprocess.run(["xdotool", "getwindowfocus"], env=self.env, capture_output=True, timeout=20)
        return int(out.stdout) if out.returncode == 0 and out.stdout.strip() else None

    def window_geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def window_size(self, window=None):
        return self.window_geometry(window or self.main_window)[2:]

    def focus(self, window):
        # No window manager: nothing gets the keyboard unless we give it.
        self.xdotool("windowfocus", "--sync", window)

    def key(self, *keys):
        self.xdotool("key", "--delay", 80, *keys)
        time.sleep(0.1)

    def type_text(self, text):
        self.xdotool("type", "--delay", 20, text, timeout=60)
        time.sleep(0.1)

    def menu(self, *keys):
        """A menu command by its access keys, e.g. menu("alt+f", "o")."""
        self.focus(self.main_window)
        self.key(*keys)

    def client_origin(self):
        """Screen position of the main window's client area (below the menu bar)."""
        x, y, _, _ = self.window_geometry(self.main_window)
        return x, y + self.menu_bar_height

    def client_to_screen(self, x, y):
        ox, oy = self.client_origin()
        return ox + x, oy + y

    def pointer_to(self, x, y):
        """Moves the pointer to screen x, y and waits until it is there."""
        # `mousemove --sync` waits for a motion, which never comes when the pointer is there already.
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        if (int(values["X"]), int(values["Y"])) != (x, y):
            self.xdotool("mousemove", "--sync", x, y)
        time.sleep(0.05)

    def click_screen(self, x, y, button=1):
        self.pointer_to(x, y)
        self.xdotool("click", button)
        time.sleep(0.1)

    def click_client(self, x, y, button=1):
        self.click_screen(*self.client_to_screen(x, y), button=button)

    def drag_client(self, start, end, steps=12, button=1):
        """Presses at start, moves in steps to end (both client pixels, end may lie outside), releases."""
        sx, sy = self.client_to_screen(*start)
        ex, ey = self.client_to_screen(*end)
        self.pointer_to(sx, sy)
        time.sleep(0.05)
        self.xdotool("mousedown", button)
        time.sleep(0.1)
        for i in range(1, steps + 1):
            self.xdotool("mousemove", sx + (ex - sx) * i // steps, sy + (ey - sy) * i // steps)
            time.sleep(0.04)
        time.sleep(0.1)
        self.xdotool("mouseup", button)
        time.sleep(0.1)

    # -- the screen --

    def screenshot(self):
        png = subprocess.run(
            [IMPORT, "-display", self.display, "-window", "root", "png:-"],
            env=self.env,
            capture_output=True,
            check=True,
            timeout=30,
        ).stdout
        ppm = subprocess.run([CONVERT, "png:-", "-depth", "8", "ppm:-"], input=png, capture_output=True, check=True, timeout=30).stdout
        return Image.from_ppm(ppm)

    def client_shot(self):
        """A screenshot of the main window's client area, so client pixels index it directly."""
        x, y = self.client_origin()
        _, _, width, height = self.window_geometry(self.main_window)
        return self.screenshot().crop(x, y, width, height - self.menu_bar_height)

    def window_shot(self, window):
        x, y, width, height = self.window_geometry(window)
        return self.screenshot().crop(x, y, width, height)

    def find_words(self, window, accept):
        """The screen positions of the words OCR reads in the window that accept(word, x, y) takes
        (x, y: the word's middle in window pixels)."""
        x, y, _, _ = self.window_geometry(window)
        found = []
        for word, left, top, width, height in ocr_words(self.window_shot(window)):
            mx, my = left + width // 2, top + height // 2
            if accept(word, mx, my):
                found.append((x + mx, y + my))
        return found

    def wait_client(self, condition, timeout, what):
        """Polls client screenshots until condition(shot) holds; returns that shot."""

        def met():
            shot = self.client_shot()
            return shot if condition(shot) else None

        return wait_until(met, timeout, what, interval=0.1)

    # -- the file dialogs --

    def answer_file_dialog(self, path, filter_index=None, timeout=WAIT):
        """Answers the open or save dialog: picks the file type (1-based), types the full path, confirms."""
        dialog = self.wait_file_dialog(timeout)
        # The file name field has the focus when the dialog opens; it may hold the last name.
        if filter_index is not None:
            self._choose_file_type(dialog, filter_index)
        self.key("ctrl+a", "BackSpace")
        self.type_text(path)
        self.confirm_file_dialog(dialog, timeout)

    def wait_file_dialog(self, timeout=WAIT):
        """Waits until the file dialog is ready for typing: it has the keyboard and shows its name
        field. Returns the dialog."""
        dialog = self.wait_window(".", timeout, exclude=[self.main_window])
        self.focus(dialog)
        wait_until(lambda: self.focused_window() == dialog, timeout, "the file dialog to have the keyboard", interval=0.1)
        wait_until(lambda: self._shows_name_field(dialog), timeout, "the file dialog to show its name field", interval=0.2)
        return dialog

    def _shows_name_field(self, dialog):
        # The name field sits right of its label in the dialog's second row from the bottom; it
        # shows with the blue frame of the widget that has the keyboard. The window is black until
        # it is painted.
        shot = self.window_shot(dialog)
        row = shot.height - 54
        if not any(blue - red > 60 for red, _, blue in (shot.pixel(x, row) for x in range(80, 120))):
            return False
        return "file name" in ocr(shot.crop(0, shot.height - 64, 90, 20)).lower()

    def confirm_file_dialog(self, dialog, timeout=WAIT):
        """Presses Return in the dialog and waits for it to close.

        While the name completer's list is open it takes a Return for itself (completing the name)
        and closes its list, so a list seen open, then gone while the dialog stays, asks for
        another Return. Without such a list the dialog gets a Return again only after long."""
        self.key("Return")
        deadline = time.monotonic() + timeout
        popup_seen = False
        last_return = time.monotonic()
        while True:
            windows = self.visible_windows()
            if dialog not in windows:
                return
            popups = self.popup_windows(exclude=[dialog])
            if popups:
                popup_seen = True
            elif popup_seen or time.monotonic() - last_return > timeout / 3:
                popup_seen = False
                try:
                    self.focus(dialog)
                except Failure:
                    continue  # it closed meanwhile
                self.key("Return")
                last_return = time.monotonic()
            check(time.monotonic() < deadline, f"the file dialog did not close within {timeout} s of Return")
            time.sleep(0.1)

    def _choose_file_type(self, dialog, filter_index):
        # The tab order from the name field changes with the dialog's state, so the file type box is
        # clicked: it sits at the dialog's bottom left, right of its label. Its list opens on the
        # entry in use; Home, Down and Return pick one. The box's text read back confirms it.
        x, y, width, height = self.window_geometry(dialog)
        self.click_screen(x + 160, y + height - 24)
        wait_until(lambda: self.popup_windows(exclude=[dialog]), WAIT, "the file type list to open", interval=0.1)
        self.key("Home")
        for _ in range(filter_index - 1):
            self.key("Down")
        self.key("Return")
        wait_until(lambda: not self.popup_windows(exclude=[dialog]), WAIT, "the file type list to close", interval=0.1)
        wanted = FILE_TYPES[filter_index - 1]
        read = [""]

        def shows_type():
            strip = self.window_shot(dialog)
            strip = strip.crop(0, strip.height - 40, min(strip.width, 420), 40)
            read[0] = " ".join(ocr(strip).split())
            return wanted in read[0]

        try:
            wait_until(shows_type, WAIT, f"the file type box to show {wanted!r}", interval=0.2)
        except Failure as e:
            raise Failure(f"{e}; it reads {read[0]!r}")
        self.focus(dialog)
        # Back to the name field by its access key.
        self.key("alt+n")

    def start_with_mosaic(self):
        """The set-up most scripts share: a mosaic photo, the program started, the photo opened.
        Returns the photo's path."""
        photo = self.path("photo.jpg")
        make_mosaic(photo)
        self.start_program()
        self.wait_main_window()
        self.open_picture(photo)
        return photo

    def open_picture(self, path, expect_report=False):
        """File > Open, answered with the full path; waits until the picture view shows the picture."""
        self.menu("alt+f", "o")
        self.answer_file_dialog(path)
        if expect_report:
            return
        self.focus(self.main_window)
        self.wait_picture_view(path)
        self.check_no_report()

    def wait_picture_view(self, path, timeout=WAIT):
        """Waits until the picture view (Panel2's top left) shows the picture file at path, or the
        program shows a message box instead."""
        width, height = picture_size(path)
        fit = view_fit(width, height)
        panel2_left = PANEL2_LEFT_LANDSCAPE if self.window_size()[0] == LANDSCAPE_WIDTH else PANEL2_LEFT
        visible_width = self.window_size()[0] - panel2_left - fit["left"] - 2
        points = flat_points(reduced_picture(path, fit["width"], fit["height"]), visible_width)
        miss = [None]

        def shows_picture():
            if self.popup_windows():
                return True
            shot = self.client_shot()
            for (x, y), rgb, spread in points:
                seen = shot.pixel(panel2_left + fit["left"] + x, fit["top"] + y)
                # Red and green only: the crop frame tints blue.
                if colour_distance(seen[:2], rgb[:2]) > 24 + spread:
                    miss[0] = f"view {fit['left'] + x},{fit['top'] + y} shows {seen}, the picture has {rgb}"
                    return False
            return True

        try:
            wait_until(shows_picture, timeout, f"the picture view to show {os.path.basename(path)}", interval=0.2)
        except Failure as e:
            raise Failure(f"{e}; {miss[0]}")

    def wait_preview(self, crop, preview, visible=None, what="preview", timeout=WAIT):
        """Waits until the wallpaper preview shows the crop of the mosaic (see check_preview), the
        preview's top-left and bottom-right corners included; returns that client shot."""
        failure = [None]

        def shows():
            shot = self.client_shot()
            try:
                check_preview(shot, crop, preview, visible, what)
                for (x, y), patch in preview_corners(crop, preview, visible):
                    check_patch(shot.pixel(x, y), patch, f"{what} corner at client {x},{y}")
            except Failure as e:
                failure[0] = e
                return None
            return shot

        try:
            return wait_until(shows, timeout, f"the {what}", interval=0.2)
        except Failure as e:
            raise Failure(f"{e}; {failure[0]}")

    def save_wallpaper(self, path, filter_index):
        """File > Save with the given file type, answered with the full path (no extension needed)."""
        self.menu("alt+f", "s")
        self.answer_file_dialog(path, filter_index)
        self.focus(self.main_window)
        self.check_no_report()

    def save_set(self, folder, file_names):
        """File > Save Set into folder, the dialog answered from the keyboard, then waits for each
        file named and for the progress to close (files are renamed into place once complete)."""
        self.focus(self.main_window)
        self.menu("alt+f", "a")
        self.focus(self.wait_window("^Save Set$"))
        self.key("ctrl+a")
        self.type_text(folder)
        self.key("Return")
        paths = [os.path.join(folder, name) for name in file_names]
        for path in paths:
            wait_until(lambda path=path: os.path.exists(path), WAIT, f"{os.path.basename(path)} to be written")
        wait_until(lambda: not self.find_windows("^Save Set$"), WAIT, "the Save Set progress to close")
        return paths

    def wait_report(self, timeout=WAIT, expected=None):
        """Waits for a message box of the program; returns it and the text read from it once the
        text holds `expected`, or any text when None."""
        box = self.wait_window("^Zarvo$", timeout, exclude=[self.main_window])
        return box, self.read_box(box, timeout, expected)

    def read_box(self, box, timeout=WAIT, expected=None):
        """The text read from a message box, polled until it holds `expected` (any text when None)."""
        read = [""]

        def reads():
            read[0] = " ".join(ocr(self.window_shot(box), scale=3, single_line=False).split())
            return expected in read[0] if expected is not None else read[0]

        try:
            wait_until(reads, timeout, f"the message box to read {expected!r}" if expected else "the message box's text", interval=0.2)
        except Failure as e:
            raise Failure(f"{e}; it reads {read[0]!r}")
        return read[0]

    def check_no_report(self):
        """Fails with its text if the program shows a message box (a failed operation)."""
        self.check_running()
        boxes = [w for w in self.find_windows("^Zarvo$") if w != self.main_window]
        if boxes:
            text = ocr(self.window_shot(boxes[0]), single_line=False).strip()
            raise Failure(f"the program reported: {text!r}")


# The file types the dialogs offer, by filter index - 1, as the type box shows them.
# What the file type box reads for each 1-based filter index (the open dialog has them all, the
# save dialog the first three).
FILE_TYPES = ("(*.jpg)", "(*.jpeg)", "(*.bmp)", "All pictures", "(*.png)", "(*.webp)", "(*.heic", "(*.tif",
              "(*.jxl)")


# ---- Fixtures ------------------------------------------------------------------------------------

# A 640x480 photo of 8 x 3 flat patches, 80 x 160 pixels each. Red grows with the column and green
# with the row, so every patch has its own red-green pair; blue stays 0, so the crop frame's blue
# tint is easy to tell apart.
MOSAIC_COLUMNS = 8
MOSAIC_ROWS = 3
MOSAIC_WIDTH = 640
MOSAIC_HEIGHT = 480
PATCH_WIDTH = MOSAIC_WIDTH // MOSAIC_COLUMNS
PATCH_HEIGHT = MOSAIC_HEIGHT // MOSAIC_ROWS


def mosaic_colour(column, row):
    return (round(column * 255 / (MOSAIC_COLUMNS - 1)), round(row * 255 / (MOSAIC_ROWS - 1)), 0)


def mosaic_patch_at(x, y):
    """The patch (column, row) holding photo pixel x, y."""
    return x // PATCH_WIDTH, y // PATCH_HEIGHT


def make_mosaic(path):
    args = [CONVERT, "-size", f"{MOSAIC_WIDTH}x{MOSAIC_HEIGHT}", "xc:black"]
    for row in range(MOSAIC_ROWS):
        for column in range(MOSAIC_COLUMNS):
            r, g, b = mosaic_colour(column, row)
            x0, y0 = column * PATCH_WIDTH, row * PATCH_HEIGHT
            args += ["-fill", f"rgb({r},{g},{b})", "-draw", f"rectangle {x0},{y0} {x0 + PATCH_WIDTH - 1},{y0 + PATCH_HEIGHT - 1}"]
    args += ["-quality", "95", "-sampling-factor", "1x1", path]
    subprocess.run(args, check=True, timeout=30)


def nearest_patch(rgb, ignore_blue=False):
    """The mosaic patch whose colour is nearest to rgb (red and green only when blue is tinted)."""
    channels = 2 if ignore_blue else 3
    best = min(
        ((c, r) for r in range(MOSAIC_ROWS) for c in range(MOSAIC_COLUMNS)),
        key=lambda cr: colour_distance(rgb[:channels], mosaic_colour(*cr)[:channels]),
    )
    return best, colour_distance(rgb[:channels], mosaic_colour(*best)[:channels])


def check_patch(rgb, expected, where, ignore_blue=False, tolerance=24):
    patch, distance = nearest_patch(rgb, ignore_blue)
    check(
        patch == expected and distance <= tolerance,
        f"{where}: colour {rgb} looks like patch {patch} (off by {distance}), expected patch {expected} {mosaic_colour(*expected)}",
    )


def preview_samples(crop, preview, visible=None):
    """Points of the wallpaper preview to check, each with the mosaic patch it must show.

    crop: (x, y, width, height) in photo pixels; preview: (left, top, width, height) in client
    pixels; visible: (width, height), the top-left part of the preview not covered by a bezel. The points are the patch
    centres inside the crop, far from any patch edge, so rounding in the scaling cannot matter."""
    cx, cy, cw, ch = crop
    left, top, width, height = preview
    visible_width, visible_height = visible or (width, height)
    points = []
    for row in range(MOSAIC_ROWS):
        for column in range(MOSAIC_COLUMNS):
            x = column * PATCH_WIDTH + PATCH_WIDTH // 2
            y = row * PATCH_HEIGHT + PATCH_HEIGHT // 2
            if not (cx <= x < cx + cw and cy <= y < cy + ch):
                continue
            px = (x - cx) * width // cw
            py = (y - cy) * height // ch
            if px < visible_width - 2 and py < visible_height - 2:
                points.append(((left + px, top + py), (column, row)))
    check(points, f"no patch centre of crop {crop} is visible in preview {preview}")
    return points


def near_patch_edge(v, size, length, margin):
    """Whether photo coordinate v lies within margin of an edge between two patches."""
    below = v - v % size
    above = below + size
    return (below > 0 and v - below < margin) or (above < length and above - v <= margin)


def preview_corners(crop, preview, visible=None, inset=10, margin=8):
    """The preview's top-left and bottom-right corners (inset a little) with the mosaic patch each
    must show, where visible and not near a patch's edge: they tell one arrangement from another."""
    cx, cy, cw, ch = crop
    left, top, width, height = preview
    visible_width, visible_height = visible or (width, height)
    points = []
    for px, py in ((inset, inset), (width - 1 - inset, height - 1 - inset)):
        if px >= visible_width - 2 or py >= visible_height - 2:
            continue
        x = cx + px * cw // width
        y = cy + py * ch // height
        if not (0 <= x < MOSAIC_WIDTH and 0 <= y < MOSAIC_HEIGHT):
            continue
        if not near_patch_edge(x, PATCH_WIDTH, MOSAIC_WIDTH, margin) and not near_patch_edge(y, PATCH_HEIGHT, MOSAIC_HEIGHT, margin):
            points.append(((left + px, top + py), mosaic_patch_at(x, y)))
    return points


def check_preview(shot, crop, preview, visible=None, what="preview"):
    for (x, y), patch in preview_samples(crop, preview, visible):
        check_patch(shot.pixel(x, y), patch, f"{what} at client {x},{y}")


def check_wallpaper_file(path, width, height, crop):
    """A saved wallpaper decodes to width x height and shows the crop of the mosaic."""
    picture = decode_picture(path)
    check((picture.width, picture.height) == (width, height), f"{path} is {picture.width}x{picture.height}, expected {width}x{height}")
    check_preview(picture, crop, (0, 0, width, height), what=os.path.basename(path))


def check_bmp(path, width, height, crop, bits=None):
    """A saved BMP wallpaper: the signature, the size of a 32-bit file of width x height (and
    its bits per pixel, when given), and the crop of the mosaic in its pixels."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:2] == b"BM", f"{path} starts with {data[:2]!r}, not a BMP")
    check(len(data) == 54 + 4 * width * height, f"{path} has {len(data)} bytes, expected {54 + 4 * width * height}")
    if bits is not None:
        got = int.from_bytes(data[28:30], "little")
        check(got == bits, f"{path} has {got} bits per pixel, expected {bits}")
    check_wallpaper_file(path, width, height, crop)


def main(run, arguments=("Zarvo binary", "art folder")):
    """Runs one test script's body as run(*arguments) from the command line and turns failures
    into exit status 1."""
    if len(sys.argv) != len(arguments) + 1:
        print(f"usage: {sys.argv[0]} " + " ".join(f"<{a}>" for a in arguments), file=sys.stderr)
        sys.exit(2)
    # A terminated ctest run must still stop our Xvfb and program.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    started = time.monotonic()
    try:
        run(*sys.argv[1:])
    except Failure as e:
        print(f"FAILED: {e}", file=sys.stderr)
        sys.exit(1)
    print(f"passed in {time.monotonic() - started:.1f} s")
