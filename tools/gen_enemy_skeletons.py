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


# === Wall ghost, skeletons, Kuyang, snow monster and armour knight (eneb) ==========
# anim/enemy4 (wall ghost), enemy5 / enemy5_1 (plain and burning skeleton, one
# atlas "enemy5"), enemy5_2 (shield skeleton), enemy6 (Kuyang), enemy8 (snow
# monster), enemy9 (armour knight). Each FEET value puts the feet at the body's
# bottom for the render offset its class uses.

WALL_EVENTS = {"on_throw1": "throw1", "on_throw2": "throw2", "on_throw3": "throw3", "on_walk": "walk",
               "on_throw": "throw"}
EVENTS.update(WALL_EVENTS)

HAIR = "1a1a1eff"
DRESS = "e8e2f0ff"
BONE = "e8e0c8ff"
BONE_DARK = "a89e84ff"
SCORCH = "5a4030ff"
SHIELD = "7a5a30ff"
BLADE = "c8d0d8ff"
FLESH = "d8a890ff"
GUT = "b03040ff"
FUR = "f4f8ffff"
FUR_DARK = "b8c8dcff"
ARMOUR = "7c8494ff"
ARMOUR_DARK = "4a5060ff"


def biped_bones(feet, height):
    return [
        bone("root", y=feet),
        bone("body", "root", y=height * 0.45),
        bone("head", "body", y=height * 0.3),
        bone("arm_l", "body", x=-height * 0.15, y=height * 0.2, rotation=-90),
        bone("arm_r", "body", x=height * 0.15, y=height * 0.2, rotation=-90),
        bone("hand", "arm_r", x=height * 0.3),
        bone("leg_l", "root", x=-height * 0.08, y=height * 0.3, rotation=-90),
        bone("leg_r", "root", x=height * 0.08, y=height * 0.3, rotation=-90),
    ]


BIPED_SLOTS = [("leg_l", "leg_l", "leg"), ("leg_r", "leg_r", "leg"), ("arm_l", "arm_l", "arm"),
               ("body", "body", "body"), ("head", "head", "head"), ("eye", "head", "eye"),
               ("arm_r", "arm_r", "arm"), ("held", "hand", "held")]


def biped_parts(height, body, dark, head, held):
    return {
        "body": region(height * 0.3, height * 0.4, body),
        "head": region(height * 0.26, height * 0.24, head, y=height * 0.08),
        "eye": region(height * 0.08, height * 0.04, EYE, x=height * 0.06, y=height * 0.1),
        "arm": region(height * 0.32, height * 0.07, dark, x=height * 0.15),
        "leg": region(height * 0.32, height * 0.09, dark, x=height * 0.15),
        "held": held,
    }


def walk_legs(duration, swing=25):
    return {"leg_l": rot((0, swing), (duration / 2, -swing), (duration, swing)),
            "leg_r": rot((0, -swing), (duration / 2, swing), (duration, -swing))}


def hit_pose(duration, angle=18):
    return {"body": rot((0, 0), (duration * 0.2, angle), (duration, 0))}


def fall_pose(duration):
    return {"body": rot((0, 0), (duration, 90)), "root": move((0, 0, 0), (duration, 0, -10))}


def skeleton_animations():
    return {
        "idle": (1.2, shake(1.2, 2, 3, "head"), ()),
        "jump": (0.5, {"arm_l": rot((0, 0), (0.25, 40), (0.5, 0)), "arm_r": rot((0, 0), (0.25, 40), (0.5, 0))}, ()),
        "landing": (0.4, {"body": move((0, 0, -6), (0.4, 0, 0))}, ()),
        "attacked": (0.5, hit_pose(0.5), ()),
        "kick": (0.6, {"leg_r": rot((0, 0), (0.2, 80), (0.45, 80), (0.6, 0))}, ()),
        "laugh": (1.0, merge(shake(1.0, 8, 10, "head"), {"body": move((0, 0, 0), (0.5, 0, 3), (1.0, 0, 0))}), ()),
        "step": (1.0, walk_legs(1.0), (event("on_walk", 0.1),)),
        "throw": (0.6, {"arm_r": rot((0, 0), (0.2, 150), (0.35, -30), (0.6, 0))}, (event("on_throw", 0.35),)),
        "roll": (1.2, {"body": rot((0, 0), (0.3, -90), (0.6, -180), (0.9, -270), (1.2, -360))}, ()),
    }


