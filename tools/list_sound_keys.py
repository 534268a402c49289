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
  (resources/tiled/*.xml).

A key resolves as the game resolves it: the first row of the key in
soundmap.csv, then soundmap2.csv, lists its files (every one of them must
exist); a key without a row is a file name. Sounds live in resources/sounds/,
music in resources/musics/; a missing ".ogg" may be an ".mp3"."""
import argparse
import csv
import io
import os
import re
import sys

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
IGNORED = {"", "no_music.ogg"}


def sources():
    for folder in SOURCE_DIRS:
        for root, _, files in os.walk(os.path.join(TOP, folder)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(root, name)
                    with open(path, encoding="utf-8") as f:
                        yield os.path.relpath(path, TOP), f.read()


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


def gather():
    """{key: (kind, first source)} for every key found."""
    found = {}

    def add(key, kind, where):
        if key in IGNORED or key.startswith("sounds/"):
            return
        if (key, kind) not in found:
            found[(key, kind)] = where

    texts = list(sources())
    by_path = {path: text for path, text in texts}
    everywhere = {}
    for _, text in texts:
        for name, value in CONSTANT.findall(text):
            everywhere.setdefault(name, value)
    for path, text in texts:
        # A constant of the file itself, then of its header, then of any file.
        header = by_path.get(os.path.splitext(path)[0] + ".h", "")
        constants = dict(everywhere)
        constants.update(CONSTANT.findall(header))
        constants.update(CONSTANT.findall(text))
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
    tiled = os.path.join(RESOURCES, "tiled")
    for name in sorted(os.listdir(tiled)):
        if name.endswith(".xml"):
            with open(os.path.join(tiled, name), encoding="utf-8") as f:
                text = f.read()
            for key in MAP_MUSIC.findall(text):
                add(key, "music", "resources/tiled/" + name)
            for key in MAP_SOUND.findall(text):
                add(key, "sound", "resources/tiled/" + name)
    # Any other file literal is a sound, unless it is already known as music.
    for path, text in texts:
        for key in AUDIO_FILE.findall(text):
            if not any(k == key for k, _ in found):
                add(key, "sound", path)
    return found


def read_sound_maps():
    """{key: [files]} with the first row of a key winning across both maps."""
    rows = {}
    for name in SOUND_MAPS:
        path = os.path.join(RESOURCES, name)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8", newline="") as f:
            for row in csv.reader(io.StringIO(f.read())):
                if row and row[0] and row[0] not in rows:
                    rows[row[0]] = [piece for piece in (row[1] if len(row) > 1 else "").split(" ") if piece]
    return rows


def files_of(key, rows):
    return rows[key] if key in rows else [key]


def exists(folder, name):
    path = os.path.join(RESOURCES, folder, name)
    if os.path.isfile(path):
        return True
    return name.endswith(".ogg") and os.path.isfile(path[:-4] + ".mp3")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when a key resolves to no file")
    parser.add_argument("--where", action="store_true", help="name the first source of each key")
    args = parser.parse_args()
    found = gather()
    rows = read_sound_maps()
    missing = []
    for (key, kind), where in sorted(found.items()):
        folder = "musics" if kind == "music" else "sounds"
        files = files_of(key, rows)
        lacking = [name for name in files if not exists(folder, name)]
        if not files:
            lacking = ["(a row with no file)"]
        if not args.check:
            print(f"{kind} {key} {where}" if args.where else f"{kind} {key}")
        if lacking:
            missing.append(f"{kind} {key} ({where}): missing {folder}/{', '.join(lacking)}")
    if args.check:
        for line in missing:
            print(line)
        print(f"{len(found)} keys, {len(missing)} without a file")
        return 1 if missing else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
