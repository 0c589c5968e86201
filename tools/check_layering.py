#!/usr/bin/env python3
"""Checks that the libraries under src/ keep their layers.

The layers are the folders of KIT_SUBSYSTEMS in the top CMakeLists.txt,
lowest first; a folder nested in another (app/core in app) is a library of
its own. Every file under src/ belongs to the deepest listed folder that
holds it (src/main, the executable, stands above them all). The check fails
when
  - a file includes a header of a library listed above its own,
  - a file above src/platform includes an SDL or POSIX header,
  - a header above src/platform includes a GL, EGL or boost archive header,
  - a folder under src/ holds sources but is not listed.

Usage: check_layering.py [root]   (root defaults to the folder above tools/)
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
HEADER_SUFFIXES = (".h", ".hpp")
EXECUTABLE = "main"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SUBSYSTEMS = re.compile(r"set\(\s*KIT_SUBSYSTEMS\s+([^)]*)\)", re.DOTALL)

# Headers only the platform layer may include, in any file.
POSIX_HEADERS = re.compile(
    r"^(SDL2?/|SDL[_.\w]*\.h$|unistd\.h$|fcntl\.h$|dirent\.h$|dlfcn\.h$|pthread\.h$|poll\.h$"
    r"|pwd\.h$|termios\.h$|semaphore\.h$|spawn\.h$|sys/|netinet/|arpa/|linux/)")
# Headers that only sources, never a header, above the platform may include.
PRIVATE_HEADERS = re.compile(r"^(GL/|GLES\d?/|EGL/|KHR/|boost/archive/)")


def read_layers(root):
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        text = f.read()
    match = SUBSYSTEMS.search(text)
    if not match:
        raise SystemExit("check_layering: no KIT_SUBSYSTEMS list in CMakeLists.txt")
    body = re.sub(r"#[^\n]*", "", match.group(1))
    return body.split()


def layer_of(path, layers):
    """The listed folder holding path (relative to src/), deepest first."""
    best = None
    for index, folder in enumerate(layers):
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(layers[best]):
                best = index
    return best


def source_files(src):
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")


def check(root):
    layers = read_layers(root)
    src = os.path.join(root, "src")
    platform = layers.index("platform") if "platform" in layers else 0
    top = len(layers)
    problems = []
    unlisted = set()

    def rank(path):
        if path == EXECUTABLE or path.startswith(EXECUTABLE + "/"):
            return top
        return layer_of(path, layers)

    def name(index):
        return EXECUTABLE if index == top else layers[index]

    for path in source_files(src):
        own = rank(path)
        if own is None:
            unlisted.add(os.path.dirname(path))
            continue
        with open(os.path.join(src, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        is_header = path.endswith(HEADER_SUFFIXES)
        for kind, included in INCLUDE.findall(text):
            if own > platform and POSIX_HEADERS.search(included):
                problems.append(f"src/{path}: includes <{included}>, which only src/platform may")
            elif own > platform and is_header and PRIVATE_HEADERS.search(included):
                problems.append(
                    f"src/{path}: a public header includes <{included}>; keep it in the sources")
            if kind != '"' or not os.path.isfile(os.path.join(src, included)):
                continue
            other = rank(included)
            if other is not None and other > own:
                problems.append(f"src/{path}: {name(own)} includes {included} of {name(other)}, "
                                f"a library above it")
    for folder in sorted(unlisted):
        problems.append(f"src/{folder}: not a library of KIT_SUBSYSTEMS in CMakeLists.txt")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = check(os.path.abspath(root))
    for line in problems:
        print(line)
    if problems:
        print(f"layering check: {len(problems)} problem(s)")
        return 1
    print("layering check: every library keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
