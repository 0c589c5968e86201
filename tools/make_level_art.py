"""The art of the hotel screen: the first hotel's lobby behind the shift
(level 0's background), the head-up display's panel, and the
end-of-shift banner. Every picture is an RGBA PNG made with the standard
library; make_gamedata.py hands in its PNG writer and places the pictures
under images/.

The lobby keeps the front end's look: plum walls at dusk, dark wood floors
and the warm gold of lamps and rims.
"""

from make_menu_art import rounded_box

GOLD = (214, 170, 86)
GOLD_LIGHT = (250, 214, 130)
WALL_TOP = (64, 40, 80)
WALL_BOTTOM = (44, 26, 58)
FLOOR = (52, 34, 30)
FLOOR_EDGE = (96, 64, 44)
DOOR = (88, 54, 40)
DOOR_FRAME = (150, 110, 66)
DESK = (110, 70, 44)

SCREEN_W = 1024
SCREEN_H = 768

# Three floors above the lobby; each floor's boards are drawn at its y.
FLOOR_LINES = [250, 440, 630]
DOORS_PER_FLOOR = 4


def _fill_rect(rows, x0, y0, x1, y1, colour):
    pixel = bytes((*colour, 255))
    for y in range(max(0, y0), min(len(rows), y1)):
        rows[y][x0 * 4:x1 * 4] = pixel * (x1 - x0)


def lobby_background():
    """Walls in a vertical gradient, three floors of doors, the lift shaft
    on the right and the reception desk at the bottom left."""
    rows = []
    for y in range(SCREEN_H):
        t = y / (SCREEN_H - 1)
        colour = tuple(int(round(WALL_TOP[i] + (WALL_BOTTOM[i] - WALL_TOP[i]) * t))
                       for i in range(3))
        rows.append(bytearray(bytes((*colour, 255)) * SCREEN_W))
    for line in FLOOR_LINES:
        _fill_rect(rows, 0, line, SCREEN_W, line + 18, FLOOR)
        _fill_rect(rows, 0, line, SCREEN_W, line + 3, FLOOR_EDGE)
    # The lift shaft.
    _fill_rect(rows, 860, 60, 960, FLOOR_LINES[-1], (36, 22, 44))
    _fill_rect(rows, 856, 60, 860, FLOOR_LINES[-1], DOOR_FRAME)
    _fill_rect(rows, 960, 60, 964, FLOOR_LINES[-1], DOOR_FRAME)
    # The rooms' doors, one row per floor above each board.
    for line in FLOOR_LINES[:2]:
        for k in range(DOORS_PER_FLOOR):
            x = 250 + k * 150
            _fill_rect(rows, x - 4, line - 134, x + 74, line, DOOR_FRAME)
            _fill_rect(rows, x, line - 130, x + 70, line, DOOR)
            _fill_rect(rows, x + 54, line - 70, x + 60, line - 62, GOLD_LIGHT)
    # The reception desk.
    desk_top = FLOOR_LINES[-1] - 80
    _fill_rect(rows, 40, desk_top, 220, FLOOR_LINES[-1], DESK)
    _fill_rect(rows, 34, desk_top - 8, 226, desk_top, GOLD)
    return SCREEN_W, SCREEN_H, rows


def pictures():
    """Every picture: id suffix (after IMAGE_) -> file name, drawing."""
    return {
        "LEVEL_00_BACKGROUND": ("level_00_background", lobby_background),
        "HUD_PANEL": ("hud_panel", lambda: rounded_box(
            340, 76, 16, (70, 44, 88), (40, 24, 52), GOLD, 3, (120, 92, 60))),
        "END_OF_SHIFT": ("end_of_shift", lambda: rounded_box(
            460, 96, 20, (150, 60, 40), (100, 34, 26), GOLD_LIGHT, 4)),
    }


def level_files(png_bytes):
    """The pictures by their path in the Game tree."""
    files = {}
    for _, (name, draw) in sorted(pictures().items()):
        w, h, rows = draw()
        files["images/%s.png" % name] = png_bytes(w, h, rows)
    return files