def shield_skeleton_animations():
    anims = skeleton_animations()
    anims["attack_sword2"] = (0.6, {"arm_r": rot((0, 60), (0.25, -60), (0.6, 0))}, ())
    anims["ward"] = (0.5, {"arm_l": rot((0, 0), (0.1, 90), (0.4, 90), (0.5, 0)),
                           "body": move((0, 0, 0), (0.1, -6, 0), (0.5, 0, 0))}, ())
    return anims


def wall_ghost_animations():
    return {
        "idle": (1.6, merge(shake(1.6, 2, 4, "head"), {"body": move((0, 0, 0), (0.8, 0, 3), (1.6, 0, 0))}), ()),
        "attack": (1.0, {"arm_r": rot((0, 0), (0.2, 100), (0.35, -20), (0.55, 100), (0.7, -20), (0.85, 100),
                                      (1.0, 0))},
                   (event("on_throw1", 0.35), event("on_throw2", 0.55), event("on_throw3", 0.75))),
        "die": (0.8, fall_pose(0.8), ()),
    }


def snow_monster_animations():
    return {
        "idle": (1.4, shake(1.4, 2, 3, "head"), ()),
        "jump_start": (0.3, {"body": move((0, 0, 0), (0.3, 0, -10))}, ()),
        "jump": (0.6, {"arm_l": rot((0, 0), (0.3, 60), (0.6, 0)), "arm_r": rot((0, 0), (0.3, 60), (0.6, 0))}, ()),
        "landing": (0.4, {"body": move((0, 0, -10), (0.4, 0, 0))}, ()),
        "attacked": (0.5, hit_pose(0.5, 12), ()),
        "attack1": (0.5, {"arm_r": rot((0, 0), (0.15, 90), (0.3, -30), (0.5, 0))}, ()),
        "attack3": (1.2, {"arm_r": rot((0, 0), (0.2, 140), (0.35, -20), (0.55, 140), (0.7, -20), (0.9, 140),
                                       (1.05, -20), (1.2, 0))},
                    (event("on_throw1", 0.35), event("on_throw1", 0.7), event("on_throw1", 1.05))),
        "attack4": (0.6, {"arm_l": rot((0, 0), (0.2, 170), (0.6, 0)), "arm_r": rot((0, 0), (0.2, 170), (0.6, 0))},
                    ()),
        "die": (1.0, fall_pose(1.0), ()),
    }


def armour_knight_animations():
    swing = {"arm_r": rot((0, 60), (0.2, -60), (0.5, 0))}
    return {
        "idle": (1.2, shake(1.2, 2, 2, "head"), ()),
        "sleep": (2.0, {"head": rot((0, -20), (1.0, -25), (2.0, -20))}, ()),
        "walk": (1.0, walk_legs(1.0, 20), ()),
        "run": (0.5, merge(walk_legs(0.5, 35), {"body": rot((0, -10), (0.5, -10))}), ()),
        "fall": (0.5, {"arm_l": rot((0, 0), (0.5, 50)), "arm_r": rot((0, 0), (0.5, 50))}, ()),
        "jump": (0.4, {"body": move((0, 0, 0), (0.25, 0, -12), (0.4, 0, 0))}, (event("on_jump", 0.25),)),
        "landing": (0.4, {"body": move((0, 0, -8), (0.4, 0, 0))}, ()),
        "landing2": (0.6, {"body": move((0, 0, -14), (0.6, 0, 0))}, ()),
        "attack1": (0.5, swing, ()),
        "attack2": (0.5, {"arm_r": rot((0, -40), (0.2, 70), (0.5, 0))}, ()),
        "attack3": (0.6, {"arm_r": rot((0, 0), (0.25, 0), (0.6, 0)),
                          "body": move((0, 0, 0), (0.25, 16, 0), (0.6, 0, 0))}, ()),
        "jump_attack": (0.5, {"arm_r": rot((0, 120), (0.25, -60), (0.5, -60))}, ()),
        "attacked": (0.5, hit_pose(0.5, 10), ()),
        "slash": (0.4, {"arm_r": rot((0, 90), (0.2, -90), (0.4, 0))}, ()),
        "ward": (0.5, {"arm_l": rot((0, 90), (0.5, 0)), "body": move((0, -6, 0), (0.5, 0, 0))}, ()),
        "ward_air": (0.5, {"arm_l": rot((0, 90), (0.5, 0))}, ()),
        "die": (1.0, fall_pose(1.0), ()),
    }


