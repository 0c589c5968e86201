#!/usr/bin/env python3
"""Prints the game's economy from its data, as Markdown tables.

    print_economy.py [DATA_DIR]

DATA_DIR is the repository's dataGM folder (the default: the one beside
this script's folder). The tool reads the first hotel's level file, the
later hotels' as make_levels.py writes them, and BoardingHouse.xml, and
prints:

- per night of the first hotel, and per later hotel in one line: its clock, its guests, the stars it pays when every guest is
  served (a served guest adds the lit stars of its room, "Star00" to
  "Star02"; a night banks its stars only when it is won), the stars
  earned so far, its goal and what perfect play scores;
- the boarding house's prices in stars, in the order the shop offers them
  (an item is offered once every item before it is owned), with the night
  after which a player who serves every guest has earned the stars for it
  and all before it;
- the hotel's upgrades and their prices in points.

The first visit of the boarding house comes once the player holds
FIRST_VISIT stars; later ones once the player holds the cheapest price
left.
"""

import os
import re
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels  # noqa: E402  (beside this script)

FIRST_VISIT = 3
BOARDING_HOUSE = "properties/level/BoardingHouse.xml"
_STAR = re.compile(r"^Star0[0-2]$")
_PRICE_LIST = re.compile(r"(-?\d+),\(([^)]*)\)")


class EconomyError(Exception):
    pass


def _read(data_dir, relative):
    path = os.path.join(data_dir, "Game", *relative.split("/"))
    try:
        with open(path, encoding="utf-8") as source:
            return source.read()
    except OSError as error:
        raise EconomyError("%s: %s" % (path, error.strerror))


def _parse(text, name):
    try:
        return ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        raise EconomyError("%s: %s" % (name, error))


def in_stage(element, stage):
    """A "group" mask holds bit s for stage s, the last character bit 0."""
    mask = element.get("group")
    if not mask:
        return True
    return len(mask) > stage and mask[len(mask) - 1 - stage] == "1"


def room_stars(scene, stage):
    """The lit stars of each room the stage has."""
    stars = []
    for clip in scene.iter("clip"):
        if not re.match(r"^Room\d\d$", clip.get("name", "")) or not in_stage(clip, stage):
            continue
        stars.append(sum(1 for child in clip if _STAR.match(child.get("name", "")) and
                         child.get("visible", "true") != "false"))
    return stars


def stages(scene):
    """The stage configurations by stage number."""
    found = {}
    for struct in scene.iter("struct"):
        match = re.match(r"^Level(\d\d)Cfg$", struct.get("name", ""))
        if match:
            found[int(match.group(1))] = struct
    return found


def nights(levels):
    """levels: the level files' texts in level order. One row per night of
    every level but the endless ones."""
    rows = []
    for level, text in enumerate(levels):
        scene = _parse(text, "Level_%02d" % level)
        configs = stages(scene)
        for stage in range(make_levels.STAGES):
            if stage not in configs:
                raise EconomyError("Level_%02d: no stage configuration Level%02dCfg" % (level, stage))
            config = configs[stage]
            customers = config.get("Customers", "")
            guests = len(customers.split(",")) // 2
            stars = room_stars(scene, stage)
            if not stars:
                raise EconomyError("Level_%02d: stage %d has no room" % (level, stage))
            rows.append({
                "level": level, "stage": stage, "time": int(config.get("Time", "0")),
                "guests": guests, "stars": guests * max(stars),
                "goal": int(config.get("GoalPoints", "0")),
                "perfect": int(make_levels.perfect_play(customers)),
            })
    return rows


def price_list(value):
    """A "GlobalUpgrades" or "Upgrades" value: (price, title) per level;
    a negative price is a level owned from the start."""
    return [(int(price), dict(part.split("=", 1) for part in body.split(",") if "=" in part).get("title", ""))
            for price, body in _PRICE_LIST.findall(value)]


def shop_items(text):
    """The boarding house's items in shop order: (name, [prices])."""
    scene = _parse(text, BOARDING_HOUSE)
    items = []
    for struct in scene.iter("struct"):
        name = struct.get("name", "")
        if name.startswith("Item") and name.endswith("Cfg"):
            prices = [price for price, _ in price_list(struct.get("GlobalUpgrades", "")) if price >= 0]
            items.append((name[:-len("Cfg")], prices))
    return items


