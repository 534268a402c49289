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


# --- nurse ghosts and long-haired ghosts (enea) ------------------------------------
# enemy2.json     the nurse ghost: a floating nurse whose head ("enemy2_head") can come off
# enemy2_1.json   the skating nurse, over the nurse's atlas (skates added there)
# enemy2_2.json   the shooting nurse, with its "shoot" animation and event
# enemy3.json     the long-haired ghost, skins "white" (the Kunti) and "black" (the bomb variant)
# enemy3_sword.json  the sword Kunti, the blade on the bone "sword_bone"

NURSE = SHROUD
NURSE_DARK = SHROUD_DARK
NURSE_CROSS = "e03030ff"
NURSE_FACE = "d8e0e8ff"
SKATE = "3a6ad8ff"
GUN = "606070ff"
DRESS_WHITE = "f2f0e8ff"
DRESS_BLACK = "2a2a30ff"
HAIR = "141418ff"
PALE = "e8e4dcff"
BLADE = "c8ccd8ff"
HILT = "6a4a2aff"

EVENTS.update({
    "on_move": "move", "on_shoot": "shoot", "on_attack2": "attack2", "on_sharp": "sharp",
    "on_sword": "sword", "on_sword2": "sword2", "on_sword_end": "sword_end",
    "on_sound1": "sound1", "on_sound2": "sound2",
})

# The nurse: 60 x 50 body drawn 15 below its centre, so the hem floats at y -10.
NURSE_FEET = -10
NURSE_BONES = [bone("root", y=NURSE_FEET), bone("body", "root", y=22), bone("head", "body", y=24),
               bone("cap", "head", y=14), bone("arm", "body", x=12, y=6), bone("skate", "root", y=2)]
NURSE_SLOTS = [("skirt", "body", "skirt"), ("body", "body", "body"), ("cross", "body", "cross"),
               ("arm", "arm", "arm"), ("enemy2_head", "head", "enemy2_head"), ("cap", "cap", "cap"),
               ("eye_l", "head", "eye_l"), ("eye_r", "head", "eye_r")]
NURSE_PARTS = {
    "skirt": region(56, 14, NURSE_DARK, y=-14), "body": region(40, 34, NURSE), "cross": region(8, 8, NURSE_CROSS),
    "arm": region(22, 8, NURSE, x=10), "enemy2_head": region(28, 26, NURSE_FACE),
    "cap": region(22, 8, NURSE, ), "eye_l": region(4, 5, FACE, x=-6), "eye_r": region(4, 5, FACE, x=6),
    "skate": region(50, 6, SKATE), "gun": region(20, 8, GUN, x=24),
}


def nurse_animations(shooter=False):
    anims = {
        "idle": (1.2, merge(shake(1.2, 2, 3, "head"), {"body": move((0, 0, 0), (0.6, 0, 3), (1.2, 0, 0))}), ()),
        "move": (0.6, {"body": rot((0, 0), (0.15, -15), (0.6, 0)), "arm": rot((0, 0), (0.15, 40), (0.6, 0))},
                 (event("on_move", 0.15),)),
        "attacked": (0.5, {"body": rot((0, 0), (0.1, 20), (0.5, 0)), "head": rot((0, 0), (0.1, 15), (0.5, 0))}, ()),
        "attack": (0.6, {"head": move((0, 0, 0), (0.2, 12, -4), (0.6, 0, 0)), "arm": rot((0, 0), (0.2, 60), (0.6, 0))},
                   ()),
        "die": (0.8, {"body": rot((0, 0), (0.8, 80)), "root": move((0, 0, 0), (0.8, 0, -6))}, ()),
    }
    if shooter:
        anims["shoot"] = (0.7, {"arm": rot((0, 0), (0.3, 10), (0.35, 25), (0.7, 0))}, (event("on_shoot", 0.3),))
    return anims


# The Kunti: 35 x 90 body drawn 17 below its centre, so the hem floats at y -28.
KUNTI_FEET = -28
KUNTI_BONES = [bone("root", y=KUNTI_FEET), bone("body", "root", y=36), bone("head", "body", y=34),
               bone("hair", "head", y=4), bone("arm", "body", x=8, y=20), bone("sword_bone", "arm", x=22)]
KUNTI_SLOTS = [("hair_back", "hair", "hair_back"), ("dress", "body", "dress"), ("hem", "body", "hem"),
               ("arm", "arm", "arm"), ("head", "head", "head"), ("face", "head", "face"),
               ("eye", "head", "eye"), ("hair_front", "hair", "hair_front")]
SWORD_SLOTS = KUNTI_SLOTS + [("sword", "sword_bone", "sword"), ("hilt", "sword_bone", "hilt")]


def kunti_parts(dress, trim):
    return {
        "hair_back": region(30, 60, HAIR, y=-22), "dress": region(32, 62, dress), "hem": region(38, 10, trim, y=-30),
        "arm": region(24, 7, dress, x=10), "head": region(22, 24, PALE), "face": region(10, 18, HAIR, x=4, y=-2),
        "eye": region(4, 3, EYE, x=6, y=2), "hair_front": region(14, 30, HAIR, x=6, y=-10),
        "sword": region(70, 6, BLADE, x=35), "hilt": region(10, 10, HILT),
    }


