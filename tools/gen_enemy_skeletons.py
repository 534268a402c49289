#!/usr/bin/env python3
"""Writes the shrouded-ghost family's skeletons under resources/anim/:

  enemy1.json          the shrouded ghost, also worn by the laser ghosts (glasses slot)
  enemy1_2.json        the kung-fu ghost (headband, dodge and kick)
  enemy7.json          the mummy ghost (taller, bandaged, no laugh)
  enemy1_b.json        the shrouded ghost boss
  enemy1_b_laser.json  the colosseum laser boss
  enemy1_robot.json    the robot ghost (a big mechanical shroud)
  enemy10.json         the coin thief (a small bald imp)
  big_skeleton.json    the big skeleton (a floating skull with two hands)
  skell_pirate.json    the colosseum's skull pirate
  enemy3_boss.json     the colosseum's long-haired boss
  boss_sleep.json      the north village's sleeping boss (snores)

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

# === ened: the bosses (shrouded ghost boss, laser boss, big skeleton, skull pirate, long-haired boss) ===
# The two giant shrouded ghosts stand on an 80 x 224 body whose skeleton node
# sits 10 points below the body centre (feet at -102); the big skeleton's node
# sits 15 below the centre of its 140 x 200 body, the pirate's 30 below (and
# 15 back) of its 100 x 140 body, the long-haired boss's 20 below and 20 ahead.

EVENTS.update({
    "on_attack1": "attack1", "on_attack1b": "attack1b", "on_jump_high": "jump_high",
    "on_laser_on": "laser_on", "on_laser_off": "laser_off", "on_attack_jump": "attack_jump",
    "on_punch": "punch", "on_fire1": "fire1", "on_fire2": "fire2", "on_fire3": "fire3", "on_ice": "ice",
    "on_throw3": "throw3", "on_throw_a": "throw_a", "on_throw_b": "throw_b", "on_knife_rain": "knife_rain",
})

BOSS_HEIGHT = 224
BOSS_FEET = -102
BONE_WHITE = "e8e2d0ff"
BONE_SHADE = "b0a890ff"
SOCKET = "1c1c20ff"
SKULL_FLAME = "ff8a20ff"
COAT = "5a3a6aff"
HAT = "202028ff"
BOSS_HAIR = "141418ff"
BOSS_DRESS = "f4f2ecff"
SKIN = "d8d0c8ff"
BOSS_BLADE = "c8d0d8ff"


def boss_ghost_animations(extra):
    anims = ghost_animations()
    anims.update(extra)
    return anims


def boss_ghost(name, animations, extra=None):
    """A shrouded ghost twice as wide and about twice as tall as the plain one."""
    parts = {k: dict(v, width=v["width"] * 2, x=v["x"] * 2) for k, v in ghost_parts(BOSS_HEIGHT, BOSS).items()}
    slots = list(GHOST_SLOTS)
    for slot, attachment, part in extra or ():
        parts[attachment] = part
        slots.append((slot, "head", attachment))
    boss_write_skeleton(name, ghost_bones(BOSS_FEET, BOSS_HEIGHT), slots, parts, animations, 88, BOSS_HEIGHT)


def boss_write_skeleton(name, bones, slots, parts, animations, width, height):
    text, picture = atlas(name + ".png", parts)
    write("anim/%s.atlas" % name, text)
    write("anim/%s.png" % name, picture)
    write("anim/%s.json" % name, to_json(skeleton(name, bones, slots, skin_of(slots, parts), animations, width,
                                                  height)))


MURVEL_BOSS_ANIMATIONS = boss_ghost_animations({
    "attack1": (1.2, {"body": rot((0, 0), (0.3, 15), (0.5, -20), (0.8, 15), (1.0, -20), (1.2, 0))},
                (event("on_attack1", 0.5), event("on_attack1b", 1.0))),
    "jump_high": (0.6, {"body": move((0, 0, 0), (0.3, 0, -20), (0.6, 0, 10))}, (event("on_jump_high", 0.3),)),
    "landing": (0.6, {"body": move((0, 0, -24), (0.6, 0, 0))}, ()),
})

LASER_BOSS_ANIMATIONS = boss_ghost_animations({
    "attack_laser": (2.0, {"body": rot((0, 0), (0.3, -60), (1.7, -60), (2.0, 0)),
                           "head": rot((0, 0), (0.3, -20), (1.7, -20), (2.0, 0))},
                     (event("on_laser_on", 0.4), event("on_laser_off", 1.6))),
    "attack_jump": (0.5, {"body": move((0, 0, 0), (0.25, 0, -24), (0.5, 0, 10))}, (event("on_attack_jump", 0.25),)),
})

# The big skeleton: a floating skull with a jaw, two big bony hands and the
# fire burning on its crown (the fire itself is the level's particle effect).
SKEL_BONES = [bone("root", y=-20), bone("skull", "root", y=40), bone("jaw", "skull", y=-50),
              bone("left_hand", "root", x=-120, y=-40), bone("right_hand", "root", x=120, y=-40)]
SKEL_SLOTS = [("left_hand", "left_hand", "hand"), ("right_hand", "right_hand", "hand"), ("jaw", "jaw", "jaw"),
              ("skull", "skull", "skull"), ("eye_l", "skull", "eye_l"), ("eye_r", "skull", "eye_r"),
              ("nose", "skull", "nose"), ("crown", "skull", "crown")]
SKEL_PARTS = {"hand": region(70, 110, BONE_WHITE), "jaw": region(100, 36, BONE_SHADE),
              "skull": region(140, 130, BONE_WHITE), "eye_l": region(30, 34, SOCKET, x=-32, y=6),
              "eye_r": region(30, 34, SOCKET, x=32, y=6), "nose": region(16, 20, SOCKET, y=-30),
              "crown": region(60, 14, SKULL_FLAME, y=66)}


def slap(hands, duration):
    pose = {h: move((0, 0, 0), (duration * 0.4, 0, 60), (duration * 0.6, 0, -140), (duration, 0, 0)) for h in hands}
    return (duration, pose, (event("on_punch", duration * 0.6),))


SKEL_ANIMATIONS = {
    "idle": (1.6, merge(shake(1.6, 3, 4, "skull"), {"left_hand": move((0, 0, 0), (0.8, 0, 8), (1.6, 0, 0)),
                                                    "right_hand": move((0, 0, 0), (0.8, 0, -8), (1.6, 0, 0))}), ()),
    "attack_left": slap(("left_hand",), 1.0),
    "attack_both": slap(("left_hand", "right_hand"), 1.2),
    "blow": (1.0, {"jaw": move((0, 0, 0), (0.3, 0, -20), (0.8, 0, -20), (1.0, 0, 0))}, (event("on_blow", 0.4),)),
    "blow2": (1.4, {"jaw": move((0, 0, 0), (0.3, 0, -24), (1.2, 0, -24), (1.4, 0, 0))},
              (event("on_blow", 0.4), event("on_blow", 0.8))),
    "upil": (2.0, {"right_hand": move((0, 0, 0), (0.5, -90, 70), (1.5, -90, 70), (2.0, 0, 0)),
                   "skull": rot((0, 0), (1.0, 6), (2.0, 0))}, ()),
    "attacked": (0.6, {"skull": rot((0, 0), (0.1, 20), (0.6, 0)), "jaw": move((0, 0, 0), (0.1, 0, -20), (0.6, 0, 0))},
                 ()),
    "dying": (1.0, {"skull": rot((0, 0), (1.0, 40)), "left_hand": move((0, 0, 0), (1.0, 0, -60)),
                    "right_hand": move((0, 0, 0), (1.0, 0, -60))}, ()),
}

# The skull pirate: a skull in a tricorn hat and a long coat, floating.
PIRATE_BONES = [bone("root", y=-40), bone("body", "root", y=40), bone("skull", "body", y=56),
                bone("hat", "skull", y=30), bone("arm", "body", x=30, y=20)]
PIRATE_SLOTS = [("coat", "body", "coat"), ("arm", "arm", "arm"), ("skull", "skull", "skull"),
                ("eyes", "skull", "eyes"), ("hat", "hat", "hat")]
PIRATE_PARTS = {"coat": region(70, 90, COAT), "arm": region(16, 50, BONE_WHITE, y=-20),
                "skull": region(54, 50, BONE_WHITE), "eyes": region(34, 12, SOCKET, y=4), "hat": region(80, 24, HAT)}


def cast(events, duration):
    times = [duration * (i + 1) / (len(events) + 1) for i in range(len(events))]
    return (duration, {"arm": rot((0, 0), (duration * 0.2, 110), (duration * 0.8, 110), (duration, 0))},
            tuple(event(e, t) for e, t in zip(events, times)))


PIRATE_ANIMATIONS = {
    "idle": (1.4, merge(shake(1.4, 2, 3, "skull"), {"body": move((0, 0, 0), (0.7, 0, 6), (1.4, 0, 0))}), ()),
    "attack_f": cast(("on_fire1", "on_fire2", "on_fire3"), 1.2),
    "attack_c": cast(("on_ice",), 1.0),
    "dance": (1.0, {"body": rot((0, -12), (0.5, 12), (1.0, -12)), "hat": rot((0, 10), (0.5, -10), (1.0, 10))}, ()),
    "attack": (0.6, {"arm": rot((0, 0), (0.2, 140), (0.4, -30), (0.6, 0))}, ()),
    "attack2": (0.6, {"body": rot((0, 0), (0.2, -25), (0.6, 0))}, ()),
    "attacked": (0.5, {"body": rot((0, 0), (0.1, 20), (0.5, 0))}, ()),
    "die": (0.8, {"body": rot((0, 0), (0.8, 90)), "hat": move((0, 0, 0), (0.8, 20, 30))}, ()),
}

# The long-haired boss: a tall pale woman in white, her black hair down to the
# knees, a knife in her hand.
BOSS_KUNTI_BONES = [bone("root", y=-50), bone("body", "root", y=50), bone("head", "body", y=52),
               bone("hair", "head", y=-10), bone("arm", "body", x=16, y=30)]
BOSS_KUNTI_SLOTS = [("hair", "hair", "hair"), ("dress", "body", "dress"), ("arm", "arm", "arm"),
               ("knife", "arm", "knife"), ("head", "head", "head"), ("face", "head", "face")]
KUNTI_PARTS = {"hair": region(50, 120, BOSS_HAIR, y=-40), "dress": region(56, 110, BOSS_DRESS),
               "arm": region(12, 46, SKIN, y=-18), "knife": region(8, 30, BOSS_BLADE, y=-50),
               "head": region(40, 40, SKIN), "face": region(30, 30, BOSS_HAIR, x=-6)}


def throw(events, duration):
    times = [duration * (i + 1) / (len(events) + 1) for i in range(len(events))]
    return (duration, {"arm": rot((0, 0), (duration * 0.3, 150), (duration * 0.6, -40), (duration, 0))},
            tuple(event(e, t) for e, t in zip(events, times)))


KUNTI_ANIMATIONS = {
    "idle": (1.6, merge(shake(1.6, 2, 3, "head"), {"hair": rot((0, -4), (0.8, 4), (1.6, -4))}), ()),
    "attack2": throw(("on_throw3",), 1.0),
    "attack3": throw(("on_throw_a", "on_throw_b"), 1.2),
    "attack4": (1.6, {"arm": rot((0, 0), (0.4, 170), (1.2, 170), (1.6, 0)),
                      "head": rot((0, 0), (0.4, 15), (1.2, 15), (1.6, 0))}, (event("on_knife_rain", 0.8),)),
    "sharpen": (0.8, {"arm": rot((0, 20), (0.4, 60), (0.8, 20))}, ()),
    "attack": (0.6, {"arm": rot((0, 0), (0.2, 120), (0.4, -20), (0.6, 0))}, ()),
    "attacked": (0.5, {"body": rot((0, 0), (0.1, 18), (0.5, 0))}, ()),
    "die": (0.8, {"body": rot((0, 0), (0.8, 90)), "root": move((0, 0, 0), (0.8, 0, -10))}, ()),
}


def bosses():
    boss_ghost("enemy1_b", MURVEL_BOSS_ANIMATIONS)
    boss_ghost("enemy1_b_laser", LASER_BOSS_ANIMATIONS, extra=[("lens", "lens", region(40, 4, LENS, x=8, y=2))])
    boss_write_skeleton("big_skeleton", SKEL_BONES, SKEL_SLOTS, SKEL_PARTS, SKEL_ANIMATIONS, 380, 240)
    boss_write_skeleton("skell_pirate", PIRATE_BONES, PIRATE_SLOTS, PIRATE_PARTS, PIRATE_ANIMATIONS, 100, 150)
    boss_write_skeleton("enemy3_boss", BOSS_KUNTI_BONES, BOSS_KUNTI_SLOTS, KUNTI_PARTS, KUNTI_ANIMATIONS, 100, 150)
# === end ened ====================================================================================================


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
# === Wall ghost, skeletons, Kuyang, snow monster and armour knight (eneb) ==========
# anim/enemy4 (wall ghost), enemy5 / enemy5_1 (plain and burning skeleton, one
# atlas "enemy5"), enemy5_2 (shield skeleton), enemy6 (Kuyang), enemy8 (snow
# monster), enemy9 (armour knight). Each FEET value puts the feet at the body's
# bottom for the render offset its class uses.

WALL_EVENTS = {"on_throw1": "throw1", "on_throw2": "throw2", "on_throw3": "throw3", "on_walk": "walk",
               "on_throw": "throw"}
EVENTS.update(WALL_EVENTS)

BONE_HAIR = "1a1a1eff"
BONE_DRESS = "e8e2f0ff"
BONE = "e8e0c8ff"
BONE_DARK = "a89e84ff"
SCORCH = "5a4030ff"
SHIELD = "7a5a30ff"
BONE_BLADE = "c8d0d8ff"
FLESH = "d8a890ff"
GUT = "b03040ff"
SNOW_FUR = "f4f8ffff"
SNOW_FUR_DARK = "b8c8dcff"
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


def biped_walk_legs(duration, swing=25):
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
        "step": (1.0, biped_walk_legs(1.0), (event("on_walk", 0.1),)),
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
        "walk": (1.0, biped_walk_legs(1.0, 20), ()),
        "run": (0.5, merge(biped_walk_legs(0.5, 35), {"body": rot((0, -10), (0.5, -10))}), ()),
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
KUYANG_PARTS = {"gut": region(14, 30, GUT), "hair": region(40, 36, BONE_HAIR), "head": region(40, 40, FLESH),
                "eye": region(8, 5, EYE, x=-9, y=4)}
KUYANG_ANIMATIONS = {
    "fly": (0.8, {"gut": rot((0, -15), (0.4, 15), (0.8, -15)), "hair": rot((0, 10), (0.4, -10), (0.8, 10))}, ()),
    "attack": (0.6, {"head": rot((0, 0), (0.2, 25), (0.6, 0))}, ()),
    "die": (1.0, {"head": rot((0, 0), (1.0, 180))}, ()),
}


def eneb_write_skeleton(name, page, bones, slots, parts, animations, width, height, write_atlas=True):
    if write_atlas:
        text, picture = atlas(page + ".png", parts)
        write("anim/%s.atlas" % page, text)
        write("anim/%s.png" % page, picture)
    write("anim/%s.json" % name, to_json(skeleton(name, bones, slots, skin_of(slots, parts), animations, width,
                                                  height)))


def biped(name, page, height, feet, animations, body, dark, head, held, write_atlas=True):
    parts = biped_parts(height, body, dark, head, held)
    eneb_write_skeleton(name, page, biped_bones(feet, height), BIPED_SLOTS, parts, animations, height * 0.4, height,
                   write_atlas)


def wall_and_bone_enemies():
    biped("enemy4", "enemy4", 70, -25, wall_ghost_animations(), BONE_DRESS, BONE_HAIR, BONE_HAIR, region(14, 4, BONE_BLADE, x=6))
    biped("enemy5", "enemy5", 100, -33, skeleton_animations(), BONE, BONE_DARK, BONE, region(10, 10, BONE))
    # The burning skeleton shares the plain one's atlas; only its fallback colours differ.
    biped("enemy5_1", "enemy5", 100, -33, skeleton_animations(), SCORCH, BONE_DARK, BONE, region(10, 10, BONE),
          write_atlas=False)
    biped("enemy5_2", "enemy5_2", 100, -33, shield_skeleton_animations(), BONE, BONE_DARK, BONE,
          region(40, 6, BONE_BLADE, x=18))
    eneb_write_skeleton("enemy6", "enemy6", KUYANG_BONES, KUYANG_SLOTS, KUYANG_PARTS, KUYANG_ANIMATIONS, 44, 70)
    biped("enemy8", "enemy8", 130, -59, snow_monster_animations(), SNOW_FUR, SNOW_FUR_DARK, SNOW_FUR, region(16, 16, SNOW_FUR_DARK))
    biped("enemy9", "enemy9", 120, -40, armour_knight_animations(), ARMOUR, ARMOUR_DARK, ARMOUR_DARK,
          region(50, 6, BONE_BLADE, x=24))

# === end of the wall ghost and skeleton block (eneb) ===============================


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
    for name, bones, slots, parts, anims, w, h in (
            ("enemy1_robot", ROBOT_BONES, ROBOT_SLOTS, ROBOT_PARTS, ROBOT_ANIMATIONS, 120, 200),
            ("enemy10", IMP_BONES, IMP_SLOTS, IMP_PARTS, IMP_ANIMATIONS, 30, 60)):
        text, picture = atlas(name + ".png", parts)
        write("anim/%s.atlas" % name, text)
        write("anim/%s.png" % name, picture)
        write("anim/%s.json" % name, to_json(skeleton(name, bones, slots, skin_of(slots, parts), anims, w, h)))
    nurses_and_kuntis()
    bosses()


# --- enec: swimmers, giant, Gendruwo family and zombie --------------------------------
# Also the giant's afterimage images/shadow1.png and its gas particles/fart.plist.
# enemy1s.json (the diving shrouded ghost), enemy4s.json (the diving wall
# ghost), buto.json (the giant), gendruwo.json, gendruwo_bat.json,
# gendruwo_yet.json (the Gendruwo family) and zombie.json. Each skeleton's
# origin is where its enemy places the skeleton node, so FEET below is the
# body's bottom in skeleton units (the zombie is drawn at scale 1.1).

EVENTS.update({
    "on_throw1": "throw1", "on_throw2": "throw2", "on_throw3": "throw3",
    "on_dash_start": "dash_start", "on_dash_end": "dash_end", "on_fart": "fart", "on_tap": "tap",
    "on_hand_start": "hand_start", "on_hand_stop": "hand_stop", "on_jump_attack": "jump_attack",
    "on_die_quake": "die_quake", "on_bat": "bat", "on_kick": "kick", "on_hand_attack_on": "hand_attack_on",
})

DIVE_SHROUD = "c8e0f0ff"
DIVE_SHROUD_DARK = "90b0c8ff"
BRUTE_HAIR = "141418ff"
GOWN = "e8e8f0ff"
BUTO = "7a4a2aff"
BUTO_DARK = "4e2c18ff"
BRUTE_FUR = "3a2c24ff"
BRUTE_FUR_DARK = "221a14ff"
BAT_WING = "4a3a5aff"
YETI = "e8eef4ff"
YETI_DARK = "b0bcc8ff"
ZOMBIE = "7c9a6aff"
ZOMBIE_DARK = "4e6440ff"
RAGS = "6a5a48ff"
GLUE = "c8d040ff"


def dive_ghost_animations():
    return {
        "dive": (1.2, merge(shake(1.2, 2, 4, "head"), {"body": rot((0, -10), (0.6, -4), (1.2, -10)),
                                                        "knot": rot((0, 15), (0.6, -15), (1.2, 15))}), ()),
        "die": (1.0, {"body": rot((0, 0), (1.0, 120)), "root": move((0, 0, 0), (1.0, 0, -12))}, ()),
    }


# The diving wall ghost: long black hair, a white gown, an arm that throws.
WALL_DIVE_BONES = [bone("root", y=-35), bone("body", "root", y=30), bone("head", "body", y=22),
                   bone("hair", "head", y=6), bone("arm", "body", x=10, y=12, rotation=-90)]
WALL_DIVE_SLOTS = [("hair_back", "hair", "hair_back"), ("body", "body", "body"), ("arm", "arm", "arm"),
                   ("head", "head", "head"), ("eye", "head", "eye"), ("hair", "hair", "hair")]
WALL_DIVE_PARTS = {"hair_back": region(40, 50, BRUTE_HAIR, y=-14), "body": region(36, 44, GOWN),
                   "arm": region(28, 8, GOWN, x=14), "head": region(26, 26, SHROUD),
                   "eye": region(6, 4, EYE, x=6, y=2), "hair": region(30, 12, BRUTE_HAIR, y=6)}
WALL_DIVE_ANIMATIONS = {
    "dive": (1.6, merge(shake(1.6, 2, 6, "hair"), {"body": move((0, 0, 0), (0.8, 0, 4), (1.6, 0, 0))}), ()),
    "attack": (1.0, {"arm": rot((0, 0), (0.25, 150), (0.4, 40), (0.6, 150), (0.75, 40), (1.0, 0)),
                     "head": rot((0, 0), (0.3, 10), (1.0, 0))},
               (event("on_throw1", 0.4), event("on_throw2", 0.4), event("on_throw3", 0.75))),
}


def brute_bones(feet, height, width):
    leg = height * 0.4
    return [
        bone("root", y=feet),
        bone("hip", "root", y=leg),
        bone("torso", "hip"),
        bone("head", "torso", y=height * 0.42),
        bone("arm_back", "torso", x=-width * 0.45, y=height * 0.36, rotation=-90),
        bone("arm_front", "torso", x=width * 0.45, y=height * 0.36, rotation=-90),
        bone("leg_back", "hip", x=-width * 0.25, rotation=-90),
        bone("leg_front", "hip", x=width * 0.25, rotation=-90),
    ]


BRUTE_SLOTS = [("arm_back", "arm_back", "arm"), ("leg_back", "leg_back", "leg"), ("body", "torso", "body"),
               ("head", "head", "head"), ("eye", "head", "eye"), ("leg_front", "leg_front", "leg"),
               ("arm_front", "arm_front", "arm")]


def brute_parts(height, width, body, dark, extra=()):
    leg = height * 0.4
    parts = {"body": region(width, height * 0.46, body, y=height * 0.2),
             "head": region(width * 0.7, height * 0.2, body, y=height * 0.08),
             "eye": region(width * 0.3, 6, EYE, x=width * 0.12, y=height * 0.1),
             "arm": region(height * 0.38, width * 0.22, dark, x=height * 0.19),
             "leg": region(leg, width * 0.3, dark, x=leg / 2)}
    parts.update(extra)
    return parts


def brute_walk_legs(period, swing=25):
    h = period / 2
    return {"leg_front": rot((0, swing), (h, -swing), (period, swing)),
            "leg_back": rot((0, -swing), (h, swing), (period, -swing)),
            "arm_front": rot((0, -swing), (h, swing), (period, -swing)),
            "arm_back": rot((0, swing), (h, -swing), (period, swing)),
            "hip": move((0, 0, 0), (period / 4, 0, 4), (h, 0, 0), (period * 0.75, 0, 4), (period, 0, 0))}


def fall_over(duration, drop):
    return {"torso": rot((0, 0), (duration * 0.7, 80), (duration, 90)),
            "root": move((0, 0, 0), (duration, 0, -drop))}


def punch_arm(hit, end):
    return {"arm_front": rot((0, 0), (hit * 0.5, 150), (hit, 90), (end, 0)),
            "torso": rot((0, 0), (hit, -10), (end, 0))}


def buto_animations():
    # "walk" is started 0.4882353 s in: it must be longer than that.
    return {
        "idle": (1.6, merge(shake(1.6, 2, 2, "head"), {"hip": move((0, 0, 0), (0.8, 0, -3), (1.6, 0, 0))}), ()),
        "walk": (1.0, brute_walk_legs(1.0), (event("on_tap", 0.25), event("on_tap", 0.75))),
        "jump": (0.8, {"leg_front": rot((0, 0), (0.2, 40), (0.8, 20)), "leg_back": rot((0, 0), (0.2, 30))}, ()),
        "attacked": (0.6, {"torso": rot((0, 0), (0.15, 15), (0.6, 0))}, ()),
        "die": (1.2, fall_over(1.2, 20), ()),
        "attack_up": (0.8, {"arm_front": rot((0, 0), (0.3, 200), (0.5, 160), (0.8, 0))}, ()),
        "attack": (0.8, punch_arm(0.35, 0.8), ()),
        "attack2": (0.8, {"arm_front": rot((0, 0), (0.3, 40), (0.45, -20), (0.8, 0)),
                          "torso": rot((0, 0), (0.35, -25), (0.8, 0))}, ()),
        "attack_dash": (1.4, {"torso": rot((0, 0), (0.3, -40), (1.0, -40), (1.4, 0)),
                              "hip": move((0, 0, 0), (0.3, 0, -30), (1.0, 0, -30), (1.4, 0, 0))},
                        (event("on_dash_start", 0.3), event("on_dash_end", 1.0))),
        "attack_fart": (1.2, {"torso": rot((0, 0), (0.4, -30), (0.7, -30), (1.2, 0)),
                              "hip": move((0, 0, 0), (0.5, -6, 0), (1.2, 0, 0))}, (event("on_fart", 0.5),)),
    }


def gend_animations():
    return {
        "idle": (1.4, merge(shake(1.4, 2, 3, "head"), {"hip": move((0, 0, 0), (0.7, 0, -4), (1.4, 0, 0))}), ()),
        "walk": (0.9, brute_walk_legs(0.9), ()),
        "landing": (0.4, {"hip": move((0, 0, -20), (0.4, 0, 0))}, ()),
        "attacked": (0.6, {"torso": rot((0, 0), (0.15, 18), (0.6, 0))}, ()),
        "attacked2": (0.6, {"leg_front": rot((0, 0), (0.15, 30), (0.6, 0)), "torso": rot((0, 0), (0.15, 8),
                                                                                        (0.6, 0))}, ()),
        "punch": (0.8, punch_arm(0.3, 0.8), (event("on_hand_start", 0.2), event("on_hand_stop", 0.5))),
        "punch2": (0.7, {"arm_front": rot((0, 0), (0.25, 160), (0.45, 120), (0.7, 0))},
                   (event("on_hand_start", 0.2), event("on_hand_stop", 0.45))),
        "punch3": (0.7, punch_arm(0.25, 0.7), (event("on_hand_start", 0.15), event("on_hand_stop", 0.4))),
        "attack_jump": (0.6, {"hip": move((0, 0, 0), (0.25, 0, -25), (0.35, 0, 10), (0.6, 0, 0)),
                              "arm_front": rot((0, 0), (0.35, 160)), "arm_back": rot((0, 0), (0.35, 160))},
                        (event("on_jump_attack", 0.3),)),
        "attack_jump_landing": (0.7, {"hip": move((0, 0, -30), (0.7, 0, 0)),
                                      "arm_front": rot((0, 60), (0.7, 0)), "arm_back": rot((0, 60), (0.7, 0))},
                                ()),
        "crawl_start": (0.4, {"torso": rot((0, 0), (0.4, -70)), "hip": move((0, 0, 0), (0.4, 0, -40))}, ()),
        "crawl": (0.4, merge({b: k for b, k in brute_walk_legs(0.4, 40).items() if b != "hip"},
                             {"torso": rot((0, -70)), "hip": move((0, 0, -40))}), ()),
        "crawl_end": (0.4, {"torso": rot((0, -70), (0.4, 0)), "hip": move((0, 0, -40), (0.4, 0, 0))}, ()),
        "ward": (0.6, {"arm_front": rot((0, 0), (0.15, 100), (0.45, 100), (0.6, 0)),
                       "arm_back": rot((0, 0), (0.15, 110), (0.45, 110), (0.6, 0))}, ()),
        "die": (1.4, fall_over(1.4, 20), (event("on_die_quake", 1.0),)),
    }


def gend_bat_animations():
    anims = gend_animations()
    del anims["crawl_start"], anims["crawl"], anims["crawl_end"]
    anims["attack_bat"] = (1.0, {"arm_front": rot((0, 0), (0.4, 170), (1.0, 0)),
                                 "arm_back": rot((0, 0), (0.4, 170), (1.0, 0))}, (event("on_bat", 0.5),))
    return anims


def yeti_animations():
    anims = gend_animations()
    anims["snow_kick"] = (0.9, {"leg_front": rot((0, 0), (0.3, -40), (0.45, 60), (0.9, 0))},
                          (event("on_kick", 0.45),))
    return anims


def zombie_animations():
    return {
        "idle": (1.6, merge(shake(1.6, 2, 5, "head"), {"arm_front": rot((0, 80), (0.8, 70), (1.6, 80))}), ()),
        "walk": (1.2, merge(brute_walk_legs(1.2, 18), {"arm_front": rot((0, 85)), "arm_back": rot((0, 80))}), ()),
        "jump": (0.6, {"leg_front": rot((0, 0), (0.2, 35)), "leg_back": rot((0, 0), (0.2, 25))}, ()),
        "landing": (0.4, {"hip": move((0, 0, -15), (0.4, 0, 0))}, ()),
        "attacked": (0.6, {"torso": rot((0, 0), (0.15, 20), (0.6, 0))}, ()),
        "attack1": (0.9, {"arm_front": rot((0, 80), (0.3, 190), (0.5, 30), (0.9, 80))},
                    (event("on_hand_attack_on", 0.45),)),
        "attack2": (0.7, {"arm_front": rot((0, 80), (0.3, 170), (0.7, 80))}, ()),
        "attack3": (0.7, punch_arm(0.3, 0.7), ()),
        "throw": (1.5, {"arm_front": rot((0, 80), (0.25, 200), (0.4, 60), (0.65, 200), (0.8, 60), (1.05, 200),
                                         (1.2, 60), (1.5, 80))},
                  (event("on_throw1", 0.4), event("on_throw2", 0.8), event("on_throw3", 1.2))),
        "dodge": (0.8, {"torso": rot((0, 0), (0.15, -60), (0.6, -60), (0.8, 0)),
                        "hip": move((0, 0, 0), (0.15, 0, -45), (0.6, 0, -45), (0.8, 0, 0))}, ()),
        "stomped": (0.7, {"hip": move((0, 0, 0), (0.1, 0, -40), (0.7, 0, 0))}, ()),
        "die": (1.6, fall_over(1.6, 20), ()),
    }


def enec_write_skeleton(name, bones, slots, parts, anims, width, height):
    text, picture = atlas(name + ".png", parts)
    write("anim/%s.atlas" % name, text)
    write("anim/%s.png" % name, picture)
    write("anim/%s.json" % name, to_json(skeleton(name, bones, slots, skin_of(slots, parts), anims, width, height)))


def brute(name, feet, height, width, body, dark, anims, extra_slots=(), extra_parts=None):
    slots = list(BRUTE_SLOTS) + list(extra_slots)
    enec_write_skeleton(name, brute_bones(feet, height, width), slots, brute_parts(height, width, body, dark,
                                                                               extra_parts or {}),
                   anims, width, height)


def enec_skeletons():
    ghost("enemy1s", "enemy1s", 80, -40, dive_ghost_animations(), body=DIVE_SHROUD, dark=DIVE_SHROUD_DARK)
    enec_write_skeleton("enemy4s", WALL_DIVE_BONES, WALL_DIVE_SLOTS, WALL_DIVE_PARTS, WALL_DIVE_ANIMATIONS, 50, 70)
    brute("buto", -105.5, 205, 80, BUTO, BUTO_DARK, buto_animations())
    brute("gendruwo", -93.5, 205, 80, BRUTE_FUR, BRUTE_FUR_DARK, gend_animations())
    brute("gendruwo_bat", -93.5, 205, 80, BRUTE_FUR, BRUTE_FUR_DARK, gend_bat_animations(),
          extra_slots=[("wing", "torso", "wing")], extra_parts={"wing": region(110, 40, BAT_WING, y=90)})
    brute("gendruwo_yet", -114.5, 205, 84, YETI, YETI_DARK, yeti_animations())
    # Drawn at 1.1: 225 px of body are 204.5 units.
    brute("zombie", -102.3, 204.5, 72, ZOMBIE, ZOMBIE_DARK, zombie_animations(),
          extra_slots=[("rags", "torso", "rags")], extra_parts={"rags": region(76, 30, RAGS, y=20)})
    write("images/shadow1.png", giant_shadow().png())
    write("particles/fart.plist", fart_cloud())


def giant_shadow():
    """The giant's afterimage, 80 x 205 px: its dark outline, half see-through."""
    from gen_sample_art import Canvas  # noqa: E402
    c = Canvas(80, 205)
    tint = (60, 36, 20, 150)
    c.rect(16, 123, 18, 82, tint)   # legs (rows from the top)
    c.rect(46, 123, 18, 82, tint)
    c.rect(4, 28, 72, 95, tint)     # body and arms
    c.rect(16, 0, 48, 41, tint)     # head
    return c


