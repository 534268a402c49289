#!/usr/bin/env python3
"""Lists every sound and music key the game can play, read from its sources
and its sample maps, and checks that each one resolves through the sound maps
to a file under resources/.

    python3 tools/list_sound_keys.py            # "sound KEY" / "music KEY" lines
    python3 tools/list_sound_keys.py --check    # exit 1 when a key has no file

Where the keys come from:
- the first argument of every call that plays, preloads, pauses or stops a
  sound or a music track (`playSound`, `playMusicFade`, ...) and of every
  small wrapper a source file defines around such a call (`play(sound)`,
  `sound(key)`), as a literal, a conditional of literals, or a constant of
  the same file (`MOVE_SOUND = "abs-gate.ogg"`);
- the literals returned by the enemies' `activationSound()` / `deathSound()`
  and every other literal naming an ".ogg" or ".mp3" file in the sources;
- the `<music>` and `<sound>` fields of the maps' descriptions
  (resources/tiled/*.xml);
- the properties of the maps' objects (resources/tiled/*.tmx): the "file" of
  every object of a "music" group (a music zone) is a music key, and any
  other property naming an ".ogg" or ".mp3" file is a sound (a music key in
  a "music" group).

A constant is looked up in the file that uses it, then in its own header,
then in the headers it includes (in their order), then in the first file
defining it in the sorted walk of the source folders.

A key resolves as the game resolves it: the first row of the key in
soundmap.csv, then soundmap2.csv, lists its files (every one of them must
exist); a key without a row is a file name. Sounds live in resources/sounds/,
music in resources/musics/; a missing ".ogg" may be an ".mp3". A key written
with its folder ("sounds/e1.ogg", played straight by the engine) names a file
under resources/ as it is, with no sound map and no ".mp3" in its place."""
import argparse
import csv
import io
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, ".."))
RESOURCES = os.path.join(TOP, "resources")
SOURCE_DIRS = ("Classes", "minigames", "android")
SOUND_MAPS = ("soundmap.csv", "soundmap2.csv")

MUSIC_CALLS = ("playMusic", "playMusicFade", "pauseMusic", "resumeMusic", "stopMusic", "stopMusicFade",
               "preloadMusic")
SOUND_CALLS = ("playSound", "preloadSound", "stopSound")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
CONSTANT = re.compile(r'\b([A-Z][A-Z0-9_]*)(?:\[\])?\s*=\s*"([^"]*)"')
MEMBER_DEFAULT = re.compile(r'\b(sound[A-Za-z]*_)\s*=\s*"([^"]+)"')
RETURNS_KEY = re.compile(r'\b\w*(?:Sound|Music)\s*\(\s*\)\s*(?:const)?\s*(?:override)?\s*\{([^{}]*)\}')
AUDIO_FILE = re.compile(r'"([A-Za-z0-9_./-]+\.(?:ogg|mp3))"')
# A wrapper: a function whose parameter is handed to a sound or music call.
WRAPPER = re.compile(
    r'\b(\w+)\s*\(\s*(?:const\s+)?(?:char\s*\*|std::string\s*&?|char\s+const\s*\*)\s*(\w+)[^)]*\)\s*(?:const\s*)?\{'
    r'[^{}]*?\b(' + "|".join(MUSIC_CALLS + SOUND_CALLS) + r')\s*\(\s*\2\b')
CURRENT_MUSIC = re.compile(r'\b(?:currentMusic|musicFile)\s*=\s*"([^"]+)"')
MAP_MUSIC = re.compile(r"<music>\s*([^<\s]+)\s*</music>")
MAP_SOUND = re.compile(r"<sound\b[^>]*>\s*([^<\s]+)\s*</sound>")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
IGNORED = {"", "no_music.ogg"}
FOLDERS = {"sounds": "sound", "musics": "music"}


