#!/usr/bin/env python3
"""Writes the hotels of levels 1 to 4 from the first hotel's level file.

The later hotels stand in the first hotel's building, with its rooms, lift,
desks, luggage store and HUD: each level file is Level_00.xml with its own
root name, its own background id (declared in the level's resource group,
drawn from the same picture), no tutorial (the first hotel teaches the
game), and its own eleven stage configurations (Level00Cfg to Level10Cfg,
the last the endless stage). make_gamedata.py calls level_files with the
committed files and packs what it returns beside them.

A stage's night grows longer stage by stage and level by level, and brings
as many guests as one keeper serves in it; from the fourth stage of the
first hotel on, the hungrier and fussier guests (Client11, Client12) come
among the others, a larger share of them in every later level. Ghouls
(Client01, Client11) queue at desk 0, mummies (Client02, Client12) at desk
1. The goals are a share of perfect play that grows stage by stage.
"""

import re
import xml.etree.ElementTree as ElementTree

SOURCE = "properties/level/Level_00.xml"
LEVELS = (1, 2, 3, 4)
STAGES = 10
ENDLESS_STAGE = 10

_STAGE_LINE = re.compile(r'^(\s*)<struct name="Level(\d\d)Cfg" [^\n]*/>$', re.MULTILINE)
_TUTORIAL = '<clip name="Tutorial" group="1">'
_ROOM_NAME = re.compile(r"^Room\d\d$")


class LevelError(Exception):
    """The first hotel's file lacks what the later ones are written from."""


