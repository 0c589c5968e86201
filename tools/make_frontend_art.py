"""The pictures of the intro, the loading screen, the credits and the
settings dialog, in the look of the title background: a dusk-plum sky, the
warm gold of the hotel's lit windows, a pale moon. Every picture is an RGBA
PNG made with the standard library (make_gamedata.png_bytes passes in the
writer); drawing goes by spans of rows, so a full screen stays quick.
"""

GOLD = (214, 170, 86)
GOLD_LIGHT = (250, 214, 130)
MOON = (236, 228, 190)
PLUM_DARK = (28, 16, 34)
PLUM = (58, 36, 74)


class Canvas:
    """Rows of RGBA bytes with span fills; colours are (r, g, b[, a])."""

    def __init__(self, w, h, colour=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.rows = [bytearray(bytes(_rgba(colour)) * w) for _ in range(h)]

    def span(self, y, x0, x1, colour):
        if not 0 <= y < self.h:
            return
        x0, x1 = max(0, int(x0)), min(self.w, int(x1))
        if x1 > x0:
            self.rows[y][x0 * 4:x1 * 4] = bytes(_rgba(colour)) * (x1 - x0)

    def gradient(self, top, bottom, y0=0, y1=None):
        y1 = self.h if y1 is None else y1
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            self.span(y, 0, self.w, _mix(top, bottom, t))

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(int(y0), int(y1)):
            self.span(y, x0, x1, colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        for y in range(int(cy - ry), int(cy + ry) + 1):
            d = (y - cy) / ry
            if abs(d) <= 1:
                half = rx * (1 - d * d) ** 0.5
                self.span(y, cx - half, cx + half, colour)

    def circle(self, cx, cy, r, colour):
        self.ellipse(cx, cy, r, r, colour)

    def triangle(self, apex, left, right, colour):
        """A triangle with a horizontal base from left to right."""
        ax, ay = apex
        (lx, by), (rx, _) = left, right
        for y in range(int(min(ay, by)), int(max(ay, by))):
            t = (y - ay) / (by - ay)
            self.span(y, ax + (lx - ax) * t, ax + (rx - ax) * t, colour)

    def ring(self, cx, cy, r, width, colour):
        for y in range(int(cy - r), int(cy + r) + 1):
            dy = y - cy
            outer = (r * r - dy * dy) ** 0.5 if abs(dy) <= r else None
            if outer is None:
                continue
            inner_r = r - width
            if abs(dy) < inner_r:
                inner = (inner_r * inner_r - dy * dy) ** 0.5
                self.span(y, cx - outer, cx - inner, colour)
                self.span(y, cx + inner, cx + outer, colour)
            else:
                self.span(y, cx - outer, cx + outer, colour)

    def picture(self):
        return self.w, self.h, self.rows


def _rgba(colour):
    return tuple(colour) if len(colour) == 4 else (*colour, 255)


def _mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def _stars(canvas, count, seed, top, bottom):
    state = seed
    for _ in range(count):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        x = state % canvas.w
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        y = top + state % (bottom - top)
        canvas.rect(x, y, x + 2, y + 2, (246, 236, 200))


def _bat(canvas, cx, cy, size, colour):
    canvas.triangle((cx - size, cy - size // 2), (cx - size // 3, cy + size // 3),
                    (cx, cy + size // 3), colour)
    canvas.triangle((cx + size, cy - size // 2), (cx, cy + size // 3),
                    (cx + size // 3, cy + size // 3), colour)
    canvas.circle(cx, cy + size // 4, size // 4, colour)


def intro_emblem():
    """The maker's mark: a gold ring holding a crescent moon and a key."""
    c = Canvas(640, 480)
    c.ring(320, 240, 180, 10, GOLD)
    c.ring(320, 240, 160, 3, GOLD_LIGHT)
    c.circle(300, 220, 100, MOON)
    c.circle(340, 195, 92, (0, 0, 0, 0))
    # The key of room one: a bow, a shaft and two bits.
    c.ring(356, 270, 26, 9, GOLD_LIGHT)
    c.rect(380, 264, 470, 276, GOLD_LIGHT)
    c.rect(440, 276, 450, 300, GOLD_LIGHT)
    c.rect(458, 276, 468, 292, GOLD_LIGHT)
    return c.picture()


def intro_hotel():
    """The hotel on its hill under a large moon, with bats crossing."""
    c = Canvas(1024, 768)
    c.gradient((22, 12, 40), (110, 60, 112), 0, 768)
    _stars(c, 120, 7, 0, 360)
    c.circle(700, 230, 150, MOON)
    c.circle(700, 230, 150 - 8, (244, 238, 206))
    c.ellipse(512, 760, 700, 230, (24, 30, 28))
    c.rect(392, 330, 632, 600, (34, 22, 40))
    c.triangle((512, 250), (372, 330), (652, 330), PLUM_DARK)
    c.rect(452, 300, 476, 340, PLUM_DARK)
    for row, y in enumerate(range(360, 560, 60)):
        for col, x in enumerate(range(414, 620, 52)):
            lit = (row * 3 + col * 5) % 4 != 0
            c.rect(x, y, x + 26, y + 34, (250, 200, 90) if lit else (60, 44, 70))
    c.rect(494, 540, 530, 600, (250, 200, 90))
    for x, y, s in ((250, 170, 26), (330, 120, 18), (820, 420, 22), (160, 260, 14)):
        _bat(c, x, y, s, (20, 10, 26))
    return c.picture()


def intro_guest():
    """The first guest at the door: a one-eyed blob with its suitcase
    under the porch lamp."""
    c = Canvas(1024, 768)
    c.gradient((36, 20, 50), (70, 40, 80), 0, 560)
    c.rect(0, 560, 1024, 768, (46, 30, 40))
    for y in range(560, 768, 26):
        c.rect(0, y, 1024, y + 3, (36, 22, 32))
    # The door and its frame.
    c.rect(600, 170, 860, 560, (90, 56, 40))
    c.rect(624, 194, 836, 560, (120, 74, 46))
    c.circle(810, 390, 9, GOLD_LIGHT)
    # The porch lamp and its glow.
    for r, shade in ((150, (84, 56, 70)), (100, (112, 78, 78)), (60, (160, 120, 84))):
        c.circle(540, 150, r, shade)
    c.rect(530, 60, 550, 120, (40, 28, 30))
    c.circle(540, 150, 26, (255, 226, 140))
    # The guest.
    c.ellipse(360, 450, 150, 170, (86, 168, 96))
    c.ellipse(360, 520, 160, 100, (86, 168, 96))
    c.circle(360, 380, 56, (250, 248, 236))
    c.circle(372, 388, 26, (40, 24, 48))
    c.circle(380, 378, 8, (250, 248, 236))
    c.ellipse(360, 500, 48, 20, (40, 24, 48))
    c.ellipse(225, 600, 40, 18, (70, 140, 80))
    c.ellipse(495, 600, 40, 18, (70, 140, 80))
    # The suitcase.
    c.rect(500, 470, 640, 590, (150, 70, 52))
    c.rect(500, 520, 640, 530, (110, 50, 40))
    c.rect(550, 450, 590, 470, (60, 30, 26))
    c.rect(558, 456, 582, 470, (150, 70, 52))
    return c.picture()


def loading_frame():
    """The bar's rim: gold with a dark inside that the fill shows through."""
    c = Canvas(520, 44)
    c.rect(0, 4, 520, 40, GOLD)
    c.rect(4, 0, 516, 44, GOLD)
    c.rect(6, 8, 514, 36, (20, 12, 28))
    c.rect(10, 6, 510, 38, (20, 12, 28))
    return c.picture()


def loading_fill():
    c = Canvas(500, 24)
    for y in range(24):
        c.span(y, 0, 500, _mix(GOLD_LIGHT, (176, 120, 52), y / 23))
    return c.picture()


def loading_moon():
    """The little moon that walks along the bar."""
    c = Canvas(40, 40)
    c.circle(20, 20, 18, MOON)
    c.circle(28, 14, 15, (0, 0, 0, 0))
    return c.picture()


def slider_track():
    c = Canvas(300, 14)
    c.rect(0, 3, 300, 11, GOLD)
    c.rect(3, 0, 297, 14, GOLD)
    c.rect(3, 5, 297, 9, (20, 12, 28))
    return c.picture()


def slider_knob(light):
    c = Canvas(30, 30)
    c.circle(15, 15, 14, GOLD_LIGHT if light else GOLD)
    c.circle(15, 15, 8, (110, 66, 136))
    return c.picture()


def check_box(checked, disabled=False):
    rim = (112, 104, 118) if disabled else GOLD
    c = Canvas(36, 36)
    c.rect(0, 0, 36, 36, rim)
    c.rect(4, 4, 32, 32, (20, 12, 28))
    if checked:
        tick = (160, 150, 164) if disabled else GOLD_LIGHT
        for i in range(8):
            c.rect(8 + i, 17 + i, 12 + i, 21 + i, tick)
        for i in range(14):
            c.rect(15 + i, 24 - i * 1.1, 19 + i, 28 - i * 1.1, tick)
    return c.picture()


def frontend_pictures():
    """Every picture: file name under images/ -> drawing."""
    return {
        "intro_emblem": intro_emblem,
        "intro_hotel": intro_hotel,
        "intro_guest": intro_guest,
        "loading_frame": loading_frame,
        "loading_fill": loading_fill,
        "loading_moon": loading_moon,
        "slider_track": slider_track,
        "slider_knob": lambda: slider_knob(False),
        "slider_knob_over": lambda: slider_knob(True),
        "check_box": lambda: check_box(False),
        "check_box_checked": lambda: check_box(True),
        "check_box_disabled": lambda: check_box(False, True),
        "check_box_checked_disabled": lambda: check_box(True, True),
    }


def frontend_files(png_bytes):
    """The pictures by their path in the Game tree."""
    files = {}
    for name, draw in sorted(frontend_pictures().items()):
        w, h, rows = draw()
        files["images/%s.png" % name] = png_bytes(w, h, rows)
    return files
