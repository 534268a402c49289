#!/usr/bin/env python3
"""Writes the shrouded-ghost family's skeletons under resources/anim/:

  enemy1.json          the shrouded ghost, also worn by the laser ghosts (glasses slot)
  enemy1_2.json        the kung-fu ghost (headband, dodge and kick)
  enemy7.json          the mummy ghost (taller, bandaged, no laugh)
  enemy1_b.json        the shrouded ghost boss
  enemy1_b_laser.json  the colosseum laser boss
  enemy1_robot.json    the robot ghost (a big mechanical shroud)
  enemy10.json         the coin thief (a small bald imp)

each with its ".atlas" and ".png". Every animation, event string, bone and
slot the game asks for is in the tables below; poses are simple keyed
rotations and translations. Every part is a region attachment carrying its
colour, so a runtime that cannot read the atlas can still draw the enemy as
coloured rectangles.

Space: y up, in points, origin at the skeleton node, which the game places
14 points below the body centre (8 for the mummy, 0 for the robot), so the
feet stand at the FEET value of each table.

Only the standard library is used and the output is the same on every run:
python3 tools/gen_enemy_skeletons.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_sample_art import write  # noqa: E402
from gen_hero_skeleton import (SPINE_VERSION, atlas, bone, merge, move, region, rot, shake,  # noqa: E402
                               timelines, to_json)

SHROUD = "ecebe4ff"
SHROUD_DARK = "b8b4aaff"
KNOT = "8a8478ff"
FACE = "2a2a2eff"
EYE = "ff3a2aff"
GLASSES = "202020ff"
LENS = "40d0ffff"
BAND = "d02828ff"
BANDAGE = "d8c89aff"
BANDAGE_DARK = "a89868ff"
METAL = "8a96a8ff"
METAL_DARK = "566070ff"
BOSS = "c8c0ffff"
IMP = "6cb85cff"
IMP_DARK = "3e7a34ff"
BAG = "c89a3cff"

# Event names and the string each carries: the game tells events apart by the
# string, so the names differ from it on purpose.
EVENTS = {
    "on_blow": "blow",
    "on_laser": "laser",
    "on_jump": "jump",
    "on_steal": "steal",
}


def event(name, time):
    return (time, name)


def animation(duration, pose, events=()):
    assert all(t <= duration for p in pose.values() for ks in p.values() for t, *_ in ks), "key after the end"
    out = {"bones": timelines(pose, duration)}
    if events:
        out["events"] = [{"time": t, "name": n} for t, n in sorted(events)]
    return out


def skeleton(name, bones, slots, skin, animations, width, height):
    used = sorted({n for _, _, evs in animations.values() for _, n in evs})
    return {
        "skeleton": {"hash": "murvel-" + name, "spine": SPINE_VERSION, "width": width, "height": height,
                     "images": "./"},
        "bones": bones,
        "slots": [{"name": s, "bone": b, "attachment": a} for s, b, a in slots],
        "skins": {"default": skin},
        "events": {n: {"string": EVENTS[n]} for n in used},
        "animations": {n: animation(d, p, e) for n, (d, p, e) in sorted(animations.items())},
    }


# The shrouded ghost ----------------------------------------------------------------
# A tall sack knotted at the top, a dark face opening with two red eyes.

def ghost_bones(feet, height):
    return [
        bone("root", y=feet),
        bone("body", "root", y=height * 0.35),
        bone("head", "body", y=height * 0.32),
        bone("knot", "head", y=height * 0.2),
        bone("face", "head", x=4),
    ]


GHOST_SLOTS = [
    ("body", "body", "body"),
    ("hem", "body", "hem"),
    ("head", "head", "head"),
    ("knot", "knot", "knot"),
    ("face", "face", "face"),
    ("eye_l", "face", "eye_l"),
    ("eye_r", "face", "eye_r"),
    ("glasses", "face", "glasses"),
]


def ghost_parts(height, body=SHROUD, dark=SHROUD_DARK):
    return {
        "body": region(38, height * 0.6, body),
        "hem": region(42, 10, dark, y=-height * 0.3),
        "head": region(34, height * 0.3, body),
        "knot": region(12, 12, dark),
        "face": region(20, 14, FACE),
        "eye_l": region(4, 4, EYE, x=-5, y=1),
        "eye_r": region(4, 4, EYE, x=5, y=1),
        "glasses": region(24, 6, GLASSES, y=2),
    }


def ghost_animations():
    anims = {
        "idle": (1.2, merge(shake(1.2, 2, 3, "head"), {"body": move((0, 0, 0), (0.6, 0, 2), (1.2, 0, 0))}), ()),
        "jump_up": (0.5, {"body": move((0, 0, -6), (0.15, 0, 4), (0.5, 0, 0)), "knot": rot((0, 0), (0.25, 20),
                                                                                             (0.5, 0))}, ()),
        "attacked": (0.5, {"body": rot((0, 0), (0.1, 18), (0.5, 0)), "head": rot((0, 0), (0.1, 14), (0.5, 0))}, ()),
        "attack": (0.6, {"body": rot((0, 0), (0.2, -20), (0.4, 10), (0.6, 0)),
                         "head": move((0, 0, 0), (0.2, 10, 0), (0.6, 0, 0))}, ()),
        "laugh": (1.0, merge(shake(1.0, 8, 8, "head"), {"body": move((0, 0, 0), (0.5, 0, 3), (1.0, 0, 0))}), ()),
        "dying": (0.8, {"body": rot((0, 0), (0.8, 90)), "root": move((0, 0, 0), (0.8, 0, -10))}, ()),
        "dying2": (0.8, {"body": rot((0, 0), (0.8, -90)), "root": move((0, 0, 0), (0.8, 0, -10))}, ()),
        "slide": (1.0, {"body": rot((0, 0), (0.1, -80), (0.9, -80), (1.0, 0))}, ()),
        "blow": (1.0, {"head": rot((0, 0), (0.3, 15), (0.5, -10), (1.0, 0)),
                       "face": move((0, 0, 0), (0.5, 4, 0), (1.0, 0, 0))}, (event("on_blow", 0.5),)),
        "laser": (0.8, {"head": rot((0, 0), (0.2, -8), (0.8, 0))}, (event("on_laser", 0.3),)),
    }
    return anims


def kungfu_animations():
    anims = ghost_animations()
    anims["dodge"] = (0.5, {"body": rot((0, 0), (0.15, 30), (0.5, 0)),
                            "root": move((0, 0, 0), (0.15, -10, 0), (0.5, 0, 0))}, ())
    anims["kick"] = (0.6, {"body": rot((0, 0), (0.15, -45), (0.5, -45), (0.6, 0))}, ())
    return anims


def mummy_animations():
    anims = ghost_animations()
    del anims["laugh"]
    del anims["dying2"]
    return anims


# The robot ghost: a boxy metal shroud with a visor ----------------------------------

ROBOT_BONES = [bone("root", y=-90), bone("body", "root", y=80), bone("head", "body", y=60),
               bone("visor", "head", x=10), bone("leg", "root", y=20)]
ROBOT_SLOTS = [("leg", "leg", "leg"), ("body", "body", "body"), ("head", "head", "head"),
               ("visor", "visor", "visor")]
ROBOT_PARTS = {"leg": region(90, 40, METAL_DARK), "body": region(110, 110, METAL),
               "head": region(90, 60, METAL), "visor": region(50, 14, EYE)}
ROBOT_ANIMATIONS = {
    "idle": (1.0, shake(1.0, 2, 2, "head"), ()),
    "jump": (0.6, {"body": move((0, 0, 0), (0.3, 0, -12), (0.6, 0, 6))}, (event("on_jump", 0.3),)),
    "landing": (0.5, {"body": move((0, 0, -16), (0.5, 0, 0))}, ()),
    "attack": (0.8, {"head": rot((0, 0), (0.3, -20), (0.8, 0))}, ()),
    "attacked": (0.5, {"body": rot((0, 0), (0.1, 8), (0.5, 0))}, ()),
}

# The coin thief: a small bald imp with a loot bag ------------------------------------

IMP_BONES = [bone("root", y=-30), bone("body", "root", y=18), bone("head", "body", y=20),
             bone("bag", "body", x=-12, y=4), bone("leg_l", "root", x=-5, y=8), bone("leg_r", "root", x=5, y=8)]
IMP_SLOTS = [("leg_l", "leg_l", "leg"), ("leg_r", "leg_r", "leg"), ("bag", "bag", "bag"),
             ("body", "body", "body"), ("head", "head", "head"), ("eye", "head", "eye")]
IMP_PARTS = {"leg": region(6, 14, IMP_DARK, y=-6), "bag": region(16, 16, BAG), "body": region(22, 24, IMP),
             "head": region(24, 22, IMP, y=4), "eye": region(8, 4, EYE, x=5, y=6)}


def imp_run(duration):
    return {"leg_l": rot((0, 25), (duration / 2, -25), (duration, 25)),
            "leg_r": rot((0, -25), (duration / 2, 25), (duration, -25)),
            "body": move((0, 0, 0), (duration / 4, 0, 3), (duration / 2, 0, 0), (duration * 0.75, 0, 3),
                         (duration, 0, 0))}


IMP_ANIMATIONS = {
    "idle": (1.0, shake(1.0, 2, 4, "head"), ()),
    "run": (0.4, imp_run(0.4), ()),
    "run_item": (0.4, merge(imp_run(0.4), {"bag": move((0, 0, 0), (0.2, 0, 4), (0.4, 0, 0))}), ()),
    "attacked": (0.5, {"body": rot((0, 0), (0.1, 20), (0.5, 0))}, ()),
    "die": (0.8, {"body": rot((0, 0), (0.8, 90)), "root": move((0, 0, 0), (0.8, 0, -8))}, ()),
}


def skin_of(slots, parts):
    return {slot: {attachment: parts[attachment]} for slot, _, attachment in slots}


def ghost(name, page, height, feet, animations, body=SHROUD, dark=SHROUD_DARK, extra=None):
    parts = ghost_parts(height, body, dark)
    slots = list(GHOST_SLOTS)
    if extra:
        for slot, attachment, part in extra:
            parts[attachment] = part
            slots.append((slot, "head", attachment))
    text, picture = atlas(page + ".png", parts)
    write("anim/%s.atlas" % page, text)
    write("anim/%s.png" % page, picture)
    write("anim/%s.json" % name, to_json(skeleton(name, ghost_bones(feet, height), slots, skin_of(slots, parts),
                                                  animations, 44, height)))


# --- objb: the magnet robot, the scorpion, the spider and the attacking tree ---------
# magneta.json (origin at the robot's centre), scorpion.json (4 px below the
# scorpion's centre), spider.json (at its centre) and tree1.json (at the
# tree's foot). The robot's pull fires "pull_coins" part-way through.

EVENTS["pull_coins"] = "coins"
MAGNET = "d04040ff"
SHELL = "6a4a2aff"
SHELL_DARK = "3a2614ff"
SPIDER_BODY = "302838ff"
BARK = "6e4a2eff"
CROWN = "3e8a3aff"

MAGNETA_BONES = [bone("root"), bone("body", "root"), bone("magnet", "body", y=10), bone("eye", "body", x=8, y=2)]
MAGNETA_SLOTS = [("body", "body", "body"), ("magnet", "magnet", "magnet"), ("eye", "eye", "eye")]
MAGNETA_PARTS = {"body": region(40, 30, METAL), "magnet": region(30, 14, MAGNET, y=8), "eye": region(10, 6, LENS)}
MAGNETA_ANIMATIONS = {
    "idle": (1.0, {"body": move((0, 0, 0), (0.5, 0, 3), (1.0, 0, 0))}, ()),
    "pull": (0.8, {"magnet": rot((0, 0), (0.2, -15), (0.4, 15), (0.8, 0))}, (event("pull_coins", 0.3),)),
    "pull_duck": (0.8, {"body": move((0, 0, -8), (0.8, 0, -8)), "magnet": rot((0, 0), (0.2, -15), (0.4, 15), (0.8, 0))},
                  (event("pull_coins", 0.3),)),
    "duck": (0.3, {"body": move((0, 0, 0), (0.3, 0, -8))}, ()),
    "duck2": (0.3, {"body": move((0, 0, -8), (0.3, 0, -8))}, ()),
    "unduck": (0.3, {"body": move((0, 0, -8), (0.3, 0, 0))}, ()),
    "die": (0.8, {"body": rot((0, 0), (0.8, 120))}, ()),
}

SCORPION_BONES = [bone("root"), bone("body", "root", y=10), bone("tail", "body", x=-12, y=6),
                  bone("claw", "body", x=16)]
SCORPION_SLOTS = [("body", "body", "body"), ("tail", "tail", "tail"), ("claw", "claw", "claw")]
SCORPION_PARTS = {"body": region(28, 12, SHELL), "tail": region(8, 22, SHELL_DARK, y=10, rotation=-20),
                  "claw": region(10, 8, SHELL_DARK)}
SCORPION_ANIMATIONS = {
    "appear": (0.5, {"body": move((0, 0, -10), (0.5, 0, 0))}, ()),
    "run": (0.3, {"tail": rot((0, -10), (0.15, 10), (0.3, -10)), "claw": rot((0, 10), (0.15, -10), (0.3, 10))}, ()),
}

SPIDER_BONES = [bone("root"), bone("body", "root"), bone("legs", "body", y=-4), bone("eye", "body", y=-6)]
SPIDER_SLOTS = [("legs", "legs", "legs"), ("body", "body", "body"), ("eye", "eye", "eye")]
SPIDER_PARTS = {"legs": region(70, 6, SPIDER_BODY), "body": region(30, 24, SPIDER_BODY), "eye": region(14, 4, EYE)}
SPIDER_ANIMATIONS = {
    "appear": (1.0, shake(1.0, 4, 10, "legs"), ()),
    "down": (0.4, {"legs": rot((0, 0), (0.4, 15))}, ()),
    "up": (0.7, {"legs": rot((0, 15), (0.7, 0))}, ()),
    "attack": (1.0, {"body": move((0, 0, 0), (0.2, 0, -10), (0.5, 0, 0))}, ()),
    "hide": (0.3, {"body": move((0, 0, 0), (0.3, 0, 0))}, ()),
}

TREE_BONES = [bone("root"), bone("trunk", "root", y=60), bone("crown", "trunk", y=80),
              bone("branch_l", "trunk", x=-10, y=40, rotation=160), bone("branch_r", "trunk", x=10, y=40)]
TREE_SLOTS = [("trunk", "trunk", "trunk"), ("branch_l", "branch_l", "branch"), ("branch_r", "branch_r", "branch"),
              ("crown", "crown", "crown")]
TREE_PARTS = {"trunk": region(30, 120, BARK), "branch": region(60, 10, BARK, x=30), "crown": region(110, 70, CROWN)}
TREE_ANIMATIONS = {
    "attack_left": (0.6, {"branch_l": rot((0, 0), (0.15, 40), (0.3, -30), (0.6, 0))}, ()),
    "attack_right": (0.6, {"branch_r": rot((0, 0), (0.15, -40), (0.3, 30), (0.6, 0))}, ()),
}


def objb_skeletons():
    for name, bones, slots, parts, anims, w, h in (
            ("magneta", MAGNETA_BONES, MAGNETA_SLOTS, MAGNETA_PARTS, MAGNETA_ANIMATIONS, 50, 50),
            ("scorpion", SCORPION_BONES, SCORPION_SLOTS, SCORPION_PARTS, SCORPION_ANIMATIONS, 36, 30),
            ("spider", SPIDER_BONES, SPIDER_SLOTS, SPIDER_PARTS, SPIDER_ANIMATIONS, 80, 32),
            ("tree1", TREE_BONES, TREE_SLOTS, TREE_PARTS, TREE_ANIMATIONS, 128, 188)):
        text, picture = atlas(name + ".png", parts)
        write("anim/%s.atlas" % name, text)
        write("anim/%s.png" % name, picture)
        write("anim/%s.json" % name, to_json(skeleton(name, bones, slots, skin_of(slots, parts), anims, w, h)))

# --- end of objb ------------------------------------------------------------------------


def main():
    ghost("enemy1", "enemy1", 105, -38, ghost_animations())
    ghost("enemy1_2", "enemy1_2", 105, -38, kungfu_animations(),
          extra=[("band", "band", region(36, 6, BAND, y=6))])
    ghost("enemy7", "enemy7", 120, -52, mummy_animations(), body=BANDAGE, dark=BANDAGE_DARK)
    ghost("enemy1_b", "enemy1_b", 140, -60, ghost_animations(), body=BOSS)
    ghost("enemy1_b_laser", "enemy1_b_laser", 140, -60, ghost_animations(), body=BOSS,
          extra=[("lens", "lens", region(20, 4, LENS, x=4, y=2))])
    for name, bones, slots, parts, anims, w, h in (
            ("enemy1_robot", ROBOT_BONES, ROBOT_SLOTS, ROBOT_PARTS, ROBOT_ANIMATIONS, 120, 200),
            ("enemy10", IMP_BONES, IMP_SLOTS, IMP_PARTS, IMP_ANIMATIONS, 30, 60)):
        text, picture = atlas(name + ".png", parts)
        write("anim/%s.atlas" % name, text)
        write("anim/%s.png" % name, picture)
        write("anim/%s.json" % name, to_json(skeleton(name, bones, slots, skin_of(slots, parts), anims, w, h)))
    objb_skeletons()


if __name__ == "__main__":
    main()
