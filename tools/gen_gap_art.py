#!/usr/bin/env python3
"""Draws the sample pictures the game names that no other generator makes, as
simple readable shapes, and writes them under resources/:

  - item pictures images/items_*.png (96 px, the bag's grid) and their big
    forms images/items_*_big.png (180 px, the detail panel), and the other
    equipment icons (magnet, second shield, weapons);
  - panels and bars the dialogs stretch (nine-slice pictures, each at least
    as big as the cap insets its dialog gives), buttons, portraits (the
    villager's and the cat's faces, the thinking hero), the night village
    background (PNG data under the .jpg name the level asks for, as the other
    backgrounds), the house's cabinet, the ice pillar, the arcade hub's game pictures;
  - particle files particles/*.plist (the shape of torch.plist: gravity mode,
    colour and size from start to finish) and the textures the level preloads;
  - the skeletons anim/cat.json (the cat), anim/owl.json (the owl),
    anim/villager.json (the sample
    maps' villagers), anim/enemy3_doll.json (the long-haired ghost's doll)
    anim/enemy_icon.json (the success dialog's ghost), anim/enemy3_music.json
    (the colosseum's musician, skins "default" and "white") and the water plants
    anim/sw1.json to sw3.json, each with every animation its class plays,
    and their .atlas/.png;
  - the story maps' pictures: the jail's bench scene (its dusk background
    bgs/bg7.png, the bench, the two sitters in two poses each, the sword and
    shield), the jail's eye, the owl's dictionary, the market lock, the raft,
    the metal detector and its lamps, the sleeping tower robot and the green pool's
    vase sockets images/vase1_bot.png to vase6_bot.png; the particles soul,
    sparc and vase_drop; the seated hero anim/hero_dock.json ("sit", "sleep");
  - the lava-and-ice tileset tiled/tile_stage_4.png with its tiled/tile_stage_4.tsx
    (a sample map lays its lava and ice floor on a layer of it).

The sheet frames of the same gaps are in gen_sample_art.py's FRAMES (the
block "gap art"). tools/list_missing_art.py lists what is still missing.
Only the standard library is used and the output is the same on every run:
python3 tools/gen_gap_art.py"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_sample_art import Canvas, write  # noqa: E402
from gen_screen_art import FONT, centred_text, head, panel  # noqa: E402
from gen_shop_art import good  # noqa: E402
from gen_enemy_skeletons import BIPED_SLOTS, biped_bones, biped_parts, hit_pose, skeleton, skin_of  # noqa: E402
from gen_hero_skeleton import BODY_PARTS, HERO_BONES, HERO_SLOTS, atlas, bone, hero_skin, move, region, rot, to_json  # noqa: E402
from gen_hero_skeleton import skeleton as hero_skeleton  # noqa: E402

CLEAR = (0, 0, 0, 0)
CREAM = (246, 233, 196, 255)
PAPER = (250, 244, 220, 255)
BROWN = (120, 78, 44, 255)
BROWN_DARK = (80, 50, 28, 255)
WOOD = (160, 110, 60, 255)
GOLD = (240, 196, 40, 255)
GOLD_DARK = (190, 140, 20, 255)
GREEN = (70, 160, 60, 255)
GREEN_DARK = (40, 110, 40, 255)
BLUE = (60, 90, 180, 255)
BLUE_DARK = (30, 50, 120, 255)
SKY_NIGHT = (20, 26, 60, 255)
RED = (200, 40, 40, 255)
RED_DARK = (140, 24, 24, 255)
PURPLE = (130, 70, 170, 255)
GREY = (150, 150, 160, 255)
GREY_DARK = (90, 90, 100, 255)
SILVER = (214, 218, 228, 255)
WHITE = (250, 250, 250, 255)
BLACK = (20, 20, 20, 255)
ORANGE = (240, 140, 40, 255)
YELLOW = (250, 220, 60, 255)
ICE = (170, 220, 250, 220)
ICE_DARK = (90, 150, 200, 255)
SKIN = (240, 200, 160, 255)
FUR = (230, 150, 60, 255)
FUR_DARK = (160, 90, 30, 255)
PINK = (240, 130, 170, 255)
SHADOW = (0, 0, 0, 140)

# Letters the labels need beyond the screens' set (5 x 7, one string per row).
FONT.update({
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
})


# Item pictures ---------------------------------------------------------------------
# name -> (colour, shape). Shapes of the shop's goods (round, flame, battery,
# drop, flag, bomb, gun) are drawn by gen_shop_art.good; the rest here.

ITEMS = {
    "battery": (GREEN, "battery"), "battery_robot": (ORANGE, "battery"), "cloth": (BLUE, "cloth"),
    "dict": (RED_DARK, "book"), "dict_en": (BLUE_DARK, "book"), "dive": (BLUE, "mask"),
    "gem0": (RED, "gem"), "gem1": (BLUE, "gem"), "gem2": (GREEN, "gem"), "gem3": (YELLOW, "gem"),
    "key": (GOLD, "key"), "lantern": (ORANGE, "lantern"), "pass": (BLUE, "card"), "pwd": (PAPER, "note"),
    "sensor": (GREY_DARK, "sensor"), "useless1": (GREY, "round"), "useless2": (BROWN, "round"),
    "useless3": (PURPLE, "round"), "useless4": (GREEN_DARK, "round"),
    "vase1": (BROWN, "vase"), "vase2": (RED_DARK, "vase"), "vase3": (BLUE, "vase"), "vase4": (GREEN, "vase"),
    "vase5": (PURPLE, "vase"), "vase6": (GOLD, "vase"), "water_gun": (BLUE, "gun"), "weapon1": (GREY, "stick"),
    "weapon_pipe": (SILVER, "pipe"), "weapon_spear": (GREY_DARK, "spear"), "weapon_sword": (SILVER, "sword"),
    "wire": (RED, "wire"), "wood": (WOOD, "wood"), "power_bank": (GREY_DARK, "battery"),
}
# Pictures with their own names drawn as items: file stem -> (colour, shape).
ICONS = {
    "icon_mag": (RED, "magnet"), "icon_mag_dead": (GREY, "magnet"), "icon_shield2": (PURPLE, "shield"),
    "racket": (BROWN, "racket"), "time": (BLUE, "clock"),
}
SHOP_SHAPES = {"round", "flame", "battery", "drop", "flag", "bomb", "gun"}


def item(size, fill, shape):
    """An item's picture on a `size` px square, drawn on a 96 px grid."""
    if shape in SHOP_SHAPES:
        return good(size, fill, shape)
    c = Canvas(size, size)
    s = size / 96

    def r(x, y, w, h, rgba):
        c.rect(int(x * s), int(y * s), max(1, int(w * s)), max(1, int(h * s)), rgba)

    def p(points, rgba):
        c.polygon([(x * s, y * s) for x, y in points], rgba)

    if shape == "cloth":
        p([(20, 20), (38, 12), (58, 12), (76, 20), (86, 40), (72, 46), (70, 86), (26, 86), (24, 46), (10, 40)], fill)
        r(40, 12, 16, 6, WHITE)
    elif shape == "book":
        r(18, 12, 60, 74, fill)
        r(24, 16, 50, 66, PAPER)
        r(28, 16, 46, 66, fill)
        r(36, 34, 30, 6, GOLD)
        r(36, 46, 30, 4, GOLD)
    elif shape == "mask":
        c.ellipse(48 * s, 46 * s, 36 * s, 24 * s, fill)
        c.ellipse(48 * s, 46 * s, 28 * s, 17 * s, ICE)
        r(80, 20, 8, 60, GREY_DARK)
        r(72, 72, 16, 8, GREY_DARK)
    elif shape == "gem":
        p([(48, 10), (84, 38), (48, 88), (12, 38)], fill)
        p([(48, 10), (62, 38), (48, 88), (34, 38)], WHITE[:3] + (110,))
    elif shape == "key":
        c.circle(30 * s, 48 * s, 18 * s, fill)
        c.circle(30 * s, 48 * s, 8 * s, CLEAR)
        r(46, 44, 40, 8, fill)
        r(72, 52, 6, 14, fill)
        r(82, 52, 6, 10, fill)
    elif shape == "lantern":
        r(34, 8, 28, 8, GREY_DARK)
        r(26, 16, 44, 64, GREY_DARK)
        r(32, 22, 32, 52, YELLOW)
        c.circle(48 * s, 48 * s, 10 * s, fill)
        r(30, 80, 36, 8, GREY_DARK)
    elif shape == "card":
        r(10, 24, 76, 50, fill)
        r(16, 32, 22, 26, SKIN)
        r(44, 34, 36, 5, WHITE)
        r(44, 46, 30, 5, WHITE)
    elif shape == "note":
        r(18, 10, 60, 76, fill)
        for y in (24, 38, 52, 66):
            r(26, y, 44, 4, GREY)
        r(26, 24, 14, 4, RED)
    elif shape == "sensor":
        r(26, 30, 44, 56, fill)
        c.circle(48 * s, 50 * s, 12 * s, GREEN)
        r(44, 8, 6, 22, GREY)
        c.circle(47 * s, 8 * s, 5 * s, RED)
    elif shape == "vase":
        c.ellipse(48 * s, 60 * s, 30 * s, 28 * s, fill)
        r(36, 14, 24, 24, fill)
        r(32, 10, 32, 8, BROWN_DARK)
        r(24, 58, 48, 5, GOLD)
    elif shape == "stick":
        p([(14, 78), (22, 86), (84, 22), (76, 14)], BROWN)
    elif shape == "pipe":
        p([(12, 76), (22, 86), (86, 22), (76, 12)], fill)
        p([(20, 78), (24, 82), (82, 24), (78, 20)], GREY)
    elif shape == "spear":
        p([(14, 80), (20, 86), (70, 36), (64, 30)], BROWN)
        p([(60, 26), (88, 8), (72, 38)], fill)
    elif shape == "sword":
        p([(24, 66), (30, 72), (86, 16), (80, 10)], fill)
        p([(14, 62), (34, 82), (38, 78), (18, 58)], GOLD_DARK)
        p([(10, 82), (14, 86), (26, 74), (22, 70)], BROWN)
    elif shape == "wire":
        for i in range(5):
            c.circle((28 + i * 10) * s, 48 * s, 18 * s, fill, inner=14 * s)
        r(4, 46, 14, 4, GOLD)
        r(78, 46, 14, 4, GOLD)
    elif shape == "wood":
        for y in (22, 46, 70):
            c.ellipse(48 * s, y * s, 38 * s, 10 * s, fill)
            c.circle(84 * s, y * s, 9 * s, BROWN_DARK)
    elif shape == "magnet":
        c.circle(48 * s, 44 * s, 34 * s, fill, inner=18 * s)
        r(0, 44, 96, 52, CLEAR)
        r(14, 44, 16, 30, fill)
        r(66, 44, 16, 30, fill)
        r(14, 70, 16, 12, SILVER)
        r(66, 70, 16, 12, SILVER)
    elif shape == "shield":
        p([(12, 14), (84, 14), (84, 48), (48, 88), (12, 48)], fill)
        p([(24, 24), (72, 24), (72, 46), (48, 74), (24, 46)], SILVER)
        r(44, 28, 8, 40, fill)
    elif shape == "racket":
        c.ellipse(54 * s, 36 * s, 28 * s, 24 * s, fill)
        c.ellipse(54 * s, 36 * s, 22 * s, 18 * s, GREEN[:3] + (160,))
        p([(30, 54), (38, 60), (14, 88), (6, 82)], BROWN_DARK)
    elif shape == "clock":
        c.circle(48 * s, 48 * s, 38 * s, fill)
        c.circle(48 * s, 48 * s, 31 * s, WHITE)
        r(45, 22, 6, 28, BLACK)
        r(45, 45, 22, 6, BLACK)
    else:
        c.circle(48 * s, 48 * s, 36 * s, fill)
    return c