def _guest(level, stage, index):
    """The guest configuration of the index-th arrival, and its desk."""
    ghoul = index % 2 == 0
    # Every how-many-th guest is one of the demanding kinds.
    step = max(2, 6 - level - stage // 3)
    # Each kind's own arrivals, the mummies' count staggered from the
    # ghouls' so that the two kinds do not turn demanding together.
    turn = index // 2 + (0 if ghoul else step // 2)
    demanding = (level > 0 or stage >= 3) and turn % step == step - 1
    if ghoul:
        return ("Client11" if demanding else "Client01"), 0
    return ("Client12" if demanding else "Client02"), 1


def guest_count(level, stage):
    """How many guests a stage brings: as many as one keeper serves in the
    night and the 20 seconds it may run over. Played without upgrades, a
    keeper who serves each guest as soon as it asks gives a guest some 50 s
    (a ghoul's luggage, food, maybe a drink, the checkout, the laundry it
    leaves; a mummy's two bags, its cat, a book, laundry and checkout),
    and nobody asks for anything in the night's first 12 s."""
    return max(2, int((_guests_time(level, stage) + 20 - 12) / SECONDS_A_GUEST))


# A keeper's seconds a guest (see guest_count), and the stay of the last
# guest of a night served as it asks: from the desk to the room, its
# requests and the checkout.
SECONDS_A_GUEST = 50
LAST_STAY = 115
MIN_GAP = 2.0


def arrival_times(shift, count):
    """The arrival times of a night's guests: from its first second, evenly
    spread, the last LAST_STAY seconds before the clock's end so that its
    stay ends with the night; on a night too short for that, one every
    MIN_GAP seconds."""
    gap = (shift - LAST_STAY - 1) / (count - 1) if count > 1 else 0.0
    return [round(1.0 + index * max(gap, MIN_GAP), 1) for index in range(count)]


def schedule(level, stage):
    """The stage's "Customers" list: arrival times and guests (see
    arrival_times); the endless stage repeats its list, so a dozen
    arrivals, 15 s apart, are enough."""
    endless = stage == ENDLESS_STAGE
    count = 12 if endless else guest_count(level, stage)
    times = ([1.0 + index * 15.0 for index in range(count)] if endless else
             arrival_times(shift_time(level, stage), count))
    entries = []
    for index, at in enumerate(times):
        name, desk = _guest(level, stage, index)
        entries.append("%g,%s" % (at, name + ("(%d)" % desk if desk else "")))
    return ",".join(entries)


def _guests_time(level, stage):
    return 145 + 15 * stage + 10 * level


# From the sixth stage on the old lady and the huckster keep the keeper
# busy too: the night is longer by this much for each stage from the sixth
# on, with no more guests for it, and by more in each later hotel, whose
# guests are the fussier kinds.
INTRUDER_SECONDS = 10
INTRUDER_SECONDS_A_LEVEL = 8


def shift_time(level, stage):
    if stage == ENDLESS_STAGE:
        return 300
    return _guests_time(level, stage) + (INTRUDER_SECONDS + INTRUDER_SECONDS_A_LEVEL * level) * max(
        0, stage - 4)


# The points a well-served guest of each kind brings, by the hotel's
# scoring: every luggage piece (10, a second piece of the same luggage
# continuing the run: 20), every other delivery (10) and the cat (20), a
# request asked with a chance counted at that share, the yeti's combing
# (20), the colour match of its room (20), and the checkout that ends
# every stay (50, and a tip of 10 for each of the guest's 3 hearts: 80).
#   Client01 ghoul:   10 + food 10 + drink 10 x 0.5 + colour 20 + checkout 80 = 125
#   Client02 mummy:   10 + 20 + cat 20 + book 10 + laundry 10 x 0.75 + 20 + 80 = 167.5
#   Client11 ghoul:   10 + food 10 + drink 10 + food 10 x 0.5 + 20 + 80 = 135
#   Client12 mummy:   10 + 20 + book 10 + laundry 10 + book 10 x 0.5 + 20 + 80 = 155
#   Client13 phantom: 10 + drink 10 + food 10 + 20 + 80 = 130
#   Client14 yeti:    10 + combing 20 + food 10 + 20 + 80 = 140
#   Client15 sleepwalker: 10 + drink 10 + food 10 + 20 + 80 = 130 (waking it
#                     scores nothing)
#   Client16 Frankenstein: 10 + food 10 + drink 10 + 20 + 80 = 130
#   Client03, Client04: the first night's patient ghoul and mummy, served as
#                     Client01 and Client02
WELL_SERVED = {"Client01": 125, "Client02": 167.5, "Client11": 135, "Client12": 155,
               "Client13": 130, "Client14": 140, "Client15": 130, "Client16": 130,
               "Client03": 125, "Client04": 167.5}
# Each kind's colour (the rooms: 1 red, 2 green, 3 blue, one room each).
COLOUR = {"Client01": 1, "Client02": 3, "Client11": 1, "Client12": 3, "Client13": 2,
          "Client14": 1, "Client15": 1, "Client16": 2, "Client03": 1, "Client04": 3}
COLOUR_MATCH = 20
STREAK_CAP = 4
# Runs across guests: two guests' luggage brought one after the other pays
# 10 + 20, and two rooms' laundry taken down in one trip the same.
RUN_ACROSS_PAIR = 20
# The goal's share of perfect play grows night by night (the player has
# bought upgrades and learnt the hotel); the expert goal asks a fixed
# share more. Played once each without upgrades, a decent player (the X
# tests' driver) scored 75 to 120 % of perfect play (fast service and
# longer runs add to it), a little less on the nights where the old lady
# and the huckster keep the keeper busy.
GOAL_SHARE = 0.55
GOAL_SHARE_STEP = 0.01
EXPERT_EXTRA = 0.30


def _round5(points):
    return int(points / 5 + 0.5) * 5


def perfect_play(customers):
    """What perfect play of a stage's "Customers" list scores: each guest
    well served, the colour streak of guests of one colour roomed one after
    another in the room of their colour (the k-th pays k x 20, up to 4 x
    20, where WELL_SERVED counts 20), and a run across guests for every
    pair of guests."""
    guests = [entry.split("(")[0] for entry in customers.split(",")[1::2]]
    unknown = [guest for guest in guests if guest not in WELL_SERVED]
    if unknown:
        raise LevelError("no points known for the guest %s" % unknown[0])
    streak = 0
    for colour in set(COLOUR[guest] for guest in guests):
        count = sum(1 for guest in guests if COLOUR[guest] == colour)
        streak += sum(COLOUR_MATCH * (min(k, STREAK_CAP) - 1) for k in range(1, count + 1))
    return sum(WELL_SERVED[guest] for guest in guests) + streak + \
        RUN_ACROSS_PAIR * (len(guests) // 2)


def stage_goals(customers, stage, floor=0):
    """The goal and expert goal of a stage's "Customers" list: a share of
    perfect play rounded to 5 points (55 % on the first night, 1 % more
    each night after; the expert goal 30 % more), the goal at least 5
    above the floor (the night before's goal); the hard goals a third
    higher."""
    perfect = perfect_play(customers)
    share = GOAL_SHARE + GOAL_SHARE_STEP * stage
    goal = max(_round5(perfect * share), floor + 5)
    expert = max(_round5(perfect * (share + EXPERT_EXTRA)), goal + 5)
    return goal, expert, _round5(goal * 4 / 3), _round5(expert * 4 / 3)


def stage_line(level, stage, floor):
    """The stage's configuration line and its goal."""
    texts = "LEVEL_%02d" % level
    if stage == ENDLESS_STAGE:
        # The endless night runs until the hearts are gone; its texts are
        # the first hotel's endless ones.
        return ('<struct name="Level10Cfg" Time="300" GoalPoints="0" ExpertPoints="0" '
                'BriefingText="LEVEL_00_10_BRIEFING" WinText="LEVEL_00_10_WIN" '
                'LoseText="LEVEL_00_10_LOSE" Customers="%s"/>' % schedule(level, stage)), 0
    customers = schedule(level, stage)
    goal, expert, hard_goal, hard_expert = stage_goals(customers, stage, floor)
    return ('<struct name="Level%02dCfg" Time="%d" GoalPoints="%d" ExpertPoints="%d" '
            'HardGoalPoints="%d" HardExpertPoints="%d" HardPatienceModifier="-0.2" '
            'BriefingText="%s_BRIEFING" WinText="%s_WIN" LoseText="%s_LOSE" Customers="%s"/>' %
            (stage, shift_time(level, stage), goal, expert, hard_goal, hard_expert, texts, texts,
             texts, customers)), goal


def check_rooms(source):
    """Every room of the hotel has its "Item" clip, where the laundry its
    last guest leaves is shown until the keeper takes it: without it the
    laundry is never drawn, and a night waits on a chore nobody sees."""
    try:
        scene = ElementTree.fromstring(source)
    except ElementTree.ParseError as error:
        raise LevelError("%s: %s" % (SOURCE, error))
    rooms = [clip for clip in scene.iter("clip") if _ROOM_NAME.match(clip.get("name", ""))]
    if not rooms:
        raise LevelError("%s: no room clip (RoomNN)" % SOURCE)
    for room in rooms:
        if not any(child.get("name") == "Item" for child in room):
            raise LevelError('%s: room %s has no "Item" clip for its laundry' % (SOURCE, room.get("name")))


def level_text(source, level):
    found = {int(m.group(2)) for m in _STAGE_LINE.finditer(source)}
    missing = sorted(set(range(STAGES + 1)) - found)
    if missing:
        raise LevelError("%s: no stage configuration Level%02dCfg to replace" % (SOURCE, missing[0]))
    for needed in ('<root name="Level_00">', "IMAGE_LEVEL_00_BACKGROUND", _TUTORIAL):
        if needed not in source:
            raise LevelError("%s: no %s to replace" % (SOURCE, needed))
    check_rooms(source)
    name = "Level_%02d" % level
    lines, goal = {}, 0
    for stage in range(STAGES + 1):
        lines[stage], goal = stage_line(level, stage, goal)
    text = _STAGE_LINE.sub(lambda m: m.group(1) + lines[int(m.group(2))], source)
    text = text.replace('<root name="Level_00">', '<root name="%s">' % name)
    text = text.replace("IMAGE_LEVEL_00_BACKGROUND", "IMAGE_LEVEL_%02d_BACKGROUND" % level)
    # A group mask of no stage: the tutorial's clip takes part in none.
    text = text.replace(_TUTORIAL, '<clip name="Tutorial" group="0">')
    header = ("<!-- Written by tools/make_levels.py from %s: edit that file or the "
              "script, not this one. -->\n" % SOURCE)
    head, _, rest = text.partition("\n")
    return head + "\n" + header + rest


def level_files(committed):
    """committed: the Game tree's files by path. Returns the written levels."""
    if SOURCE not in committed:
        raise LevelError("no %s to write the later hotels from" % SOURCE)
    source = committed[SOURCE].decode("utf-8")
    return {"properties/level/Level_%02d.xml" % level: level_text(source, level).encode("utf-8")
            for level in LEVELS}
