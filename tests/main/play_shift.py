"""Plays a running shift of the hotel with real mouse events, the way a
player would: reads the shift game's status lines on its standard input,
drags each guest that waits at the reception onto a free room (one of its
colour first, for the colour match) and serves what each guest asks for:
its luggage from the store's rack, food, drinks and books from their
shelves, laundry from the room to the laundry (every room's laundry in one
trip), the cat caught where it rests, and at the room itself what is done
there (the checkout, the yeti's combing, a flashed guest, the old lady at
the door or a mess, for which the servant comes). A laid trap is pressed
so that the servant clears it. Whatever the player carries that nobody
asks for goes into the bin once he stands idle, so that it does not block
the next order. An order not carried out once the player's queue is empty
is given again.

Takes one screenshot while the shift is busy (every room's guest asking, or
failing that the night's last 25 seconds), and ends with the results:
prints the "results points", "results won" and the results' "button" lines
it read, then exits 0; exits 1 when the results do not come. Every line
read and every order given is written to the log file.

With a fifth argument the player serves only for that many seconds and
then leaves the hotel to itself, as a player who walks away does, until
the results come (the endless night ends only when its guests are lost).

With PLAY_CARELESS set the player is a careless one instead, to show
that every night ends whatever is done: "nobody" rooms and serves nobody;
"first" rooms the guests and serves only the first thing each asks for in
its room (its laundry never); "cat" rooms the guests, catches the cat
wherever it rests and keeps carrying it, serving nothing.

Usage: play_shift.py <window id> <screenshot.ppm> <seconds> <log> [serve seconds] <<&3
"""

import os
import select
import subprocess
import sys
import time

# Asked at the room itself: a click on its door serves them.
AT_THE_ROOM = {"Cash", "Yeti", "Flasher", "WakeUp", "Velvio", "Granny", "IgorMess",
               "IgorPool"}
LAUNDRY = {"Laundry", "LaundrySpecial"}
# Nothing the player does ends them: they end with what caused them.
NOT_SERVED = {"none", "Reception", "Trap", "GrannyAnnoy", "VelvioAnnoy", "DevilAnnoy",
              "Sleepwalk"}
REORDER_AFTER = 4.0
CARELESS = os.environ.get("PLAY_CARELESS", "")

window, shot, limit, journal = None, None, 0.0, None
serve_for = float("inf")


def configure(argv):
    """The window, the screenshot, the time limit, the log and how long to
    serve from the command line; a driver that builds on this one calls it
    too."""
    global window, shot, limit, journal, serve_for
    window, shot, limit = argv[1], argv[2], float(argv[3])
    journal = open(argv[4], "w", encoding="utf-8")
    serve_for = float(argv[5]) if len(argv) > 5 else float("inf")


def note(text):
    journal.write(text + "\n")
    journal.flush()


def xdo(*args):
    subprocess.run(["xdotool", *args], stderr=subprocess.DEVNULL, check=False)


last_click = 0.0


