# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Zarvo as a screen reader and a keyboard-only user meet it, on a real accessibility bus.

Run under dbus-run-session: the accessibility bus of at-spi2-core is started on that session
bus, the program runs with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, and its tree is read with pyatspi
as a screen reader reads it.

- Every control of the main window and of the Save Set dialog has a name and a role.
- A keyboard-only journey: three photos named on the command line, each framed with Ctrl and
  the arrows and with + or -, Space between them, then File > Save Set through its dialog. No
  mouse event from start to end; the three files show the frames chosen.

Between keys the test waits for the crop frame's description on the bus (its place in photo
pixels) or for the title, never for a fixed time."""

import os
import subprocess

import harness
from harness import check

# Roles of what a user works or reads: each must carry a name (containers need none).
CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "combo box", "text", "entry", "spin button",
    "scroll bar", "slider", "image", "progress bar", "status bar", "menu item", "check menu item", "menu",
    "level bar",
}
# Roles no control may have: a reader cannot tell what it is.
NO_ROLES = {"", "invalid", "unknown"}

PHOTOS = ("one.jpg", "two.jpg", "three.jpg")

# The mosaic is 640 x 480: the view 240 x 180, Scale 2.6666667 (float), the zoom at most 10 steps
# (T5/TX: 48 photo pixels a step), the frame of 10 steps 180 x 180 view pixels.
# Each photo: the keys pressed, then the crop they leave (x, y, size) in photo pixels.
JOURNEY = (
    # One step in (432: frame 162), 30 pixels right, 5 down: 80 = trunc(30 x 2.6666667), 13.
    ([["plus"], ["ctrl+shift+Right"] * 3, ["ctrl+Down"] * 5], (80, 13, 432)),
    # 70 pixels right is held at the view's edge (60 = 240 - 180); "-" at the zoom's end does
    # nothing: 160 = trunc(60 x 2.6666667).
    ([["ctrl+shift+Right"] * 6, ["ctrl+Right"], ["minus"]], (160, 0, 480)),
    # Two steps in (main and keypad +), one out (keypad -): 9 steps, 432, frame 162; 20 down is
    # held at 18 = 180 - 162: 48 = trunc(18 x 2.6666667).
    ([["plus"], ["KP_Add"], ["KP_Subtract"], ["ctrl+shift+Down"] * 2], (0, 48, 432)),
)


def start_accessibility_bus(env):
    """Starts the accessibility bus on the session bus, as a desktop session does: Qt only looks
    for one already running."""
    check(os.environ.get("DBUS_SESSION_BUS_ADDRESS"), "no session bus: run this test under dbus-run-session")
    subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
        env=env, check=True, capture_output=True, timeout=60,
    )


# ---- The tree as a reader reads it -----------------------------------------------------------


def fresh(node):
    """The node with its cached texts dropped, so what is read is what the program says now."""
    try:
        node.clear_cache()
    except Exception:
        pass
    return node


def walk(node, depth=0):
    """Every node under node, node first, as (node, depth)."""
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def describe(node):
    return f"{node.getRoleName()!r} {node.name!r}"


def dump(root):
    return "\n".join("  " * depth + describe(node) + (f" [{node.description}]" if node.description else "") for node, depth in walk(root))


def program_app(pyatspi, pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def wait_window_node(pyatspi, pid, title_start, role):
    """The program's top-level node of the role whose name starts with title_start."""

    def found():
        app = program_app(pyatspi, pid)
        if app is None:
            return None
        fresh(app)
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and window.getRoleName() == role and window.name.startswith(title_start):
                return window
        return None

    return harness.wait_until(found, harness.WAIT, f"a {role} named {title_start!r} on the accessibility bus", interval=0.2)


def find_node(root, role, name=None):
    for node, _ in walk(root):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def check_every_control_named(window, what):
    unnamed = []
    for node, _ in walk(window):
        role = node.getRoleName()
        check(role not in NO_ROLES, f"{what}: a node a reader cannot tell the role of: {describe(node)}")
        if role in CONTROL_ROLES and not node.name.strip():
            unnamed.append(describe(node))
    check(not unnamed, f"{what}: controls without a name: {unnamed}\n{dump(window)}")


def check_main_window_tree(window, photo, size):
    check_every_control_named(window, "the main window")
    expected = [
        ("image", f"{photo}, {size[0]} by {size[1]}"),
        ("image", "Wallpaper preview"),
        ("scroll bar", "Zoom"),
        ("push button", "Rotate"),
        ("status bar", "Status"),
        ("label", "Left edge of the crop in photo pixels"),
        ("label", "Top edge of the crop in photo pixels"),
    ]
    for role, name in expected:
        check(find_node(window, role, name) is not None, f"the main window has no {role} named {name!r}:\n{dump(window)}")
    frame = crop_frame(window)
    check(frame.description.startswith("480 by 480 photo pixels from 0, 0"), f"the crop frame says {frame.description!r}")
    preview = find_node(window, "image", "Wallpaper preview")
    check(preview.description == "T5/TX portrait, 480 by 480", f"the wallpaper preview says {preview.description!r}")
    print(f"main window: {sum(1 for _ in walk(window))} nodes, every control named")