def fart_cloud():
    """The giant's gas: a slow, wide, yellow-green puff that drifts and fades."""
    values = {
        "maxParticles": ("integer", 60), "duration": ("real", -1), "emitterType": ("integer", 0),
        "angle": ("real", 90), "angleVariance": ("real", 180), "speed": ("real", 25), "speedVariance": ("real", 10),
        "gravityx": ("real", 0), "gravityy": ("real", 10), "particleLifespan": ("real", 1.2),
        "particleLifespanVariance": ("real", 0.3), "startParticleSize": ("real", 40),
        "startParticleSizeVariance": ("real", 10), "finishParticleSize": ("real", 70),
        "sourcePositionVariancex": ("real", 24), "sourcePositionVariancey": ("real", 30),
        "blendFuncSource": ("integer", 770), "blendFuncDestination": ("integer", 771),
        "positionType": ("integer", 1), "textureFileName": ("string", "particle_texture.png"),
    }
    for prefix, colour in (("startColor", (0.7, 0.8, 0.2, 0.7)), ("finishColor", (0.5, 0.6, 0.1, 0.0))):
        for name, value in zip(("Red", "Green", "Blue", "Alpha"), colour):
            values[prefix + name] = ("real", value)
    body = "".join("  <key>%s</key><%s>%s</%s>\n" % (k, t, v, t) for k, (t, v) in sorted(values.items()))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n <dict>\n' + body +
            " </dict>\n</plist>\n").encode()


