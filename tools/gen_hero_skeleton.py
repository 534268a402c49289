#!/usr/bin/env python3
"""Writes the hero's skeletons under resources/anim/:

  hero.json       the normal look      (atlas hero.atlas, picture hero.png)
  hero_lamp.json  holding the lamp     (same atlas hero.atlas)
  hero_dive.json  swimming under water (atlas hero_dive.atlas, picture hero_dive.png)

Every animation, event string, bone and slot the game asks for is listed in
the tables below (ANIMATIONS, LAMP_ANIMATIONS, DIVE_ANIMATIONS, EVENTS); the
poses are simple keyed rotations and translations. Every body part is a
region attachment carrying its colour, so a runtime that cannot read the
atlas can still draw the character as coloured rectangles; the atlas
pictures are light shapes with a dark outline that the colour tints.

Space: y up, in points. The hero's skeleton origin sits 14 points below the
body centre, so the feet stand at y = -31 and the head's top at about 59;
while crawling the body is 40 high and the ground is at y = -6, so the
crawling animations lift the root by 25. The dive skeleton is centred on the
70 x 40 swimming body and faces right.

Only the standard library is used and the output is the same on every run:
python3 tools/gen_hero_skeleton.py"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_sample_art import Canvas, write  # noqa: E402

SPINE_VERSION = "3.8.99"

# Colours (rrggbbaa) ---------------------------------------------------------------
SKIN = "f5c89cff"
HAIR = "4a2c18ff"
EYE = "1a1a1aff"
SHIRT = "d8402eff"
SLEEVE = "e86a4cff"
TROUSERS = "35509cff"
SHOE = "2a2a2aff"
STICK = "9a6432ff"
GUN = "3aa0e0ff"
RACKET = "3cb450ff"
PIPE = "8c8c96ff"
SPEAR = "c8b478ff"
SWORD = "dce6f0ff"
SHIELD = "a87038ff"
SHIELD2 = "7890b4ff"
LAMP = "ffdc46ff"

# Event names and the string each carries: the game tells events apart by the
# string, so the names are deliberately different from it.
EVENTS = {
    "on_step": "step1",  # keys of the run carry "step1" and "step2"
    "on_pant": "pant",
    "on_glue": "glue",
    "on_shoot": "shoot",
    "on_reload": "start_reload",
    "on_throw_load": "throw_load",
    "on_throw": "throw",
    "on_throw_bomb": "throw_bomb",
}

# The stretch of a running attack that plays (s): the animation must last at
# least until its end.
RUN_ATTACK_START = 0.165
RUN_ATTACK_END = 0.363


# Bones, slots and attachments -------------------------------------------------------

def bone(name, parent=None, x=0, y=0, rotation=0):
    out = {"name": name}
    if parent:
        out["parent"] = parent
    if x:
        out["x"] = x
    if y:
        out["y"] = y
    if rotation:
        out["rotation"] = rotation
    return out


def region(width, height, color, x=0, y=0, rotation=0):
    out = {"x": x, "y": y, "width": width, "height": height, "color": color}
    if rotation:
        out["rotation"] = rotation
    return out


HERO_BONES = [
    bone("root"),
    bone("hip", "root", y=5),
    bone("torso", "hip"),
    bone("head", "torso", y=30),
    bone("arm_back", "torso", x=-2, y=27, rotation=-90),
    bone("arm_front", "torso", x=2, y=27, rotation=-90),
    bone("weapon_bone", "arm_front", x=26, rotation=90),
    bone("leg_back", "hip", x=-5, rotation=-90),
    bone("leg_front", "hip", x=5, rotation=-90),
]

# Draw order, back to front: (slot, bone, setup attachment).
HERO_SLOTS = [
    ("arm_back", "arm_back", "arm"),
    ("leg_back", "leg_back", "leg"),
    ("foot_back", "leg_back", "foot"),
    ("body", "torso", "body"),
    ("head", "head", "head"),
    ("hair", "head", "hair"),
    ("eye", "head", "eye"),
    ("leg_front", "leg_front", "leg"),
    ("foot_front", "leg_front", "foot"),
    ("shield", "arm_back", "shield"),
    ("shield2", "arm_back", "shield2"),
    ("weapon", "weapon_bone", "stick"),
    ("arm_front", "arm_front", "arm"),
]

# What the hand can hold, along the weapon bone (x points away from the hand).
WEAPONS = {
    "stick": region(44, 5, STICK, x=18),
    "water_gun": region(22, 12, GUN, x=8, y=2),
    "hero_racket": region(40, 20, RACKET, x=26),
    "pipe": region(42, 6, PIPE, x=18),
    "spear": region(70, 4, SPEAR, x=30),
    "sword": region(40, 6, SWORD, x=22),
}

BODY_PARTS = {
    "body": region(20, 30, SHIRT, y=15),
    "head": region(22, 22, SKIN, y=11),
    "hair": region(24, 7, HAIR, x=-1, y=20),
    "eye": region(4, 5, EYE, x=6, y=12),
    "arm": region(26, 8, SLEEVE, x=13),
    "leg": region(36, 10, TROUSERS, x=18),
    # Turned a quarter so that the shoe lies flat and points forward.
    "foot": region(14, 6, SHOE, x=35, y=3, rotation=90),
    "shield": region(12, 28, SHIELD, x=22, y=6, rotation=90),
    "shield2": region(14, 32, SHIELD2, x=22, y=6, rotation=90),
    "lamp": region(12, 16, LAMP, y=-8),
}


def hero_skin(slots):
    skin = {}
    for slot, _, attachment in slots:
        if slot == "weapon":
            skin[slot] = dict(WEAPONS)
        else:
            skin[slot] = {attachment: BODY_PARTS[attachment]}
    return skin


# Lamp look: the back arm holds the lamp out in front, upright.
LAMP_ARM_ROTATION = -30
LAMP_BONES = [dict(b, rotation=LAMP_ARM_ROTATION) if b["name"] == "arm_back" else dict(b) for b in HERO_BONES]
# The lamp bone's world direction is the arm's plus its own, 0: the lamp hangs straight.
LAMP_BONES.append(bone("lamp", "arm_back", x=26, rotation=-LAMP_ARM_ROTATION))
LAMP_SLOTS = HERO_SLOTS + [("lamp", "lamp", "lamp")]

DIVE_BONES = [
    bone("root"),
    bone("torso", "root", x=-4),
    bone("head", "torso", x=21, y=1),
    bone("arm_back", "torso", x=10, y=-2, rotation=180),
    bone("arm_front", "torso", x=12, y=-4),
    bone("weapon_bone", "arm_front", x=22),
    bone("leg_back", "torso", x=-14, y=2, rotation=180),
    bone("leg_front", "torso", x=-14, y=-2, rotation=180),
]

DIVE_SLOTS = [
    ("arm_back", "arm_back", "arm"),
    ("leg_back", "leg_back", "leg"),
    ("foot_back", "leg_back", "foot"),
    ("body", "torso", "body"),
    ("head", "head", "head"),
    ("hair", "head", "hair"),
    ("eye", "head", "eye"),
    ("leg_front", "leg_front", "leg"),
    ("foot_front", "leg_front", "foot"),
    ("weapon", "weapon_bone", "stick"),
    ("arm_front", "arm_front", "arm"),
]

DIVE_PARTS = {
    "body": region(32, 16, SHIRT, x=4),
    "head": region(18, 18, SKIN, x=9),
    "hair": region(6, 20, HAIR, x=17),
    "eye": region(5, 4, EYE, x=12, y=-5),
    "arm": region(22, 7, SLEEVE, x=11),
    "leg": region(22, 9, TROUSERS, x=11),
    "foot": region(6, 12, SHOE, x=23, y=-2),
}
DIVE_WEAPONS = {name: WEAPONS[name] for name in ("stick", "pipe", "spear", "sword")}


def dive_skin():
    skin = {}
    for slot, _, attachment in DIVE_SLOTS:
        skin[slot] = dict(DIVE_WEAPONS) if slot == "weapon" else {attachment: DIVE_PARTS[attachment]}
    return skin


# Animation helpers ----------------------------------------------------------------
# A pose is {bone: {"rotate": [(t, angle)], "translate": [(t, x, y)]}}; angles
# are degrees added to the setup rotation (counter-clockwise; facing right, a
# negative torso angle leans forward), translations points added to the setup
# position. Neighbouring keys differ by less than 180 degrees.

def rot(*keys):
    return {"rotate": [(t, a) for t, a in keys]}


def move(*keys):
    return {"translate": [(t, x, y) for t, x, y in keys]}


def merge(*poses):
    out = {}
    for pose in poses:
        for name, timelines in pose.items():
            target = out.setdefault(name, {})
            for kind, keys in timelines.items():
                target[kind] = keys
    return out


def without(pose, *bones):
    return {name: timelines for name, timelines in pose.items() if name not in bones}


def run_legs(period, lift=3):
    h = period / 2
    q = period / 4
    return {
        "leg_front": rot((0, 35), (h, -35), (period, 35)),
        "leg_back": rot((0, -35), (h, 35), (period, -35)),
        "arm_back": rot((0, 40), (h, -40), (period, 40)),
        "torso": rot((0, -8)),
        "hip": move((0, 0, 0), (q, 0, lift), (h, 0, 0), (h + q, 0, lift), (period, 0, 0)),
    }


def tucked():
    return {"leg_front": rot((0, 0), (0.12, 50)), "leg_back": rot((0, 0), (0.12, 30))}


def crawl_pose():
    """On hands and knees, the body 40 high: the root lifted by 25 so that the
    knees rest on the crawling ground (y = -6)."""
    return {
        "root": move((0, 0, 25)),
        "hip": move((0, -8, -16)),
        "torso": rot((0, -80)),
        "head": rot((0, 70)),
        "leg_front": rot((0, -55)),
        "leg_back": rot((0, -50)),
        "arm_front": rot((0, 75)),
        "arm_back": rot((0, 85)),
    }


def swing(start, end, rest_end):
    """The stick's overhead swing between `start` and `end` (s)."""
    mid = (start + end) / 2
    return {"arm_front": rot((0, 0), (start, 170), (mid, 90), (end, 40), (rest_end, 0)),
            "torso": rot((0, 0), (start, 5), (end, -15), (rest_end, 0))}


