#!/usr/bin/env python3
"""Builds the game's data beside the executable.

    make_gamedata.py SOURCE_DIR OUT_DIR

SOURCE_DIR is the repository's dataGM folder: Game/ (language-neutral data),
Game_en/ (English texts) and Url.xml. The game's font and its glyph image are
rendered from a TrueType font by make_font.py; the title background, the two
cursor images and the window icon are drawn here from tables in this script; the title screen's art
comes from make_intro_art.py, the dialogs' from make_menu_art.py, the
intro's, the loading screen's, the credits' and the settings dialog's from
make_frontend_art.py, the main menu's and the level map's from
make_map_art.py, the hotel screen's from make_level_art.py,
the music tracks from make_music.py and the sound effects from
make_sounds.py beside it; the briefing's pictures are composed from the
SVG art by make_briefing_art.py; the level files of the later hotels are
written from the first hotel's by make_levels.py. Pictures drawn as SVG
under the repository's art/ folder are rendered by svg_art.py (new art goes
there, where an artist can open and change it). The tool writes:

    OUT_DIR/dataGM/Game/...     the committed and the drawn files, loose
    OUT_DIR/dataGM/Game_en/...
    OUT_DIR/Game.pak            the same two trees as the archives the game
    OUT_DIR/Game_en.pak         mounts from its working folder
    OUT_DIR/Url.xml             the link table, read from the working folder

Every file is written to a temporary name and renamed, so an interrupted
build never leaves a half-written archive behind.

Standard library only, but for oggenc (the music and sounds), rsvg-convert
(the SVG art) and Pillow with a packaged TrueType font (the game's font).
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_briefing_art  # noqa: E402  (beside this script)
import make_building_art  # noqa: E402
import make_font  # noqa: E402
import make_frontend_art  # noqa: E402
import make_intro_art  # noqa: E402
import make_level_art  # noqa: E402
import make_levels  # noqa: E402
import pak_archive  # noqa: E402
import make_map_art  # noqa: E402
import make_menu_art  # noqa: E402
import make_music  # noqa: E402
import make_sounds  # noqa: E402
import svg_art  # noqa: E402

# ---------------------------------------------------------------------------
# Writing files safely


def write_file(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    temp = path + ".tmp"
    with open(temp, "wb") as out:
        out.write(data)
        out.flush()
        os.fsync(out.fileno())
    os.replace(temp, path)


# ---------------------------------------------------------------------------
# PNG (8-bit RGBA, no interlace)


def png_bytes(width, height, rows):
    """rows: one bytes object of width * 4 RGBA bytes per row."""

    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


FONT_NAME = "Gloam"
TITLE_FONT_NAME = "GloamTitle"


def font_chars():
    """Printable ASCII, Latin-1 and Latin Extended-A: every letter of the
    English and Polish texts and of the names players type."""
    return [chr(c) for c in range(0x20, 0x7F)] + [chr(c) for c in range(0xA0, 0x180) if c != 0xAD]


# ---------------------------------------------------------------------------
# Cursors: '#' black outline, 'o' white, anything else clear; 32x32.

ARROW = [
    "#",
    "##",
    "#o#",
    "#oo#",
    "#ooo#",
    "#oooo#",
    "#ooooo#",
    "#oooooo#",
    "#ooooooo#",
    "#oooooooo#",
    "#ooooooooo#",
    "#oooooo#####",
    "#ooo#oo#",
    "#oo# #oo#",
    "#o#  #oo#",
    "##    #oo#",
    "      #oo#",
    "       #oo#",
    "       #oo#",
    "        ##",
]

HAND = [
    "     ##",
    "    #oo#",
    "    #oo#",
    "    #oo#",
    "    #oo###",
    "    #oo#oo###",
    "    #oo#oo#oo##",
    " ## #oo#oo#oo#o#",
    "#oo##oooooooo#o#",
    "#ooo#ooooooooooo#",
    " #ooooooooooooo#",
    "  #oooooooooooo#",
    "  #ooooooooooo#",
    "   #oooooooooo#",
    "   #ooooooooo#",
    "    #oooooooo#",
    "    #oooooooo#",
    "    ##########",
]

CURSOR_SIZE = 32


def make_cursor(art):
    rows = []
    for y in range(CURSOR_SIZE):
        line = art[y] if y < len(art) else ""
        row = bytearray(CURSOR_SIZE * 4)
        for x, mark in enumerate(line[:CURSOR_SIZE]):
            if mark == "#":
                row[x * 4:x * 4 + 4] = b"\x10\x08\x18\xff"
            elif mark == "o":
                row[x * 4:x * 4 + 4] = b"\xff\xff\xff\xff"
        rows.append(row)
    return png_bytes(CURSOR_SIZE, CURSOR_SIZE, rows)


# ---------------------------------------------------------------------------
# The title background: a dusk sky, a moon and the hotel on its hill.

SCREEN_W = 1024
SCREEN_H = 768


def make_background():
    def rgba(r, g, b):
        return bytes((r, g, b, 255))

    hotel = (352, 250, 672, 640)  # left, top, right, bottom
    windows = [(x, y) for y in range(300, 600, 70) for x in range(392, 640, 64)]
    lit = {(x, y) for i, (x, y) in enumerate(windows) if (i * 7) % 5 < 3}
    moon_x, moon_y, moon_r = 820, 140, 56
    rows = []
    for y in range(SCREEN_H):
        t = y / (SCREEN_H - 1)
        sky = rgba(int(40 + 60 * t), int(20 + 30 * t), int(70 + 40 * t))
        row = bytearray(sky * SCREEN_W)
        dy = y - moon_y
        if abs(dy) < moon_r:
            half = int((moon_r * moon_r - dy * dy) ** 0.5)
            row[(moon_x - half) * 4:(moon_x + half) * 4] = rgba(236, 228, 190) * (2 * half)
        if y >= 620:
            row[:] = rgba(24, 30, 28) * SCREEN_W
        left, top, right, bottom = hotel
        if top <= y < bottom:
            row[left * 4:right * 4] = rgba(34, 22, 40) * (right - left)
            for wx, wy in windows:
                if wy <= y < wy + 36:
                    colour = rgba(250, 200, 90) if (wx, wy) in lit else rgba(60, 44, 70)
                    row[wx * 4:(wx + 28) * 4] = colour * 28
        if top - 60 <= y < top:
            # The roof: a triangle over the hotel.
            inset = (y - (top - 60)) * (right - left) // 120
            middle = (left + right) // 2
            row[(middle - inset) * 4:(middle + inset) * 4] = rgba(28, 16, 34) * (2 * inset)
        rows.append(row)
    return png_bytes(SCREEN_W, SCREEN_H, rows)


# ---------------------------------------------------------------------------
# Particle effects: their textures, drawn white so the colour stops tint
# them, and their descriptions in the XML archive form the particle loader
# reads (class version 5). Every effect is drawn around its emitter, which
# the game places with the system's transform.

PARTICLE_TEXTURE = 16
PUFF_TEXTURE = 32


def soft_dot(size, falloff):
    """A white disc whose alpha falls off from its centre."""
    middle = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            d = (((x - middle) ** 2 + (y - middle) ** 2) ** 0.5) / (size / 2.0)
            alpha = max(0.0, 1.0 - d) ** falloff
            row += bytes((255, 255, 255, int(round(255 * alpha))))
        rows.append(row)
    return png_bytes(size, size, rows)


def make_star():
    """A four-pointed twinkle: two thin crossed rays over a small glow."""
    size = PARTICLE_TEXTURE
    middle = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            dx, dy = abs(x - middle), abs(y - middle)
            ray = max(0.0, 1.0 - min(dx, dy) / 1.2) * max(0.0, 1.0 - max(dx, dy) / (size / 2.0))
            glow = max(0.0, 1.0 - ((dx * dx + dy * dy) ** 0.5) / 3.5)
            alpha = min(1.0, ray + glow)
            row += bytes((255, 255, 255, int(round(255 * alpha))))
        rows.append(row)
    return png_bytes(size, size, rows)


def make_puff():
    """A soft cloud of three overlapping lumps, light grey."""
    size = PUFF_TEXTURE
    lumps = [(12.0, 17.0, 9.0), (20.0, 15.0, 9.5), (16.0, 10.0, 8.0)]
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            alpha = 0.0
            for cx, cy, r in lumps:
                d = (((x - cx) ** 2 + (y - cy) ** 2) ** 0.5) / r
                alpha = max(alpha, max(0.0, 1.0 - d) ** 0.8)
            shade = 200 + int(40 * (1.0 - y / size))
            row += bytes((shade, shade, shade, int(round(255 * alpha))))
        rows.append(row)
    return png_bytes(size, size, rows)


# Member order of the description, version 5. Colours are (r, g, b, a).
PARTICLE_EFFECTS = {
    # A gentle twinkle around a spot, for hints and highlights; it runs
    # until it is stopped.
    "sparkle": dict(
        texture="star.png", emission=24, lifetime=-1, life=(0.6, 1.1), direction=0.0,
        spread=6.2831855, relative=0, speed=(0.1, 0.5), gravity=(-0.2, 0.2), radial=(0.0, 0.0),
        tangential=(0.0, 0.0), size=(0.9, 0.2, 0.3), spin=(0.0, 2.0, 0.5),
        colors=[(1.0, 1.0, 1.0, 0.0), (1.0, 0.95, 0.6, 1.0), (1.0, 0.75, 0.3, 0.8),
                (1.0, 0.5, 0.2, 0.0)],
        periods=(0.2, 0.5), active=4, color_var=0.2, alpha_var=0.1, additive=1,
        shape=1, shape_size=(28.0, 12.0)),
    # One burst of sparks that fall as they fade, for a won shift.
    "fireworks": dict(
        texture="spark.png", emission=1800, lifetime=0.1, life=(1.0, 1.5), direction=0.0,
        spread=6.2831855, relative=0, speed=(3.0, 6.0), gravity=(1.5, 2.5), radial=(-1.2, -0.6),
        tangential=(0.0, 0.0), size=(1.0, 0.3, 0.2), spin=(0.0, 0.0, 0.0),
        colors=[(1.0, 1.0, 0.9, 1.0), (1.0, 0.35, 0.25, 1.0), (0.7, 0.2, 0.9, 0.7),
                (0.3, 0.1, 0.6, 0.0)],
        periods=(0.15, 0.5), active=4, color_var=0.3, alpha_var=0.0, additive=1,
        shape=0, shape_size=(0.0, 0.0)),
    # A shower of gold from the top of the screen when a shift's goal is
    # reached.
    "goal_reached": dict(
        texture="star.png", emission=400, lifetime=0.4, life=(1.2, 1.8), direction=3.1415927,
        spread=1.2, relative=0, speed=(1.5, 3.0), gravity=(1.0, 1.8), radial=(0.0, 0.0),
        tangential=(0.0, 0.0), size=(0.8, 0.4, 0.3), spin=(-2.0, 2.0, 0.5),
        colors=[(1.0, 0.95, 0.7, 1.0), (0.98, 0.84, 0.51, 1.0), (0.84, 0.67, 0.34, 0.6),
                (0.84, 0.67, 0.34, 0.0)],
        periods=(0.2, 0.6), active=4, color_var=0.15, alpha_var=0.1, additive=1,
        shape=1, shape_size=(300.0, 10.0)),
    # A ring of gold stars bursting from an upgrade the player just bought.
    "buy_upgrade": dict(
        texture="star.png", emission=900, lifetime=0.08, life=(0.5, 0.9), direction=0.0,
        spread=6.2831855, relative=0, speed=(1.5, 3.0), gravity=(0.4, 0.8), radial=(-0.8, -0.4),
        tangential=(0.5, 1.0), size=(0.8, 0.2, 0.3), spin=(-2.0, 2.0, 0.5),
        colors=[(1.0, 0.95, 0.7, 1.0), (0.98, 0.84, 0.51, 1.0), (0.84, 0.67, 0.34, 0.6),
                (0.4, 0.2, 0.5, 0.0)],
        periods=(0.2, 0.5), active=4, color_var=0.15, alpha_var=0.0, additive=1,
        shape=1, shape_size=(24.0, 12.0)),
    # Soap bubbles rising from the laundry when the player hands laundry in.
    "laundry": dict(
        texture="puff.png", emission=300, lifetime=0.15, life=(0.6, 1.0), direction=0.0,
        spread=1.0, relative=0, speed=(0.6, 1.4), gravity=(-0.8, -0.4), radial=(0.0, 0.0),
        tangential=(-0.3, 0.3), size=(0.3, 0.7, 0.3), spin=(-1.0, 1.0, 0.5),
        colors=[(0.85, 0.9, 1.0, 0.9), (0.7, 0.8, 1.0, 0.6), (0.84, 0.67, 0.34, 0.3),
                (0.6, 0.5, 0.9, 0.0)],
        periods=(0.3, 0.6), active=4, color_var=0.1, alpha_var=0.1, additive=1,
        shape=1, shape_size=(20.0, 8.0)),
    # A small cloud where something appears or vanishes.
    "puff": dict(
        texture="puff.png", emission=600, lifetime=0.05, life=(0.5, 0.9), direction=0.0,
        spread=6.2831855, relative=0, speed=(0.4, 1.4), gravity=(-0.6, -0.2), radial=(-1.0, -0.5),
        tangential=(-0.5, 0.5), size=(0.5, 1.4, 0.3), spin=(-1.0, 1.0, 1.0),
        colors=[(0.95, 0.92, 1.0, 0.85), (0.8, 0.78, 0.9, 0.0), (0.0, 0.0, 0.0, 0.0),
                (0.0, 0.0, 0.0, 0.0)],
        periods=(0.5, 0.5), active=2, color_var=0.1, alpha_var=0.1, additive=0,
        shape=1, shape_size=(10.0, 6.0)),
}


def particle_description(effect):
    """The XML archive of one description."""
    e = effect
    lines = ['<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>',
             "<!DOCTYPE boost_serialization>",
             '<boost_serialization signature="serialization::archive" version="5">',
             '<thePSinfo class_id="0" tracking_level="0" version="5">']

    def member(name, value):
        if isinstance(value, float):
            value = repr(value)
        lines.append("\t<%s>%s</%s>" % (name, value, name))

    member("mTextureName", e["texture"])
    member("nEmission", float(e["emission"]))
    member("fLifetime", float(e["lifetime"]))
    member("fParticleLifeMin", e["life"][0])
    member("fParticleLifeMax", e["life"][1])
    member("fDirection", e["direction"])
    member("fSpread", e["spread"])
    member("bRelative", e["relative"])
    for name, pair in (("Speed", e["speed"]), ("Gravity", e["gravity"]),
                       ("RadialAccel", e["radial"]), ("TangentialAccel", e["tangential"])):
        member("f%sMin" % name, pair[0])
        member("f%sMax" % name, pair[1])
    for name, triple in (("Size", e["size"]), ("Spin", e["spin"])):
        member("f%sStart" % name, triple[0])
        member("f%sEnd" % name, triple[1])
        member("f%sVar" % name, triple[2])
    lines.append("\t<m_colors>")
    lines.append("\t\t<count>4</count>")
    for i, (r, g, b, a) in enumerate(e["colors"]):
        head = ' class_id="1" tracking_level="0" version="0"' if i == 0 else ""
        lines.append("\t\t<item%s><r>%r</r><g>%r</g><b>%r</b><a>%r</a></item>" % (head, r, g, b, a))
    lines.append("\t</m_colors>")
    lines.append("\t<m_colTimePeriods>")
    lines.append("\t\t<count>2</count>")
    for period in e["periods"]:
        lines.append("\t\t<item>%r</item>" % period)
    lines.append("\t</m_colTimePeriods>")
    member("m_colorsActive", e["active"])
    member("fColorVar", e["color_var"])
    member("fAlphaVar", e["alpha_var"])
    member("mbAdditiveBlend", e["additive"])
    # The location's integers are the bit patterns of the floats (0, 0).
    lines.append('\t<vecLocation class_id="2" tracking_level="0" version="0">'
                 "<mX>0</mX><mY>0</mY></vecLocation>")
    lines.append('\t<mPolygonClipPoints class_id="3" tracking_level="0" version="0">'
                 "<count>0</count><item_version>0</item_version></mPolygonClipPoints>")
    lines.append("\t<mWayPoints><count>0</count><item_version>0</item_version></mWayPoints>")
    member("mPlayMode", 0)
    member("mPlayTime", 0.0)
    member("m_emiterShape", e["shape"])
    member("m_shapeSizeA", e["shape_size"][0])
    member("m_shapeSizeB", e["shape_size"][1])
    member("m_soundStartPath", "")
    member("m_soundEndPath", "")
    member("m_loopedSound", 0)
    member("m_delaySoundStart", 0.0)
    lines.append("</thePSinfo>")
    lines.append("</boost_serialization>")
    return ("\n".join(lines) + "\n").encode("ascii")


def particle_files():
    files = {
        "particles/spark.png": soft_dot(PARTICLE_TEXTURE, 1.6),
        "particles/star.png": make_star(),
        "particles/puff.png": make_puff(),
    }
    for name, effect in PARTICLE_EFFECTS.items():
        files["particles/%s.psi" % name] = particle_description(effect)
    return files


# ---------------------------------------------------------------------------


# The window icon (icon group 103, this product's): the hotel against the
# dusk with its moon, on a rounded tile.

ICON_SIZE = 48


def make_icon():
    size = ICON_SIZE
    rows = []
    for y in range(size):
        row = bytearray(size * 4)
        for x in range(size):
            # Rounded corners of radius 8 stay clear.
            cx = min(x, size - 1 - x)
            cy = min(y, size - 1 - y)
            if cx < 8 and cy < 8 and (8 - cx) ** 2 + (8 - cy) ** 2 > 64:
                continue
            t = y / (size - 1)
            colour = (int(40 + 60 * t), int(20 + 30 * t), int(70 + 40 * t))
            if (x - 36) ** 2 + (y - 11) ** 2 <= 36:
                colour = (236, 228, 190)
            if y >= 40:
                colour = (24, 30, 28)
            elif 18 <= y and 12 <= x < 36:
                colour = (34, 22, 40)
                if (x - 15) % 6 < 3 and (y - 21) % 6 < 3 and y < 36:
                    lit = ((x - 15) // 6 + (y - 21) // 6) % 3 != 0
                    colour = (250, 200, 90) if lit else (60, 44, 70)
            elif 10 <= y < 18 and abs(x - 24) <= (y - 10) * 12 // 8:
                colour = (28, 16, 34)
            row[x * 4:x * 4 + 4] = bytes(colour + (255,))
        rows.append(row)
    return png_bytes(size, size, rows)


# ---------------------------------------------------------------------------


def drawn_files(art_root):
    """Generated files by their path inside the Game tree."""
    description, glyphs = make_font.make_font(font_chars(), FONT_NAME, png_bytes)
    title, title_glyphs = make_font.make_font(font_chars(), TITLE_FONT_NAME, png_bytes,
                                              make_font.TITLE_FONT_FILE, make_font.TITLE_PIXEL_SIZE,
                                              make_font.TITLE_ATLAS_WIDTH)
    music = {"music/" + name: data for name, data in make_music.music_files().items()}
    files = {
        **music,
        **make_sounds.sound_files(),
        **make_intro_art.intro_files(png_bytes),
        "fonts/%s.txt" % FONT_NAME: description,
        "fonts/_%s.png" % FONT_NAME: glyphs,
        "fonts/%s.txt" % TITLE_FONT_NAME: title,
        "fonts/_%s.png" % TITLE_FONT_NAME: title_glyphs,
        "images/title_background.png": make_background(),
        "images/cursor_arrow.png": make_cursor(ARROW),
        "images/cursor_hand.png": make_cursor(HAND),
        "images/icon_103.png": make_icon(),
        **particle_files(),
        **make_frontend_art.frontend_files(png_bytes),
        **make_menu_art.menu_files(png_bytes),
        **make_map_art.map_files(png_bytes),
        **make_level_art.level_files(png_bytes),
        **make_building_art.building_files(png_bytes),
    }
    svg = svg_art.svg_files(art_root)
    return {**files, **svg, **make_briefing_art.briefing_files(svg)}


def committed_files(root):
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as source:
                files[os.path.relpath(path, root).replace(os.sep, "/")] = source.read()
    return files


def place_tree(files, out_root, pak_path):
    for relative, data in files.items():
        write_file(os.path.join(out_root, *relative.split("/")), data)
    entries = [(relative.replace("/", "\\"), files[relative]) for relative in sorted(files)]
    write_file(pak_path, pak_archive.pak_bytes(entries))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_gamedata.py SOURCE_DIR OUT_DIR\n")
        return 2
    source, out = argv[1], argv[2]
    game = committed_files(os.path.join(source, "Game"))
    art_root = os.path.join(os.path.dirname(os.path.abspath(source)), "art")
    try:
        drawn = drawn_files(art_root)
        drawn.update(make_levels.level_files(game))
    except (svg_art.ArtError, make_briefing_art.BriefingArtError, make_levels.LevelError) as error:
        sys.stderr.write("make_gamedata.py: %s\n" % error)
        return 1
    for relative, data in drawn.items():
        if relative in game:
            sys.stderr.write("make_gamedata.py: %s is both committed and drawn\n" % relative)
            return 1
        game[relative] = data
    english = committed_files(os.path.join(source, "Game_en"))
    place_tree(game, os.path.join(out, "dataGM", "Game"), os.path.join(out, "Game.pak"))
    place_tree(english, os.path.join(out, "dataGM", "Game_en"), os.path.join(out, "Game_en.pak"))
    with open(os.path.join(source, "Url.xml"), "rb") as urls:
        write_file(os.path.join(out, "Url.xml"), urls.read())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
