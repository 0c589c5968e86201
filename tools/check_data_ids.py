#!/usr/bin/env python3
"""Checks that every id the code or a data file names is declared.

The game finds its pictures, sounds, particle effects, music, fonts,
resource groups and texts by id. An id that no manifest or text table
declares is found at run time only, as a missing picture or a silent
button, so this check reads the sources and the data instead:

  - the code (src/) names an id in a string literal: a literal that starts
    with a kind's prefix ("IMAGE_", "SND_", ...) is an id of that kind, a
    literal handed to GetString("...") is a text id, and the literals in a
    function or an array whose name ends in "Groups" are resource groups;
  - a data file (an XML file that is neither a manifest nor a text table)
    names an id in an attribute: a value with a kind's prefix is an id of
    that kind, and the value of a text attribute ("text", "sText") is a
    text id;
  - the manifests (root element ResourceManifest) declare the resource
    groups (<Resources id>) and the resources in them (<Image>, <Sound>,
    ..., their ids after the last <SetDefaults idprefix>); the text tables
    (root element Dataroot) declare the text ids (<Id>).

A new kind of id is one more entry in KINDS. Folders of src/ whose ids
belong to another game's data are listed, with the reason, in
UNCHECKED_SOURCES.

Usage: check_data_ids.py ROOT [DATA ...]
ROOT holds src/ and dataGM/; each DATA is a further data folder read as
dataGM is, such as the build's tree with the files the tools/make_*.py
scripts write. Prints one line per undeclared id and exits 1 when there is
any.
"""

import os
import re
import sys
from dataclasses import dataclass, field

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")

# Source folders whose ids name the data of a game that plays them, not this
# game's, with the reason. Their ids are counted and said, not checked;
# a folder leaves this table once the game plays what it holds.
UNCHECKED_SOURCES = {
    "src/hiddenobject": "the game plays no hidden-object scene",
}


@dataclass
class Kind:
    """One kind of id: how a use is recognised, and what declares it."""
    name: str
    # A literal or attribute value starting with one of these is an id of
    # this kind.
    prefixes: tuple = ()
    # The manifest element that declares one ("Image"); None when the kind
    # is not a resource.
    element: str = None
    # Attributes of data files whose value is an id of this kind.
    attributes: tuple = ()
    # Code patterns whose first group is an id of this kind.
    code_patterns: tuple = ()
    # Names a literal's enclosing function or array may end in to make it
    # an id of this kind.
    code_contexts: tuple = ()
    declared_in: str = "the manifests"
    # The id a literal or an attribute value names, or None when it is
    # not one (a message, a literal label).
    id_of: callable = None
    declared: set = field(default_factory=set)

    def named_id(self, value):
        return (self.id_of or resource_id)(value)


# A resource id is one whole word in capitals; "IMAGE_" alone is a prefix
# being put together, not an id.
ID_TEXT = re.compile(r"^[A-Z][A-Z0-9_]*[A-Z0-9]$")


def resource_id(value):
    return value if ID_TEXT.match(value) else None


def group_id(value):
    return value if re.match(r"^[A-Za-z]\w*$", value) else None


def text_id(value):
    """"L#ID" and "ID" look the text up; "#..." and other words are shown
    as they stand."""
    if value.startswith("L#"):
        value = value[2:]
    return value if ID_TEXT.match(value) else None


KINDS = [
    Kind("image", prefixes=("IMAGE_",), element="Image"),
    Kind("sound", prefixes=("SOUND_", "SND_"), element="Sound"),
    Kind("particle", prefixes=("PARTICLE_",), element="Particle"),
    Kind("music", prefixes=("MUSIC_",), element="Music"),
    Kind("font", prefixes=("FONT_",), element="Font"),
    Kind("resource group", element="Resources", code_contexts=("Groups",), id_of=group_id),
    Kind("text", attributes=("text", "sText"),
         code_patterns=(re.compile(r'\bGetString\(\s*"([^"]+)"\s*\)'),),
         declared_in="the text tables", id_of=text_id),
]

STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
GROUP_FUNCTION = re.compile(r"\b(\w+)\s*\([^()]*\)\s*(?:const\s*)?(?:override\s*)?\{")
GROUP_ARRAY = re.compile(r"\b(\w+)\s*\[\s*\]\s*=\s*\{")
XML_COMMENT = re.compile(r"<!--.*?-->", re.DOTALL)
XML_ROOT = re.compile(r"<([A-Za-z_][\w.-]*)")
XML_ELEMENT = re.compile(r"<([A-Za-z_][\w.-]*)\b([^>]*)>")
XML_ATTRIBUTE = re.compile(r'([A-Za-z_][\w.-]*)\s*=\s*"([^"]*)"')
TEXT_ROW_ID = re.compile(r"<Id>\s*([^<]*?)\s*</Id>")


@dataclass
class Use:
    where: str
    line: int
    kind: Kind
    id: str


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def blank(match):
    """The match with everything but its line breaks made blank."""
    return re.sub(r"[^\n]", " ", match.group(0))