def gun(recoil_at, end):
    """Arm forward, the gun held level; a short kick at the shot."""
    return {"arm_front": rot((0, 30), (recoil_at, 30), (recoil_at + 0.05, 40), (end, 30)),
            "weapon_bone": rot((0, -30), (recoil_at, -30), (recoil_at + 0.05, -40), (end, -30))}


def thrust(start, end, rest_end):
    return {"arm_front": rot((0, 60), (rest_end, 60)), "weapon_bone": rot((0, -60), (rest_end, -60)),
            "torso": rot((0, 0), (start, 5), (end, -10), (rest_end, 0)),
            "hip": move((0, 0, 0), (start, -4, 0), (end, 8, 0), (rest_end, 0, 0))}


def event(name, time, string=None):
    return (time, name, string)


def throw_arm(release):
    return {"arm_front": rot((0, 0), (release / 2, 150), (release, 60), (release + 0.2, 0))}


def bomb_arm(release):
    return {"arm_front": rot((0, 0), (release / 2, -40), (release, 60), (release + 0.2, 0))}


def shake(period, count, amplitude, bone_name="torso"):
    keys = [(round(i * period / count, 4), amplitude if i % 2 else -amplitude) for i in range(count + 1)]
    return {bone_name: {"rotate": keys}}


def dance_arms(period, high, low):
    h = period / 2
    return {"arm_front": rot((0, high), (h, low), (period, high)),
            "arm_back": rot((0, low), (h, high), (period, low)),
            "hip": move((0, -3, 0), (h, 3, -3), (period, -3, 0))}