def click(x, y):
    global last_click
    last_click = time.monotonic()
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
        self.areas = {}  # clickable area name -> window point
        self.rooms = {}  # room number -> guest clip or None
        self.room_colours = {}
        self.guest_colours = {}
        self.reserved = {}  # room -> guest dragged there, not yet reported
        self.waiting = {}  # guest -> feet point at the reception
        self.requests = {}  # guest -> request kind shown
        self.ordered = {}  # guest -> (kind, time the order was given)
        self.luggage = {}  # guest -> point in the rack
        self.cat = None  # point where a cat rests
        self.cat_misses = 0
        self.traps = []  # points of the laid traps
        self.trap_ordered = 0.0
        self.tray = []
        self.slots = 3
        self.queue = 0  # the player's queued actions, with the orders just given
        self.reported_queue = 0
        self.since = {}  # guest -> when its request came
        self.room_states = {}
        self.idle_since = time.monotonic()
        self.binned = 0.0
        self.asking = set()  # rooms whose guest asks at its door
        self.time_left = None
        self.shot_taken = False
        self.log = []
        self.asked_in_room = {}  # guest -> requests shown since it had a room

    def room_point(self, number):
        return self.areas.get("Room%02dDef" % number)

    def room_of(self, guest):
        for number, occupant in self.rooms.items():
            if occupant == guest:
                return number
        return None

    def free_room(self, guest):
        free = [n for n in sorted(self.rooms) if self.rooms[n] is None and n not in self.reserved
                and self.room_point(n)]
        colour = self.guest_colours.get(guest)
        matching = [n for n in free if self.room_colours.get(n) == colour]
        return (matching or free or [None])[0]

    def take(self, line):
        self.log.append(line)
        note(line)
        words = line.split()
        if not words:
            return
        head, count = words[0], len(words)
        if count >= 5 and head == "guest" and words[2] == "waits":
            self.waiting[words[1]] = (int(words[3]), int(words[4]))
        elif count == 4 and head == "guest" and words[2] == "colour":
            self.guest_colours[words[1]] = words[3]
        elif count == 4 and head == "guest" and words[2] == "request":
            self.requests[words[1]] = words[3]
            if self.room_of(words[1]) is not None:
                self.asked_in_room[words[1]] = self.asked_in_room.get(words[1], 0) + 1
            self.since[words[1]] = time.monotonic()
            self.ordered.pop(words[1], None)
        elif count == 4 and head == "area":
            self.areas[words[1]] = (int(words[2]), int(words[3]))
            if words[1].startswith("Room") and words[1].endswith("Def"):
                self.rooms.setdefault(int(words[1][4:6]), None)
        elif count == 3 and head == "chest" and words[1] == "slots":
            self.slots = int(words[2])
        elif count == 4 and head == "room" and words[2] == "guest":
            number = int(words[1])
            self.rooms[number] = words[3]
            self.reserved.pop(number, None)
            self.waiting.pop(words[3], None)
        elif count == 4 and head == "room" and words[2] == "colour":
            self.room_colours[int(words[1])] = words[3]
        elif count == 4 and head == "room" and words[2] == "state":
            (self.asking.add if words[3] == "3" else self.asking.discard)(int(words[1]))
            self.room_states[int(words[1])] = words[3]
        elif count == 3 and head == "room" and words[2] == "empty":
            self.rooms[int(words[1])] = None
        elif count == 4 and head == "luggage":
            self.luggage[words[1]] = (int(words[2]), int(words[3]))
        elif count == 6 and head == "cat" and words[2] == "rests":
            self.cat = (int(words[4]), int(words[5]))
            self.cat_misses = 0
        elif count >= 3 and head == "cat" and words[2] == "run":
            self.cat = None
        elif count == 2 and head == "traps":
            self.traps = []
            if words[1] == "0":
                self.trap_ordered = 0.0
        elif count == 3 and head == "trap":
            self.traps.append((int(words[1]), int(words[2])))
        elif head == "tray":
            self.tray = [] if words[1:] == ["empty"] else words[1:]
        elif count == 3 and head == "hotel" and words[1] == "time":
            self.time_left = float(words[2])
        elif count == 2 and head == "queue":
            # A failed action calls off every order not yet started: they
            # are all given again.
            if int(words[1]) < self.reported_queue - 1:
                note("> orders called off")
                # A cat missed three times where it was last seen is looked
                # for again once it next comes to rest.
                if any(kind == "Cat" for kind, _ in self.ordered.values()):
                    self.cat_misses += 1
                    if self.cat_misses >= 3:
                        self.cat, self.cat_misses = None, 0
                self.ordered.clear()
                self.trap_ordered = 0.0
            self.queue = self.reported_queue = int(words[1])
            if self.queue == 0:
                self.idle_since = time.monotonic()

    def idle(self, now, seconds=1.0):
        return self.queue == 0 and now - self.idle_since >= seconds

    def wanted(self):
        """The request kinds of the guests in their rooms."""
        return [kind for guest, kind in self.requests.items() if self.room_of(guest) is not None]

    def act(self):
        now = time.monotonic()
        # Clicks the game has not answered with its queue's count within
        # two seconds did not queue anything.
        if self.queue != self.reported_queue and now - last_click > 2.0:
            self.queue = self.reported_queue
        if CARELESS == "nobody":
            return
        for guest, (x, y) in list(self.waiting.items()):
            number = self.free_room(guest)
            if number is None:
                break
            # The press goes on the lower part of the guest's picture.
            note("> drag %s to room %d" % (guest, number))
            drag(x, y - 20, *self.room_point(number))
            self.reserved[number] = guest
            del self.waiting[guest]
        if CARELESS == "cat":
            self.keep_the_cat(now)
            return
        if CARELESS != "first":
            self.clear_tray(now)
        # A trap is pressed once; again only if it still waits long after.
        if self.traps and (not self.trap_ordered or
                           (now - self.trap_ordered > 15.0 and self.idle(now))):
            note("> clear trap at %s" % (self.traps[0],))
            click(*self.traps[0])
            self.trap_ordered = now
            self.queue += 1
        # Orders are given a few at a time, the most urgent first: the
        # laundry a served guest has left (its room is free only once that
        # is taken), then the requests by how long they have waited.
        while self.queue <= 2:
            candidates = self.candidates(now)
            if not candidates:
                break
            _, _, guest, kind, number = candidates[0]
            if kind in LAUNDRY:
                self.take_laundry([c for c in candidates if c[3] in LAUNDRY], now)
            elif self.serve(guest, kind, self.room_point(number)):
                self.ordered[guest] = (kind, now)
                self.queue += 2
            else:
                self.ordered[guest] = (kind, now)
        self.take_screenshot()

    def candidates(self, now):
        found = []
        for guest, kind in self.requests.items():
            number = self.room_of(guest)
            if kind in NOT_SERVED or number is None or not self.room_point(number):
                continue
            given = self.ordered.get(guest)
            # An order is given again only once the player stands idle.
            if given and (given[0] != kind or not self.idle(now, 0.5) or
                          now - given[1] < REORDER_AFTER):
                continue
            # A request is served once the guest asks at its door (a
            # request's delay may still run when it is reported).
            if self.room_states.get(number) not in ("3", "7", "8"):
                continue
            if CARELESS == "first" and (kind in LAUNDRY or self.asked_in_room.get(guest, 0) > 1):
                continue
            if kind == "Luggage" and guest not in self.luggage:
                continue
            if kind == "Cat" and self.cat is None and "Cat" not in self.tray:
                continue
            urgent = kind in LAUNDRY and self.room_states.get(number) in ("7", "8")
            found.append((0 if urgent else 1, self.since.get(guest, now), guest, kind, number))
        return sorted(found)

    def keep_the_cat(self, now):
        """Catches a resting cat into a tray with room, and never lets it
        go."""
        if self.cat is None or "Cat" in self.tray or len(self.tray) >= self.slots:
            return
        if not self.idle(now, 1.0):
            return
        note("> catch the cat at %s and keep it" % (self.cat,))
        click(*self.cat)
        self.queue += 1

    def take_laundry(self, laundry, now):
        """Every room's laundry the tray has room for, then the laundry."""
        free = self.slots - len(self.tray)
        if free <= 0 or "LaundryDef" not in self.areas:
            for _, _, guest, kind, _ in laundry:
                self.ordered[guest] = (kind, now)
            return
        for _, _, guest, kind, number in laundry[:free]:
            note("> take %s's %s from room %d" % (guest, kind, number))
            click(*self.room_point(number))
            self.ordered[guest] = (kind, now)
            self.queue += 1
        click(*self.areas["LaundryDef"])
        self.queue += 1

    def clear_tray(self, now):
        """Once the player stands idle: laundry he carries goes to the
        laundry, and what nobody asks for goes into the bin when it fills
        the tray. A guest's luggage or cat is its own: it waits in the tray
        while the guest asks for something else first (a trap, the old
        lady), unless the tray stays full of it for long."""
        if not self.tray or not self.idle(now, 1.5) or now - self.binned < 4.0:
            return
        wanted = self.wanted()
        if any(kind in LAUNDRY for kind in self.tray) and "LaundryDef" in self.areas:
            note("> carry laundry %s to the laundry" % self.tray)
            click(*self.areas["LaundryDef"])
            self.binned = now
            return
        if len(self.tray) < self.slots or "TrashDef" not in self.areas:
            return
        owned = {"Luggage", "Cat"}
        unwanted = [kind for kind in self.tray if kind not in wanted]
        if unwanted and (any(kind not in owned for kind in unwanted) or self.idle(now, 12.0)):
            note("> bin the tray %s (wanted: %s)" % (self.tray, wanted))
            click(*self.areas["TrashDef"])
            self.binned = now

    def serve(self, guest, kind, room):
        shelf = self.areas.get(kind + "Def")
        if kind not in AT_THE_ROOM and kind not in ("Luggage", "Cat") and not shelf:
            return False
        note("> serve %s %s at %s" % (guest, kind, room))
        if kind == "Luggage":
            click(*self.luggage[guest])
        elif kind == "Cat" and "Cat" not in self.tray:
            click(*self.cat)
        elif shelf and kind not in self.tray:
            click(*shelf)
        click(*room)
        return True

    def take_screenshot(self):
        # Every room's guest at its door, or failing that the night's end.
        late = self.time_left is not None and self.time_left < 25
        if self.shot_taken or not self.rooms or not all(self.rooms.values()):
            return
        if len(self.asking) < len(self.rooms) and not late:
            return
        self.shot_taken = True
        time.sleep(0.5)
        subprocess.run(["import", "-window", window, "-depth", "8", "ppm:" + shot],
                       stderr=subprocess.DEVNULL, check=False, timeout=10)


def play_until_results(lines, player, deadline, is_result, may_act):
    """Hands the game's lines to the player, who acts between them while
    may_act() holds, until the results panel shows (its lines come
    together, the buttons last): then prints the results' lines and
    answers True; False when the deadline passes first."""
    results = []
    while time.monotonic() < deadline:
        line = lines.next(0.3)
        while line is not None:
            if is_result(line):
                results.append(line)
            else:
                player.take(line)
            line = lines.next(0.05)
        if any(line.startswith("button ") for line in results):
            print("\n".join(results), flush=True)
            return True
        if not results and may_act():
            player.act()
    return False


def main():
    configure(sys.argv)
    lines, player = Lines(), Player()
    deadline = time.monotonic() + limit
    serving_until = time.monotonic() + serve_for
    if play_until_results(lines, player, deadline,
                          lambda line: line.startswith(("results ", "button ")),
                          lambda: time.monotonic() < serving_until):
        return 0
    print("FAIL: no results within %.0f s after: %s" % (limit, " | ".join(player.log[-60:])),
          flush=True)
    return 1


if __name__ == "__main__":
    sys.exit(main())