KUYANG_BONES = [bone("root", y=-15), bone("head", "root", y=30), bone("gut", "head", y=-26),
                bone("hair", "head", x=6, y=10)]
KUYANG_SLOTS = [("gut", "gut", "gut"), ("hair", "hair", "hair"), ("head", "head", "head"), ("eye", "head", "eye")]
KUYANG_PARTS = {"gut": region(14, 30, GUT), "hair": region(40, 36, HAIR), "head": region(40, 40, FLESH),
                "eye": region(8, 5, EYE, x=-9, y=4)}
KUYANG_ANIMATIONS = {
    "fly": (0.8, {"gut": rot((0, -15), (0.4, 15), (0.8, -15)), "hair": rot((0, 10), (0.4, -10), (0.8, 10))}, ()),
    "attack": (0.6, {"head": rot((0, 0), (0.2, 25), (0.6, 0))}, ()),
    "die": (1.0, {"head": rot((0, 0), (1.0, 180))}, ()),
}


def write_skeleton(name, page, bones, slots, parts, animations, width, height, write_atlas=True):
    if write_atlas:
        text, picture = atlas(page + ".png", parts)
        write("anim/%s.atlas" % page, text)
        write("anim/%s.png" % page, picture)
    write("anim/%s.json" % name, to_json(skeleton(name, bones, slots, skin_of(slots, parts), animations, width,
                                                  height)))


def biped(name, page, height, feet, animations, body, dark, head, held, write_atlas=True):
    parts = biped_parts(height, body, dark, head, held)
    write_skeleton(name, page, biped_bones(feet, height), BIPED_SLOTS, parts, animations, height * 0.4, height,
                   write_atlas)


def wall_and_bone_enemies():
    biped("enemy4", "enemy4", 70, -25, wall_ghost_animations(), DRESS, HAIR, HAIR, region(14, 4, BLADE, x=6))
    biped("enemy5", "enemy5", 100, -33, skeleton_animations(), BONE, BONE_DARK, BONE, region(10, 10, BONE))
    # The burning skeleton shares the plain one's atlas; only its fallback colours differ.
    biped("enemy5_1", "enemy5", 100, -33, skeleton_animations(), SCORCH, BONE_DARK, BONE, region(10, 10, BONE),
          write_atlas=False)
    biped("enemy5_2", "enemy5_2", 100, -33, shield_skeleton_animations(), BONE, BONE_DARK, BONE,
          region(40, 6, BLADE, x=18))
    write_skeleton("enemy6", "enemy6", KUYANG_BONES, KUYANG_SLOTS, KUYANG_PARTS, KUYANG_ANIMATIONS, 44, 70)
    biped("enemy8", "enemy8", 130, -59, snow_monster_animations(), FUR, FUR_DARK, FUR, region(16, 16, FUR_DARK))
    biped("enemy9", "enemy9", 120, -40, armour_knight_animations(), ARMOUR, ARMOUR_DARK, ARMOUR_DARK,
          region(50, 6, BLADE, x=24))

# === end of the wall ghost and skeleton block (eneb) ===============================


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
    wall_and_bone_enemies()


if __name__ == "__main__":
    main()
