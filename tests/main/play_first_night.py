"""Plays a running shift of the hotel with real mouse events, the way a
player would: reads the shift game's status lines on its standard input,
drags each guest that waits at the reception onto a free room and serves
what each guest asks for (its luggage from the store's rack, food, drinks
and books from their shelves, laundry from the room to the laundry, the cat
caught where it rests, the checkout at the room). An order the player has
not carried out once his queue is empty is given again. Takes one
screenshot while the shift is busy (both rooms taken), and ends with the
results: prints the "results points", "results won" and the results'
"button" lines it read, then exits 0; exits 1 when the results do not come. Every
line read and every order given is written to the log file.

Usage: play_first_night.py <window id> <screenshot.ppm> <seconds> <log> <<&3
"""

import os
import select
import subprocess
import sys
import time

# Window points of the first hotel's fixtures: each room's door (its drop
# and click area) and the shelves' clickable areas.
ROOMS = {1: (588, 180), 2: (435, 375)}
SHELVES = {"Food": (70, 396), "Drink": (170, 396), "Book": (170, 206),
           "Laundry": (70, 206)}

window, shot, limit = sys.argv[1], sys.argv[2], float(sys.argv[3])
journal = open(sys.argv[4], "w", encoding="utf-8")


def note(text):
    journal.write(text + "\n")
    journal.flush()


def xdo(*args):
    subprocess.run(["xdotool", *args], stderr=subprocess.DEVNULL, check=False)


def click(x, y):
    xdo("mousemove", "--window", window, str(x), str(y))
    time.sleep(0.15)
    xdo("mousemove", "--window", window, str(x + 1), str(y), "click", "1")
    time.sleep(0.15)


def drag(x0, y0, x1, y1):
    xdo("mousemove", "--window", window, str(x0), str(y0))
    time.sleep(0.2)
    xdo("mousemove", "--window", window, str(x0 + 1), str(y0), "mousedown", "1")
    for step in range(1, 9):
        xdo("mousemove", "--window", window, str(x0 + (x1 - x0) * step // 8),
            str(y0 + (y1 - y0) * step // 8))
        time.sleep(0.08)
    xdo("mousemove", "--window", window, str(x1), str(y1))
    time.sleep(0.15)
    xdo("mouseup", "1")
    time.sleep(0.15)


class Lines:
    """Status lines from fd 0, read without a buffer of Python's so that
    nothing past the last line taken is lost to the caller's shell."""

    def __init__(self):
        self.rest = b""

    def next(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.rest:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([0], [], [], left)[0]:
                return None
            chunk = os.read(0, 1)
            if not chunk:
                return None
            self.rest += chunk
        line, self.rest = self.rest.split(b"\n", 1)
        return line.decode("utf-8", "replace")


class Player:
    def __init__(self):
        self.rooms = {number: None for number in ROOMS}  # guest clip or None
        self.reserved = {}  # room -> guest dragged there, not yet reported
        self.waiting = {}  # guest -> feet point at the reception
        self.requests = {}  # guest -> request kind shown
        self.ordered = {}  # guest -> (kind, time the order was given)
        self.luggage = {}  # guest -> point in the rack
        self.cat = None  # point where a cat rests
        self.queue = 0
        self.shot_taken = False
        self.log = []

    def room_of(self, guest):
        for number, occupant in self.rooms.items():
            if occupant == guest:
                return number
        return None

    def free_room(self):
        for number in sorted(ROOMS):
            if self.rooms[number] is None and number not in self.reserved:
                return number
        return None

    def take(self, line):
        self.log.append(line)
        note(line)
        words = line.split()
        if len(words) >= 4 and words[0] == "guest" and words[2] == "waits":
            self.waiting[words[1]] = (int(words[3]), int(words[4]))
        elif len(words) == 4 and words[0] == "room" and words[2] == "guest":
            number = int(words[1])
            self.rooms[number] = words[3]
            self.reserved.pop(number, None)
            self.waiting.pop(words[3], None)
        elif len(words) == 3 and words[0] == "room" and words[2] == "empty":
            self.rooms[int(words[1])] = None
        elif len(words) == 4 and words[0] == "guest" and words[2] == "request":
            self.requests[words[1]] = words[3]
            self.ordered.pop(words[1], None)
        elif len(words) == 4 and words[0] == "luggage":
            self.luggage[words[1]] = (int(words[2]), int(words[3]))
        elif len(words) == 6 and words[0] == "cat" and words[2] == "rests":
            self.cat = (int(words[4]), int(words[5]))
        elif len(words) >= 3 and words[0] == "cat" and words[2] == "run":
            self.cat = None
        elif len(words) == 2 and words[0] == "queue":
            self.queue = int(words[1])

    def act(self):
        for guest, (x, y) in list(self.waiting.items()):
            number = self.free_room()
            if number is None:
                break
            # The press goes on the lower part of the guest's picture.
            note("> drag %s to room %d" % (guest, number))
            drag(x, y - 20, *ROOMS[number])
            self.reserved[number] = guest
            del self.waiting[guest]
        now = time.monotonic()
        for guest, kind in self.requests.items():
            number = self.room_of(guest)
            # A guest at the reception asks for its room: the drag serves it.
            if kind in ("none", "Reception") or number is None:
                continue
            given = self.ordered.get(guest)
            # An order is given again only once the player stands idle.
            if given and (given[0] != kind or self.queue > 0 or now - given[1] < 4.0):
                continue
            if self.serve(guest, kind, ROOMS[number]):
                self.ordered[guest] = (kind, now)
        if not self.shot_taken and all(self.rooms.values()):
            self.shot_taken = True
            time.sleep(0.5)
            subprocess.run(["import", "-window", window, "-depth", "8", "ppm:" + shot],
                           stderr=subprocess.DEVNULL, check=False, timeout=10)

    def serve(self, guest, kind, room):
        if kind == "Luggage" and guest not in self.luggage:
            return False
        if kind == "Cat" and self.cat is None:
            return False
        note("> serve %s %s at %s" % (guest, kind, room))
        if kind == "Luggage":
            click(*self.luggage[guest])
        elif kind in SHELVES and kind != "Laundry":
            click(*SHELVES[kind])
        elif kind == "Cat":
            click(self.cat[0], self.cat[1] - 12)
        click(*room)
        # Laundry is taken from the room to the laundry.
        if kind == "Laundry":
            click(*SHELVES["Laundry"])
        return True


def main():
    lines, player = Lines(), Player()
    deadline = time.monotonic() + limit
    results = []
    while time.monotonic() < deadline:
        line = lines.next(0.3)
        while line is not None:
            if line.startswith("results ") or line.startswith("button "):
                results.append(line)
                if line.startswith("button ContinueButton"):
                    print("\n".join(results), flush=True)
                    return 0
            else:
                player.take(line)
            line = lines.next(0.05)
        if not results:
            player.act()
    print("FAIL: no results within %.0f s after: %s" % (limit, " | ".join(player.log[-60:])),
          flush=True)
    return 1


sys.exit(main())
