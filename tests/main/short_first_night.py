#!/usr/bin/env python3
"""Packs a copy of the game's data whose first night is shorter and has no
guests, for the X tests that wait for a night to end and would otherwise
wait out the whole first stage and every guest's stay: the loose tree the
build writes beside the game, with stage 0's length in Level_00.xml set to
the seconds given and its one guest booked long after the night is over (a
stage must have a schedule), into an archive the game mounts in place of
its own Game.pak.

    short_first_night.py GAME_TREE OUT_PAK SECONDS

GAME_TREE is the build's dataGM/Game folder. Stops with a message when the
level file does not hold exactly one stage 0 length and schedule to
change.
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import pak_archive  # noqa: E402

LEVEL = "properties/level/Level_00.xml"
LATE_GUEST = b"3600,Client01"
STAGE_ZERO = re.compile(rb'(<struct name="Level00Cfg" Time=")[0-9.]+("[^>]* Customers=")[^"]*(")')


def main(argv):
    if len(argv) != 4:
        sys.stderr.write("usage: short_first_night.py GAME_TREE OUT_PAK SECONDS\n")
        return 2
    tree, out, seconds = argv[1], argv[2], argv[3]
    files = {}
    for folder, _, names in os.walk(tree):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as source:
                files[os.path.relpath(path, tree).replace(os.sep, "/")] = source.read()
    if LEVEL not in files:
        sys.stderr.write("short_first_night.py: %s has no %s\n" % (tree, LEVEL))
        return 1
    changed, count = STAGE_ZERO.subn(rb"\g<1>" + seconds.encode("ascii") + rb"\g<2>" + LATE_GUEST + rb"\g<3>", files[LEVEL])
    if count != 1:
        sys.stderr.write("short_first_night.py: %s/%s holds %d stage 0 lengths and schedules, not one\n" %
                         (tree, LEVEL, count))
        return 1
    files[LEVEL] = changed
    entries = [(relative.replace("/", "\\"), files[relative]) for relative in sorted(files)]
    with open(out + ".tmp", "wb") as archive:
        archive.write(pak_archive.pak_bytes(entries))
    os.replace(out + ".tmp", out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