def purchases(items):
    """The order a player buys in: every item's first level in shop order,
    then the higher levels, cheapest first."""
    first = [(name, 1, prices[0]) for name, prices in items if prices]
    higher = sorted(((name, k + 1, price) for name, prices in items for k, price in enumerate(prices) if k),
                    key=lambda entry: entry[2])
    return first + higher


def buying_plan(rows, items):
    """For each purchase, the night after which the stars earned so far pay
    for it and for every purchase before it (None when they never do)."""
    plan, spent, earned, night = [], 0, 0, 0
    for name, level, price in purchases(items):
        spent += price
        while earned < spent and night < len(rows):
            earned += rows[night]["stars"]
            night += 1
        plan.append((name, level, price, night if earned >= spent else None))
    return plan


def hotel_upgrades(text):
    """The hotel's upgrades: (config name, level, price in points)."""
    scene = _parse(text, "Level_00")
    found = []
    for struct in scene.iter("struct"):
        for key in ("Upgrades", "GlobalUpgrades"):
            levels = [price for price, _ in price_list(struct.get(key, ""))]
            owned = sum(1 for price in levels if price < 0)
            found.extend((struct.get("name")[:-len("Cfg")], k + 1 - owned, price)
                         for k, price in enumerate(levels) if price >= 0)
    return found


def night_name(rows, index):
    row = rows[index - 1]
    return "level %d night %d" % (row["level"], row["stage"] + 1)


def report(data_dir):
    first = _read(data_dir, make_levels.SOURCE)
    later = make_levels.level_files({make_levels.SOURCE: first.encode("utf-8")})
    levels = [first] + [later[name].decode("utf-8") for name in sorted(later)]
    rows = nights(levels)
    items = shop_items(_read(data_dir, BOARDING_HOUSE))
    lines = ["| Level | Night | Clock (s) | Guests | Stars | Stars so far | Goal | Perfect play |",
             "|---|---|---|---|---|---|---|---|"]
    total = 0
    for level in sorted(set(row["level"] for row in rows)):
        own = [row for row in rows if row["level"] == level]
        # The first hotel night by night; each later one in a line.
        for row in (own if level == 0 else []):
            total += row["stars"]
            lines.append("| %d | %d | %d | %d | %d | %d | %d | %d |" % (
                level, row["stage"] + 1, row["time"], row["guests"], row["stars"], total,
                row["goal"], row["perfect"]))
        if level:
            total += sum(row["stars"] for row in own)
            lines.append("| %d | 1-%d | %d-%d | %d | %d | %d | %d-%d | %d-%d |" % (
                level, len(own), own[0]["time"], own[-1]["time"], sum(row["guests"] for row in own),
                sum(row["stars"] for row in own), total, min(row["goal"] for row in own),
                max(row["goal"] for row in own), min(row["perfect"] for row in own),
                max(row["perfect"] for row in own)))
    lines += ["", "| Boarding-house item | Level | Price (stars) | Paid for after (every guest served) |",
              "|---|---|---|---|"]
    for name, level, price, night in buying_plan(rows, items):
        lines.append("| %s | %d | %d | %s |" % (name[len("Item"):], level, price,
                                              night_name(rows, night) if night else "never"))
    lines += ["", "| Hotel upgrade | Level | Price (points) |", "|---|---|---|"]
    for name, level, price in hotel_upgrades(first):
        lines.append("| %s | %d | %d |" % (name, level, price))
    lines += ["", "The boarding house first opens at %d stars; a night banks its stars only "
              "when it is won." % FIRST_VISIT]
    return "\n".join(lines)


def main(argv):
    if len(argv) > 2:
        sys.stderr.write("usage: print_economy.py [DATA_DIR]\n")
        return 2
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dataGM")
    try:
        print(report(argv[1] if len(argv) == 2 else default))
    except (EconomyError, make_levels.LevelError) as error:
        sys.stderr.write("print_economy.py: %s\n" % error)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