# The hero's animations -------------------------------------------------------------
# name: (duration s, pose, events); the duration is written as the last key
# time of a root timeline so that it holds even when the pose ends earlier.
ANIMATIONS = {
    # idle and its moods
    "idle": (1.0, {"torso": rot((0, 0), (0.5, 2), (1.0, 0)), "head": move((0, 0, 0), (0.5, 0, -1), (1.0, 0, 0)),
                   "arm_front": rot((0, 0), (0.5, 3), (1.0, 0)), "arm_back": rot((0, 0), (0.5, -3), (1.0, 0))}, []),
    "idle_angry": (0.5, {"arm_front": rot((0, 0), (0.15, 60), (0.35, 60), (0.5, 0)),
                         "torso": rot((0, 0), (0.2, -5), (0.5, 0)), "head": rot((0, 0), (0.2, -8), (0.5, 0))}, []),
    "pant": (0.8, {"torso": rot((0, -12), (0.4, -18), (0.8, -12)), "hip": move((0, 0, -2), (0.4, 0, -4), (0.8, 0, -2)),
                   "arm_front": rot((0, 10)), "arm_back": rot((0, 5))}, [event("on_pant", 0.4)]),
    # moving
    "run": (0.6, merge(run_legs(0.6), {"arm_front": rot((0, -40), (0.3, 40), (0.6, -40))}),
            [event("on_step", 0.15, "step1"), event("on_step", 0.45, "step2")]),
    "jump": (0.4, merge(tucked(), {"arm_front": rot((0, 0), (0.2, 120)), "arm_back": rot((0, 0), (0.2, 100))}), []),
    "landing": (0.15, {"hip": move((0, 0, 0), (0.08, 0, -6), (0.15, 0, 0)),
                       "leg_front": rot((0, 0), (0.08, 25), (0.15, 0)), "leg_back": rot((0, 0), (0.08, -25), (0.15, 0))},
                []),
    "crawl": (0.8, merge(crawl_pose(), {"arm_front": rot((0, 60), (0.4, 95), (0.8, 60)),
                                        "arm_back": rot((0, 95), (0.4, 60), (0.8, 95)),
                                        "leg_front": rot((0, -45), (0.4, -65), (0.8, -45)),
                                        "leg_back": rot((0, -65), (0.4, -45), (0.8, -65))}),
              [event("on_step", 0.2, "step1"), event("on_step", 0.6, "step2")]),
    "crawl_idle": (1.0, merge(crawl_pose(), {"torso": rot((0, -80), (0.5, -78), (1.0, -80))}), []),
    "crawl_attacked": (0.4, merge(crawl_pose(), {"torso": rot((0, -80), (0.1, -60), (0.4, -80))}), []),
    "crawl_died": (0.8, merge(crawl_pose(), {"torso": rot((0, -80), (0.5, -92)), "hip": move((0, -8, -16), (0.5, -8, -24)),
                                             "leg_front": rot((0, -55), (0.5, -88)), "leg_back": rot((0, -50), (0.5, -88)),
                                             "arm_front": rot((0, 75), (0.5, 0))}), []),
    "dive": (0.6, {"torso": rot((0, -70)), "arm_front": rot((0, 150), (0.3, 120), (0.6, 150)),
                   "arm_back": rot((0, 160), (0.3, 130), (0.6, 160))}, []),
    # hurt, death
    "attacked": (0.4, {"torso": rot((0, 0), (0.1, 15), (0.4, 10)), "head": rot((0, 0), (0.1, 12), (0.4, 6)),
                       "arm_front": rot((0, 0), (0.1, 60), (0.4, 30)), "arm_back": rot((0, 0), (0.1, -60), (0.4, -30))},
                 []),
    "died": (0.8, {"torso": rot((0, 0), (0.5, 80)), "hip": move((0, 0, 0), (0.5, -10, -26)),
                   "leg_front": rot((0, 0), (0.5, 80)), "leg_back": rot((0, 0), (0.5, 75)),
                   "arm_front": rot((0, 0), (0.5, 100)), "arm_back": rot((0, 0), (0.5, 120))}, []),
    "drown": (1.0, {"arm_front": rot((0, 140), (0.5, 170), (1.0, 140)), "arm_back": rot((0, 170), (0.5, 140), (1.0, 170)),
                    "leg_front": rot((0, 10), (0.5, -10), (1.0, 10)), "leg_back": rot((0, -10), (0.5, 10), (1.0, -10))},
              []),
    # conditions
    "burnt": (0.4, merge(run_legs(0.4, 4), {"arm_front": rot((0, 150), (0.2, 170), (0.4, 150)),
                                            "arm_back": rot((0, 170), (0.2, 150), (0.4, 170))}), []),
    "glued": (0.8, {"torso": rot((0, -10), (0.4, 10), (0.8, -10)), "arm_front": rot((0, 40), (0.4, 80), (0.8, 40)),
                    "arm_back": rot((0, -20), (0.4, 20), (0.8, -20)), "hip": move((0, 0, -3))}, [event("on_glue", 0.4)]),
    "stroom": (0.6, merge(shake(0.6, 12, 8), shake(0.6, 12, 20, "arm_front"), shake(0.6, 12, 20, "arm_back")), []),
    "dance3": (0.8, dance_arms(0.8, 150, 60), []),
    "slip": (0.6, {"leg_front": rot((0, 40)), "leg_back": rot((0, -40)), "torso": rot((0, 10), (0.3, -10), (0.6, 10)),
                   "arm_front": rot((0, 100), (0.3, 60), (0.6, 100)), "arm_back": rot((0, 60), (0.3, 100), (0.6, 60))},
             []),
    "dizzy": (1.0, {"torso": rot((0, 6), (0.5, -6), (1.0, 6)), "head": move((0, 2, 0), (0.25, 0, 2), (0.5, -2, 0),
                                                                             (0.75, 0, -2), (1.0, 2, 0)),
                    "arm_front": rot((0, 20), (0.5, 40), (1.0, 20)), "arm_back": rot((0, -20), (0.5, -40), (1.0, -20))},
              []),
    # the success dialog's dance
    "dance": (1.0, dance_arms(1.0, 160, 40), []),
    "dance2": (1.0, merge(dance_arms(0.5, 170, 90), {"torso": rot((0, 0), (0.5, 15), (1.0, 0))}), []),
    # shield
    "ward": (0.3, {"arm_back": rot((0, 0), (0.08, 80), (0.25, 80), (0.3, 0)), "torso": rot((0, 0), (0.08, 8), (0.3, 0))},
             []),
    "ward_jump": (0.3, merge(tucked(), {"arm_back": rot((0, 0), (0.08, 80), (0.25, 80), (0.3, 0))}), []),
    # water gun reload, throws
    "reload": (1.0, {"torso": rot((0, 0), (0.2, -40), (0.8, -40), (1.0, 0)),
                     "arm_front": rot((0, 0), (0.2, 40), (0.8, 40), (1.0, 0)),
                     "hip": move((0, 0, 0), (0.2, 0, -6), (0.8, 0, -6), (1.0, 0, 0))}, [event("on_reload", 0.2)]),
    "throw": (0.5, throw_arm(0.3), [event("on_throw_load", 0.1), event("on_throw", 0.3)]),
    "throw_jump": (0.5, merge(tucked(), throw_arm(0.3)), [event("on_throw_load", 0.1), event("on_throw", 0.3)]),
    "throw_bomb": (0.5, bomb_arm(0.3), [event("on_throw_bomb", 0.3)]),
    "throw_bomb_jump": (0.5, merge(tucked(), bomb_arm(0.25)), [event("on_throw_bomb", 0.25)]),
    # stick-type weapons
    "attack": (0.45, swing(0.1, 0.25, 0.45), []),
    "attack_run": (0.5, merge(run_legs(0.5), swing(RUN_ATTACK_START, RUN_ATTACK_END, 0.5)), []),
    "attack_jump": (0.45, merge(tucked(), swing(0.1, 0.25, 0.45)), []),
    "attack_jump_fu1": (0.4, merge(tucked(), {"arm_front": rot((0, 170), (0.2, 0), (0.4, 0)),
                                              "torso": rot((0, 0), (0.2, -20), (0.4, 0))}), []),
    "attack_jump_fu2": (0.4, merge(tucked(), {"arm_front": rot((0, 0), (0.1, -90), (0.4, -90)),
                                              "torso": rot((0, 0), (0.1, -25), (0.4, -25))}), []),
    # water gun
    "shoot": (0.4, gun(0.15, 0.4), [event("on_shoot", 0.15)]),
    "shoot_run": (0.5, merge(run_legs(0.5), gun(0.25, 0.5)), [event("on_shoot", 0.25)]),
    "shoot_jump": (0.4, merge(tucked(), gun(0.15, 0.4)), [event("on_shoot", 0.15)]),
    # spear
    "attack_spear": (0.45, thrust(0.1, 0.25, 0.45), []),
    "attack_spear_run": (0.5, merge(run_legs(0.5), thrust(RUN_ATTACK_START, RUN_ATTACK_END, 0.5)), []),
    "attack_spear_air": (0.45, merge(tucked(), thrust(0.1, 0.25, 0.45),
                                     {"arm_front": rot((0, 30), (0.45, 30)), "weapon_bone": rot((0, -60))}), []),
}

