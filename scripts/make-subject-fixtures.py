#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the labelled photos the subject finder is measured on (tests/fixtures/subject).

Real photos come from scikit-image's data files (Debian's python3-skimage), each one that its
notes release into the public domain or under CC0; the composites paste the astronaut's head, the
cat's face and the coffee cup into scenes at known places. labels.tsv gives for each photo its
subject box and its face boxes (left,top,width,height in the photo's pixels).

Run with Debian's interpreter (python3-pil): /usr/bin/python3 scripts/make-subject-fixtures.py
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

DATA = "/usr/lib/python3/dist-packages/skimage/data/"
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "tests", "fixtures",
                                                         "subject")
QUALITY = 80

# The astronaut's head and shoulders in astronaut.png, and her face inside that patch.
HEAD_BOX = (140, 10, 330, 260)
FACE_IN_HEAD = (35, 50, 100, 125)

rows = []


def load(name):
    return Image.open(DATA + name).convert("RGB")


def save(name, image, subject, faces=()):
    image.save(os.path.join(OUT, name), quality=QUALITY)
    rows.append((name, subject, list(faces)))


def head(height):
    patch = load("astronaut.png").crop(HEAD_BOX)
    scale = height / patch.height
    patch = patch.resize((round(patch.width * scale), height), Image.LANCZOS)
    mask = Image.new("L", patch.size, 0)
    ImageDraw.Draw(mask).ellipse((0, 0, patch.width - 1, patch.height - 1), fill=255)
    mask = mask.filter(ImageFilter.GaussianBlur(3))
    face = tuple(round(v * scale) for v in FACE_IN_HEAD)
    return patch, mask, face


def paste_head(scene, left, top, height):
    patch, mask, face = head(height)
    scene.paste(patch, (left, top), mask)
    return (left + face[0], top + face[1], face[2], face[3])


def union(boxes):
    left = min(b[0] for b in boxes)
    top = min(b[1] for b in boxes)
    return (left, top, max(b[0] + b[2] for b in boxes) - left, max(b[1] + b[3] for b in boxes) - top)