def sources(top):
    """(path from top, text) of every source file, in a sorted walk."""
    for folder in SOURCE_DIRS:
        for root, dirs, files in os.walk(os.path.join(top, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(root, name)
                    with open(path, encoding="utf-8") as f:
                        yield os.path.relpath(path, top).replace(os.sep, "/"), f.read()


def call_arguments(text, name):
    """The first argument of each call `name(...)` in text."""
    for match in re.finditer(r"(?<![\w:])(?:\w+(?:->|\.|::))?" + re.escape(name) + r"\s*\(", text):
        depth, start, i = 1, match.end(), match.end()
        while i < len(text) and depth:
            ch = text[i]
            if ch == '"':
                i = text.index('"', i + 1) if '"' in text[i + 1:] else len(text)
            elif ch in "([{":
                depth += 1
            elif ch in ")]}":
                depth -= 1
            elif ch == "," and depth == 1:
                break
            i += 1
        yield text[start:i if depth == 0 or text[i - 1] == "," else i].rstrip(")")


def keys_of(argument, constants):
    """The literals an argument can hold: literals, conditionals of literals and constants."""
    keys = [m.group(1) for m in LITERAL.finditer(argument)]
    if not keys:
        keys = [constants[word] for word in re.findall(r"\b[A-Z][A-Z0-9_]*\b", argument) if word in constants]
    return keys


def folder_of(key):
    """The folder a key is written with ("sounds", "musics"), or None."""
    head, _, rest = key.partition("/")
    return head if rest and head in FOLDERS else None


def constants_of(path, text, by_path, everywhere):
    """{name: value} for the constants `path` can use: its own first, then
    its header's, then those of the headers it includes, then any file's."""
    constants = dict(everywhere)
    own_header = os.path.splitext(path)[0] + ".h"
    included = [name for name in INCLUDE.findall(text) if name in by_path and name != own_header]
    # Later updates win: the farthest first, the file itself last.
    for header in reversed(included):
        constants.update(first_definitions(by_path[header]))
    if own_header != path and own_header in by_path:
        constants.update(first_definitions(by_path[own_header]))
    constants.update(first_definitions(text))
    return constants


def first_definitions(text):
    found = {}
    for name, value in CONSTANT.findall(text):
        found.setdefault(name, value)
    return found


def map_object_keys(path):
    """(key, kind) of the audio files a tile map's objects name in their
    properties; raises ParseError for a map that cannot be read."""
    keys = []
    for group in ElementTree.parse(path).getroot().iter("objectgroup"):
        music_group = group.get("name") == "music"
        for obj in group.iter("object"):
            for prop in obj.iter("property"):
                value = (prop.get("value") if prop.get("value") is not None else prop.text or "").strip()
                if music_group and prop.get("name") == "file":
                    keys.append((value, "music"))
                elif value.lower().endswith((".ogg", ".mp3")):
                    keys.append((value, "music" if music_group else "sound"))
    return keys


def gather(top=TOP):
    """{(key, kind): first source} for every key found, and the maps that
    could not be read."""
    found = {}
    unreadable = []

    def add(key, kind, where):
        if key in IGNORED:
            return
        # A key with its folder says its kind itself.
        kind = FOLDERS.get(folder_of(key), kind)
        if (key, kind) not in found:
            found[(key, kind)] = where

    texts = list(sources(top))
    by_path = {path: text for path, text in texts}
    everywhere = {}
    for _, text in texts:
        for name, value in CONSTANT.findall(text):
            everywhere.setdefault(name, value)
    for path, text in texts:
        constants = constants_of(path, text, by_path, everywhere)
        for key in CURRENT_MUSIC.findall(text):
            add(key, "music", path)
        for name, key in CONSTANT.findall(text):
            if "MUSIC" in name:
                add(key, "music", path)
        calls = [(name, "music") for name in MUSIC_CALLS] + [(name, "sound") for name in SOUND_CALLS]
        for wrapper, _, inner in WRAPPER.findall(text):
            if wrapper not in MUSIC_CALLS + SOUND_CALLS:
                calls.append((wrapper, "music" if inner in MUSIC_CALLS else "sound"))
        for name, kind in calls:
            for argument in call_arguments(text, name):
                for key in keys_of(argument, constants):
                    add(key, kind, path)
        for body in RETURNS_KEY.findall(text):
            for key in LITERAL.findall(body):
                add(key, "sound", path)
        for _, key in MEMBER_DEFAULT.findall(text):
            add(key, "sound", path)
    tiled = os.path.join(top, "resources", "tiled")
    names = sorted(os.listdir(tiled)) if os.path.isdir(tiled) else []
    for name in names:
        where = "resources/tiled/" + name
        if name.endswith(".xml"):
            with open(os.path.join(tiled, name), encoding="utf-8") as f:
                text = f.read()
            for key in MAP_MUSIC.findall(text):
                add(key, "music", where)
            for key in MAP_SOUND.findall(text):
                add(key, "sound", where)
        elif name.endswith(".tmx"):
            try:
                keys = map_object_keys(os.path.join(tiled, name))
            except (ElementTree.ParseError, OSError) as error:
                unreadable.append(f"{where}: cannot read its objects ({error})")
                continue
            for key, kind in keys:
                add(key, kind, where)
    # Any other file literal is a sound, unless it is already known as music.
    for path, text in texts:
        for key in AUDIO_FILE.findall(text):
            if not any(k == key for k, _ in found):
                add(key, "sound", path)
    return found, unreadable


def read_sound_maps(resources=RESOURCES):
    """{key: [files]} with the first row of a key winning across both maps."""
    rows = {}
    for name in SOUND_MAPS:
        path = os.path.join(resources, name)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8", newline="") as f:
            for row in csv.reader(io.StringIO(f.read())):
                if row and row[0] and row[0] not in rows:
                    rows[row[0]] = [piece for piece in (row[1] if len(row) > 1 else "").split(" ") if piece]
    return rows


def files_of(key, rows):
    return rows[key] if key in rows else [key]


def exists(resources, folder, name):
    path = os.path.join(resources, folder, name)
    if os.path.isfile(path):
        return True
    return name.endswith(".ogg") and os.path.isfile(path[:-4] + ".mp3")


def lacking_files(key, kind, rows, resources):
    """The files `key` needs and resources/ lacks, as "folder/name"."""
    if folder_of(key):
        return [] if os.path.isfile(os.path.join(resources, key)) else [key]
    folder = "musics" if kind == "music" else "sounds"
    files = files_of(key, rows)
    if not files:
        return [f"{folder}/(a row with no file)"]
    return [f"{folder}/{name}" for name in files if not exists(resources, folder, name)]


def check(top=TOP):
    """(every key found, the lines naming the keys without a file, the maps
    that could not be read)."""
    found, unreadable = gather(top)
    resources = os.path.join(top, "resources")
    rows = read_sound_maps(resources)
    missing = []
    for (key, kind), where in sorted(found.items()):
        lacking = lacking_files(key, kind, rows, resources)
        if lacking:
            missing.append(f"{kind} {key} ({where}): missing {', '.join(lacking)}")
    return found, missing, unreadable


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when a key resolves to no file")
    parser.add_argument("--where", action="store_true", help="name the first source of each key")
    args = parser.parse_args()
    found, missing, unreadable = check()
    if args.check:
        for line in unreadable + missing:
            print(line)
        print(f"{len(found)} keys, {len(missing)} without a file" +
              (f", {len(unreadable)} maps unread" if unreadable else ""))
        return 1 if missing or unreadable else 0
    for (key, kind), where in sorted(found.items()):
        print(f"{kind} {key} {where}" if args.where else f"{kind} {key}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