def crop_frame(window):
    for node, _ in walk(window):
        if node.name == "Crop frame":
            return node
    raise harness.Failure(f"no crop frame on the bus:\n{dump(window)}")


def wait_frame(window, crop):
    """Waits until the crop frame tells the reader it covers crop (x, y, size)."""
    x, y, size = crop
    expected = f"{size} by {size} photo pixels from {x}, {y}"
    said = [None]

    def says():
        said[0] = fresh(crop_frame(fresh(window))).description
        return said[0] == expected

    try:
        harness.wait_until(says, harness.WAIT, f"the crop frame to say {expected!r}", interval=0.1)
    except harness.Failure as e:
        raise harness.Failure(f"{e}; it says {said[0]!r}")


# ---- The journey -----------------------------------------------------------------------------


def title(s):
    return s.xdotool("getwindowname", s.main_window).strip()


def wait_title(s, index):
    expected = f"Zarvo - {PHOTOS[index]} ({index + 1} of {len(PHOTOS)})"
    harness.wait_until(lambda: title(s) == expected, harness.WAIT, f"the title {expected!r}", interval=0.1)


def no_mouse_events(s):
    """The pointer's place, to tell at the end that nothing moved it."""
    out = s.xdotool("getmouselocation", "--shell")
    return dict(line.split("=", 1) for line in out.split() if "=" in line)


def journey(binary, art):
    import pyatspi  # after the bus is up: the import connects to it

    with harness.Session(binary, art, name="accessibility") as s:
        s.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        start_accessibility_bus(s.env)
        paths = []
        for name in PHOTOS:
            paths.append(s.path(name))
            harness.make_mosaic(paths[-1])
        s.start_program(*paths)
        s.main_window = s.wait_window(r"^Zarvo - one\.jpg \(1 of 3\)$")
        _, _, width, height = s.window_geometry(s.main_window)
        s.menu_bar_height = height - harness.CLIENT_HEIGHT
        pointer_before = no_mouse_events(s)

        window = wait_window_node(pyatspi, s.program.pid, "Zarvo - one.jpg", "frame")
        wait_frame(window, (0, 0, 480))
        check_main_window_tree(fresh(window), "one.jpg", (harness.MOSAIC_WIDTH, harness.MOSAIC_HEIGHT))

        for index, (key_groups, crop) in enumerate(JOURNEY):
            if index > 0:
                s.focus(s.main_window)
                s.key("space")
                wait_title(s, index)
                wait_frame(window, (0, 0, 480))
            for keys in key_groups:
                s.focus(s.main_window)
                s.key(*keys)
            wait_frame(window, crop)
            print(f"{PHOTOS[index]}: framed at {crop}")

        folder = s.path("wallpapers")
        os.mkdir(folder)
        s.menu("alt+f", "a")
        dialog_window = s.wait_window("^Save Set$")
        s.focus(dialog_window)
        dialog = wait_window_node(pyatspi, s.program.pid, "Save Set", "dialog")
        check_every_control_named(fresh(dialog), "the Save Set dialog")
        folder_field = find_node(dialog, "text", "Folder")
        check(folder_field is not None, f"the Save Set dialog has no text field named 'Folder':\n{dump(dialog)}")
        for role, name in (("push button", "Browse..."), ("push button", "OK"), ("push button", "Cancel")):
            check(find_node(dialog, role, name) is not None, f"the Save Set dialog has no {role} {name!r}:\n{dump(dialog)}")
        print("Save Set dialog: every control named")
        s.key("ctrl+a")
        s.type_text(folder)
        s.key("Return")

        for name, (_, crop) in zip(PHOTOS, JOURNEY):
            path = os.path.join(folder, name.replace(".jpg", "_480x480.jpg"))
            harness.wait_until(lambda: os.path.exists(path), harness.WAIT, f"{os.path.basename(path)} to be written")
        harness.wait_until(lambda: not s.find_windows("^Save Set$"), harness.WAIT, "the Save Set progress to close")
        for name, (_, (x, y, size)) in zip(PHOTOS, JOURNEY):
            path = os.path.join(folder, name.replace(".jpg", "_480x480.jpg"))
            harness.check_wallpaper_file(path, 480, 480, (x, y, size, size))
        check(no_mouse_events(s) == pointer_before, "the pointer moved during the journey")
        s.check_no_report()
        print("Save Set wrote the three frames chosen by keys alone")


def run(binary, art):
    journey(binary, art)


if __name__ == "__main__":
    harness.main(run)