# Animations the lamp skeleton has; any other name falls back to the normal
# skeleton. Its back arm keeps holding the lamp, so that arm is not keyed.
LAMP_ANIMATIONS = [
    "idle", "idle_angry", "pant", "run", "jump", "landing", "attacked", "burnt",
    "attack", "attack_run", "attack_jump", "attack_jump_fu1", "attack_jump_fu2",
    "shoot", "shoot_run", "shoot_jump", "attack_spear", "attack_spear_run", "attack_spear_air",
]

DIVE_ANIMATIONS = {
    "move": (0.8, {"leg_front": rot((0, 15), (0.4, -15), (0.8, 15)), "leg_back": rot((0, -15), (0.4, 15), (0.8, -15)),
                   "arm_front": rot((0, 10), (0.4, -10), (0.8, 10)), "torso": move((0, 0, 0), (0.4, 0, 2), (0.8, 0, 0))},
             []),
    "attack": (0.4, {"arm_front": rot((0, 0), (0.1, 70), (0.25, -30), (0.4, 0)),
                     "leg_front": rot((0, 15), (0.4, -15)), "leg_back": rot((0, -15), (0.4, 15))}, []),
    "attacked": (0.4, {"torso": rot((0, 0), (0.1, 20), (0.4, 0)), "arm_front": rot((0, 0), (0.1, 60), (0.4, 0))}, []),
    "die": (1.0, {"torso": rot((0, 0), (0.5, 90), (1.0, 170)), "arm_front": rot((0, 0), (1.0, 40)),
                  "leg_front": rot((0, 0), (1.0, -20))}, []),
    "drown": (1.0, {"torso": rot((0, 60), (0.5, 80), (1.0, 60)), "arm_front": rot((0, 60), (0.25, 120), (0.5, 60),
                                                                               (0.75, 120), (1.0, 60)),
                    "arm_back": rot((0, -120), (0.25, -60), (0.5, -120), (0.75, -60), (1.0, -120)),
                    "leg_front": rot((0, 20), (0.5, -20), (1.0, 20)), "leg_back": rot((0, -20), (0.5, 20), (1.0, -20))},
              []),
}


