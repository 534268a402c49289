#!/usr/bin/env python3
"""Draws the sample pictures of the title screen, its settings dialog, the
cloud-save panel and credits, the ending and coming-soon screens and the
difficulty and daily-reward dialogs as simple shapes with blocky capital letters, and writes
them under resources/ (images/ and bgs/). The two backgrounds keep the names
the screens ask for ("bgs/intro.jpg") but hold PNG data, which the engine
reads by content. Only the standard library is used, and the output is the
same on every run: python3 tools/gen_screen_art.py"""
from gen_sample_art import Canvas, write

CREAM = (246, 233, 196, 255)
CREAM_DARK = (222, 200, 150, 255)
BROWN = (120, 78, 44, 255)
BROWN_DARK = (80, 50, 28, 255)
GOLD = (240, 196, 40, 255)
GOLD_LIGHT = (255, 232, 140, 255)
GREEN = (70, 160, 60, 255)
GREEN_DARK = (40, 110, 40, 255)
BLUE = (60, 90, 180, 255)
RED = (200, 40, 40, 255)
WHITE = (250, 250, 250, 255)
BLACK = (20, 20, 20, 255)
SKIN = (240, 200, 160, 255)
HAIR = (60, 40, 30, 255)
ORANGE = (240, 140, 40, 255)
GREY = (150, 150, 160, 255)

# 5 x 7 capital letters, one string of five characters per row.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10111", "10001", "10001", "01111"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "?": ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}