# Panels, bars and buttons ------------------------------------------------------------

def slab(w, h, fill, edge, thickness=3):
    """A filled rectangle with an edge: a nine-slice panel or a bar."""
    return panel(w, h, fill, edge, thickness)


def rounded(w, h, fill, edge):
    c = Canvas(w, h)
    r = min(w, h) // 3
    for cx, cy in ((r, r), (w - r, r), (r, h - r), (w - r, h - r)):
        c.circle(cx, cy, r, edge)
    c.rect(r, 0, w - 2 * r, h, edge)
    c.rect(0, r, w, h - 2 * r, edge)
    inner = Canvas(w - 4, h - 4)
    r2 = max(1, r - 2)
    for cx, cy in ((r2, r2), (w - 4 - r2, r2), (r2, h - 4 - r2), (w - 4 - r2, h - 4 - r2)):
        inner.circle(cx, cy, r2, fill)
    inner.rect(r2, 0, w - 4 - 2 * r2, h - 4, fill)
    inner.rect(0, r2, w - 4, h - 4 - 2 * r2, fill)
    c.blit(inner, 2, 2)
    return c


def button(w, h, words, fill, edge, scale=3):
    c = rounded(w, h, fill, edge)
    if words:
        centred_text(c, words, scale, WHITE)
    return c


def talk_button(pressed):
    """A speech balloon with three dots: the "talk to this character" button."""
    c = Canvas(64, 64)
    body = GREY if pressed else WHITE
    c.ellipse(32, 28, 28, 20, BLACK)
    c.ellipse(32, 28, 25, 17, body)
    c.polygon([(14, 40), (10, 60), (30, 44)], BLACK)
    c.polygon([(17, 41), (14, 54), (27, 43)], body)
    for x in (20, 32, 44):
        c.circle(x, 28, 4, BLUE)
    return c


def arrow_button(size, fill):
    c = Canvas(size, size)
    c.circle(size / 2, size / 2, size / 2 - 1, fill)
    m = size / 2
    c.polygon([(m - size * 0.15, size * 0.25), (m + size * 0.25, m), (m - size * 0.15, size * 0.75)], WHITE)
    return c


