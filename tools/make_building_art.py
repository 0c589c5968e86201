"""The art of the hotel's building, shared by every level: the rooms' doors
(a sheet of four cels from shut to open) with their frame, room plate and
do-not-disturb sign, the rooms' progress bar (its hourglass is art/building/building_hourglass.svg), and the
lift's doors (four cels, parting in the middle) and cabin. Every picture is
an RGBA PNG made with the standard library; make_gamedata.py hands in its
PNG writer and places the pictures under images/.

The frame is drawn in light greys: the game tints it with the room's
colour, so it shows the colour and keeps its shading.
"""

from make_map_art import Canvas

GOLD = (214, 170, 86)
GOLD_LIGHT = (250, 214, 130)
WOOD = (98, 60, 42)
WOOD_DARK = (66, 40, 30)
INSIDE = (22, 14, 28)
STEEL = (150, 150, 164)
STEEL_DARK = (96, 96, 112)

DOOR_W, DOOR_H = 70, 130
LIFT_W, LIFT_H = 92, 146
CELS = 4


def room_door():
    """Four cels: the leaf swings in, narrowing, over the dark room."""
    canvas = Canvas(DOOR_W * CELS, DOOR_H)
    for cel in range(CELS):
        x0 = cel * DOOR_W
        canvas.rect(x0, 0, x0 + DOOR_W, DOOR_H, INSIDE)
        leaf = int(round(DOOR_W * (1.0 - cel / CELS)))
        if leaf <= 0:
            continue
        canvas.rect(x0, 0, x0 + leaf, DOOR_H, WOOD)
        canvas.rect(x0 + 4, 6, x0 + max(5, leaf - 4), 58, WOOD_DARK)
        canvas.rect(x0 + 4, 70, x0 + max(5, leaf - 4), 124, WOOD_DARK)
        if leaf > 14:
            canvas.disc(x0 + leaf - 10, 68, 3.5, GOLD_LIGHT)
    return canvas.result()


def door_frame():
    """A hollow frame around the door, light so that a tint shows."""
    w, h = DOOR_W + 12, DOOR_H + 8
    canvas = Canvas(w, h)
    canvas.rect(0, 0, w, h, (236, 236, 236))
    canvas.rect(2, 2, w - 2, 5, (255, 255, 255))
    canvas.rect(6, 8, w - 6, h, (0, 0, 0, 0))
    # Clear the opening: the canvas blends, so the hole is cut by hand.
    for y in range(8, h):
        canvas.rows[y][6 * 4:(w - 6) * 4] = bytes(4) * (w - 12)
    return canvas.result()


def room_plate():
    canvas = Canvas(40, 16)
    canvas.rect(0, 0, 40, 16, GOLD)
    canvas.rect(2, 2, 38, 14, (120, 84, 40))
    canvas.rect(8, 6, 32, 10, GOLD_LIGHT)
    return canvas.result()


def dnd_sign():
    """A red hanger on a string."""
    canvas = Canvas(24, 36)
    canvas.ring(12, 6, 6, 2, GOLD)
    canvas.rect(2, 10, 22, 36, (180, 36, 30))
    canvas.rect(5, 18, 19, 22, (250, 230, 210))
    return canvas.result()


def progress_back():
    canvas = Canvas(64, 12)
    canvas.rect(0, 0, 64, 12, (30, 20, 36))
    canvas.rect(1, 1, 63, 11, (70, 52, 78))
    return canvas.result()


def progress_bar():
    canvas = Canvas(60, 8)
    canvas.rect(0, 0, 60, 8, (90, 200, 90))
    canvas.rect(0, 0, 60, 3, (160, 240, 150))
    return canvas.result()


def lift_door():
    """Four cels: two steel leaves part from the middle."""
    canvas = Canvas(LIFT_W * CELS, LIFT_H)
    half = LIFT_W // 2
    for cel in range(CELS):
        x0 = cel * LIFT_W
        leaf = int(round(half * (1.0 - cel / CELS)))
        if leaf <= 0:
            continue
        for left in (x0, x0 + LIFT_W - leaf):
            canvas.rect(left, 0, left + leaf, LIFT_H, STEEL)
            canvas.rect(left + 3, 4, left + max(4, leaf - 3), LIFT_H - 4, STEEL_DARK)
    return canvas.result()


def lift_cabin():
    """The lit inside of the cabin, with a rail and a lamp."""
    canvas = Canvas(LIFT_W, LIFT_H)
    canvas.rect(0, 0, LIFT_W, LIFT_H, (60, 44, 36))
    canvas.rect(4, 4, LIFT_W - 4, LIFT_H - 4, (196, 164, 110))
    canvas.rect(4, 80, LIFT_W - 4, 84, GOLD)
    canvas.disc(LIFT_W / 2.0, 14, 6, (255, 244, 200))
    return canvas.result()


def pictures():
    """Every picture: id suffix (after IMAGE_) -> file name, drawing."""
    return {
        "BUILDING_DOOR": ("building_door", room_door),
        "BUILDING_DOOR_FRAME": ("building_door_frame", door_frame),
        "BUILDING_PLATE": ("building_plate", room_plate),
        "BUILDING_DND": ("building_dnd", dnd_sign),
        "BUILDING_PROGRESS_BACK": ("building_progress_back", progress_back),
        "BUILDING_PROGRESS_BAR": ("building_progress_bar", progress_bar),
        "BUILDING_LIFT_DOOR": ("building_lift_door", lift_door),
        "BUILDING_LIFT_CABIN": ("building_lift_cabin", lift_cabin),
    }


def building_files(png_bytes):
    """The pictures by their path in the Game tree."""
    files = {}
    for _, (name, draw) in sorted(pictures().items()):
        w, h, rows = draw()
        files["images/%s.png" % name] = png_bytes(w, h, rows)
    return files
