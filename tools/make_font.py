"""The game's bitmap fonts, rendered from packaged TrueType fonts.

DejaVu Sans Bold (Debian's fonts-dejavu-core) is drawn with Pillow's
FreeType renderer (python3-pil) at a size whose lines stand 21 pixels high,
so body text reads well on the 1024x768 screen; the title font, DejaVu
Serif Bold from the same package, is drawn at the size the titles are
shown at, so they are never a small font scaled up. Each character becomes one
cel of a glyph image (its coverage in every channel) and one
entry of the description the game's font reader takes: the character, its
advance, its cel in the image and where the cel stands from the pen (the
cel's left edge at the glyph's ink, its top at the line's top).

The font's widths never depend on the previous character, so a glyph whose
ink reaches past its own advance (the bar of "ł", a "j" hanging left)
would touch its neighbour and read as one letter with it. Such a glyph is
moved right until its ink starts at the pen and given an advance that
leaves one clear column after its ink.
"""

from PIL import Image, ImageDraw, ImageFont

FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
PIXEL_SIZE = 17
TITLE_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
# The titles stand three times as high as body text.
TITLE_PIXEL_SIZE = 3 * PIXEL_SIZE
ATLAS_WIDTH = 512
TITLE_ATLAS_WIDTH = 1024
PAD = 1  # clear pixels around each cel, so filtering never reads a neighbour


def quote_char(char):
    return "'" + char + "'" if char != "'" else '"\'"'


def ink_columns(font, char, line, pixel_size):
    """The first inked column of char and the one after its last, from the
    pen (a blank glyph: 0 and 0)."""
    margin = pixel_size
    cel = Image.new("L", (pixel_size * 4, line), 0)
    ImageDraw.Draw(cel).text((margin, 0), char, font=font, fill=255, anchor="la")
    box = cel.getbbox()
    if box is None:
        return 0, 0
    return box[0] - margin, box[2] - margin


def make_font(chars, image_name, png_bytes, font_file=FONT_FILE, pixel_size=PIXEL_SIZE,
              atlas_width=ATLAS_WIDTH):
    """The description text and the glyph image for chars."""
    font = ImageFont.truetype(font_file, pixel_size)
    ascent, descent = font.getmetrics()
    line = ascent + descent

    cels = []
    x, y = PAD, PAD
    for char in chars:
        left, right = ink_columns(font, char, line, pixel_size)
        shift = max(0, -left)
        advance = round(font.getlength(char)) + shift
        if right + shift > advance:
            advance = right + shift + 1
        width = max(1, right - left)
        if x + width + PAD > atlas_width:
            x, y = PAD, y + line + PAD
        cels.append((char, x, y, width, left, advance, shift))
        x += width + PAD
    height = y + line + PAD

    coverage = Image.new("L", (atlas_width, height), 0)
    draw = ImageDraw.Draw(coverage)
    for char, cx, cy, _, left, _, _ in cels:
        draw.text((cx - left, cy), char, font=font, fill=255, anchor="la")
    # The game reads a glyph image as an alpha file: the blue channel is the
    # alpha, the colour white. The coverage goes into every channel, so the
    # picture also shows the glyphs as they are.
    glyphs = Image.merge("RGBA", (coverage, coverage, coverage, coverage))
    raw = glyphs.tobytes()
    stride = atlas_width * 4
    rows = [raw[r * stride:(r + 1) * stride] for r in range(height)]

    lines = [
        "Define CharList",
        "(" + ", ".join(quote_char(c[0]) for c in cels) + ")",
        "Define WidthList",
        "(" + ", ".join(str(c[5]) for c in cels) + ")",
        "Define RectList",
        "(" + ", ".join("(%d, %d, %d, %d)" % (c[1], c[2], c[3], line) for c in cels) + ")",
        "Define OffsetList",
        "(" + ", ".join("(%d, 0)" % (c[4] + c[6]) for c in cels) + ")",
        "CreateLayer               Main;",
        "LayerSetImage Main '%s.png';" % image_name,
        "LayerSetAscent Main %d;" % ascent,
        "LayerSetAscentPadding Main 0;",
        "LineSpacingOffset Main 0;",
        "LayerSetPointSize Main %d;" % pixel_size,
    ]
    description = ("\n".join(lines) + "\n").encode("utf-8")
    return description, png_bytes(atlas_width, height, rows)