_main_before_enec = main


def main():  # noqa: F811
    _main_before_enec()
    enec_skeletons()
    wall_and_bone_enemies()
    objb_skeletons()
    level_object_skeletons()

# --- end of enec ------------------------------------------------------------------------------


# --- obja: level objects (the hoe trap, the colosseum's ghost minion) ---------------
# The hoe's origin is the trap's bottom; its blade swings up between the events
# "attack" and "stop" of its one animation. The minion is drawn five times its
# size (the game builds it at scale 0.2) and fires "step" at each footfall.

EVENTS.update({"attack": "attack", "stop": "stop", "step": "step"})

WOOD = "9a6a3cff"
WOOD_DARK = "6a4424ff"
HOE_BLADE = "c8ccd4ff"
MINI = "5a4a6aff"
MINI_DARK = "3a2e48ff"

HOE_BONES = [bone("root"), bone("handle", "root", x=-20, y=4), bone("blade", "handle", x=60, rotation=90)]
HOE_SLOTS = [("handle", "handle", "handle"), ("blade", "blade", "blade")]
HOE_PARTS = {"handle": region(64, 6, WOOD, x=32), "blade": region(22, 30, HOE_BLADE, y=-8)}
HOE_ANIMATIONS = {
    "attack": (1.2, {"handle": rot((0, 0), (0.3, 75), (0.9, 75), (1.2, 0))},
               (event("attack", 0.3), event("stop", 0.9))),
}

