"""Pixels of the 1024x768 PPM screenshots the X tests take of the game."""

import sys


def read_any(path):
    """The width, the height and the pixels of a PPM screenshot of any size."""
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6":
        sys.exit("FAIL: %s is not a PPM" % path)
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def read(path):
    width, height, pixels = read_any(path)
    if (width, height) != (1024, 768):
        sys.exit("FAIL: %s is not a 1024x768 PPM" % path)
    return pixels


def at(pixels, x, y):
    i = (y * 1024 + x) * 3
    return tuple(pixels[i:i + 3])


def near(a, b, tolerance=6):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def count(pixels, colour, box, tolerance=4):
    """How many pixels of the box (left, top, right, bottom) are near the colour."""
    left, top, right, bottom = box
    return sum(1 for y in range(top, bottom) for x in range(left, right)
               if near(at(pixels, x, y), colour, tolerance))


def require_counts(pixels, checks):
    """Each check (colour, box, least, what) finds at least that many pixels."""
    for colour, box, least, what in checks:
        found = count(pixels, colour, box)
        if found < least:
            sys.exit("FAIL: %s: %d pixels of %s in %s, fewer than %d" % (what, found, colour, box, least))
