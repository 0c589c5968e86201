"""The briefing's pictures, one per kind of night, composed with Pillow from
the SVG art: the first hotel's picture (art/panels/briefing_level_00.svg)
is the stage every one of them shares, and on its hill stand the guests
and callers that kind of night brings, each the first cel of its own
animation sheet (art/characters). Change a picture by changing its row in
PICTURES, or the SVGs it is made from.

make_gamedata.py calls briefing_files with the rendered SVG pictures and
packs the result beside them, with the smaller copies SMALL names.
"""

import io

from PIL import Image

BASE = "briefing_level_00"
# Where the figures stand: the foot line on the hill, and the picture's
# inner frame they must keep within (its border is 3 px wide).
FOOT_Y = 192
FRAME = 6

# name -> (the figures from left to right: sheet, cel count, centre x,
# scale), and small props drawn over the base (sheet, centre x, centre y).
PICTURES = {
    # The first night: one ghoul at the door, bag in hand.
    "briefing_night_first": ([("ghoul_idle_right", 2, 64, 0.9),
                              ("luggage_suitcase", 1, 98, 1.0)], []),
    # More guests: a ghoul and a mummy with her cat.
    "briefing_night_busy": ([("ghoul_idle_right", 2, 52, 0.85),
                             ("mummy_idle_left", 2, 236, 0.85),
                             ("cat_idle_left", 2, 272, 1.2)], []),
    # A full house under the full moon: hungrier and fussier guests queue.
    "briefing_night_full": ([("ghoul_idle_right", 2, 36, 0.75),
                             ("ghoul_pick", 2, 76, 0.75),
                             ("mummy_idle_left", 2, 224, 0.75),
                             ("mummy_special", 2, 264, 0.75)], []),
    # The newcomers: the yeti and the phantom check in, the old lady and the
    # huckster come calling.
    "briefing_night_newcomers": ([("yeti_special", 2, 38, 0.7),
                                  ("phantom_idle_right", 2, 86, 0.7),
                                  ("granny_idle_left", 2, 214, 0.7),
                                  ("huckster_idle_left", 2, 266, 0.7)], []),
    # The sleepwalker, eyes shut, arms out.
    "briefing_night_sleepwalker": ([("sleepwalker_sleepwalk_idle_right", 2, 70, 0.95),
                                    ("ghoul_sorrow", 2, 240, 0.8)], []),
    # The castle's guests: a Frankenstein holds up the corridor.
    "briefing_night_frankenstein": ([("frankenstein_special", 2, 66, 0.9),
                                     ("mummy_sorrow", 2, 238, 0.8)], []),
    # The later hotels' nights with callers: the old lady and the huckster
    # among the guests.
    "briefing_night_callers": ([("ghoul_idle_right", 2, 44, 0.75),
                                ("granny_idle_left", 2, 210, 0.7),
                                ("huckster_idle_left", 2, 262, 0.7)], []),
    # The endless night: the guests keep coming while the hotel's hearts
    # hold, under an hourglass that never runs out.
    "briefing_night_endless": ([("ghoul_idle_right", 2, 40, 0.75),
                                ("mummy_idle_right", 2, 84, 0.75),
                                ("yeti_idle_left", 2, 220, 0.7),
                                ("phantom_idle_left", 2, 264, 0.7)],
                               [("building_hourglass", 150, 26), ("heart_full", 36, 24),
                                ("heart_full", 64, 24), ("heart_full", 92, 24)]),
}


# Smaller copies for elsewhere: name -> (picture, width). The level map's
# strip shows the endless night's in the place of the ten nights' tokens.
SMALL = {"briefing_night_endless_small": ("briefing_night_endless", 120)}


class BriefingArtError(Exception):
    pass


def _picture(drawn, name):
    path = "images/%s.png" % name
    if path not in drawn:
        raise BriefingArtError("briefing art: no picture %s to compose from" % path)
    return Image.open(io.BytesIO(drawn[path])).convert("RGBA")


def _first_cel(drawn, sheet, cels):
    picture = _picture(drawn, sheet)
    width = picture.width // cels
    return picture.crop((0, 0, width, picture.height))


def _png(picture):
    out = io.BytesIO()
    picture.save(out, "PNG")
    return out.getvalue()


def _compose(drawn, figures, props):
    canvas = _picture(drawn, BASE)
    for sheet, cels, centre, scale in figures:
        cel = _first_cel(drawn, sheet, cels)
        # Trim the cel to what is drawn, so every figure stands on the line.
        box = cel.getbbox()
        if box:
            cel = cel.crop(box)
        size = (max(1, round(cel.width * scale)), max(1, round(cel.height * scale)))
        cel = cel.resize(size, Image.LANCZOS)
        left = max(FRAME, min(canvas.width - FRAME - cel.width, centre - cel.width // 2))
        top = max(FRAME, FOOT_Y - cel.height)
        canvas.alpha_composite(cel, (left, top))
    for sheet, centre_x, centre_y in props:
        prop = _picture(drawn, sheet)
        canvas.alpha_composite(prop, (centre_x - prop.width // 2, centre_y - prop.height // 2))
    return canvas


def briefing_files(drawn):
    """drawn: the rendered pictures by their path in the Game tree. Returns
    the briefing pictures by theirs."""
    pictures = {name: _compose(drawn, figures, props) for name, (figures, props) in sorted(PICTURES.items())}
    files = {"images/%s.png" % name: _png(picture) for name, picture in pictures.items()}
    for name, (source, width) in sorted(SMALL.items()):
        picture = pictures[source]
        height = round(picture.height * width / picture.width)
        files["images/%s.png" % name] = _png(picture.resize((width, height), Image.LANCZOS))
    return files
