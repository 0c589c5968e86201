"""The title screen's own art, drawn from small formulas: a bat in four
flapping cels, a soft glow behind the title, the pieces of the panel frame
and a short chime. Used by make_gamedata.py, which passes in its PNG
writer; standard library only."""

import io
import math
import struct
import wave

BAT_CEL_W = 32
BAT_CEL_H = 16
BAT_CELS = 4


def _rgba(r, g, b, a):
    return bytes((r, g, b, a))


def make_bat(png_bytes):
    """Four cels side by side; the wing tips rise and fall from cel to cel."""
    lift = [-5, -2, 3, -2]
    rows = []
    for y in range(BAT_CEL_H):
        row = bytearray(_rgba(0, 0, 0, 0) * (BAT_CEL_W * BAT_CELS))
        for cel in range(BAT_CELS):
            for x in range(BAT_CEL_W):
                dx = x - BAT_CEL_W / 2 + 0.5
                dy = y - BAT_CEL_H / 2 + 0.5
                body = (dx / 3.5) ** 2 + (dy / 5.0) ** 2 <= 1.0
                # Each wing is a band from the body out to its tip.
                reach = abs(dx) / (BAT_CEL_W / 2)
                wing_y = lift[cel] * reach
                wing = 3 <= abs(dx) <= 15 and abs(dy - wing_y) <= 2.2 * (1.0 - 0.6 * reach)
                if body or wing:
                    at = (cel * BAT_CEL_W + x) * 4
                    row[at:at + 4] = _rgba(40, 24, 52, 255)
        rows.append(row)
    return png_bytes(BAT_CEL_W * BAT_CELS, BAT_CEL_H, rows)


def make_glow(png_bytes):
    """An amber ellipse whose alpha falls off towards its rim."""
    w, h = 256, 64
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            d = ((x - w / 2 + 0.5) / (w / 2)) ** 2 + ((y - h / 2 + 0.5) / (h / 2)) ** 2
            alpha = int(max(0.0, 1.0 - d) ** 1.5 * 200)
            row += _rgba(250, 190, 90, alpha)
        rows.append(row)
    return png_bytes(w, h, rows)


def make_frame_border(png_bytes):
    """A 16 by 8 strip: a gold line along the middle, dark edges."""
    rows = []
    for y in range(8):
        colour = _rgba(214, 170, 80, 255) if 2 <= y <= 5 else _rgba(60, 36, 20, 255)
        rows.append(colour * 16)
    return png_bytes(16, 8, rows)


def make_frame_corner(png_bytes):
    """An 8 by 8 gold stud for the panel's corners."""
    rows = []
    for y in range(8):
        row = bytearray()
        for x in range(8):
            inside = (x - 3.5) ** 2 + (y - 3.5) ** 2 <= 12.5
            row += _rgba(236, 200, 110, 255) if inside else _rgba(0, 0, 0, 0)
        rows.append(row)
    return png_bytes(8, 8, rows)


def make_chime():
    """A third of a second of a decaying 880 Hz tone, mono 16-bit WAV."""
    rate = 22050
    frames = rate // 3
    samples = bytearray()
    for i in range(frames):
        t = i / rate
        value = math.sin(2 * math.pi * 880 * t) * math.exp(-6 * t) * 12000
        samples += struct.pack("<h", int(value))
    out = io.BytesIO()
    with wave.open(out, "wb") as wav:
        wav.setnchannels(1)
        wav.setsampwidth(2)
        wav.setframerate(rate)
        wav.writeframes(bytes(samples))
    return out.getvalue()


def make_click():
    """A 40 ms wooden tick: a falling 1.4 kHz tone with a fast decay, mono
    16-bit WAV."""
    rate = 22050
    frames = rate // 25
    samples = bytearray()
    for i in range(frames):
        t = i / rate
        pitch = 1400 - 6000 * t
        value = math.sin(2 * math.pi * pitch * t) * math.exp(-90 * t) * 14000
        samples += struct.pack("<h", int(value))
    out = io.BytesIO()
    with wave.open(out, "wb") as wav:
        wav.setnchannels(1)
        wav.setsampwidth(2)
        wav.setframerate(rate)
        wav.writeframes(bytes(samples))
    return out.getvalue()


def intro_files(png_bytes):
    """The drawn files by their path inside the Game tree."""
    return {
        "images/intro_bat.png": make_bat(png_bytes),
        "images/title_glow.png": make_glow(png_bytes),
        "images/frame_border.png": make_frame_border(png_bytes),
        "images/frame_corner.png": make_frame_corner(png_bytes),
        "sounds/intro_chime.wav": make_chime(),
        "sounds/button_click.wav": make_click(),
    }