def text(c, words, x, y, scale, rgba):
    """Writes `words` with its top-left corner at (x, y), pixels y down."""
    for i, letter in enumerate(words):
        for row, bits in enumerate(FONT[letter]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    c.rect(x + (i * 6 + col) * scale, y + row * scale, scale, scale, rgba)


def centred_text(c, words, scale, rgba, dy=0):
    width = (len(words) * 6 - 1) * scale
    text(c, words, (c.width - width) // 2, (c.height - 7 * scale) // 2 + dy, scale, rgba)


def panel(w, h, fill, edge, thickness=3):
    c = Canvas(w, h)
    c.rect(0, 0, w, h, edge)
    c.rect(thickness, thickness, w - 2 * thickness, h - 2 * thickness, fill)
    return c


def labelled_button(w, h, words, fill, edge, scale=3):
    c = panel(w, h, fill, edge, 4)
    centred_text(c, words, scale, WHITE)
    return c


def flag(top, bottom):
    """Two bands, top over bottom."""
    c = Canvas(90, 60)
    c.rect(0, 0, 90, 30, top)
    c.rect(0, 30, 90, 30, bottom)
    c.frame(0, 0, 90, 60, BLACK, 2)
    return c


def english_flag():
    """White field with a centred red cross, the one flag that reads as
    English on its own."""
    c = Canvas(90, 60)
    c.rect(0, 0, 90, 60, WHITE)
    c.rect(0, 24, 90, 12, RED)
    c.rect(39, 0, 12, 60, RED)
    c.frame(0, 0, 90, 60, BLACK, 2)
    return c


def head(eyes_open):
    c = Canvas(72, 72)
    c.circle(36, 40, 28, SKIN)
    c.rect(10, 8, 52, 16, HAIR)
    c.circle(36, 20, 20, HAIR, inner=0)
    c.circle(36, 44, 22, SKIN)
    if eyes_open:
        c.circle(27, 42, 4, BLACK)
        c.circle(45, 42, 4, BLACK)
    else:
        c.rect(22, 42, 10, 2, BLACK)
        c.rect(40, 42, 10, 2, BLACK)
    c.rect(30, 56, 12, 3, RED)
    return c


def gear(size, rgba):
    c = Canvas(size, size)
    mid = size / 2
    c.circle(mid, mid, size * 0.36, rgba)
    tooth = size // 5
    c.rect(int(mid - tooth / 2), 0, tooth, size, rgba)
    c.rect(0, int(mid - tooth / 2), size, tooth, rgba)
    c.circle(mid, mid, size * 0.16, (0, 0, 0, 0))
    return c


def cloud(w, h, rgba):
    c = Canvas(w, h)
    c.circle(w * 0.3, h * 0.6, h * 0.3, rgba)
    c.circle(w * 0.55, h * 0.45, h * 0.38, rgba)
    c.circle(w * 0.75, h * 0.62, h * 0.28, rgba)
    c.rect(int(w * 0.3), int(h * 0.6), int(w * 0.45), int(h * 0.3), rgba)
    return c


def intro_background():
    c = Canvas(192, 108)
    for y in range(108):
        t = y / 107
        c.rect(0, y, 192, 1, (int(60 + 120 * t), int(110 + 90 * t), int(190 + 40 * t), 255))
    c.circle(40, 120, 60, GREEN_DARK)
    c.circle(150, 130, 70, GREEN)
    return c


def title():
    c = panel(420, 130, GOLD, BROWN_DARK, 6)
    c.rect(12, 12, 396, 8, GOLD_LIGHT)
    text(c, "MURVEL", 100, 37, 8, BROWN_DARK)
    return c


def logo():
    """The maker's mark on the splash screen."""
    c = panel(300, 120, BROWN_DARK, GOLD, 6)
    text(c, "GAMES", 34, 34, 8, GOLD_LIGHT)
    return c


def highlight():
    c = Canvas(200, 80)
    for r in range(38, 0, -4):
        alpha = int(180 * (1 - r / 40))
        c.circle(100, 40, r * 2.4, (255, 255, 200, alpha))
    return c


def speaker():
    c = Canvas(70, 70)
    c.rect(10, 25, 16, 20, BROWN)
    c.polygon([(26, 25), (44, 10), (44, 60), (26, 45)], BROWN)
    return c


def mark(ok):
    c = Canvas(40, 40)
    if ok:
        c.polygon([(4, 20), (10, 14), (17, 22), (32, 6), (38, 12), (17, 34)], GREEN_DARK)
    else:
        c.polygon([(6, 2), (20, 16), (34, 2), (38, 6), (24, 20), (38, 34), (34, 38), (20, 24), (6, 38),
                   (2, 34), (16, 20), (2, 6)], RED)
    return c


def nine_slice(w, h, fill, edge, thickness):
    return panel(w, h, fill, edge, thickness)


def main():
    write("bgs/intro.jpg", intro_background().png())
    write("images/logo.png", logo().png())
    write("images/title.png", title().png())
    write("images/title_hilite.png", highlight().png())
    write("images/title_head.png", head(True).png())
    write("images/title_head2.png", head(False).png())
    write("images/start_btn.png", labelled_button(200, 70, "START", GREEN, GREEN_DARK, 5).png())
    write("images/setting_btn.png", gear(64, BROWN).png())
    fb = panel(64, 64, BLUE, WHITE, 3)
    centred_text(fb, "F", 6, WHITE)
    write("images/fb.png", fb.png())
    update = panel(64, 64, ORANGE, BROWN_DARK, 3)
    update.polygon([(32, 10), (52, 32), (40, 32), (40, 54), (24, 54), (24, 32), (12, 32)], WHITE)
    write("images/update_btn.png", update.png())
    write("images/flag_en.png", english_flag().png())
    write("images/flag_id.png", flag(RED, WHITE).png())

    write("images/ivt_dialog_bg.png", nine_slice(100, 128, CREAM, BROWN, 10).png())
    write("images/ivt_dialog_bg2.png", nine_slice(18, 18, CREAM_DARK, BROWN, 2).png())
    write("images/items_hilite.png", nine_slice(20, 20, GOLD_LIGHT, GOLD, 3).png())
    close = Canvas(56, 56)
    close.circle(28, 28, 26, BROWN_DARK)
    close.circle(28, 28, 22, RED)
    close.polygon([(16, 20), (20, 16), (28, 24), (36, 16), (40, 20), (32, 28), (40, 36), (36, 40), (28, 32),
                   (20, 40), (16, 36), (24, 28)], WHITE)
    write("images/close_btn.png", close.png())
    write("images/setting_setting.png", gear(60, BROWN_DARK).png())
    write("images/save.png", cloud(70, 56, BLUE).png())
    credit = Canvas(60, 60)
    credit.polygon([(30, 2), (37, 22), (58, 22), (41, 35), (48, 56), (30, 43), (12, 56), (19, 35), (2, 22),
                    (23, 22)], GOLD)
    write("images/setting_credit.png", credit.png())
    write("images/setting_sound.png", speaker().png())
    write("images/setting_sound_on.png", mark(True).png())
    write("images/setting_sound_off.png", mark(False).png())
    write("images/setting_separator.png", panel(8, 2, BROWN, BROWN, 0).png())
    write("images/flag_hilite.png", nine_slice(24, 24, (0, 0, 0, 0), GOLD, 4).png())

    write("images/g_btn.png", labelled_button(220, 56, "SIGN IN", BLUE, WHITE, 4).png())
    write("images/g_btn_down.png", labelled_button(220, 56, "SIGN IN", BROWN, WHITE, 4).png())
    write("images/button_up5.png", nine_slice(18, 18, BROWN, BROWN_DARK, 3).png())
    write("images/button_down5.png", nine_slice(18, 18, BROWN_DARK, BROWN_DARK, 3).png())
    write("images/save_cloud.png", cloud(100, 60, GREY).png())
    write("images/load_btn.png", labelled_button(150, 50, "LOAD", GREEN, GREEN_DARK, 4).png())
    write("images/load_btn_down.png", labelled_button(150, 50, "LOAD", GREEN_DARK, GREEN_DARK, 4).png())
    write("images/save_btn.png", labelled_button(150, 50, "SAVE", ORANGE, BROWN_DARK, 4).png())
    write("images/save_btn_down.png", labelled_button(150, 50, "SAVE", BROWN, BROWN_DARK, 4).png())

    screens()


def sunset():
    """Window-sized: the ending shows it unscaled from the window's top."""
    c = Canvas(960, 540)
    for y in range(540):
        t = y / 539
        c.rect(0, y, 960, 1, (int(250 - 60 * t), int(170 - 60 * t), int(90 + 60 * t), 255))
    c.circle(480, 400, 110, GOLD_LIGHT)
    c.rect(0, 420, 960, 120, BROWN_DARK)
    return c


def hero_figure():
    c = Canvas(200, 260)
    c.blit(head(True), 64, 10)
    c.rect(70, 80, 60, 90, RED)
    c.rect(74, 170, 22, 80, BLUE)
    c.rect(104, 170, 22, 80, BLUE)
    c.rect(46, 86, 24, 60, SKIN)
    c.rect(130, 86, 24, 60, SKIN)
    return c


def screens():
    write("bgs/ending.jpg", sunset().png())
    plain = Canvas(192, 108)
    plain.rect(0, 0, 192, 108, (250, 214, 140, 255))
    write("bgs/bg.png", plain.png())
    coins = panel(300, 120, GOLD, BROWN_DARK, 5)
    for i in range(5):
        coins.circle(170 + i * 22, 60, 14, GOLD_LIGHT)
        coins.circle(170 + i * 22, 60, 14, BROWN, inner=12)
    write("images/bonus_coins.png", coins.png())
    sack = Canvas(80, 80)
    sack.circle(40, 50, 28, BROWN)
    sack.rect(30, 10, 20, 20, BROWN_DARK)
    write("images/coin_sack.png", sack.png())
    small = Canvas(40, 40)
    small.circle(20, 25, 14, BROWN)
    small.rect(15, 5, 10, 10, BROWN_DARK)
    write("images/coin_sack_small.png", small.png())
    write("images/cs_img.png", hero_figure().png())
    write("images/hero_dialog_baloon.png", nine_slice(190, 106, WHITE, BLACK, 4).png())
    back = Canvas(80, 60)
    back.polygon([(4, 30), (36, 4), (36, 18), (76, 18), (76, 42), (36, 42), (36, 56)], ORANGE)
    write("images/map_back_btn.png", back.png())
    beat = Canvas(120, 80)
    beat.circle(40, 40, 30, (230, 230, 240, 255))
    beat.circle(30, 34, 5, BLACK)
    beat.circle(50, 34, 5, BLACK)
    beat.polygon([(80, 70), (110, 10), (116, 14), (88, 74)], BROWN)
    write("images/enemies_beat.png", beat.png())

    write("images/market_price_bg.png", panel(120, 40, CREAM, BROWN, 3).png())
    write("images/setting_inner_btn.png", nine_slice(14, 14, CREAM, BROWN, 2).png())
    write("images/setting_inner_btn_down.png", nine_slice(14, 14, CREAM_DARK, BROWN, 2).png())
    write("images/checkbox.png", panel(26, 26, WHITE, BROWN_DARK, 3).png())
    check = Canvas(26, 26)
    check.polygon([(3, 13), (7, 9), (11, 15), (21, 4), (25, 8), (11, 22)], GREEN_DARK)
    write("images/checkbox_check.png", check.png())

    write("images/daily_bg1.png", nine_slice(24, 24, CREAM_DARK, BROWN, 3).png())
    write("images/daily_bg2.png", nine_slice(24, 24, GREY, BROWN_DARK, 3).png())
    write("images/daily_bg3.png", nine_slice(24, 24, GOLD_LIGHT, GOLD, 3).png())
    coin = Canvas(30, 30)
    coin.circle(15, 15, 13, GOLD)
    coin.circle(15, 15, 13, BROWN, inner=11)
    write("images/daily_coin.png", coin.png())
    pass_card = panel(40, 28, BLUE, WHITE, 2)
    centred_text(pass_card, "P", 2, WHITE)
    write("images/daily_pass.png", pass_card.png())
    write("images/daily_claim_btn.png", labelled_button(60, 24, "GET", GREEN, GREEN_DARK, 2).png())
    write("images/daily_claim_btn_down.png", labelled_button(60, 24, "GET", GREEN_DARK, GREEN_DARK, 2).png())
    triangle = Canvas(16, 10)
    triangle.polygon([(0, 0), (16, 0), (8, 10)], BROWN)
    write("images/daily_triangle.png", triangle.png())
    write("images/daily_line.png", panel(96, 4, CREAM_DARK, CREAM_DARK, 0).png())
    write("images/daily_line_bold.png", panel(96, 6, BROWN, BROWN, 0).png())
    write("images/daily_line2.png", panel(4, 100, CREAM_DARK, CREAM_DARK, 0).png())
    write("images/daily_line2_bold.png", panel(6, 100, BROWN, BROWN, 0).png())
    full = panel(60, 24, RED, BROWN_DARK, 2)
    write("images/full.png", full.png())
    video = Canvas(30, 22)
    video.rect(0, 2, 20, 18, BLUE)
    video.polygon([(20, 11), (30, 2), (30, 20)], BLUE)
    write("images/video_icon.png", video.png())


if __name__ == "__main__":
    main()