MINI_BONES = [bone("root"), bone("body", "root", y=90), bone("head", "body", y=80),
              bone("leg_l", "root", x=-25, y=40), bone("leg_r", "root", x=25, y=40)]
MINI_SLOTS = [("leg_l", "leg_l", "leg"), ("leg_r", "leg_r", "leg"), ("body", "body", "body"),
              ("head", "head", "head"), ("eye", "head", "eye")]
MINI_PARTS = {"leg": region(24, 60, MINI_DARK, y=-20), "body": region(110, 110, MINI),
              "head": region(90, 80, MINI, y=10), "eye": region(40, 14, EYE, x=15, y=18)}


def mini_steps(duration):
    return {"leg_l": rot((0, 20), (duration / 2, -20), (duration, 20)),
            "leg_r": rot((0, -20), (duration / 2, 20), (duration, -20))}


MINI_ANIMATIONS = {
    "walk": (1.0, mini_steps(1.0), (event("step", 0.25), event("step", 0.75))),
    "look_up": (1.0, {"head": rot((0, 0), (0.4, 25), (1.0, 25))}, ()),
    "run": (0.4, mini_steps(0.4), ()),
}


def level_object_skeletons():
    for name, bones, slots, parts, anims, w, h in (
            ("hoe", HOE_BONES, HOE_SLOTS, HOE_PARTS, HOE_ANIMATIONS, 60, 95),
            ("gendruwo_m", MINI_BONES, MINI_SLOTS, MINI_PARTS, MINI_ANIMATIONS, 120, 220)):
        text, picture = atlas(name + ".png", parts)
        write("anim/%s.atlas" % name, text)
        write("anim/%s.png" % name, picture)
        write("anim/%s.json" % name, to_json(skeleton(name, bones, slots, skin_of(slots, parts), anims, w, h)))
