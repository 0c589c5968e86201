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
  - a file outside src/hotel/core includes hotel/core/THotelImpl.h (the
    rest of the hotel asks the shift through hotel/core/IShiftServices.h),
  - a folder under src/ holds sources but is not listed,
  - a library's CMakeLists links a library listed above it,
  - a file includes a header of another library that its own library does
    not link, directly or through the PUBLIC links of what it links (two
    libraries that do not link each other, siblings, stay apart: neither
    may include the other's headers, whatever their order in the list),
  - the README's chain of layers (`a` -> `b` ...) names them in another
    order than KIT_SUBSYSTEMS, or leaves out a library that exists.

Usage: check_layering.py [root]   (root defaults to the folder above tools/)
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
HEADER_SUFFIXES = (".h", ".hpp")
EXECUTABLE = "main"

ADD_LIBRARY = re.compile(r"add_library\(\s*([\w-]+)")
ADD_TARGET = re.compile(r"add_(?:library|executable)\(\s*([\w-]+)")
LINK_KEYWORDS = ("PUBLIC", "PRIVATE", "INTERFACE")
LINK_LIBRARIES = re.compile(r"target_link_libraries\(\s*([\w-]+)([^)]*)\)", re.DOTALL)
README_LAYER = re.compile(r"`([\w/]+)`")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SUBSYSTEMS = re.compile(r"set\(\s*KIT_SUBSYSTEMS\s+([^)]*)\)", re.DOTALL)

# Headers only the platform layer may include, in any file.
POSIX_HEADERS = re.compile(
    r"^(SDL2?/|SDL[_.\w]*\.h$|unistd\.h$|fcntl\.h$|dirent\.h$|dlfcn\.h$|pthread\.h$|poll\.h$"
    r"|pwd\.h$|termios\.h$|semaphore\.h$|spawn\.h$|sys/|netinet/|arpa/|linux/)")
# Headers that only sources, never a header, above the platform may include.
PRIVATE_HEADERS = re.compile(r"^(GL/|GLES\d?/|EGL/|KHR/|boost/archive/)")
# Headers that only the files of one folder (under src/) may include.
FOLDER_HEADERS = {"hotel/core/THotelImpl.h": "hotel/core"}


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


def library_targets(src, layers):
    """The targets each listed folder's CMakeLists defines, by layer index."""
    targets = {}
    for index, folder in enumerate(layers):
        path = os.path.join(src, folder, "CMakeLists.txt")
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                for name in ADD_LIBRARY.findall(f.read()):
                    targets[name] = index
    return targets


def read_cmake(path):
    with open(path, encoding="utf-8") as f:
        return re.sub(r"#[^\n]*", "", f.read())


def link_graph(src, folders):
    """Each target the folders' CMakeLists define, with the targets it links
    (any keyword) and those it hands on to what links it (PUBLIC, INTERFACE
    or no keyword); and the targets of each folder."""
    links, public, owned = {}, {}, {}
    for folder in folders:
        path = os.path.join(src, folder, "CMakeLists.txt")
        if not os.path.isfile(path):
            continue
        text = read_cmake(path)
        owned[folder] = ADD_TARGET.findall(text)
        for name in owned[folder]:
            links.setdefault(name, set())
            public.setdefault(name, set())
        for target, linked in LINK_LIBRARIES.findall(text):
            keyword = "PUBLIC"
            for word in linked.split():
                if word in LINK_KEYWORDS:
                    keyword = word
                    continue
                links.setdefault(target, set()).add(word)
                if keyword != "PRIVATE":
                    public.setdefault(target, set()).add(word)
    return links, public, owned


def visible_targets(target, links, public):
    """The targets whose headers a target's own files may include."""
    seen = {target}
    stack = list(links.get(target, ()))
    while stack:
        name = stack.pop()
        if name in seen:
            continue
        seen.add(name)
        stack.extend(public.get(name, ()))
    return seen


def check_linked_includes(src, layers, includes):
    """includes: (file, its folder, the included file, that file's folder)."""
    folders = layers + [EXECUTABLE]
    links, public, owned = link_graph(src, folders)
    sees = {}
    for folder, targets in owned.items():
        sees[folder] = set()
        for target in targets:
            sees[folder] |= visible_targets(target, links, public)
    problems = []
    for path, own, included, other in includes:
        if own == other or own not in sees or not owned.get(other):
            continue
        if not sees[own] & set(owned[other]):
            problems.append(f"src/{path}: {own} includes {included} of {other}, "
                            f"a library it does not link")
    return problems


def check_links(src, layers):
    targets = library_targets(src, layers)
    problems = []
    for index, folder in enumerate(layers):
        path = os.path.join(src, folder, "CMakeLists.txt")
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        for target, linked in LINK_LIBRARIES.findall(text):
            for name in linked.split():
                if targets.get(name, -1) > targets.get(target, index):
                    problems.append(f"src/{folder}/CMakeLists.txt: {target} links {name}, "
                                    f"a library above it")
    return problems


def check_readme(root, layers):
    """The chain of layers in the README: the lines that join them with arrows."""
    path = os.path.join(root, "README.md")
    if not os.path.isfile(path):
        return []
    with open(path, encoding="utf-8") as f:
        text = f.read()
    chain = " ".join(line for line in text.splitlines() if "\u2192" in line)
    named = [word for word in README_LAYER.findall(chain) if word in layers]
    problems = []
    if named != sorted(named, key=layers.index):
        problems.append("README.md: the layer chain is not in the order of KIT_SUBSYSTEMS: " +
                        " -> ".join(named))
    for folder in layers:
        exists = os.path.isfile(os.path.join(root, "src", folder, "CMakeLists.txt"))
        if exists and folder not in named:
            problems.append(f"README.md: the layer chain leaves out {folder}")
    return problems


def check(root):
    layers = read_layers(root)
    src = os.path.join(root, "src")
    platform = layers.index("platform") if "platform" in layers else 0
    top = len(layers)
    problems = []
    unlisted = set()
    includes = []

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
            folder = FOLDER_HEADERS.get(included)
            if folder and not path.startswith(folder + "/"):
                problems.append(f"src/{path}: includes {included}, which only src/{folder} may")
            other = rank(included)
            if other is not None and other > own:
                problems.append(f"src/{path}: {name(own)} includes {included} of {name(other)}, "
                                f"a library above it")
            elif other is not None:
                includes.append((path, name(own), included, name(other)))
    for folder in sorted(unlisted):
        problems.append(f"src/{folder}: not a library of KIT_SUBSYSTEMS in CMakeLists.txt")
    problems += check_linked_includes(src, layers, includes)
    problems += check_links(src, layers)
    problems += check_readme(root, layers)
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