# Writing ---------------------------------------------------------------------------

def timelines(pose, duration):
    out = {}
    for name, kinds in pose.items():
        entry = {}
        if "rotate" in kinds:
            entry["rotate"] = [{"time": t, "angle": a} for t, a in kinds["rotate"]]
        if "translate" in kinds:
            entry["translate"] = [{"time": t, "x": x, "y": y} for t, x, y in kinds["translate"]]
        out[name] = entry
    # A root key at the end fixes the duration even when the pose ends sooner.
    root = out.setdefault("root", {})
    keys = root.setdefault("translate", [])
    if not keys:
        keys.append({"time": 0, "x": 0, "y": 0})
    if max(k["time"] for k in keys) < duration:
        last = keys[-1]
        keys.append({"time": duration, "x": last["x"], "y": last["y"]})
    return out


def animation(duration, pose, events):
    assert all(t <= duration for p in pose.values() for ks in p.values() for t, *_ in ks), "key after the end"
    out = {"bones": timelines(pose, duration)}
    if events:
        out["events"] = []
        for time, name, string in sorted(events):
            key = {"time": time, "name": name}
            if string is not None and string != EVENTS[name]:
                key["string"] = string
            out["events"].append(key)
    return out


def skeleton(name, bones, slots, skin, animations, width, height, events):
    return {
        "skeleton": {"hash": "murvel-" + name, "spine": SPINE_VERSION, "width": width, "height": height,
                     "images": "./"},
        "bones": bones,
        "slots": [{"name": s, "bone": b, "attachment": a} for s, b, a in slots],
        "skins": {"default": skin},
        "events": {n: {"string": s} for n, s in events.items()},
        "animations": {n: animation(*entry) for n, entry in animations.items()},
    }