# --- end of obja ----------------------------------------------------------------------


# --- wire: the north village's sleeping boss (boss_sleep) ----------------------------
# A big shrouded ghost lying on its side, its chest rising and falling in one
# looped "animation" of 4 s that snores twice: "snor1" breathing in, "snor2"
# breathing out. The village puts the origin 48 points above the ground (the
# map object's centre less 32), so the body is lowered to lie on the ground.

EVENTS.update({"snor1": "snor1", "snor2": "snor2"})

SLEEP_BONES = [bone("root"), bone("body", "root", y=8), bone("head", "body", x=-90, y=10),
               bone("hand", "body", x=40, y=-30)]
SLEEP_SLOTS = [("body", "body", "body"), ("fold", "body", "fold"), ("head", "head", "head"),
               ("lid_l", "head", "lid_l"), ("lid_r", "head", "lid_r"), ("hand", "hand", "hand")]
SLEEP_PARTS = {"body": region(220, 110, BOSS), "fold": region(160, 14, SHROUD_DARK, x=10, y=-30),
               "head": region(80, 80, BOSS), "lid_l": region(18, 4, FACE, x=-16, y=6),
               "lid_r": region(18, 4, FACE, x=12, y=6), "hand": region(50, 24, SHROUD_DARK)}
SLEEP_ANIMATIONS = {
    "animation": (4.0, {"body": move((0, 0, 0), (1.6, 0, 8), (4.0, 0, 0)),
                        "head": rot((0, 0), (1.6, -4), (4.0, 0))},
                  (event("snor1", 0.8), event("snor2", 2.8))),
}


def wire_skeletons():
    name = "boss_sleep"
    text, picture = atlas(name + ".png", SLEEP_PARTS)
    write("anim/%s.atlas" % name, text)
    write("anim/%s.png" % name, picture)
    write("anim/%s.json" % name, to_json(skeleton(name, SLEEP_BONES, SLEEP_SLOTS, skin_of(SLEEP_SLOTS, SLEEP_PARTS),
                                                   SLEEP_ANIMATIONS, 256, 160)))


_main_before_wire = main


def main():  # noqa: F811
    _main_before_wire()
    wire_skeletons()
# --- end of wire -----------------------------------------------------------------------


if __name__ == "__main__":
    main()
