"""The art of the menu dialogs, drawn in one look: plum panels with a gold
rim, plum buttons in their four states, the profile list's slot strips and
the name field. Every picture is an RGBA PNG made with the standard library
(make_gamedata.png_bytes); make_gamedata.py places them under images/.

The colours follow the title background: a dusk-plum ground, the warm gold
of the hotel's lit windows for rims and highlights.
"""

GOLD = (214, 170, 86)
GOLD_LIGHT = (250, 214, 130)
GREY_RIM = (112, 104, 118)


def _mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def _inside_rounded(x, y, w, h, r):
    """How far (x, y) lies inside a rounded rectangle: < 0 outside, else the
    distance to its edge, so rims are drawn by distance."""
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    dx, dy = x - cx, y - cy
    if dx or dy:
        return r - (dx * dx + dy * dy) ** 0.5
    return min(x, y, w - 1 - x, h - 1 - y)


def rounded_box(w, h, radius, top, bottom, rim, rim_width, inner_line=None, alpha=255):
    """A vertical gradient from top to bottom inside a rim; an optional thin
    line a few pixels inside the rim. Edges are smoothed over one pixel."""
    rows = []
    for y in range(h):
        fill = _mix(top, bottom, y / max(1, h - 1))
        row = bytearray(w * 4)
        for x in range(w):
            d = _inside_rounded(x, y, w, h, radius)
            if d < -0.5:
                continue
            if d < rim_width:
                colour = rim
            elif inner_line is not None and rim_width + 3 <= d < rim_width + 4:
                colour = inner_line
            else:
                colour = fill
            coverage = min(1.0, d + 0.5)
            row[x * 4:x * 4 + 4] = bytes((*colour, int(round(alpha * coverage))))
        rows.append(row)
    return w, h, rows


def solid(w, h, colour, alpha):
    row = bytes((*colour, alpha)) * w
    return w, h, [row] * h


# Every picture: id suffix (after IMAGE_) -> file name, drawing.
def menu_pictures():
    plum_top, plum_bottom = (58, 36, 74), (30, 18, 42)
    return {
        "DIALOG_SHADE": ("dialog_shade", lambda: solid(1024, 768, (12, 6, 20), 150)),
        "DIALOG_PANEL": ("dialog_panel", lambda: rounded_box(
            560, 340, 22, plum_top, plum_bottom, GOLD, 4, (120, 92, 60))),
        "DIALOG_PANEL_LARGE": ("dialog_panel_large", lambda: rounded_box(
            760, 640, 26, plum_top, plum_bottom, GOLD, 4, (120, 92, 60))),
        "BUTTON": ("button", lambda: rounded_box(
            180, 52, 14, (110, 66, 136), (72, 40, 92), GOLD, 3)),
        "BUTTON_OVER": ("button_over", lambda: rounded_box(
            180, 52, 14, (140, 90, 168), (96, 58, 120), GOLD_LIGHT, 3)),
        "BUTTON_PUSH": ("button_push", lambda: rounded_box(
            180, 52, 14, (60, 34, 78), (92, 54, 116), GOLD, 3)),
        "BUTTON_DISABLED": ("button_disabled", lambda: rounded_box(
            180, 52, 14, (76, 70, 82), (58, 54, 64), GREY_RIM, 3)),
        "PROFILE_SLOT": ("profile_slot", lambda: rounded_box(
            640, 56, 10, (70, 48, 86), (52, 34, 66), (104, 80, 112), 2, alpha=220)),
        "PROFILE_SLOT_CHECK": ("profile_slot_check", lambda: rounded_box(
            640, 56, 10, (120, 86, 70), (84, 56, 58), GOLD_LIGHT, 3)),
        "PROFILE_SLOT_DISABLED": ("profile_slot_disabled", lambda: rounded_box(
            640, 56, 10, (60, 56, 64), (50, 46, 54), GREY_RIM, 2, alpha=200)),
        "NAME_FIELD": ("name_field", lambda: rounded_box(
            360, 48, 8, (20, 12, 28), (30, 20, 40), GOLD, 2)),
    }


def menu_files(png_bytes):
    """The pictures by their path in the Game tree."""
    files = {}
    for _, (name, draw) in sorted(menu_pictures().items()):
        w, h, rows = draw()
        files["images/%s.png" % name] = png_bytes(w, h, rows)
    return files
