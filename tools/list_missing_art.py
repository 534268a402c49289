#!/usr/bin/env python3
"""Lists the pictures, sheet frames, skeletons and particle files the game's
sources name but resources/ lacks (each of them shows as an outlined
placeholder box in the game). It reads the string literals of Classes/,
minigames/ and framework/, the item tables, and the objects of the sample maps
(an NPC's "anim" skeleton and "icon" portrait, the owl's "item" picture), and prints one line per missing
name with the first source that names it:

    python3 tools/list_missing_art.py            # everything missing
    python3 tools/list_missing_art.py --kind frame

Kinds: file (a picture or particle file under resources/), frame (a frame of
resources/level.plist or resources/mini.plist), skeleton ("anim/<name>.json").
A name built at run time is only found where a literal or a table spells it
out; a pattern with a number in it ("spike%d.png") counts as present when any
frame matches it. The exit status is 0 either way: the list is for reading."""
import argparse
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, ".."))
RESOURCES = os.path.join(TOP, "resources")
SOURCE_DIRS = ("Classes", "minigames", "framework")
SHEETS = ("level.plist", "mini.plist")
PICTURE = re.compile(r"\.(png|jpg)$")
FILE_PREFIXES = ("images/", "bgs/", "particles/", "anim/")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# Calls that take a skeleton's bare name as their first argument.
SKELETON_CALL = re.compile(r'(?:Picture::skeleton|setSkeleton|SKELETON\w*\s*=)\s*\(?\s*"([A-Za-z0-9_]+)"')
# Calls whose first literal argument is a sheet frame, not a file.
FRAME_CALL = re.compile(
    r'(?:Picture::frame|createWithSpriteFrameName|getSpriteFrameByName|spriteFrame\w*|setSpriteFrame)\s*\(\s*"([^"]+)"')
PATTERN = re.compile(r"%0?\d*d")
# A numbered name built in code: "spike" + std::to_string(i) + ".png".
NUMBERED = re.compile(r'"([A-Za-z0-9_/]+)"\s*\+\s*std::to_string\([^()]*(?:\([^()]*\))?[^()]*\)\s*\+\s*"([A-Za-z0-9_]*\.png)"')
# The tail of such a name ("_bot.png" after std::to_string(n) + ): no name of its own.
NUMBER_TAIL = re.compile(r'std::to_string\([^()]*(?:\([^()]*\))?[^()]*\)\s*\+\s*$')
# Map objects drawn as a skeleton of their own name ({"sw1", mapDecoration}).
DECORATION_ROW = re.compile(r'\{"([A-Za-z0-9_]+)",\s*mapDecoration\}')
# A talking character built in code: its skeleton and its portrait picture.
NPC_CALL = re.compile(r'NPC\(\s*"([A-Za-z0-9_]+)"\s*,\s*"([A-Za-z0-9_.]+)"')


def sources():
    for folder in SOURCE_DIRS:
        for root, _, names in os.walk(os.path.join(TOP, folder)):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(root, name)


def sheet_frames():
    frames = set()
    for sheet in SHEETS:
        path = os.path.join(RESOURCES, sheet)
        if not os.path.exists(path):
            continue
        frames.update(re.findall(r"<key>([^<]+\.(?:png|jpg))</key>", open(path, encoding="utf-8").read()))
    return frames


def present_file(name):
    return os.path.isfile(os.path.join(RESOURCES, name))


def map_names():
    """(kind, name, where) for what the sample maps' objects ask for by name."""
    folder = os.path.join(RESOURCES, "tiled")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".tmx"):
            continue
        try:
            root = ElementTree.parse(os.path.join(folder, name)).getroot()
        except ElementTree.ParseError:
            continue
        where = "resources/tiled/" + name
        for thing in root.iter("object"):
            for prop in thing.iter("property"):
                key, value = prop.get("name"), prop.get("value") or ""
                if not value:
                    continue
                if key == "anim":
                    yield "skeleton", value, where
                elif key == "icon":
                    yield "file", "images/" + value + ".png", where
                elif key in ("item", "item_en") and thing.get("name") == "owl":
                    yield "file", "images/" + value, where  # the picture the owl brings


def classify(text, line, frames, found, where):
    """Adds what the literal `text` names to `found` (kind, name) -> where."""
    if text.startswith("anim/") and text.endswith(".json"):
        found.setdefault(("skeleton", text[5:-5]), where)
    elif text.startswith(FILE_PREFIXES) and (PICTURE.search(text) or text.endswith(".plist")):
        found.setdefault(("file", text), where)
    elif "/" not in text and PICTURE.search(text) and re.fullmatch(r"[A-Za-z0-9_%\-]+\.(png|jpg)", text):
        found.setdefault(("frame", text), where)


def collect():
    frames = sheet_frames()
    found = {}
    for path in sources():
        rel = os.path.relpath(path, TOP)
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                where = "%s:%d" % (rel, number)
                if line.lstrip().startswith("//"):
                    continue
                for match in SKELETON_CALL.finditer(line):
                    found.setdefault(("skeleton", match.group(1)), where)
                for match in NUMBERED.finditer(line):
                    if match.group(1).startswith("_"):
                        continue  # the tail of a name whose head is not a literal
                    classify(match.group(1) + "%d" + match.group(2), line, frames, found, where)
                for match in DECORATION_ROW.finditer(line):
                    found.setdefault(("skeleton", match.group(1)), where)
                for match in NPC_CALL.finditer(line):
                    found.setdefault(("skeleton", match.group(1)), where)
                    found.setdefault(("file", "images/%s.png" % match.group(2)), where)
                for match in FRAME_CALL.finditer(line):
                    if "/" not in match.group(1) and PICTURE.search(match.group(1)):
                        found.setdefault(("frame", match.group(1)), where)
                for match in LITERAL.finditer(line):
                    # Tileset pictures are named by the maps; the code only compares them.
                    if NUMBER_TAIL.search(line[:match.start()]):
                        continue
                    if not match.group(1).startswith("tile_"):
                        classify(match.group(1), line, frames, found, where)
    for kind, name, where in map_names():
        found.setdefault((kind, name), where)
    return found, frames


def present(kind, name, frames):
    if kind == "skeleton":
        return present_file("anim/%s.json" % name)
    if PATTERN.search(name):
        rule = re.compile("^" + PATTERN.sub(r"\\d+", re.escape(name).replace(r"\%", "%")) + "$")
        pool = frames if kind == "frame" else set()
        if kind == "file":
            for root, _, names in os.walk(RESOURCES):
                pool.update(os.path.relpath(os.path.join(root, n), RESOURCES) for n in names)
        return any(rule.match(candidate) for candidate in pool)
    if kind == "frame":
        # Bare names also stand for pictures under images/ (callers add the
        # folder) and for tileset pictures the maps find in tiled/.
        return name in frames or any(present_file(d + name) for d in ("", "images/", "tiled/"))
    return present_file(name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--kind", choices=("file", "frame", "skeleton"))
    args = parser.parse_args()
    found, frames = collect()
    missing = sorted((kind, name, where) for (kind, name), where in found.items()
                     if (not args.kind or kind == args.kind) and not present(kind, name, frames))
    for kind, name, where in missing:
        print("%-8s %-44s %s" % (kind, name, where))
    print("%d missing of %d named" % (len(missing), len(found)), file=sys.stderr)


if __name__ == "__main__":
    main()