def tab_button(icon):
    """The bag's tab buttons: a brown tab with an icon."""
    c = rounded(96, 72, CREAM, BROWN)
    c.blit(icon, (96 - icon.width) // 2, (72 - icon.height) // 2)
    return c


# Faces and figures ------------------------------------------------------------------

def villager_face():
    c = Canvas(128, 128)
    c.circle(64, 70, 46, SKIN)
    c.ellipse(64, 30, 50, 18, (200, 170, 90, 255))       # straw hat
    c.rect(34, 18, 60, 16, (200, 170, 90, 255))
    c.circle(48, 70, 5, BLACK)
    c.circle(80, 70, 5, BLACK)
    c.rect(50, 92, 28, 4, BROWN_DARK)
    return c


def cat_face():
    c = Canvas(128, 128)
    c.polygon([(22, 20), (50, 44), (26, 60)], FUR_DARK)
    c.polygon([(106, 20), (78, 44), (102, 60)], FUR_DARK)
    c.circle(64, 72, 44, FUR)
    c.ellipse(46, 66, 8, 10, GREEN)
    c.ellipse(82, 66, 8, 10, GREEN)
    c.ellipse(46, 66, 2, 8, BLACK)
    c.ellipse(82, 66, 2, 8, BLACK)
    c.polygon([(58, 84), (70, 84), (64, 92)], PINK)
    for dy in (-4, 4):
        c.rect(16, 90 + dy, 30, 2, BLACK)
        c.rect(82, 90 + dy, 30, 2, BLACK)
    return c


def owl_face():
    """The owl of the castles, brown with round yellow eyes."""
    c = Canvas(128, 128)
    c.polygon([(26, 18), (50, 40), (30, 52)], BROWN)
    c.polygon([(102, 18), (78, 40), (98, 52)], BROWN)
    c.circle(64, 72, 46, BROWN)
    c.circle(64, 82, 30, (200, 170, 120, 255))
    for x in (46, 82):
        c.circle(x, 62, 14, YELLOW)
        c.circle(x, 62, 6, BLACK)
    c.polygon([(58, 74), (70, 74), (64, 88)], ORANGE)
    return c


def ghost_head():
    """The long-haired ghost's face, pale in black hair."""
    c = Canvas(120, 120)
    c.ellipse(60, 64, 50, 54, BLACK)
    c.ellipse(60, 62, 30, 38, (236, 232, 226, 255))
    c.rect(28, 20, 64, 26, BLACK)
    c.circle(48, 64, 5, RED)
    c.circle(72, 64, 5, RED)
    return c


def thinking_head(worried):
    c = Canvas(140, 140)
    face = head(True)
    c.blit(face, 34, 40)
    if worried:
        c.rect(54, 72, 14, 3, BLACK)
        c.rect(74, 72, 14, 3, BLACK)
        c.rect(112, 20, 8, 30, BLUE)      # a drop of sweat
        c.circle(116, 52, 6, BLUE)
    else:
        c.circle(112, 30, 10, YELLOW)     # an idea
        c.rect(108, 40, 8, 8, GREY)
    return c


def thought_bubble():
    """A white disc with a grey rim, 102 px. The thought screen stretches it
    by its centre (50, 50, 2, 2) into the bubble, a box with round ends, and
    shows it whole, scaled down, as the small circles between head and
    bubble; every column and row through the centre is alike, so the
    stretched edges carry nothing but the rim."""
    c = Canvas(102, 102)
    c.circle(51, 51, 50, GREY_DARK)
    c.circle(51, 51, 46, WHITE)
    return c


OFFER_BLUE = (64, 70, 140, 255)
# The offer panel's stretchable centre (67, 19, 6, 4) leaves a lower-left
# corner of 67 x 91 px that keeps its size; the offer writes "X2" 36 px from
# the panel's left edge and 62 px above its bottom edge, on this coin.
OFFER_WIDTH, OFFER_HEIGHT = 140, 114
OFFER_COIN = (36, OFFER_HEIGHT - 62)


def offer_panel():
    c = slab(OFFER_WIDTH, OFFER_HEIGHT, OFFER_BLUE, GOLD, 4)
    x, y = OFFER_COIN
    c.circle(x, y, 24, GOLD_DARK)
    c.circle(x, y, 20, YELLOW)
    return c


def gift_box():
    """The wrapped gift that shakes before it opens: a red box with a gold
    ribbon and bow, 200 x 200."""
    c = Canvas(200, 200)
    c.rect(24, 84, 152, 112, RED_DARK)            # the box
    c.rect(28, 88, 144, 104, RED)
    c.rect(14, 60, 172, 30, RED_DARK)             # its lid
    c.rect(18, 64, 164, 22, RED)
    c.rect(88, 60, 24, 136, GOLD_DARK)            # the ribbon, down and across
    c.rect(92, 60, 16, 136, GOLD)
    c.rect(28, 128, 144, 16, GOLD_DARK)
    c.rect(28, 132, 144, 8, GOLD)
    for cx in (72, 128):                          # the bow's loops and knot
        c.ellipse(cx, 42, 30, 18, GOLD_DARK)
        c.ellipse(cx, 42, 22, 11, GOLD)
    c.circle(100, 50, 13, GOLD_DARK)
    c.circle(100, 50, 9, GOLD)
    return c


def hand():
    c = Canvas(48, 48)
    c.rect(18, 4, 10, 26, SKIN)
    c.rect(12, 22, 28, 22, SKIN)
    c.frame(12, 22, 28, 22, BROWN, 2)
    c.frame(18, 4, 10, 20, BROWN, 2)
    return c


def cabinet():
    c = Canvas(128, 160)
    c.rect(0, 0, 128, 160, BROWN_DARK)
    c.rect(6, 6, 56, 148, WOOD)
    c.rect(66, 6, 56, 148, WOOD)
    c.rect(52, 72, 6, 16, GOLD)
    c.rect(70, 72, 6, 16, GOLD)
    c.rect(0, 150, 128, 10, BLACK)
    return c


def ice_pillar():
    c = Canvas(64, 260)
    c.polygon([(6, 0), (58, 0), (50, 260), (32, 240), (14, 260)], ICE)
    c.polygon([(18, 0), (26, 0), (24, 220), (20, 220)], (230, 250, 255, 220))
    c.frame(0, 0, 64, 4, ICE_DARK, 2)
    return c


def village_night():
    """A village under the moon, 192 x 108, stretched over the level."""
    c = Canvas(192, 108)
    for y in range(108):
        t = y / 107
        c.rect(0, y, 192, 1, (int(14 + 30 * t), int(18 + 30 * t), int(48 + 50 * t), 255))
    c.circle(150, 22, 10, (240, 236, 200, 255))
    for x, y in ((20, 12), (60, 30), (100, 10), (176, 48), (120, 40)):
        c.put(x, y, WHITE)
    for x, w, h in ((10, 34, 22), (58, 28, 18), (104, 40, 26), (156, 30, 20)):
        c.rect(x, 96 - h, w, h, (28, 24, 34, 255))
        c.polygon([(x - 4, 96 - h), (x + w / 2, 80 - h), (x + w + 4, 96 - h)], (40, 30, 40, 255))
        c.rect(x + w // 3, 100 - h, 6, 6, (250, 210, 90, 255))
    c.rect(0, 96, 192, 12, (20, 40, 24, 255))
    return c


def robot_part(w, h, fill, eye=False):
    c = slab(w, h, fill, GREY_DARK, 4)
    if eye:
        c.rect(w // 4, h // 3, w // 2, h // 5, RED)
    return c


def signal(bars):
    c = Canvas(40, 40)
    for i in range(3):
        colour = GREEN if i < bars else GREY
        c.rect(4 + i * 12, 30 - i * 10, 8, 8 + i * 10, colour)
    return c


def star(size, fill):
    c = Canvas(size, size)
    m = size / 2
    points = []
    for i in range(10):
        radius = m - 2 if i % 2 == 0 else m * 0.42
        a = -math.pi / 2 + i * math.pi / 5
        points.append((m + radius * math.cos(a), m + radius * math.sin(a)))
    c.polygon(points, fill)
    return c


def coin(size):
    c = Canvas(size, size)
    c.circle(size / 2, size / 2, size / 2 - 1, GOLD_DARK)
    c.circle(size / 2, size / 2, size / 2 - 5, GOLD)
    return c


def tick(size):
    c = Canvas(size, size)
    c.polygon([(size * 0.1, size * 0.5), (size * 0.25, size * 0.38), (size * 0.42, size * 0.58),
               (size * 0.78, size * 0.12), (size * 0.92, size * 0.25), (size * 0.42, size * 0.85)], GREEN)
    return c


def hub_picture(kind):
    """The arcade hub's picture of each game, 112 x 112: it fits between the
    tile's title band and its price tag."""
    k = 0.7

    def z(v):
        return int(round(v * k))

    c = slab(112, 112, (40, 60, 40, 255) if kind == "snake" else (40, 40, 70, 255), GOLD, 4)
    if kind == "snake":
        for i in range(6):
            c.rect(z(30 + i * 16), z(90), z(14), z(14), GREEN)
        c.rect(z(126), z(84), z(20), z(20), GREEN_DARK)
        c.circle(z(60), z(50), z(8), RED)
    elif kind == "m3":
        colours = (RED, BLUE, GREEN, YELLOW, PURPLE, ORANGE)
        for row in range(3):
            for col in range(3):
                c.circle(z(44 + col * 36), z(44 + row * 36), z(14), colours[(row * 3 + col * 2) % 6])
    else:
        c.rect(z(110), 4, z(26), z(56) - 4, GREEN)
        c.rect(z(110), z(104), z(26), z(56) - 4, GREEN)
        c.ellipse(z(56), z(80), z(18), z(14), YELLOW)
        c.polygon([(z(72), z(78)), (z(84), z(82)), (z(72), z(86))], ORANGE)
    return c


def power_bank(part):
    if part == "bar":
        return slab(60, 14, GREEN, GREEN_DARK, 2)
    if part == "mask":
        return slab(64, 18, WHITE, WHITE, 1)
    return item(96, GREY_DARK, "battery")


# The story maps' pictures ------------------------------------------------------------

def jail_evening():
    """The bench scene's sky at dusk over a stone wall, 192 x 108, scaled to cover."""
    c = Canvas(192, 108)
    for y in range(108):
        t = y / 107
        c.rect(0, y, 192, 1, (int(40 + 60 * t), int(36 + 40 * t), int(70 + 30 * t), 255))
    c.circle(40, 26, 9, (236, 226, 200, 255))
    c.rect(0, 66, 192, 42, (70, 66, 72, 255))
    for row in range(4):
        for col in range(13):
            x = col * 16 - (8 if row % 2 else 0)
            c.frame(x, 66 + row * 10, 16, 10, (50, 46, 52, 255), 1)
    c.rect(0, 104, 192, 4, (36, 44, 30, 255))
    return c


BENCH_WIDTH = 400
BENCH_HEIGHT = 210


def bench():
    """A park bench seen from behind: the sitters rise above its backrest."""
    c = Canvas(BENCH_WIDTH, BENCH_HEIGHT)
    for x in (30, 350):
        c.rect(x, 10, 20, 200, BROWN_DARK)
    for y in (10, 56, 102):
        c.rect(10, y, 380, 34, WOOD)
        c.frame(10, y, 380, 34, BROWN_DARK, 3)
    c.rect(0, 146, 400, 14, BROWN_DARK)
    for x in (40, 340):
        c.rect(x, 160, 16, 50, GREY_DARK)
    return c


def sitter(hair, shirt, turned, hunched):
    """A figure seen from behind, 96 x 128, its bottom on the bench's backrest;
    `turned` shows a bit of face, `hunched` bends the old man forward."""
    c = Canvas(96, 128)
    top = 34 if hunched else 20
    c.rect(16, top + 36, 64, 128 - top - 36, shirt)
    c.ellipse(48, top + 40, 34, 12, shirt)
    cx = 48 + (8 if turned else 0)
    cy = top + 18 + (6 if hunched else 0)
    c.circle(cx, cy, 20, hair)
    if turned:
        c.ellipse(cx + 14, cy + 4, 7, 12, SKIN)
        c.circle(cx + 17, cy, 2, BLACK)
    return c


def eye(open_):
    """The wall's eye, 64 x 32: red iris in white, or a shut lid."""
    c = Canvas(64, 32)
    if open_:
        c.ellipse(32, 16, 30, 14, BLACK)
        c.ellipse(32, 16, 27, 11, WHITE)
        c.circle(32, 16, 9, RED)
        c.circle(32, 16, 4, BLACK)
    else:
        c.ellipse(32, 16, 30, 5, BLACK)
        c.rect(4, 15, 56, 2, GREY_DARK)
        for x in (14, 24, 34, 44):
            c.rect(x, 19, 2, 6, BLACK)
    return c


def sword_and_shield():
    """The reward of the bench scene, 200 x 200."""
    c = Canvas(200, 200)
    c.blit(item(160, PURPLE, "shield"), 6, 30)
    c.blit(item(160, SILVER, "sword"), 34, 6)
    return c


# Sockets of the market lock (centre offsets, y up) drawn where the gems sit.
LOCK_WIDTH = 256
LOCK_HEIGHT = 320
LOCK_SOCKETS = ((-42, -11), (25, -11), (-44, -92), (29, -91))


def market_lock():
    """A padlock whose body holds four gem sockets."""
    c = Canvas(LOCK_WIDTH, LOCK_HEIGHT)
    c.circle(128, 96, 78, GREY_DARK, inner=56)
    c.rect(0, 96, LOCK_WIDTH, 30, CLEAR)
    c.rect(50, 96, 22, 40, GREY_DARK)
    c.rect(184, 96, 22, 40, GREY_DARK)
    c.rect(24, 120, 208, 190, GOLD_DARK)
    c.rect(32, 128, 192, 174, GOLD)
    for dx, dy in LOCK_SOCKETS:
        x, y = LOCK_WIDTH / 2 + dx, LOCK_HEIGHT / 2 - dy
        c.circle(x, y, 28, BROWN_DARK)
        c.circle(x, y, 22, BLACK)
    c.rect(120, 276, 16, 20, BROWN_DARK)
    return c


def raft(width=256, height=64):
    """Logs bound by two ropes."""
    c = Canvas(width, height)
    for y in (14, 30, 46):
        c.rect(4, y - 8, width - 8, 16, WOOD)
        c.rect(4, y - 8, width - 8, 3, BROWN)
        c.circle(width - 6, y, 8, BROWN_DARK)
    for x in (width // 4, width * 3 // 4):
        c.rect(x, 4, 8, height - 8, (200, 180, 120, 255))
    return c


def lamp(on):
    c = Canvas(16, 16)
    c.circle(8, 8, 7, BLACK)
    c.circle(8, 8, 6, (255, 60, 40, 255) if on else (100, 30, 30, 255))
    if on:
        c.circle(6, 6, 2, (255, 220, 200, 255))
    return c


def metal_detector():
    """The forest's walk-through detector, 128 x 192: a grey arch whose
    crossbar holds the dark plate behind the three lamps (their centres 48 px
    above the picture's, at -30, -6 and 18 px across)."""
    c = Canvas(128, 192)
    c.rect(8, 28, 24, 164, GREY_DARK)            # the posts
    c.rect(96, 28, 24, 164, GREY_DARK)
    c.rect(12, 32, 16, 160, GREY)
    c.rect(100, 32, 16, 160, GREY)
    c.rect(0, 184, 40, 8, BLACK)                 # their feet
    c.rect(88, 184, 40, 8, BLACK)
    c.rect(4, 20, 120, 44, GREY_DARK)            # the crossbar
    c.rect(8, 24, 112, 36, SILVER)
    c.rect(20, 36, 76, 24, BLACK)                # the lamps' plate
    for y in (80, 104, 128, 152):                # the sensor strips inside the posts
        c.rect(28, y, 4, 12, BLUE)
        c.rect(96, y, 4, 12, BLUE)
    return c


def sleeping_robot():
    """The tower robot slumped, eyes shut, 128 x 96."""
    c = Canvas(128, 96)
    c.rect(20, 40, 88, 50, GREY)
    c.frame(20, 40, 88, 50, GREY_DARK, 4)
    c.rect(36, 8, 56, 36, SILVER)
    c.frame(36, 8, 56, 36, GREY_DARK, 3)
    c.rect(46, 24, 12, 3, BLACK)
    c.rect(70, 24, 12, 3, BLACK)
    c.rect(62, 0, 4, 8, GREY_DARK)
    c.rect(0, 80, 40, 14, GREY_DARK)
    c.rect(88, 80, 40, 14, GREY_DARK)
    for x, y, r in ((100, 10, 4), (110, 4, 3), (118, 0, 2)):
        c.circle(x, y, r, WHITE)          # a sleeper's bubbles
    return c


def vase_bottom(fill):
    """The pool's socket for a vase, 64 x 32: the vase's foot in its colour."""
    c = Canvas(64, 32)
    c.ellipse(32, 20, 30, 11, BROWN_DARK)
    c.ellipse(32, 16, 24, 9, fill)
    c.rect(12, 14, 40, 3, GOLD)
    return c


def pictures():
    images = {}
    for name, (fill, shape) in ITEMS.items():
        images["items_%s.png" % name] = item(96, fill, shape)
        images["items_%s_big.png" % name] = item(180, fill, shape)
    images["items_dict_big_en.png"] = images.pop("items_dict_en_big.png")
    images["items_battery_flash.png"] = item(96, YELLOW, "battery")
    images["icons_battery_content.png"] = slab(40, 56, GREEN, GREEN_DARK, 2)
    for name, (fill, shape) in ICONS.items():
        images[name + ".png"] = item(96, fill, shape)
        images[name + "_big.png"] = item(180, fill, shape)
    images.pop("time_big.png")
    images["items_power_bank_bar.png"] = power_bank("bar")
    images["items_power_bank_mask.png"] = power_bank("mask")
    images["items_depo.png"] = item(96, BROWN, "vase")
    images.update({
        # Stretched panels: twice the cap inset plus the centre, or more.
        "battery_bar.png": slab(8, 8, GREEN, GREEN_DARK, 2),
        "battery_track.png": slab(8, 8, GREY_DARK, BLACK, 2),
        "round_rect.png": rounded(28, 28, CREAM, BROWN),
        "shield_rect1.png": slab(12, 12, GREY_DARK, BLACK, 2),
        "shield_rect2.png": slab(12, 12, PURPLE, (90, 40, 120, 255), 2),
        "rrect1.png": rounded(60, 28, GOLD, BROWN),
        "items_bg.png": slab(80, 80, CREAM, BROWN, 6),
        "items_slot.png": slab(64, 64, (236, 220, 180, 255), BROWN, 3),
        "items_slot_hilite.png": slab(64, 64, (255, 240, 170, 255), GOLD, 4),
        "npc_dialog_bg.png": slab(16, 16, (30, 30, 40, 220), WHITE, 2),
        "paper_bg.png": slab(40, 40, PAPER, (200, 180, 130, 255), 3),
        "sign.png": slab(40, 40, WOOD, BROWN_DARK, 5),
        "sign_pole.png": slab(18, 18, BROWN, BROWN_DARK, 3),
        "mission_entry_bg.png": rounded(400, 70, CREAM, BROWN),
        "mission_entry_bg_down.png": rounded(400, 70, (222, 200, 150, 255), BROWN_DARK),
        "dd_bg.png": slab(48, 48, (60, 50, 90, 255), GOLD, 6),
        "dd_bg2.png": slab(48, 36, RED, RED_DARK, 3),
        # Dark, so that the offer's pale yellow words read on it; the dark
        # brown "X2" stands on the coin in its lower-left corner.
        "dk_bg.png": offer_panel(),
        "stage_gift_dialog.png": gift_box(),
        "retry_reward_bg.png": slab(48, 48, CREAM, GOLD_DARK, 6),
        # Buttons: nine-slice skins (16 px caps) the title stretches to fit.
        "button_up.png": button(48, 48, "", GREEN, GREEN_DARK),
        "button_down.png": button(48, 48, "", GREEN_DARK, BLACK),
        "button_up2.png": button(48, 48, "", BLUE, BLUE_DARK),
        "button_down2.png": button(48, 48, "", BLUE_DARK, BLACK),
        "button_up3.png": button(48, 48, "", RED, RED_DARK),
        "button_down3.png": button(48, 48, "", RED_DARK, BLACK),
        "talk_btn.png": talk_button(False),
        "talk_btn_down.png": talk_button(True),
        "next_btn.png": arrow_button(64, GREEN),
        "items_item_btn.png": tab_button(item(48, ORANGE, "round")),
        # The weapons tab ("armor") shows a sword, the equipment tab a shield.
        "items_armor_btn.png": tab_button(item(48, SILVER, "sword")),
        "items_equipment_btn.png": tab_button(item(48, PURPLE, "shield")),
        # Icons and figures.
        "battery_icon.png": item(48, GREEN, "battery"),
        "battery_icon_pct.png": slab(20, 32, GREEN, GREEN, 1),
        "coin_retry.png": coin(48),
        "star_hilite.png": star(64, (255, 240, 140, 255)),
        "mission_icon.png": item(64, PAPER, "note"),
        "mission_tick.png": tick(48),
        "sensor_sig1.png": signal(1),
        "sensor_sig2.png": signal(2),
        "hand.png": hand(),
        "e3_head.png": ghost_head(),
        "villager_face.png": villager_face(),
        "cat_icon.png": cat_face(),
        "owl_icon.png": owl_face(),
        "hero_think_head.png": thinking_head(False),
        "hero_think_head2.png": thinking_head(True),
        "hero_think_circ.png": thought_bubble(),
        "cabinet.png": cabinet(),
        "ice_pilar.png": ice_pillar(),
        "pr_head.png": robot_part(60, 50, SILVER, eye=True),
        "pr_body.png": robot_part(70, 80, GREY),
        "pr_leg.png": robot_part(50, 50, GREY_DARK),
        "pause_img.png": labelled(260, 80, "PAUSE", BLUE, BLUE_DARK),
        "please_wait.png": labelled(300, 70, "PLEASE WAIT", GREY_DARK, BLACK),
        "dingdong.png": labelled(320, 80, "DING DONG", PURPLE, GOLD),
        "dk.png": labelled(120, 40, "DK", GOLD, BROWN),
        "dd_snake.png": hub_picture("snake"),
        "dd_m3.png": hub_picture("m3"),
        "dd_flappy.png": hub_picture("flappy"),
        # The dev scene's pictures.
        "bg.png": village_night(),
        "img1.png": coin(64),
        "img2.png": star(64, RED),
        # The story maps' pictures.
        "bench.png": bench(),
        "bench_c1A.png": sitter(BROWN_DARK, RED, False, False),
        "bench_c1B.png": sitter(BROWN_DARK, RED, True, False),
        "bench_c2A.png": sitter(SILVER, GREY_DARK, False, True),
        "bench_c2B.png": sitter(SILVER, GREY_DARK, True, True),
        "dictionary.png": item(128, RED_DARK, "book"),
        "eye_open.png": eye(True),
        "eye_close.png": eye(False),
        "market_lock.png": market_lock(),
        "metal_detector.png": metal_detector(),
        "raft.png": raft(),
        "red_off.png": lamp(False),
        "red_on.png": lamp(True),
        "robot1_sleep.png": sleeping_robot(),
        "sword_shield.png": sword_and_shield(),
    })
    for n in range(1, 7):
        images["vase%d_bot.png" % n] = vase_bottom(ITEMS["vase%d" % n][0])
    for name, picture in sorted(images.items()):
        write("images/" + name, picture.png())
    write("bgs/bg_village_dark.jpg", village_night().png())
    write("bgs/bg7.png", jail_evening().png())


def labelled(w, h, words, fill, edge):
    c = rounded(w, h, fill, edge)
    centred_text(c, words, 4 if len(words) < 8 else 3, WHITE)
    return c


# Particle files -----------------------------------------------------------------------
# name -> (start rgba, finish rgba, start size, finish size, speed, angle, gravity y,
#          lifespan, max particles, duration); duration -1 runs for ever.

PARTICLES = {
    "explosion": ((1.0, 0.8, 0.2, 1.0), (0.6, 0.1, 0.0, 0.0), 40, 8, 160, 90, 0, 0.5, 60, 0.2),
    "fire": ((1.0, 0.6, 0.1, 1.0), (0.9, 0.1, 0.0, 0.0), 20, 4, 50, 90, 30, 0.5, 40, -1),
    "frozen": ((0.7, 0.9, 1.0, 1.0), (0.4, 0.7, 1.0, 0.0), 14, 4, 60, 90, -40, 0.6, 30, 0.3),
    "gift": ((1.0, 0.9, 0.3, 1.0), (1.0, 0.5, 0.8, 0.0), 16, 4, 120, 90, -120, 1.0, 60, 0.5),
    "kame": ((0.4, 0.8, 1.0, 1.0), (0.8, 0.95, 1.0, 0.0), 30, 10, 20, 0, 0, 0.4, 40, -1),
    "kame_item": ((0.3, 0.7, 1.0, 0.8), (0.9, 1.0, 1.0, 0.0), 12, 2, 30, 90, 20, 0.8, 20, -1),
    "kame_start": ((0.3, 0.7, 1.0, 1.0), (1.0, 1.0, 1.0, 0.0), 24, 6, 60, 90, 0, 0.4, 40, 0.5),
    "lava_smoke": ((0.4, 0.3, 0.3, 0.7), (0.2, 0.2, 0.2, 0.0), 20, 40, 20, 90, 10, 1.5, 20, -1),
    "skull_fire": ((0.3, 1.0, 0.4, 1.0), (0.1, 0.4, 0.1, 0.0), 18, 4, 40, 90, 20, 0.6, 30, -1),
    "vanish": ((1.0, 1.0, 1.0, 1.0), (0.8, 0.8, 1.0, 0.0), 20, 2, 80, 90, 0, 0.5, 40, 0.2),
    # A freed soul's glow, the colosseum's combo sparks, a vase's splash.
    "soul": ((0.6, 1.0, 0.8, 0.9), (0.9, 1.0, 1.0, 0.0), 24, 6, 20, 90, 30, 0.8, 30, -1),
    "sparc": ((1.0, 0.95, 0.5, 1.0), (1.0, 0.4, 0.1, 0.0), 10, 2, 200, 90, -200, 0.4, 50, -1),
    "vase_drop": ((0.5, 0.9, 0.5, 0.9), (0.7, 1.0, 0.8, 0.0), 14, 4, 140, 90, -300, 0.6, 40, -1),
}


def particle_file(start, finish, size, end_size, speed, angle, gravity, life, count, duration):
    rows = [("angle", "real", angle), ("angleVariance", "real", 180 if speed > 100 else 20),
            ("blendFuncDestination", "integer", 1), ("blendFuncSource", "integer", 770),
            ("duration", "real", duration), ("emitterType", "integer", 0),
            ("finishColorAlpha", "real", finish[3]), ("finishColorBlue", "real", finish[2]),
            ("finishColorGreen", "real", finish[1]), ("finishColorRed", "real", finish[0]),
            ("finishParticleSize", "real", end_size), ("gravityx", "real", 0), ("gravityy", "real", gravity),
            ("maxParticles", "integer", count), ("particleLifespan", "real", life),
            ("particleLifespanVariance", "real", round(life / 3, 2)), ("positionType", "integer", 1),
            ("sourcePositionVariancex", "real", 6), ("sourcePositionVariancey", "real", 4),
            ("speed", "real", speed), ("speedVariance", "real", round(speed / 4, 1)),
            ("startColorAlpha", "real", start[3]), ("startColorBlue", "real", start[2]),
            ("startColorGreen", "real", start[1]), ("startColorRed", "real", start[0]),
            ("startParticleSize", "real", size), ("startParticleSizeVariance", "real", size // 3),
            ("textureFileName", "string", "particle_texture.png")]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', ' <dict>']
    lines += ["  <key>%s</key><%s>%s</%s>" % (key, kind, value, kind) for key, kind, value in rows]
    lines += [" </dict>", "</plist>", ""]
    return "\n".join(lines).encode()


def soft_dot(size, hard=False):
    c = Canvas(size, size)
    m = size / 2
    for y in range(size):
        for x in range(size):
            d = ((x + 0.5 - m) ** 2 + (y + 0.5 - m) ** 2) ** 0.5 / m
            if d < 1:
                a = 255 if hard else int(255 * (1 - d) ** 1.5)
                c.put(x, y, (255, 255, 255, a))
    return c


def particles():
    for name, row in PARTICLES.items():
        write("particles/%s.plist" % name, particle_file(*row))
    write("particles/particle_texture.png", soft_dot(32).png())
    write("particles/particle_texture2.png", soft_dot(16).png())
    write("particles/particle_texture3.png", soft_dot(64).png())
    write("particles/circle.png", soft_dot(32, hard=True).png())


# Lava-and-ice tileset ----------------------------------------------------------------
# 16 columns x 5 rows of 64 px tiles; only two are drawn: 8 an ice floor (a
# frozen crust over the ground) and 75 lava, the id the level turns into
# moving lava strips for this tileset's picture name.
LAVA_TILESET_COLUMNS = 16
LAVA_TILESET_ROWS = 5
TILE = 64


def tile_ice(c):
    c.rect(0, 0, TILE, TILE, (150, 200, 235, 255))
    c.rect(0, 0, TILE, 10, (220, 240, 255, 255))
    for x, y in ((8, 22), (30, 40), (46, 18)):
        c.rect(x, y, 12, 3, (200, 230, 250, 255))


def tile_lava(c):
    c.rect(0, 8, TILE, TILE - 8, (200, 60, 20, 255))
    c.rect(0, 6, TILE, 6, (255, 200, 60, 255))
    for cx, cy in ((14, 30), (44, 46)):
        c.circle(cx, cy, 5, (240, 120, 30, 255))


def lava_tileset():
    canvas = Canvas(LAVA_TILESET_COLUMNS * TILE, LAVA_TILESET_ROWS * TILE)
    for local_id, draw in ((8, tile_ice), (75, tile_lava)):
        piece = Canvas(TILE, TILE)
        draw(piece)
        canvas.blit(piece, (local_id % LAVA_TILESET_COLUMNS) * TILE, (local_id // LAVA_TILESET_COLUMNS) * TILE)
    write("tiled/tile_stage_4.png", canvas.png())
    write("tiled/tile_stage_4.tsx", (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<tileset version="1.10" name="tile_stage_4" tilewidth="64" tileheight="64" tilecount="%d" columns="%d">\n'
        ' <image source="tile_stage_4.png" width="%d" height="%d"/>\n'
        '</tileset>\n' % (LAVA_TILESET_COLUMNS * LAVA_TILESET_ROWS, LAVA_TILESET_COLUMNS,
                          LAVA_TILESET_COLUMNS * TILE, LAVA_TILESET_ROWS * TILE)).encode())


# Skeletons ----------------------------------------------------------------------------
# Bipeds of the enemies' generator: origin at the character's feet unless noted.

VILLAGER_SHIRT = "5a8a3aff"
VILLAGER_TROUSERS = "3a3a5aff"
VILLAGER_SKIN = "f0c8a0ff"
HAT = "c8aa5aff"
BASKET = "8a5a2aff"
EYE_DARK = "202020ff"
DOLL_DRESS = "e8e4dcff"
DOLL_HAIR = "141418ff"
DOLL_FACE = "f4f0ecff"
GHOST = "ecebe4ff"
GHOST_DARK = "b8b4aaff"
CAT_FUR = "e6963cff"
CAT_DARK = "a05a1eff"


def breathe(duration, bone_name="body", lift=2):
    return {bone_name: move((0, 0, 0), (duration / 2, 0, lift), (duration, 0, 0))}


def villager():
    """A villager in a straw hat with a basket; dark eyes, not a ghost's red."""
    anims = {"idle": (1.6, merge_poses(breathe(1.6), {"head": rot((0, 0), (0.8, 4), (1.6, 0))}), ())}
    write_biped("villager", 96, 0, anims, VILLAGER_SHIRT, VILLAGER_TROUSERS, VILLAGER_SKIN,
                region(14, 12, BASKET, y=-4), eye=EYE_DARK, hat=region(40, 8, HAT, y=22))


def doll():
    anims = {
        "idle": (1.2, breathe(1.2), ()),
        "jump": (0.6, {"body": move((0, 0, 0), (0.3, 0, 24), (0.6, 0, 0)),
                       "arm_l": rot((0, 0), (0.3, 60), (0.6, 0))}, ()),
        "attack": (0.6, {"arm_r": rot((0, 0), (0.2, 140), (0.35, -30), (0.6, 0))}, ()),
        "sharpen": (1.0, {"arm_r": rot((0, 40), (0.25, 70), (0.5, 40), (0.75, 70), (1.0, 40))}, ()),
        "attacked": (0.5, hit_pose(0.5), ()),
    }
    write_biped("enemy3_doll", 90, -30, anims, DOLL_DRESS, DOLL_HAIR, DOLL_FACE, region(26, 4, "c8d0d8ff", x=12))


def enemy_icon():
    anims = {"idle": (1.2, breathe(1.2, lift=4), ())}
    write_biped("enemy_icon", 100, -40, anims, GHOST, GHOST_DARK, GHOST, region(8, 8, GHOST_DARK))


# The colosseum's musician: a long-haired ghost in white strumming a lute,
# drawn at the centre of its 120 x 160 box at scale 1.2, so its feet stand
# 66 px below the root. It only ever dances.
MUSICIAN_HEIGHT = 130
MUSICIAN_FEET = -66
MUSICIAN_DRESS = "f2f0e8ff"
MUSICIAN_HAIR = "141418ff"
MUSICIAN_FACE = "e8e4dcff"
LUTE = "b07a3aff"


def musician():
    strum = {"arm_r": rot((0, -20), (0.15, 10), (0.3, -20), (0.45, 10), (0.6, -20)),
             "arm_l": rot((0, 30), (0.6, 40), (1.2, 30))}
    sway = {"body": rot((0, -6), (0.6, 6), (1.2, -6)), "head": rot((0, 8), (0.6, -8), (1.2, 8))}
    bounce = {"root": move((0, 0, 0), (0.3, 0, 6), (0.6, 0, 0), (0.9, 0, 6), (1.2, 0, 0))}
    anims = {"dance": (1.2, merge_poses(sway, strum, bounce), ())}
    parts = biped_parts(MUSICIAN_HEIGHT, MUSICIAN_DRESS, MUSICIAN_HAIR, MUSICIAN_FACE,
                        region(34, 14, LUTE, x=10))
    parts["eye"] = region(MUSICIAN_HEIGHT * 0.2, MUSICIAN_HEIGHT * 0.12, MUSICIAN_HAIR, x=-6, y=4)
    slots = list(BIPED_SLOTS)
    text, picture = atlas("enemy3_music.png", parts)
    write("anim/enemy3_music.atlas", text)
    write("anim/enemy3_music.png", picture)
    skin = skin_of(slots, parts)
    data = skeleton("enemy3_music", biped_bones(MUSICIAN_FEET, MUSICIAN_HEIGHT), slots, skin, anims,
                    MUSICIAN_HEIGHT * 0.4, MUSICIAN_HEIGHT)
    data["skins"] = {"default": skin, "white": skin}
    write("anim/enemy3_music.json", to_json(data))


def merge_poses(*poses):
    out = {}
    for pose in poses:
        for name, timelines in pose.items():
            out.setdefault(name, {}).update(timelines)
    return out


def write_biped(name, height, feet, anims, body, dark, head_colour, held, eye=None, hat=None):
    parts = biped_parts(height, body, dark, head_colour, held)
    slots = list(BIPED_SLOTS)
    if eye:
        parts["eye"] = region(height * 0.08, height * 0.04, eye, x=height * 0.06, y=height * 0.1)
    if hat:
        parts["hat"] = hat
        slots.append(("hat", "head", "hat"))
    text, picture = atlas(name + ".png", parts)
    write("anim/%s.atlas" % name, text)
    write("anim/%s.png" % name, picture)
    write("anim/%s.json" % name, to_json(skeleton(name, biped_bones(feet, height), slots, skin_of(slots, parts),
                                                  anims, height * 0.4, height)))


# The NPC draws its skeleton at the feet line of a 128 px body; the sample
# maps' cat objects are 64 px tall, so the cat's root stands 38 px above that
# line, on the object's bottom.
CAT_LIFT = 38
CAT_BONES = [bone("root", y=CAT_LIFT), bone("body", "root", y=14), bone("head", "body", x=16, y=8),
             bone("tail", "body", x=-16, y=2, rotation=120),
             bone("leg_f", "root", x=10, y=10, rotation=-90), bone("leg_b", "root", x=-10, y=10, rotation=-90)]
CAT_SLOTS = [("tail", "tail", "tail"), ("leg_b", "leg_b", "leg"), ("leg_f", "leg_f", "leg"),
             ("body", "body", "body"), ("head", "head", "head"), ("ear", "head", "ear"), ("eye", "head", "eye")]
CAT_PARTS = {"tail": region(26, 5, CAT_DARK, x=13), "leg": region(12, 5, CAT_DARK, x=6),
             "body": region(40, 18, CAT_FUR), "head": region(18, 16, CAT_FUR, y=4),
             "ear": region(14, 5, CAT_DARK, y=13), "eye": region(4, 4, "40a040ff", x=4, y=6)}
CAT_ANIMATIONS = {"idle": (2.0, {"tail": rot((0, 0), (1.0, 20), (2.0, 0)), "body": move((0, 0, 0), (1.0, 0, 1),
                                                                                      (2.0, 0, 0))}, ())}


def cat():
    """The cat sits on the NPC's feet line (the NPC places skeletons there)."""
    text, picture = atlas("cat.png", CAT_PARTS)
    write("anim/cat.atlas", text)
    write("anim/cat.png", picture)
    write("anim/cat.json", to_json(skeleton("cat", CAT_BONES, CAT_SLOTS, skin_of(CAT_SLOTS, CAT_PARTS),
                                            CAT_ANIMATIONS, 44, 32)))


# The water plants a map places by the names sw1, sw2 and sw3: a stalk of
# three segments rooted at the object's bottom, swaying in "idle".
SEAWEED = (("sw1", 60, "3e8a3aff"), ("sw2", 90, "2e7a52ff"), ("sw3", 120, "5a9a2aff"))


def seaweed(name, height, colour):
    step = height / 3
    bones = [bone("root"), bone("s1", "root", rotation=90), bone("s2", "s1", x=step), bone("s3", "s2", x=step)]
    slots = [("s1", "s1", "stalk"), ("s2", "s2", "stalk"), ("s3", "s3", "tip")]
    parts = {"stalk": region(step + 2, 10, colour, x=step / 2), "tip": region(step, 14, colour, x=step / 2)}
    sway = {"s1": rot((0, -6), (1.0, 6), (2.0, -6)), "s2": rot((0, -10), (1.0, 10), (2.0, -10)),
            "s3": rot((0, -14), (1.0, 14), (2.0, -14))}
    text, picture = atlas(name + ".png", parts)
    write("anim/%s.atlas" % name, text)
    write("anim/%s.png" % name, picture)
    write("anim/%s.json" % name, to_json(skeleton(name, bones, slots, skin_of(slots, parts),
                                                  {"idle": (2.0, sway, ())}, 16, height)))


OWL_FEATHER = "8a6a44ff"
OWL_DARK = "5a4028ff"
OWL_BONES = [bone("root"), bone("body", "root", y=30), bone("head", "body", y=34),
             bone("wing_l", "body", x=-20, y=10, rotation=-100), bone("wing_r", "body", x=20, y=10, rotation=-80)]
OWL_SLOTS = [("wing_l", "wing_l", "wing"), ("wing_r", "wing_r", "wing"), ("body", "body", "body"),
             ("head", "head", "head"), ("eyes", "head", "eyes"), ("beak", "head", "beak")]
OWL_PARTS = {"wing": region(34, 12, OWL_DARK, x=16), "body": region(40, 56, OWL_FEATHER),
             "head": region(36, 30, OWL_FEATHER), "eyes": region(26, 10, "f4d040ff", y=2),
             "beak": region(6, 8, "e09030ff", y=-8)}
OWL_ANIMATIONS = {"idle": (1.6, {"head": rot((0, 0), (0.8, 8), (1.6, 0)),
                                 "wing_l": rot((0, 0), (0.8, -6), (1.6, 0)),
                                 "wing_r": rot((0, 0), (0.8, 6), (1.6, 0))}, ()),
                  # Flying in place: the body bobs (a carried picture follows
                  # its bone) while the wings beat twice a cycle.
                  "idle_fly": (0.8, {"body": move((0, 0, 0), (0.4, 0, 8), (0.8, 0, 0)),
                                     "wing_l": rot((0, 0), (0.2, -40), (0.4, 0), (0.6, -40), (0.8, 0)),
                                     "wing_r": rot((0, 0), (0.2, 40), (0.4, 0), (0.6, 40), (0.8, 0))}, ())}


def owl():
    """The owl stands on its body's bottom, where the NPC puts the root."""
    text, picture = atlas("owl.png", OWL_PARTS)
    write("anim/owl.atlas", text)
    write("anim/owl.png", picture)
    write("anim/owl.json", to_json(skeleton("owl", OWL_BONES, OWL_SLOTS, skin_of(OWL_SLOTS, OWL_PARTS),
                                            OWL_ANIMATIONS, 50, 100)))


# The hero seated on the dock while the raft is built: the hero's bones and
# body without a weapon. The level puts the root 10 px below the hero's
# (whose feet are 31 px below it), so the seat, on the ground, is 21 px down.
DOCK_SEAT = -21
DOCK_SLOTS = [row for row in HERO_SLOTS if row[0] not in ("shield", "shield2", "weapon")]
DOCK_SITTING = {"root": move((0, 0, DOCK_SEAT)), "leg_front": rot((0, 90)), "leg_back": rot((0, 80)),
                "arm_front": rot((0, 50)), "arm_back": rot((0, 40))}
DOCK_ANIMATIONS = {
    "sit": (2.0, merge_poses(DOCK_SITTING, {"head": rot((0, 0), (1.0, 6), (2.0, 0))}), ()),
    "sleep": (2.0, merge_poses(DOCK_SITTING, {"torso": rot((0, -10), (1.0, -14), (2.0, -10)),
                                              "head": rot((0, -30), (1.0, -36), (2.0, -30))}), ()),
}


def hero_dock():
    parts = {name: BODY_PARTS[name] for name in ("body", "head", "hair", "eye", "arm", "leg", "foot")}
    text, picture = atlas("hero_dock.png", parts)
    write("anim/hero_dock.atlas", text)
    write("anim/hero_dock.png", picture)
    write("anim/hero_dock.json", to_json(hero_skeleton("hero_dock", HERO_BONES, DOCK_SLOTS, hero_skin(DOCK_SLOTS),
                                                       DOCK_ANIMATIONS, 48, 80, {})))


def skeletons():
    owl()
    for row in SEAWEED:
        seaweed(*row)
    villager()
    doll()
    enemy_icon()
    musician()
    cat()
    hero_dock()


def main():
    pictures()
    particles()
    lava_tileset()
    skeletons()


if __name__ == "__main__":
    main()
