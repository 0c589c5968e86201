#!/usr/bin/env python3
"""Synthesises the game's music and encodes it as Ogg Vorbis.

    make_music.py OUT_DIR

writes OUT_DIR/menu.ogg and OUT_DIR/game.ogg. make_gamedata.py calls
music_files() for the same bytes. Each track is a short loop written here
as a score (notes by bar and beat) and rendered to 22050 Hz mono with a few
plain voices; a note that rings past the loop's end comes back in at its
start, so the track repeats without a seam. oggenc (vorbis-tools) encodes
it with a fixed stream serial, so a build gives the same bytes every time.

Standard library and oggenc only.
"""

import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 22050

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def frequency(name):
    """'A4', 'C#5', 'Bb3' -> Hz (A4 = 440)."""
    letter, rest = name[0], name[1:]
    semitone = NOTE_NAMES[letter]
    while rest and rest[0] in "#b":
        semitone += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semitone
    return 440.0 * 2 ** ((midi - 69) / 12)


# ---------------------------------------------------------------------------
# Voices: each adds one note into the loop buffer, wrapping at its end.


def add_note(buffer, start, seconds, hz, level, voice):
    count = int(seconds * RATE)
    length = len(buffer)
    step = 2 * math.pi * hz / RATE
    for i in range(count):
        t = i / RATE
        buffer[(start + i) % length] += level * voice(step * i, t, seconds)


def music_box(phase, t, seconds):
    # A bright attack that fades: fundamental, octave and a little twelfth.
    envelope = math.exp(-3.2 * t) * min(1.0, t * 400)
    return envelope * (math.sin(phase) + 0.35 * math.sin(2 * phase) + 0.1 * math.sin(3 * phase))


def soft_bass(phase, t, seconds):
    envelope = min(1.0, t * 60) * max(0.0, 1.0 - t / seconds) ** 0.5
    return envelope * (math.sin(phase) + 0.2 * math.sin(2 * phase))


def pluck(phase, t, seconds):
    # Three odd harmonics: a hollow, square-ish pluck.
    envelope = math.exp(-6.0 * t) * min(1.0, t * 500)
    return envelope * (math.sin(phase) + 0.3 * math.sin(3 * phase) + 0.12 * math.sin(5 * phase))


def organ(phase, t, seconds):
    envelope = min(1.0, t * 30) * min(1.0, max(0.0, seconds - t) * 30)
    return envelope * (math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.25 * math.sin(4 * phase))


def add_tick(buffer, start, level, noise):
    length = len(buffer)
    for i in range(int(0.03 * RATE)):
        buffer[(start + i) % length] += level * noise.uniform(-1, 1) * math.exp(-i / (0.006 * RATE))


# ---------------------------------------------------------------------------
# The scores: (beat, beats, note) per voice; beats from the loop's start.


def render(beats_total, tempo, parts, ticks=None):
    beat_seconds = 60.0 / tempo
    buffer = [0.0] * int(beats_total * beat_seconds * RATE)
    for voice, level, ring, notes in parts:
        for beat, beats, name in notes:
            start = int(beat * beat_seconds * RATE)
            add_note(buffer, start, max(beats * beat_seconds, ring), frequency(name), level, voice)
    if ticks:
        noise = random.Random(7)
        for beat, level in ticks:
            add_tick(buffer, int(beat * beat_seconds * RATE), level, noise)
    peak = max(abs(v) for v in buffer) or 1.0
    return [v * 0.8 / peak for v in buffer]


def sequence(start, beats_each, names):
    return [(start + i * beats_each, beats_each, name) for i, name in enumerate(names)]


def menu_track():
    # A slow waltz in A minor: four bars of a music-box tune over a bass on
    # each bar's first beat and an organ chord held for the bar.
    melody = []
    phrase = [
        ("E5", 1), ("A5", 1), ("C6", 1), ("B5", 2), ("A5", 1),
        ("G5", 1), ("E5", 1), ("G5", 1), ("A5", 3),
        ("F5", 1), ("A5", 1), ("D6", 1), ("C6", 2), ("B5", 1),
        ("G#5", 1), ("B5", 1), ("E5", 1), ("A5", 3),
    ]
    beat = 0
    for _ in range(2):
        for name, beats in phrase:
            melody.append((beat, beats, name))
            beat += beats
    bars = ["A2", "C3", "D3", "E2", "A2", "C3", "D3", "E2"]
    chords = [("A3", "C4", "E4"), ("C4", "E4", "G4"), ("D4", "F4", "A4"), ("E4", "G#4", "B4")] * 2
    bass = [(bar * 3, 3, name) for bar, name in enumerate(bars)]
    pad = [(bar * 3, 3, note) for bar, chord in enumerate(chords) for note in chord]
    return render(24, 84, [
        (music_box, 0.5, 1.2, melody),
        (soft_bass, 0.45, 0, bass),
        (organ, 0.08, 0, pad),
    ])


def game_track():
    # A bouncy loop in C: a plucked tune of eighth notes, a walking bass on
    # the beats and a tick on every off-beat.
    tune = (
        sequence(0, 0.5, ["C5", "E5", "G5", "E5", "A5", "G5", "E5", "D5"]) +
        sequence(4, 0.5, ["F5", "A5", "C6", "A5", "G5", "E5", "D5", "E5"]) +
        sequence(8, 0.5, ["C5", "E5", "G5", "E5", "A5", "C6", "B5", "A5"]) +
        sequence(12, 0.5, ["G5", "F5", "E5", "D5", "C5", "D5", "E5", "C5"]))
    bass = sequence(0, 1, ["C3", "E3", "G3", "E3", "F3", "A3", "C4", "A3",
                           "C3", "E3", "A3", "F3", "G3", "B2", "C3", "G2"])
    ticks = [(beat + 0.5, 0.25) for beat in range(16)]
    return render(16, 132, [
        (pluck, 0.45, 0.4, tune),
        (soft_bass, 0.5, 0, bass),
    ], ticks)


TRACKS = {"menu.ogg": menu_track, "game.ogg": game_track}


# ---------------------------------------------------------------------------
# Encoding


def encode_ogg(samples, folder):
    wav_path = os.path.join(folder, "track.wav")
    ogg_path = os.path.join(folder, "track.ogg")
    pcm = array.array("h", (int(round(v * 32767)) for v in samples))
    if sys.byteorder != "little":
        pcm.byteswap()
    with wave.open(wav_path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(pcm.tobytes())
    subprocess.run(["oggenc", "--quiet", "-q", "1", "-s", "1", "-o", ogg_path, wav_path], check=True)
    with open(ogg_path, "rb") as encoded:
        return encoded.read()


def music_files():
    """The encoded tracks by file name."""
    if shutil.which("oggenc") is None:
        raise RuntimeError("oggenc (vorbis-tools) is needed to make the game's music")
    with tempfile.TemporaryDirectory() as folder:
        return {name: encode_ogg(make(), folder) for name, make in TRACKS.items()}


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_music.py OUT_DIR\n")
        return 2
    os.makedirs(argv[1], exist_ok=True)
    for name, data in music_files().items():
        with open(os.path.join(argv[1], name), "wb") as out:
            out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
