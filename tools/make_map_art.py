"""The art of the main menu and the level map: the main menu's buttons and
the player's name plate, and the map of the five
hotels with its level signs, stage tokens, arrows, expert stars and path
dots. Every picture is an RGBA PNG made with the standard library;
make_gamedata.py hands in its PNG writer and places the pictures under
images/. The map's heading is drawn in SVG (art/menu/select_level_title.svg).

The look follows the title background: a dusk-plum sky, dark hills, the
warm gold of lit windows for rims, highlights and open roads.
"""

import math

from make_menu_art import rounded_box

GOLD = (214, 170, 86)
GOLD_LIGHT = (250, 214, 130)
PLUM = (58, 36, 74)
PLUM_DARK = (30, 18, 42)
GREY = (112, 104, 118)
GREY_DARK = (62, 58, 68)
INK = (20, 10, 26)

SCREEN_W = 1024
SCREEN_H = 768

# The map's five hotels, level 0 first; the road's start lies off the
# first hotel to the lower left. The menu file places the level buttons,
# arrows and path dots on these points.
LEVEL_POINTS = [(130, 470), (310, 300), (510, 430), (710, 250), (895, 370)]
ROAD_START = (20, 560)


def _mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


class Canvas:
    """RGBA pixels with a few shapes drawn over them (source-over)."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.rows = [bytearray(bytes(fill) * w) for _ in range(h)]

    def blend(self, x, y, colour, alpha):
        if not (0 <= x < self.w and 0 <= y < self.h) or alpha <= 0:
            return
        row = self.rows[y]
        i = x * 4
        a = min(1.0, alpha)
        old_a = row[i + 3] / 255.0
        out_a = a + old_a * (1.0 - a)
        for c in range(3):
            old = row[i + c] * old_a * (1.0 - a)
            row[i + c] = int(round((colour[c] * a + old) / out_a)) if out_a else 0
        row[i + 3] = int(round(out_a * 255))

    def disc(self, cx, cy, r, colour, alpha=1.0):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = math.hypot(x - cx, y - cy)
                self.blend(x, y, colour, alpha * max(0.0, min(1.0, r - d + 0.5)))

    def ring(self, cx, cy, r, width, colour, alpha=1.0):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = abs(math.hypot(x - cx, y - cy) - (r - width / 2.0))
                self.blend(x, y, colour, alpha * max(0.0, min(1.0, width / 2.0 - d + 0.5)))

    def rect(self, x0, y0, x1, y1, colour, alpha=1.0):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.blend(x, y, colour, alpha)

    def polygon(self, points, colour, alpha=1.0):
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            cy = y + 0.5
            xs = []
            for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
                if (y1 <= cy < y2) or (y2 <= cy < y1):
                    xs.append(x1 + (cy - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(max(0, int(round(a))), min(self.w, int(round(b)))):
                    self.blend(x, y, colour, alpha)

    def result(self):
        return self.w, self.h, self.rows


def _stars(canvas, seed, count, max_y):
    state = seed
    for _ in range(count):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        x = state % canvas.w
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        y = state % max_y
        canvas.blend(x, y, (250, 244, 220), 0.5 + (state % 50) / 100.0)


def _sky(w, h, top, bottom):
    canvas = Canvas(w, h)
    for y in range(h):
        colour = bytes((*_mix(top, bottom, y / (h - 1)), 255))
        canvas.rows[y] = bytearray(colour * w)
    return canvas


def select_level_map():
    canvas = _sky(SCREEN_W, SCREEN_H, (30, 22, 50), (54, 40, 70))
    _stars(canvas, 11, 90, 200)
    hills = [(x, 170 + 26 * math.sin(x / 110.0)) for x in range(0, 1025, 32)] + [(1024, 768), (0, 768)]
    canvas.polygon(hills, (34, 50, 44))
    lower = [(x, 250 + 30 * math.sin(x / 80.0 + 2.0)) for x in range(0, 1025, 32)] + [(1024, 768), (0, 768)]
    canvas.polygon(lower, (28, 42, 38))
    # The road between the hotels, a soft band the path dots run along.
    points = [ROAD_START] + LEVEL_POINTS
    for (x1, y1), (x2, y2) in zip(points, points[1:]):
        steps = int(math.hypot(x2 - x1, y2 - y1) / 3)
        for s in range(steps + 1):
            t = s / float(steps)
            canvas.disc(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, 9, (70, 64, 52), 0.25)
    # The strip along the bottom that holds the stage tokens.
    canvas.rect(0, 590, SCREEN_W, SCREEN_H, (20, 14, 28), 0.85)
    canvas.rect(0, 590, SCREEN_W, 593, GOLD)
    return canvas.result()


def level_sign(rim, body, roof, window, lock=False):
    size = 104
    canvas = Canvas(size, size)
    c = size / 2.0
    canvas.disc(c, c, 50, rim)
    canvas.disc(c, c, 44, body)
    canvas.rect(32, 46, 72, 78, roof)
    canvas.polygon([(26, 48), (52, 26), (78, 48)], roof)
    for x in (38, 56):
        canvas.rect(x, 54, x + 10, 64, window)
    canvas.rect(47, 66, 57, 78, window)
    if lock:
        canvas.ring(c, 66, 10, 4, GREY)
        canvas.rect(40, 66, 64, 84, GREY)
    return canvas.result()


def stage_token(rim, body, alpha=1.0, star=False):
    size = 60
    canvas = Canvas(size, size)
    canvas.disc(30, 30, 28, rim, alpha)
    canvas.disc(30, 30, 24, body, alpha)
    if star:
        _star(canvas, 30, 30, 14, GOLD_LIGHT)
    return canvas.result()


def _star(canvas, cx, cy, r, colour):
    points = []
    for k in range(10):
        angle = -math.pi / 2 + k * math.pi / 5
        radius = r if k % 2 == 0 else r * 0.45
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    canvas.polygon(points, colour)


def expert_badge():
    canvas = Canvas(40, 40)
    canvas.disc(20, 20, 19, INK, 0.7)
    _star(canvas, 20, 21, 16, GOLD_LIGHT)
    return canvas.result()


def arrow(colour):
    canvas = Canvas(44, 30)
    canvas.polygon([(2, 4), (22, 15), (2, 26), (10, 15)], colour)
    canvas.polygon([(20, 4), (40, 15), (20, 26), (28, 15)], colour)
    return canvas.result()


def path_dot():
    canvas = Canvas(14, 14)
    canvas.disc(7, 7, 6, INK, 0.6)
    canvas.disc(7, 7, 4.5, GOLD_LIGHT)
    return canvas.result()


def name_plate():
    return rounded_box(300, 44, 12, PLUM, PLUM_DARK, GOLD, 3, alpha=230)


def menu_button(top, bottom, rim):
    return rounded_box(240, 44, 14, top, bottom, rim, 3)


def pictures():
    """Every picture: id suffix (after IMAGE_) -> (resource group, file name, drawing)."""
    return {
        "MAIN_MENU_NAME_PLATE": ("Menu", "main_menu_name_plate", name_plate),
        "MENU_BUTTON": ("MenuSimpleButtons", "menu_button",
                        lambda: menu_button((110, 66, 136), (72, 40, 92), GOLD)),
        "MENU_BUTTON_OVER": ("MenuSimpleButtons", "menu_button_over",
                             lambda: menu_button((140, 90, 168), (96, 58, 120), GOLD_LIGHT)),
        "MENU_BUTTON_PUSH": ("MenuSimpleButtons", "menu_button_push",
                             lambda: menu_button((60, 34, 78), (92, 54, 116), GOLD)),
        "MENU_BUTTON_DISABLED": ("MenuSimpleButtons", "menu_button_disabled",
                                 lambda: menu_button((76, 70, 82), (58, 54, 64), GREY)),
        "SELECT_LEVEL_MAP": ("MenuSelectLevelHQ", "select_level_map", select_level_map),
        "LEVEL_SIGN": ("MenuSelectLevel", "level_sign",
                       lambda: level_sign(GOLD, PLUM, (34, 22, 40), (250, 200, 90))),
        "LEVEL_SIGN_CHECK": ("MenuSelectLevel", "level_sign_check",
                             lambda: level_sign(GOLD_LIGHT, (140, 90, 168), (40, 24, 50), (255, 236, 150))),
        "LEVEL_SIGN_DISABLED": ("MenuSelectLevel", "level_sign_disabled",
                                lambda: level_sign(GREY, GREY_DARK, (46, 42, 50), (70, 66, 74), lock=True)),
        "STAGE_TOKEN": ("MenuSelectLevel", "stage_token", lambda: stage_token(GOLD, PLUM)),
        "STAGE_TOKEN_CHECK": ("MenuSelectLevel", "stage_token_check",
                              lambda: stage_token(GOLD_LIGHT, (160, 100, 60))),
        "STAGE_TOKEN_DISABLED": ("MenuSelectLevel", "stage_token_disabled",
                                 lambda: stage_token(GREY, GREY_DARK, 0.8)),
        "STAGE_TOKEN_EXPERT": ("MenuSelectLevel", "stage_token_expert",
                               lambda: stage_token(GOLD_LIGHT, (96, 40, 70), star=True)),
        "STAGE_TOKEN_EXPERT_CHECK": ("MenuSelectLevel", "stage_token_expert_check",
                                     lambda: stage_token(GOLD_LIGHT, (170, 80, 60), star=True)),
        "ARROW_ENABLED": ("MenuSelectLevel", "arrow_enabled", lambda: arrow(GOLD_LIGHT)),
        "ARROW_DISABLED": ("MenuSelectLevel", "arrow_disabled", lambda: arrow(GREY)),
        "EXPERT_LEVEL": ("MenuSelectLevel", "expert_level", expert_badge),
        "PATH_DOT": ("MenuSelectLevel", "path_dot", path_dot),
    }


def map_files(png_bytes):
    """The pictures by their path in the Game tree."""
    files = {}
    for _, (_, name, draw) in sorted(pictures().items()):
        w, h, rows = draw()
        files["images/%s.png" % name] = png_bytes(w, h, rows)
    return files
