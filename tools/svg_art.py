"""The game's pictures drawn as SVG: every art/<area>/<name>.svg of the
repository becomes images/<name>.png in the Game tree, rendered at its own
width and height by rsvg-convert (Debian's librsvg2-bin).

An animation sheet is one SVG holding its cels side by side in a row (the
picture's width is the number of cels times a cel's width); its manifest
entry gives the number of cels as cols=. The area folders only group the
sources: two pictures with one name in different areas are refused, since
both would land on the same image file.
"""

import os
import subprocess
import xml.etree.ElementTree as ElementTree

RENDERER = "rsvg-convert"


class ArtError(Exception):
    pass


def sources(art_root, problems):
    """The SVG files below art_root by the image file each one makes; a
    second source of one picture name is added to problems."""
    found = {}
    for folder, _, names in sorted(os.walk(art_root)):
        for name in sorted(names):
            if not name.endswith(".svg"):
                continue
            path = os.path.join(folder, name)
            target = "images/%s.png" % name[:-len(".svg")]
            if target in found:
                problems.append("%s: the picture name is taken by %s" % (path, found[target]))
                continue
            found[target] = path
    return found


def check_source(path):
    """A source must parse and give its size, so rsvg-convert cannot guess
    one; the error names the file and line."""
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        line = error.position[0] if error.position else 0
        raise ArtError("%s:%d: %s" % (path, line, error)) from None
    for side in ("width", "height"):
        if not root.get(side):
            raise ArtError("%s:1: the svg element has no %s" % (path, side))


def render(path):
    check_source(path)
    try:
        done = subprocess.run([RENDERER, "--format=png", path], capture_output=True, check=False)
    except FileNotFoundError:
        raise ArtError("%s is not installed (Debian package librsvg2-bin)" % RENDERER) from None
    if done.returncode != 0 or not done.stdout.startswith(b"\x89PNG"):
        raise ArtError("%s: %s" % (path, done.stderr.decode("utf-8", "replace").strip() or "no picture"))
    return done.stdout


def svg_files(art_root):
    """The rendered pictures by their path in the Game tree."""
    problems = []
    found = sources(art_root, problems)
    if problems:
        raise ArtError(problems[0])
    return {target: render(path) for target, path in found.items()}


def main(argv):
    """svg_art.py ART_ROOT: renders every source and names each one that
    fails, so a broken picture is found without building the game."""
    if len(argv) != 2:
        print("usage: svg_art.py ART_ROOT")
        return 2
    problems = []
    found = sources(argv[1], problems)
    for path in found.values():
        try:
            render(path)
        except ArtError as error:
            problems.append(str(error))
    for problem in problems:
        print(problem)
    print("svg art check: %d picture(s), %d problem(s)" % (len(found), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    import sys

    sys.exit(main(sys.argv))
