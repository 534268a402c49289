#!/usr/bin/env python3
"""Draws the sample pictures of the stage level-select screens (level, boss
and bonus icons, the marker, gifts, badges, the top bar) and of the coin
shops (cards, buttons, panels, roofs, logos, page controls, discount
pictures, the help panel and the goods' icons) as simple shapes, and writes
them under resources/images/. Only the standard library is used, and the
output is the same on every run: python3 tools/gen_shop_art.py"""
from gen_sample_art import Canvas, write
from gen_screen_art import centred_text, panel

CREAM = (246, 233, 196, 255)
BROWN = (120, 78, 44, 255)
BROWN_DARK = (80, 50, 28, 255)
GOLD = (240, 196, 40, 255)
GOLD_DARK = (190, 140, 20, 255)
GREEN = (70, 160, 60, 255)
GREEN_DARK = (40, 110, 40, 255)
RED = (200, 40, 40, 255)
RED_DARK = (140, 24, 24, 255)
BLUE = (60, 90, 180, 255)
PURPLE = (130, 70, 170, 255)
PURPLE_DARK = (90, 40, 120, 255)
GREY = (150, 150, 160, 255)
GREY_DARK = (100, 100, 110, 255)
WHITE = (250, 250, 250, 255)
BLACK = (20, 20, 20, 255)
ORANGE = (240, 140, 40, 255)
YELLOW = (250, 220, 60, 255)


def disc(size, fill, edge):
    c = Canvas(size, size)
    c.circle(size / 2, size / 2, size / 2 - 1, edge)
    c.circle(size / 2, size / 2, size / 2 - 6, fill)
    return c