def tinted(name, size, colour, blur=1.5):
    grey = Image.open(DATA + name).convert("L").resize(size, Image.LANCZOS).filter(ImageFilter.GaussianBlur(blur))
    return Image.merge("RGB", [grey.point(lambda v, c=c: v * c // 255) for c in colour])


def sky(size):
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    for y in range(size[1]):
        t = y / max(1, size[1] - 1)
        draw.line([(0, y), (size[0], y)], fill=(round(110 + 60 * t), round(160 + 40 * t), round(225 + 10 * t)))
    return image


def real_photos():
    astronaut = load("astronaut.png")
    face = (175, 60, 100, 125)
    save("astronaut.jpg", astronaut, face, [face])
    save("astronaut_wide.jpg", astronaut.crop((0, 0, 512, 288)), face, [face])
    save("astronaut_shuttle.jpg", astronaut.crop((100, 0, 512, 256)), (75, 60, 100, 125), [(75, 60, 100, 125)])
    save("chelsea.jpg", load("chelsea.png"), (185, 90, 100, 150))
    save("coffee.jpg", load("coffee.png"), (235, 70, 100, 150))
    save("rocket.jpg", load("rocket.jpg"), (298, 125, 45, 200))
    save("camera.jpg", load("camera.png"), (155, 60, 175, 115))
    save("camera_wide.jpg", load("camera.png").crop((0, 100, 512, 388)), (155, 0, 175, 75))
    save("retina.jpg", load("retina.jpg").resize((640, 640), Image.LANCZOS).crop((0, 140, 640, 500)),
         (270, 90, 100, 180))
    hubble = load("hubble_deep_field.jpg").resize((640, 558), Image.LANCZOS).crop((0, 99, 640, 459))
    save("hubble.jpg", hubble, (270, 130, 100, 100))
    # Textures with nothing standing out: the middle is right.
    for name in ("brick", "grass", "gravel"):
        save(name + ".jpg", load(name + ".png").crop((0, 112, 512, 400)), (206, 94, 100, 100))
    save("coins.jpg", load("coins.png"), (142, 101, 100, 100))
    save("clock.jpg", load("clock_motion.png"), (150, 100, 100, 100))


def composites():
    size = (640, 360)
    # One face at each edge, and in the middle, on a lawn.
    for name, place in (("face_left", (0, 120)), ("face_right", (545, 110)), ("face_top", (280, 0)),
                        ("face_bottom", (300, 235)), ("face_middle", (270, 110))):
        scene = tinted("grass.png", size, (120, 200, 90))
        face = paste_head(scene, place[0], place[1], 125)
        save(name + ".jpg", scene, face, [face])
    # A face pasted into the launch pad's evening.
    rocket = load("rocket.jpg").resize((640, 427), Image.LANCZOS).crop((0, 33, 640, 393))
    face = paste_head(rocket, 60, 150, 130)
    save("face_rocket.jpg", rocket, face, [face])
    # Two faces far apart: the frame holds the larger.
    scene = tinted("gravel.png", size, (200, 180, 150))
    near = paste_head(scene, 20, 100, 150)
    far = paste_head(scene, 520, 160, 100)
    save("two_faces_apart.jpg", scene, near, [near, far])
    # A face too big for the narrow frames: its middle is what must show.
    scene = tinted("brick.png", size, (210, 120, 90))
    big = paste_head(scene, 190, -30, 420)
    save("face_too_big.jpg", scene, (big[0] + big[2] // 2 - 40, big[1] + big[3] // 5, 80, big[3] * 2 // 5),
         [big])
    # A group of four in a row, and a group of three of different sizes.
    scene = tinted("grass.png", size, (110, 190, 100))
    group = [paste_head(scene, 150 + i * 85, 110 + (i % 2) * 15, 110) for i in range(4)]
    save("group_four.jpg", scene, union(group), group)
    scene = tinted("brick.png", size, (190, 150, 130))
    group = [paste_head(scene, 240, 80, 150), paste_head(scene, 360, 130, 105), paste_head(scene, 160, 140, 95)]
    save("group_three.jpg", scene, union(group[:2]), group)
    # The same group to the right of a wide landscape.
    scene = tinted("gravel.png", size, (170, 190, 160))
    group = [paste_head(scene, 430, 120, 110), paste_head(scene, 520, 130, 100)]
    save("group_right.jpg", scene, union(group), group)
    # A flat photo: only sky.
    save("flat_sky.jpg", sky(size), (270, 130, 100, 100))
    # An object of note at each edge of a clear sky.
    cup = load("coffee.png").crop((170, 10, 430, 300)).resize((130, 145), Image.LANCZOS)
    cat = load("chelsea.png").crop((100, 40, 360, 290)).resize((140, 135), Image.LANCZOS)
    for name, thing, place in (("cup_left", cup, (0, 110)), ("cup_right", cup, (510, 100)),
                               ("cat_top", cat, (250, 0)), ("cat_bottom", cat, (330, 225)),
                               ("cup_top_left", cup, (20, 10))):
        scene = sky(size)
        scene.paste(thing, place)
        # The thing's middle: what the narrowest frame can hold of it.
        core = (place[0] + thing.width // 2 - 45, place[1] + 10, 90, thing.height - 20)
        save(name + ".jpg", scene, core)


def main():
    os.makedirs(OUT, exist_ok=True)
    real_photos()
    composites()
    with open(os.path.join(OUT, "labels.tsv"), "w") as labels:
        labels.write("# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>\n")
        labels.write("# SPDX-License-Identifier: GPL-3.0-or-later\n")
        labels.write("# photo\tsubject box\tface boxes (left,top,width,height; space between)\n")
        for name, subject, faces in rows:
            labels.write("%s\t%s\t%s\n" % (name, ",".join(map(str, subject)),
                                           " ".join(",".join(map(str, f)) for f in faces)))


if __name__ == "__main__":
    main()