def kunti_animations(sword=False):
    hop = {"arm": rot((0, 0), (0.2, 120), (0.35, -30), (0.6, 0)), "hair": rot((0, 0), (0.3, 10), (0.6, 0))}
    anims = {
        "idle": (1.6, merge(shake(1.6, 2, 2, "head"), {"hair": rot((0, -3), (0.8, 3), (1.6, -3))}), ()),
        "descent": (0.8, {"hair": rot((0, 0), (0.4, 20), (0.8, 0)), "arm": rot((0, 40), (0.8, 40))}, ()),
        "attack": (0.6, {"body": rot((0, 0), (0.2, -25), (0.6, 0)), "arm": rot((0, 0), (0.2, 80), (0.6, 0))}, ()),
        "attack_air": (0.6, {"arm": rot((0, 0), (0.2, 100), (0.6, 0))}, ()),
        "attacked": (0.5, {"body": rot((0, 0), (0.1, 20), (0.5, 0))}, ()),
        "laugh": (1.2, merge(shake(1.2, 6, 10, "head"), {"body": move((0, 0, 0), (0.6, 0, 4), (1.2, 0, 0))}), ()),
        "die": (0.8, {"body": rot((0, 0), (0.8, 85)), "root": move((0, 0, 0), (0.8, 0, -10))}, ()),
        "attack2": (0.8, {"arm": rot((0, 0), (0.3, 90), (0.8, 0)), "head": rot((0, 0), (0.3, 10), (0.8, 0))},
                    (event("on_attack2", 0.3),)),
        "attack3": (0.6, hop, ()),
        "sharpen": (0.8, {"arm": rot((0, -20), (0.4, 20), (0.8, -20)), "body": rot((0, 15), (0.8, 15))},
                    (event("on_sharp", 0.4),)),
    }
    if sword:
        anims["attack_sword"] = (1.0, {"arm": rot((0, 120), (0.25, 120), (0.35, -40), (0.7, -40), (1.0, 0)),
                                       "body": rot((0, 0), (0.25, 10), (0.35, -20), (1.0, 0))},
                                 (event("on_sound1", 0.1), event("on_sword", 0.3), event("on_sound2", 0.35),
                                  event("on_sword2", 0.55), event("on_sword_end", 0.7)))
    return anims


def write_skeleton(name, bones, slots, skins, animations, width, height):
    data = skeleton(name, bones, slots, skins["default"], animations, width, height)
    data["skins"] = skins
    write("anim/%s.json" % name, to_json(data))


def nurses_and_kuntis():
    nurse_slots = NURSE_SLOTS
    skater_slots = NURSE_SLOTS + [("skate", "skate", "skate")]
    shooter_slots = NURSE_SLOTS + [("gun", "arm", "gun")]
    text, picture = atlas("enemy2.png", {k: v for k, v in NURSE_PARTS.items() if k != "gun"})
    write("anim/enemy2.atlas", text)
    write("anim/enemy2.png", picture)
    write_skeleton("enemy2", NURSE_BONES, nurse_slots, {"default": skin_of(nurse_slots, NURSE_PARTS)},
                   nurse_animations(), 60, 60)
    write_skeleton("enemy2_1", NURSE_BONES, skater_slots, {"default": skin_of(skater_slots, NURSE_PARTS)},
                   nurse_animations(), 60, 60)
    text, picture = atlas("enemy2_2.png", {k: v for k, v in NURSE_PARTS.items() if k != "skate"})
    write("anim/enemy2_2.atlas", text)
    write("anim/enemy2_2.png", picture)
    write_skeleton("enemy2_2", NURSE_BONES, shooter_slots, {"default": skin_of(shooter_slots, NURSE_PARTS)},
                   nurse_animations(shooter=True), 60, 60)

    white = kunti_parts(DRESS_WHITE, SHROUD_DARK)
    black = kunti_parts(DRESS_BLACK, DRESS_BLACK)
    kunti_skins = {"default": skin_of(KUNTI_SLOTS, white), "white": skin_of(KUNTI_SLOTS, white),
                   "black": skin_of(KUNTI_SLOTS, black)}
    text, picture = atlas("enemy3.png", {k: v for k, v in white.items() if k not in ("sword", "hilt")})
    write("anim/enemy3.atlas", text)
    write("anim/enemy3.png", picture)
    write_skeleton("enemy3", KUNTI_BONES, KUNTI_SLOTS, kunti_skins, kunti_animations(), 40, 100)
    text, picture = atlas("enemy3_sword.png", white)
    write("anim/enemy3_sword.atlas", text)
    write("anim/enemy3_sword.png", picture)
    write_skeleton("enemy3_sword", KUNTI_BONES, SWORD_SLOTS, {"default": skin_of(SWORD_SLOTS, white)},
                   kunti_animations(sword=True), 40, 100)

# --- end of nurse ghosts and long-haired ghosts ------------------------------------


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
    nurses_and_kuntis()


if __name__ == "__main__":
    main()
