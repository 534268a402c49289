#!/usr/bin/env python3
"""Writes the raft ride's sample content under resources/:

  tiled/raft.tmx                  the river, right to left: water, rocks, a speed-up zone, the finish
  anim/raft.json, .atlas, .png    the raft with the hero on it ("run", "jump", "crash")
  images/raft_hat.png             the hat that flies off in a crash
  images/raft_die.png             the wrecked log that flies off in a crash
  images/raft_gauge.png           a lit bar of the jump gauge (nine-slice, insets 4, 4, 1, 1)
  images/raft_gauge_off.png       an unlit bar
  images/water_front_stencil.png  the mask of the front water strips (opaque below a wavy crest)

The map uses the stage-1 tileset: its water surface tile (local id 73) and
deep tile (87) become the animated strips, the stone tile (2) draws the
rocks, and every rock has a box in the "static" group.

Only the standard library is used and the output is the same on every run:
python3 tools/gen_raft_art.py"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_sample_art import Canvas, write  # noqa: E402
from gen_hero_skeleton import atlas, bone, region, rot, move, merge, to_json  # noqa: E402
from gen_enemy_skeletons import skeleton, skin_of  # noqa: E402

TILE = 64
COLUMNS = 90
ROWS = 9
SURFACE_ROW = 6          # rows counted from the top; the water's top is at y = 3 tiles
WATER_TOP = (ROWS - SURFACE_ROW) * TILE
FIRST_GID = 1
SURFACE_GID = FIRST_GID + 73
DEEP_GID = FIRST_GID + 87
STONE_GID = FIRST_GID + 2
HERO_COLUMN = 84
FINISH_COLUMNS = (3, 6)
SPEED_UP_COLUMNS = (44, 46)
# Rocks: (column, tiles above the water).
ROCKS = [(72, 1), (62, 2), (52, 1), (38, 1), (28, 2), (16, 1)]

LOG = "a0703cff"
LOG_DARK = "6e4a24ff"
ROPE = "e0c890ff"
SKIN = "f5c89cff"
SHIRT = "d8402eff"
TROUSERS = "35509cff"
HAT = "e8c860ff"
EYE = "1a1a1aff"
PADDLE = "8a5a2aff"


# The map -----------------------------------------------------------------------

def csv(rows):
    return ",\n".join(",".join(str(g) for g in row) for row in rows)


def raft_map():
    water = [[0] * COLUMNS for _ in range(ROWS)]
    for c in range(COLUMNS):
        water[SURFACE_ROW][c] = SURFACE_GID
        for r in range(SURFACE_ROW + 1, ROWS):
            water[r][c] = DEEP_GID
    rocks = [[0] * COLUMNS for _ in range(ROWS)]
    statics = []
    for column, height in ROCKS:
        for r in range(SURFACE_ROW - height, SURFACE_ROW + 1):
            rocks[r][column] = STONE_GID
        # The box reaches one tile under the surface, where the raft floats.
        top = WATER_TOP + height * TILE
        statics.append((column * TILE, WATER_TOP - TILE, TILE, top - (WATER_TOP - TILE)))
    height_px = ROWS * TILE
    objects = [
        ("water", 0, 0, COLUMNS * TILE, WATER_TOP),
        ("hero", HERO_COLUMN * TILE, WATER_TOP - 15, 120, 100),
        ("speed_up", SPEED_UP_COLUMNS[0] * TILE, 0, (SPEED_UP_COLUMNS[1] - SPEED_UP_COLUMNS[0]) * TILE, height_px),
        ("finish", FINISH_COLUMNS[0] * TILE, 0, (FINISH_COLUMNS[1] - FINISH_COLUMNS[0]) * TILE, height_px),
    ]
    next_id = 1

    def obj(name, x, y, w, h):
        nonlocal next_id
        # The editor writes y downwards from the map's top to the object's top.
        text = ' <object id="%d"%s x="%d" y="%d" width="%d" height="%d"/>' % (
            next_id, ' name="%s"' % name if name else "", x, height_px - y - h, w, h)
        next_id += 1
        return text

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<map version="1.10" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
             'tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="5" nextobjectid="%d">'
             % (COLUMNS, ROWS, TILE, TILE, len(statics) + len(objects) + 1),
             ' <tileset firstgid="%d" source="tile_stage_1.tsx"/>' % FIRST_GID]
    for layer_id, name, data in ((1, "water", water), (2, "rocks", rocks)):
        lines += [' <layer id="%d" name="%s" width="%d" height="%d">' % (layer_id, name, COLUMNS, ROWS),
                  '  <data encoding="csv">', csv(data), '</data>', ' </layer>']
    lines.append(' <objectgroup id="3" name="static">')
    lines += [" " + obj("", *box) for box in statics]
    lines += [' </objectgroup>', ' <objectgroup id="4" name="object">']
    lines += [" " + obj(*o) for o in objects]
    lines += [' </objectgroup>', '</map>', '']
    return "\n".join(lines).encode()


# The raft skeleton ---------------------------------------------------------------
# Origin at the raft's bottom edge; the game draws it at scale 0.8, so the
# 150-point logs cover the 120-pixel body.

BONES = [
    bone("root"),
    bone("raft", "root", y=14),
    bone("hero", "raft", x=10, y=14),
    bone("torso", "hero", y=30),
    bone("head", "torso", y=34),
    bone("hat", "head", y=14),
    bone("arm", "torso", x=2, y=26, rotation=-60),
    bone("paddle", "arm", x=26, rotation=-20),
]
SLOTS = [
    ("logs", "raft", "logs"),
    ("rope", "raft", "rope"),
    ("legs", "hero", "legs"),
    ("body", "torso", "body"),
    ("head", "head", "head"),
    ("eye", "head", "eye"),
    ("hat", "hat", "hat"),
    ("paddle", "paddle", "paddle"),
    ("arm", "arm", "arm"),
]
PARTS = {
    "logs": region(150, 26, LOG),
    "rope": region(10, 28, ROPE, x=-30),
    "legs": region(18, 30, TROUSERS, y=15),
    "body": region(24, 34, SHIRT, y=17),
    "head": region(26, 26, SKIN, y=6),
    "eye": region(5, 6, EYE, x=-7, y=8),
    "hat": region(44, 10, HAT),
    "paddle": region(60, 8, PADDLE, x=20),
    "arm": region(28, 9, SHIRT, x=12),
}
ANIMATIONS = {
    "run": (0.8, {"raft": rot((0, -2), (0.4, 2), (0.8, -2)),
                  "arm": rot((0, 0), (0.4, 35), (0.8, 0)),
                  "torso": rot((0, 0), (0.4, 6), (0.8, 0))}, ()),
    "jump": (0.5, merge({"hero": move((0, 0, 0), (0.1, 0, -8), (0.3, 0, 4), (0.5, 0, 0))},
                        {"arm": rot((0, 0), (0.15, -60), (0.5, -30))}), ()),
    "crash": (0.6, {"raft": rot((0, 0), (0.3, 25), (0.6, 40)),
                    "hero": rot((0, 0), (0.3, -50), (0.6, -90)),
                    "head": rot((0, 0), (0.6, 30))}, ()),
}


# Pictures ------------------------------------------------------------------------

def hat():
    c = Canvas(48, 22)
    c.ellipse(24, 17, 23, 4.5, (200, 160, 60, 255))
    c.ellipse(24, 11, 12, 9, (232, 200, 96, 255))
    c.rect(12, 12, 24, 3, (180, 50, 40, 255))
    return c


def wreck():
    c = Canvas(84, 26)
    c.polygon([(2, 5), (70, 3), (82, 12), (66, 22), (4, 21)], (110, 74, 36, 255))
    c.polygon([(6, 8), (66, 7), (74, 12), (62, 18), (8, 17)], (160, 112, 60, 255))
    c.rect(30, 2, 6, 22, (224, 200, 144, 255))
    return c


def bar(face, edge):
    c = Canvas(10, 10)
    c.rect(0, 0, 10, 10, edge)
    c.rect(2, 2, 6, 6, face)
    return c


def stencil():
    # Opaque under a gentle crest, so the front strip shows as a lower band of foam.
    c = Canvas(64, 64)
    for x in range(64):
        crest = 22 + 4 * math.sin(x / 64 * 2 * math.pi)
        for y in range(64):
            if y >= crest:
                c.put(x, y, (255, 255, 255, 255))
    return c


def main():
    write("tiled/raft.tmx", raft_map())
    slots = list(SLOTS)
    text, picture = atlas("raft.png", PARTS)
    write("anim/raft.atlas", text)
    write("anim/raft.png", picture)
    write("anim/raft.json", to_json(skeleton("raft", BONES, slots, skin_of(slots, PARTS), ANIMATIONS, 150, 130)))
    write("images/raft_hat.png", hat().png())
    write("images/raft_die.png", wreck().png())
    write("images/raft_gauge.png", bar((255, 200, 40, 255), (120, 60, 0, 255)).png())
    write("images/raft_gauge_off.png", bar((90, 90, 90, 200), (40, 40, 40, 220)).png())
    write("images/water_front_stencil.png", stencil().png())


if __name__ == "__main__":
    main()
