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
HAIR = "141418ff"
DRESS = "f4f2ecff"
SKIN = "d8d0c8ff"
BLADE = "c8d0d8ff"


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
    write_skeleton(name, ghost_bones(BOSS_FEET, BOSS_HEIGHT), slots, parts, animations, 88, BOSS_HEIGHT)


def write_skeleton(name, bones, slots, parts, animations, width, height):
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
KUNTI_BONES = [bone("root", y=-50), bone("body", "root", y=50), bone("head", "body", y=52),
               bone("hair", "head", y=-10), bone("arm", "body", x=16, y=30)]
KUNTI_SLOTS = [("hair", "hair", "hair"), ("dress", "body", "dress"), ("arm", "arm", "arm"),
               ("knife", "arm", "knife"), ("head", "head", "head"), ("face", "head", "face")]
KUNTI_PARTS = {"hair": region(50, 120, HAIR, y=-40), "dress": region(56, 110, DRESS),
               "arm": region(12, 46, SKIN, y=-18), "knife": region(8, 30, BLADE, y=-50),
               "head": region(40, 40, SKIN), "face": region(30, 30, HAIR, x=-6)}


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
    write_skeleton("big_skeleton", SKEL_BONES, SKEL_SLOTS, SKEL_PARTS, SKEL_ANIMATIONS, 380, 240)
    write_skeleton("skell_pirate", PIRATE_BONES, PIRATE_SLOTS, PIRATE_PARTS, PIRATE_ANIMATIONS, 100, 150)
    write_skeleton("enemy3_boss", KUNTI_BONES, KUNTI_SLOTS, KUNTI_PARTS, KUNTI_ANIMATIONS, 100, 150)
# === end ened ====================================================================================================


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
    bosses()


if __name__ == "__main__":
    main()