def strip_cpp_comments(text):
    """Comments become blanks; string literals and line numbers stay."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'',
                         re.DOTALL)
    return pattern.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'" else blank(m), text)


def closing_brace(text, start):
    """The offset after the brace that closes the one at start."""
    depth = 0
    for match in re.finditer(r'"(?:[^"\\\n]|\\.)*"|[{}]', text[start:]):
        token = match.group(0)
        if token == "{":
            depth += 1
        elif token == "}":
            depth -= 1
            if depth == 0:
                return start + match.end()
    return len(text)


def context_spans(text, suffix):
    """Bodies of functions and arrays whose name ends in suffix."""
    spans = []
    for pattern in (GROUP_FUNCTION, GROUP_ARRAY):
        for match in pattern.finditer(text):
            if match.group(1).endswith(suffix):
                spans.append((match.end() - 1, closing_brace(text, match.end() - 1)))
    return spans


def kind_by_prefix(value):
    for kind in KINDS:
        if any(value.startswith(p) and len(value) > len(p) for p in kind.prefixes):
            return kind
    return None


def code_uses(path, where):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = strip_cpp_comments(f.read())
    uses = []
    taken = set()

    def use(kind, offset, value):
        named = kind.named_id(value)
        if named:
            uses.append(Use(where, line_of(text, offset), kind, named))

    for kind in KINDS:
        for pattern in kind.code_patterns:
            for match in pattern.finditer(text):
                use(kind, match.start(), match.group(1))
                taken.add(match.start(1) - 1)
        for suffix in kind.code_contexts:
            for begin, end in context_spans(text, suffix):
                for match in STRING.finditer(text, begin, end):
                    use(kind, match.start(), match.group(1))
                    taken.add(match.start())
    for match in STRING.finditer(text):
        kind = kind_by_prefix(match.group(1))
        if kind and match.start() not in taken:
            use(kind, match.start(), match.group(1))
    return sorted(uses, key=lambda u: u.line)


def read_xml(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    text = XML_COMMENT.sub(blank, text)
    text = re.sub(r"<\?.*?\?>", blank, text, flags=re.DOTALL)
    root = XML_ROOT.search(text)
    return text, root.group(1) if root else ""


def declare_from_manifest(text):
    by_element = {kind.element: kind for kind in KINDS if kind.element}
    prefix = ""
    for match in XML_ELEMENT.finditer(text):
        name = match.group(1)
        attributes = dict(XML_ATTRIBUTE.findall(match.group(2)))
        if name == "SetDefaults" and "idprefix" in attributes:
            prefix = attributes["idprefix"].rstrip("/")
        elif name in by_element and "id" in attributes:
            kind = by_element[name]
            own_prefix = "" if name == "Resources" else prefix
            kind.declared.add(own_prefix + attributes["id"])


def data_uses(text, where):
    uses = []
    for match in XML_ELEMENT.finditer(text):
        for attribute in XML_ATTRIBUTE.finditer(match.group(2)):
            name, value = attribute.group(1), attribute.group(2)
            line = line_of(text, match.start(2) + attribute.start())
            by_name = [kind for kind in KINDS if name in kind.attributes]
            kind = by_name[0] if by_name else kind_by_prefix(value)
            named = kind.named_id(value) if kind else None
            if named:
                uses.append(Use(where, line, kind, named))
    return uses


def files_under(folder, suffixes):
    for base, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(suffixes):
                yield os.path.join(base, name)


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    data_folders = [os.path.join(root, "dataGM")] + [os.path.abspath(a) for a in argv[2:]]
    uses = []
    unchecked = {folder: 0 for folder in UNCHECKED_SOURCES}
    for path in files_under(os.path.join(root, "src"), SOURCE_SUFFIXES):
        where = os.path.relpath(path, root)
        folder = next((f for f in UNCHECKED_SOURCES if where.startswith(f + "/")), None)
        if folder:
            unchecked[folder] += len(code_uses(path, where))
        else:
            uses += code_uses(path, where)
    for folder in data_folders:
        for path in files_under(folder, (".xml",)):
            text, root_element = read_xml(path)
            if root_element == "ResourceManifest":
                declare_from_manifest(text)
            elif root_element == "Dataroot":
                KINDS[-1].declared.update(TEXT_ROW_ID.findall(text))
            else:
                where = os.path.relpath(path, root if folder == data_folders[0] else folder)
                uses += data_uses(text, where)

    problems = []
    for use in uses:
        if use.id not in use.kind.declared:
            problem = (f"{use.where}:{use.line}: {use.kind.name} \"{use.id}\" "
                       f"is not declared in {use.kind.declared_in}")
            if problem not in problems:
                problems.append(problem)
    for folder, count in unchecked.items():
        if count:
            print(f"{folder}: {count} id use(s) not checked: {UNCHECKED_SOURCES[folder]}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"data ids check: {len(problems)} problem(s)")
        return 1
    print(f"data ids check: {len(uses)} uses of declared ids")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
