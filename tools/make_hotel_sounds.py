"""The hotel shift's sounds, made as mono 16-bit WAV files.

request_done: two rising bell notes, played when a guest's request has
been served. action_laundry: a short soft swish of filtered noise, played
when the laundry is taken away.

Standard library only; make_gamedata.py places the files in the Game tree.
"""

import io
import math
import random
import struct
import wave

RATE = 22050


def wav_bytes(values):
    samples = bytearray()
    for value in values:
        samples += struct.pack("<h", max(-32767, min(32767, int(value))))
    out = io.BytesIO()
    with wave.open(out, "wb") as wav:
        wav.setnchannels(1)
        wav.setsampwidth(2)
        wav.setframerate(RATE)
        wav.writeframes(bytes(samples))
    return out.getvalue()


def make_request_done():
    """Two bell notes (a fifth apart), 0.12 s and 0.3 s, each decaying."""
    values = []
    for pitch, length in ((880.0, 0.12), (1320.0, 0.3)):
        for i in range(int(RATE * length)):
            t = i / RATE
            tone = math.sin(2 * math.pi * pitch * t) + 0.3 * math.sin(4 * math.pi * pitch * t)
            values.append(tone * math.exp(-9 * t) * 9000)
    return wav_bytes(values)


def make_laundry():
    """0.35 s of low-passed noise that swells and fades: a cloth swish."""
    noise = random.Random(42)
    frames = int(RATE * 0.35)
    values = []
    low = 0.0
    for i in range(frames):
        t = i / frames
        low += (noise.uniform(-1.0, 1.0) - low) * 0.18
        values.append(low * math.sin(math.pi * t) * 26000)
    return wav_bytes(values)


def hotel_sound_files():
    """The files by their path inside the Game tree."""
    return {
        "sounds/gm_request_done.wav": make_request_done(),
        "sounds/gm_action_laundry.wav": make_laundry(),
    }
