#!/usr/bin/env python3
"""Writes the sample content of the challenge levels: the escorted duck's
skeleton (resources/anim/duck.json with its atlas and picture; animations
"idle", "walk", "jump" and "attacked") and the pictures the challenges put
on the HUD (images/tick.png). Only
the standard library is used and the output is the same on every run:
python3 tools/gen_challenge_art.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_sample_art import Canvas, write  # noqa: E402
from gen_hero_skeleton import atlas, bone, move, region, rot, to_json  # noqa: E402
from gen_enemy_skeletons import skeleton, skin_of  # noqa: E402

FEATHER = "f4e050ff"
FEATHER_DARK = "c8b030ff"
BEAK = "f08a28ff"
EYE = "202020ff"

DUCK_BONES = [
    bone("root", y=-25),
    bone("body", "root", y=18),
    bone("head", "body", x=12, y=18),
    bone("wing", "body", x=2, y=6),
    bone("foot_l", "root", x=-6),
    bone("foot_r", "root", x=6),
]
DUCK_SLOTS = [
    ("foot_l", "foot_l", "foot_l"),
    ("foot_r", "foot_r", "foot_r"),
    ("body", "body", "body"),
    ("wing", "wing", "wing"),
    ("head", "head", "head"),
    ("beak", "head", "beak"),
    ("eye", "head", "eye"),
]
DUCK_PARTS = {
    "foot_l": region(10, 6, BEAK, y=3),
    "foot_r": region(10, 6, BEAK, y=3),
    "body": region(40, 26, FEATHER),
    # Placed from the wing bone, its shoulder: where the body bone had it.
    "wing": region(18, 12, FEATHER_DARK, x=-6, y=-4),
    "head": region(20, 20, FEATHER),
    "beak": region(12, 6, BEAK, x=12, y=-2),
    "eye": region(4, 4, EYE, x=4, y=3),
}
DUCK_ANIMATIONS = {
    "idle": (1.0, {"head": rot((0, 0), (0.5, 6), (1.0, 0))}, ()),
    "walk": (0.5, {"foot_l": move((0, -4, 0), (0.25, 4, 2), (0.5, -4, 0)),
                   "foot_r": move((0, 4, 2), (0.25, -4, 0), (0.5, 4, 2)),
                   "body": move((0, 0, 0), (0.25, 0, 2), (0.5, 0, 0))}, ()),
    "jump": (0.5, {"wing": rot((0, 0), (0.25, 40), (0.5, 0))}, ()),
    "attacked": (0.6, {"body": rot((0, 0), (0.15, 25), (0.6, 0)), "head": rot((0, 0), (0.15, 20), (0.6, 0))}, ()),
}


def tick():
    c = Canvas(48, 48)
    c.circle(24, 24, 22, (70, 160, 60, 255))
    c.polygon([(12, 24), (20, 32), (36, 14), (40, 18), (20, 40), (8, 28)], (250, 250, 250, 255))
    return c


def main():
    text, picture = atlas("duck.png", DUCK_PARTS)
    write("anim/duck.atlas", text)
    write("anim/duck.png", picture)
    write("anim/duck.json", to_json(skeleton("duck", DUCK_BONES, DUCK_SLOTS, skin_of(DUCK_SLOTS, DUCK_PARTS),
                                             DUCK_ANIMATIONS, 40, 50)))
    write("images/tick.png", tick().png())


if __name__ == "__main__":
    main()