def glow(size, alpha):
    c = Canvas(size, size)
    for r in range(size // 2, 0, -3):
        a = int(alpha * (1 - r / (size / 2)))
        c.circle(size / 2, size / 2, r, (255, 250, 200, max(a, 8)))
    return c


def boss_icon(fill, edge):
    c = disc(96, fill, edge)
    c.polygon([(24, 62), (24, 34), (36, 48), (48, 28), (60, 48), (72, 34), (72, 62)], GOLD)
    return c


def marker():
    c = Canvas(48, 64)
    c.circle(24, 20, 18, RED)
    c.circle(24, 20, 8, WHITE)
    c.polygon([(8, 28), (40, 28), (24, 62)], RED)
    return c


def dialog_frame():
    """The framed dialog: the 409 columns left of the stretching centre and
    the 62 rows above it keep their size, and the title sits 218 px from the
    left edge and 27 px below the top, so the title plate is drawn there;
    the right border is kept narrow so that the left part is never squeezed
    in dialogs 430 px wide or more."""
    c = panel(409 + 4 + 14, 62 + 4 + 14, CREAM, BROWN, 6)
    c.rect(48, 6, 340, 44, BROWN)
    c.rect(50, 8, 336, 40, (222, 200, 150, 255))
    return c


def gradient(w, h):
    c = Canvas(w, h)
    for y in range(h):
        c.rect(0, y, w, 1, (0, 0, 0, int(150 * (1 - y / h))))
    return c


def gift(body, ribbon):
    c = Canvas(64, 64)
    c.rect(6, 22, 52, 38, body)
    c.rect(2, 14, 60, 10, body)
    c.rect(28, 14, 8, 46, ribbon)
    c.circle(24, 10, 7, ribbon, inner=3)
    c.circle(40, 10, 7, ribbon, inner=3)
    return c


def badge(kind):
    c = Canvas(40, 40)
    if kind == "time":
        c.circle(20, 20, 18, WHITE)
        c.circle(20, 20, 18, BLACK, inner=16)
        c.rect(19, 8, 3, 13, BLACK)
        c.rect(19, 19, 10, 3, BLACK)
    elif kind == "hit":
        c.circle(13, 15, 9, RED)
        c.circle(27, 15, 9, RED)
        c.polygon([(4, 18), (36, 18), (20, 36)], RED)
    elif kind == "coin":
        c.circle(20, 20, 17, GOLD_DARK)
        c.circle(20, 20, 13, GOLD)
    elif kind == "coinbomb":
        c.circle(20, 23, 15, BLACK)
        c.circle(20, 23, 7, GOLD)
        c.rect(18, 2, 4, 8, ORANGE)
    elif kind == "enemy1":
        c.ellipse(20, 18, 14, 16, WHITE)
        c.rect(6, 18, 28, 18, WHITE)
        c.circle(15, 16, 3, BLACK)
        c.circle(25, 16, 3, BLACK)
    else:
        c.ellipse(18, 24, 14, 11, YELLOW)
        c.circle(26, 12, 8, YELLOW)
        c.polygon([(32, 10), (40, 13), (32, 16)], ORANGE)
        c.circle(27, 10, 2, BLACK)
    return c


def roof(w, h, a, b):
    c = Canvas(w, h)
    stripe = w // 4
    for i in range(4):
        c.rect(i * stripe, 0, stripe, h - 10, a if i % 2 == 0 else b)
    for i in range(7):
        c.circle(i * w / 6, h - 12, 10, a if i % 2 == 0 else b)
    return c


def arrow_left(w, h, fill):
    c = Canvas(w, h)
    c.polygon([(w - 6, 4), (w - 6, h - 4), (6, h / 2)], fill)
    return c


def shield(size):
    c = Canvas(size, size)
    s = size / 96
    c.polygon([(10 * s, 10 * s), (86 * s, 10 * s), (80 * s, 60 * s), (48 * s, 90 * s), (16 * s, 60 * s)], BLUE)
    c.polygon([(24 * s, 22 * s), (72 * s, 22 * s), (68 * s, 56 * s), (48 * s, 76 * s), (28 * s, 56 * s)], GREY)
    return c


GOODS = {
    "food": (ORANGE, "round"), "kame": (RED, "flame"), "battery_green": (GREEN, "battery"),
    "water": (BLUE, "drop"), "cemi": (PURPLE, "round"), "cp": (RED_DARK, "flag"),
    "bomb": (BLACK, "bomb"), "poison": (GREEN_DARK, "drop"), "kooli": (YELLOW, "round"),
}


def good(size, fill, shape):
    c = Canvas(size, size)
    s = size / 96
    if shape == "flame":
        c.polygon([(48 * s, 6 * s), (80 * s, 60 * s), (48 * s, 90 * s), (16 * s, 60 * s)], fill)
        c.polygon([(48 * s, 40 * s), (64 * s, 66 * s), (48 * s, 82 * s), (32 * s, 66 * s)], YELLOW)
    elif shape == "battery":
        c.rect(int(24 * s), int(20 * s), int(48 * s), int(70 * s), fill)
        c.rect(int(38 * s), int(10 * s), int(20 * s), int(10 * s), GREY)
    elif shape == "drop":
        c.circle(48 * s, 60 * s, 28 * s, fill)
        c.polygon([(48 * s, 6 * s), (74 * s, 52 * s), (22 * s, 52 * s)], fill)
    elif shape == "flag":
        c.rect(int(26 * s), int(8 * s), int(6 * s), int(82 * s), BROWN)
        c.polygon([(32 * s, 10 * s), (80 * s, 26 * s), (32 * s, 44 * s)], fill)
    elif shape == "bomb":
        c.circle(48 * s, 56 * s, 32 * s, fill)
        c.rect(int(44 * s), int(12 * s), int(8 * s), int(14 * s), ORANGE)
    elif shape == "gun":
        c.rect(int(10 * s), int(30 * s), int(70 * s), int(22 * s), fill)
        c.rect(int(22 * s), int(50 * s), int(18 * s), int(34 * s), fill)
        c.rect(int(78 * s), int(36 * s), int(10 * s), int(10 * s), GREY)
    else:
        c.circle(48 * s, 50 * s, 36 * s, fill)
        c.circle(40 * s, 40 * s, 10 * s, WHITE)
    return c


def main():
    images = {
        "level_icon.png": disc(72, BROWN, GOLD),
        "level_icon_down.png": disc(72, BROWN_DARK, GOLD_DARK),
        "level_icon_disable.png": disc(72, GREY, GREY_DARK),
        "level_boss_icon.png": boss_icon(RED, RED_DARK),
        "level_boss_icon_down.png": boss_icon(RED_DARK, BLACK),
        "level_icon_bonus.png": disc(72, PURPLE, PURPLE_DARK),
        "level_icon_bonus_down.png": disc(72, PURPLE_DARK, BLACK),
        "level_icon_dot.png": disc(16, BROWN_DARK, BROWN_DARK),
        "hero_loc_big.png": marker(),
        "grad1.png": gradient(16, 120),
        "h_separator.png": panel(4, 40, WHITE, WHITE, 1),
        "stage_gift.png": gift(RED, GOLD),
        "stage_gift_down.png": gift(RED_DARK, GOLD_DARK),
        "stage_gift_disable.png": gift(GREY, GREY_DARK),
        "market_item_bg.png": panel(64, 128, CREAM, BROWN, 4),
        "market_item_hilite.png": glow(150, 160),
        "button_up4.png": panel(150, 56, GREEN, GREEN_DARK, 4),
        "button_down4.png": panel(150, 56, GREEN_DARK, BLACK, 4),
        "button_disable4.png": panel(150, 56, GREY, GREY_DARK, 4),
        "disc_strip.png": panel(110, 30, RED, RED_DARK, 3),
        "market_items_bg.png": panel(100, 100, (222, 200, 150, 255), BROWN, 6),
        "market_items_bg2.png": panel(100, 100, (120, 110, 100, 255), BROWN_DARK, 6),
        "market_roof.png": roof(140, 60, RED, WHITE),
        "market_roof_small.png": roof(140, 40, RED, WHITE),
        "market_roof2.png": roof(140, 60, BLUE, WHITE),
        "market_roof2_small.png": roof(140, 40, BLUE, WHITE),
        "market_roof_shadow.png": gradient(826, 40),
        "market_next_btn.png": arrow_left(60, 80, BROWN),
        "market_page_on.png": disc(24, GOLD, BROWN),
        "market_page_off.png": disc(24, GREY, GREY_DARK),
        "disc_bg1.png": panel(60, 40, RED, RED_DARK, 3),
        "disc_bg2.png": disc(80, RED, RED_DARK),
        "dialog_bg.png": dialog_frame(),
        "icon_shield.png": shield(96),
        "icon_shield_big.png": shield(180),
        "market.png": panel(160, 120, (222, 200, 150, 255), BROWN, 6),
    }
    sold = panel(150, 50, RED, RED_DARK, 3)
    centred_text(sold, "SOLD OUT", 3, WHITE)
    images["sold_out.png"] = sold
    logo = panel(260, 80, GOLD, BROWN, 5)
    centred_text(logo, "STORE", 6, BROWN_DARK)
    images["market_logo.png"] = logo
    logo2 = panel(260, 80, GREY, BLACK, 5)
    centred_text(logo2, "UNDERGROUND", 3, WHITE)
    images["market_logo2.png"] = logo2
    for kind in ("time", "hit", "coin", "coinbomb", "enemy1", "duck"):
        images[f"ic_bonus_{kind}.png"] = badge(kind)
    for name, (fill, shape) in GOODS.items():
        images[f"items_{name}.png"] = good(96, fill, shape)
        images[f"items_{name}_big.png"] = good(180, fill, shape)
    for name, picture in images.items():
        write("images/" + name, picture.png())


if __name__ == "__main__":
    main()