def used_events(animations):
    names = {name for _, _, events in animations.values() for _, name, _ in events}
    return {n: s for n, s in EVENTS.items() if n in names}


def to_json(data):
    return (json.dumps(data, indent=1, sort_keys=False) + "\n").encode()


# Atlas pictures: light shapes with a dark outline, tinted by each attachment's
# colour. One region per attachment name, packed in a row per page.
OUTLINE = (40, 40, 40, 255)
LIGHT = (255, 255, 255, 255)


def region_picture(name, width, height):
    c = Canvas(width, height)
    if name in ("head", "shield", "shield2", "lamp"):
        cx, cy = width / 2, height / 2
        for yy in range(height):
            for xx in range(width):
                d = ((xx + 0.5 - cx) / cx) ** 2 + ((yy + 0.5 - cy) / cy) ** 2
                if d <= 1:
                    c.put(xx, yy, OUTLINE if d > 0.7 else LIGHT)
    else:
        c.rect(0, 0, width, height, OUTLINE)
        if width > 2 and height > 2:
            c.rect(1, 1, width - 2, height - 2, LIGHT)
    return c


def atlas(page, parts):
    """Packs the parts into one picture; returns (atlas text, picture)."""
    padding = 2
    page_width = 256
    placed = []
    x = y = shelf = 0
    for name, part in sorted(parts.items(), key=lambda p: (-p[1]["height"], p[0])):
        w, h = int(part["width"]), int(part["height"])
        if x + w > page_width:
            x, y, shelf = 0, y + shelf + padding, 0
        placed.append((name, x, y, w, h))
        x += w + padding
        shelf = max(shelf, h)
    height = 1
    while height < y + shelf:
        height *= 2
    canvas = Canvas(page_width, height)
    lines = ["", page, "size: %d,%d" % (page_width, height), "format: RGBA8888", "filter: Linear,Linear",
             "repeat: none"]
    for name, px, py, w, h in sorted(placed):
        canvas.blit(region_picture(name, w, h), px, py)
        lines += [name, "  rotate: false", "  xy: %d, %d" % (px, py), "  size: %d, %d" % (w, h),
                  "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    return ("\n".join(lines) + "\n").encode(), canvas.png()


def main():
    hero_parts = dict(BODY_PARTS)
    hero_parts.update(WEAPONS)
    text, picture = atlas("hero.png", hero_parts)
    write("anim/hero.atlas", text)
    write("anim/hero.png", picture)
    dive_parts = dict(DIVE_PARTS)
    dive_parts.update(DIVE_WEAPONS)
    text, picture = atlas("hero_dive.png", dive_parts)
    write("anim/hero_dive.atlas", text)
    write("anim/hero_dive.png", picture)

    hero_skin_data = hero_skin(HERO_SLOTS)
    write("anim/hero.json", to_json(skeleton("hero", HERO_BONES, HERO_SLOTS, hero_skin_data, ANIMATIONS, 48, 96,
                                             used_events(ANIMATIONS))))

    lamp = {}
    for name in LAMP_ANIMATIONS:
        duration, pose, events = ANIMATIONS[name]
        lamp[name] = (duration, without(pose, "arm_back"), events)
    write("anim/hero_lamp.json", to_json(skeleton("hero_lamp", LAMP_BONES, LAMP_SLOTS, hero_skin(LAMP_SLOTS), lamp,
                                                  48, 96, used_events(lamp))))

    write("anim/hero_dive.json", to_json(skeleton("hero_dive", DIVE_BONES, DIVE_SLOTS, dive_skin(), DIVE_ANIMATIONS,
                                                  70, 40, {})))


if __name__ == "__main__":
    main()
