"""The hotel's and the boarding house's sound effects, synthesised here and
encoded as Ogg Vorbis with oggenc (make_music.py's encoder).

Each effect is a short score of tones, sweeps and noise bursts on the
music's voices, so the effects sound like they belong with the tracks.
make_gamedata.py places them under sounds/; the manifest declares each one
by its id (SOUND_ + the name here, in upper case).
"""

import math
import random
import shutil
import tempfile

import make_music
from make_music import RATE, frequency, music_box, organ, pluck, soft_bass

TAIL = 0.05  # seconds of silence after the last sound, so no click at the end


def tone(start, seconds, note, voice=music_box, level=1.0):
    return ("tone", start, seconds, frequency(note), voice, level)


def sweep(start, seconds, hz_from, hz_to, voice=organ, level=1.0):
    return ("sweep", start, seconds, (hz_from, hz_to), voice, level)


def noise(start, seconds, decay, level=1.0, seed=1):
    return ("noise", start, seconds, decay, seed, level)


def _add(buffer, event):
    kind, start, seconds = event[0], int(event[1] * RATE), event[2]
    count = int(seconds * RATE)
    if kind == "tone":
        _, _, _, hz, voice, level = event
        step = 2 * math.pi * hz / RATE
        for i in range(count):
            buffer[start + i] += level * voice(step * i, i / RATE, seconds)
    elif kind == "sweep":
        _, _, _, (hz_from, hz_to), voice, level = event
        phase = 0.0
        for i in range(count):
            t = i / RATE
            # Exponential glide: equal pitch steps per second.
            hz = hz_from * (hz_to / hz_from) ** (t / seconds)
            phase += 2 * math.pi * hz / RATE
            buffer[start + i] += level * voice(phase, t, seconds)
    else:
        _, _, _, decay, seed, level = event
        rng = random.Random(seed)
        for i in range(count):
            t = i / RATE
            fade = min(1.0, max(0.0, seconds - t) * 60)
            buffer[start + i] += level * rng.uniform(-1, 1) * math.exp(-decay * t) * fade


def render(events, loudness=0.7):
    length = max(e[1] + e[2] for e in events) + TAIL
    buffer = [0.0] * int(length * RATE + 1)
    for event in events:
        _add(buffer, event)
    peak = max(abs(v) for v in buffer) or 1.0
    return [v * loudness / peak for v in buffer]


def arpeggio(start, gap, notes, seconds=0.5, voice=music_box, level=1.0):
    return [tone(start + i * gap, seconds, n, voice, level) for i, n in enumerate(notes)]


# Every effect by its name (the id after SOUND_, lower case).
EFFECTS = {
    # Picking things up and putting them away.
    "gm_pickup_default": lambda: render(arpeggio(0, 0.06, ["E5", "A5"], 0.25, pluck)),
    "gm_pickup_cat": lambda: render([sweep(0, 0.22, 520, 900, organ), sweep(0.22, 0.3, 900, 480, organ)], 0.5),
    "gm_action_trash": lambda: render([noise(0, 0.3, 14, 1.0, 3), tone(0, 0.25, "C3", soft_bass, 0.8)]),
    "gm_action_laundry": lambda: render([noise(0, 0.5, 5, 0.4, 5)] +
                                        [sweep(0.05 + 0.09 * i, 0.08, 300 + 90 * i, 700 + 90 * i, organ, 0.5)
                                         for i in range(5)], 0.6),
    "gm_action_request_handled": lambda: render(arpeggio(0, 0.07, ["C6", "G6"], 0.4)),
    "gm_action_ring_igor": lambda: render(arpeggio(0, 0.09, ["A5", "E6"] * 3, 0.3), 0.6),
    "gm_action_flasher": lambda: render([sweep(0, 0.12, 1800, 5200, pluck, 0.6), noise(0.02, 0.15, 30, 0.8, 9)], 0.6),
    "gm_action_velvio": lambda: render(arpeggio(0, 0.08, ["D4", "F4", "D4", "A3"], 0.35, organ), 0.55),
    # The shift's events.
    "gm_event_customer_arrive": lambda: render(arpeggio(0, 0.28, ["E5", "C5"], 0.8)),
    "gm_event_customer_served": lambda: render(arpeggio(0, 0.08, ["G5", "B5", "D6"], 0.6)),
    "gm_event_customer_leave": lambda: render(arpeggio(0, 0.16, ["D5", "A4"], 0.5, pluck)),
    "gm_event_new_request": lambda: render(arpeggio(0, 0.1, ["A5", "E6"], 0.5)),
    "gm_event_clear_actions": lambda: render([sweep(0, 0.3, 1400, 300, pluck, 0.7), noise(0, 0.3, 10, 0.3, 11)], 0.55),
    "gm_event_granny": lambda: render(arpeggio(0, 0.22, ["G3", "Bb3", "G3"], 0.4, organ), 0.6),
    "gm_event_goal_reached": lambda: render(arpeggio(0, 0.1, ["C5", "G5"], 0.5) +
                                            [tone(0.2, 0.8, n, music_box, 0.6) for n in ("C6", "E6", "G6")]),
    "gm_event_win": lambda: render(arpeggio(0, 0.12, ["C5", "E5", "G5", "C6"], 0.7) +
                                   [tone(0.5, 0.9, n, organ, 0.3) for n in ("C4", "G4", "E5")]),
    "gm_event_lose": lambda: render(arpeggio(0, 0.25, ["G4", "Eb4", "C4"], 0.6, organ), 0.6),
    "gm_bonus_color_match": lambda: render(arpeggio(0, 0.05, ["C6", "E6", "G6", "C7"], 0.35), 0.6),
    "gm_request_done": lambda: render(arpeggio(0, 0.06, ["E6", "B6"], 0.45)),
    "gm_fireworks": lambda: render([sweep(0, 0.35, 400, 2400, pluck, 0.4), noise(0.35, 0.6, 6, 1.0, 13)] +
                                   [noise(0.45 + 0.07 * i, 0.05, 40, 0.5, 20 + i) for i in range(5)], 0.5),
    "penalty": lambda: render(arpeggio(0, 0.18, ["A2", "F2"], 0.3, pluck), 0.6),
    # Buying in the boarding house and the upgrade dialog.
    "bh_buy": lambda: render(arpeggio(0, 0.07, ["B5", "E6", "B6"], 0.4)),
    "bh_deny_buy": lambda: render(arpeggio(0, 0.14, ["E3", "E3"], 0.12, pluck), 0.6),
    "g_buy_upgrade": lambda: render(arpeggio(0, 0.06, ["G5", "C6", "E6", "G6"], 0.5)),
}


def sound_files():
    """The encoded effects by their path in the Game tree."""
    if shutil.which("oggenc") is None:
        raise RuntimeError("oggenc (vorbis-tools) is needed to make the game's sounds")
    with tempfile.TemporaryDirectory() as folder:
        return {"sounds/%s.ogg" % name: make_music.encode_ogg(make(), folder) for name, make in EFFECTS.items()}
