#!/usr/bin/env python3
"""Draws the arcade games' sprite sheet as simple coloured shapes and writes
resources/mini.png with its resources/mini.plist (format 2): the snake's
head, body, tail, food and hit mark, its board frame and direction buttons,
the level bar, the match-three board and its seven piece faces, and the
flying game's flyer (four 120 x 110 tiles in one frame), pipe and field. The
drawing helpers and the shelf packer come from gen_sample_art.py. Only the
standard library is used and the output is the same on every run:
python3 tools/gen_mini_art.py"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_sample_art as art  # noqa: E402
from gen_sample_art import Canvas  # noqa: E402

GREEN = (70, 170, 60, 255)
GREEN_DARK = (30, 100, 30, 255)
YELLOW = (240, 210, 60, 255)
RED = (210, 50, 40, 255)
WHITE = (245, 245, 245, 255)
BLACK = (0, 0, 0, 255)
WOOD = (150, 100, 55, 255)
WOOD_DARK = (90, 56, 30, 255)
PANEL = (60, 50, 90, 230)
PANEL_EDGE = (150, 130, 200, 255)
FACE_COLOURS = [(220, 60, 60, 255), (60, 120, 230, 255), (70, 180, 70, 255), (240, 200, 40, 255),
                (170, 80, 210, 255), (240, 130, 40, 255), (60, 200, 200, 255)]


def body(c):
    c.circle(10, 10, 9, GREEN_DARK)
    c.circle(10, 10, 7, GREEN)


def tail(c):
    c.polygon([(2, 10), (19, 3), (19, 17)], GREEN_DARK)
    c.polygon([(5, 10), (17, 5), (17, 15)], GREEN)


def head(mouth):
    """A head facing right (+x); `mouth` 0 shut, 1 half, 2 open, 3 dead."""
    def draw(c):
        c.ellipse(18, 18, 16, 14, GREEN_DARK)
        c.ellipse(18, 18, 14, 12, GREEN)
        if mouth == 3:
            for i in range(-3, 4):
                c.put(22 + i, 10 + i, BLACK)
                c.put(22 + i, 10 - i, BLACK)
        else:
            c.circle(22, 10, 4, WHITE)
            c.circle(23, 10, 2, BLACK)
        if mouth in (1, 2):
            gap = 4 * mouth
            c.polygon([(36, 22 - gap), (20, 24), (36, 24 + gap)], RED)
    return draw


def food(c):
    c.circle(16, 18, 12, RED)
    c.circle(12, 14, 3, (255, 160, 150, 255))
    c.rect(15, 1, 3, 7, WOOD_DARK)
    c.ellipse(21, 5, 5, 3, GREEN)


def hit(c):
    points = []
    for i in range(16):
        r = 15 if i % 2 == 0 else 7
        a = math.pi * i / 8
        points.append((16 + r * math.cos(a), 16 + r * math.sin(a)))
    c.polygon(points, YELLOW)
    c.circle(16, 16, 4, WHITE)


def panel(fill, edge, border):
    def draw(c):
        c.rect(0, 0, c.width, c.height, fill)
        c.frame(0, 0, c.width, c.height, edge, border)
    return draw


def bar(c):
    c.rect(0, 0, c.width, c.height, (80, 200, 60, 255))
    c.rect(0, 0, c.width, 4, (160, 240, 120, 255))


def arrow(right):
    def draw(c):
        c.circle(40, 40, 38, WOOD_DARK)
        c.circle(40, 40, 34, WOOD)
        if right:
            c.polygon([(56, 40), (30, 22), (30, 58)], WHITE)
        else:
            c.polygon([(24, 40), (50, 22), (50, 58)], WHITE)
    return draw


def face(n):
    colour = FACE_COLOURS[n - 1]
    dark = tuple(v // 2 for v in colour[:3]) + (255,)

    def draw(c):
        sides = n + 2
        points = [(28 + 24 * math.cos(2 * math.pi * i / sides - math.pi / 2),
                   28 + 24 * math.sin(2 * math.pi * i / sides - math.pi / 2)) for i in range(sides)]
        if n == 7:
            c.circle(28, 28, 24, dark)
            c.circle(28, 28, 20, colour)
        else:
            c.polygon(points, dark)
            inner = [(28 + (x - 28) * 0.8, 28 + (y - 28) * 0.8) for x, y in points]
            c.polygon(inner, colour)
        c.circle(22, 20, 4, WHITE)
    return draw


def flyer(c):
    """Wing beat in tiles 0 to 2, the dead flyer in tile 3; the body sits in
    the middle of the tile, over the game's 40 x 40 box."""
    for i in range(4):
        ox = i * 120
        # The clip is centred 6 px right of and 11 px above the 40 x 40 body.
        cx, cy = ox + 54, 66
        c.ellipse(cx, cy, 22, 18, (200, 200, 230, 255))
        c.ellipse(cx, cy, 19, 15, WHITE)
        wing = [-12, 0, 12][i] if i < 3 else 0
        c.polygon([(cx - 6, cy - 2), (cx - 26, cy - 8 + wing), (cx - 10, cy + 8)], (180, 180, 220, 255))
        if i == 3:
            for d in range(-3, 4):
                c.put(cx + 8 + d, cy - 4 + d, BLACK)
                c.put(cx + 8 + d, cy - 4 - d, BLACK)
        else:
            c.circle(cx + 8, cy - 4, 3, BLACK)


def pipe(c):
    c.rect(2, 0, c.width - 4, c.height, (60, 170, 60, 255))
    c.rect(2, 0, 8, c.height, (120, 220, 110, 255))
    c.rect(0, 0, c.width, 18, GREEN_DARK)
    c.rect(2, 2, c.width - 4, 14, (80, 190, 70, 255))


FRAMES = [
    ("b.png", 20, 20, body),
    ("l.png", 20, 20, tail),
    ("h1.png", 36, 36, head(0)),
    ("h2.png", 36, 36, head(1)),
    ("h3.png", 36, 36, head(2)),
    ("h4.png", 36, 36, head(3)),
    ("food.png", 32, 32, food),
    ("hit.png", 32, 32, hit),
    ("snake_bg.png", 40, 40, panel((40, 70, 40, 235), WOOD, 8)),
    ("m3_bg.png", 40, 40, panel(PANEL, PANEL_EDGE, 6)),
    ("progress_bg.png", 24, 24, panel((40, 30, 20, 255), WOOD, 3)),
    ("progress_bar.png", 16, 20, bar),
    ("dir_btn_left.png", 80, 80, arrow(False)),
    ("dir_btn_right.png", 80, 80, arrow(True)),
    ("flap.png", 480, 110, flyer),
    ("pipe.png", 64, 48, pipe),
    ("flappy_bg.png", 24, 24, panel((120, 190, 240, 255), (40, 80, 140, 255), 3)),
] + [("m3f%d.png" % n, 56, 56, face(n)) for n in range(1, 8)]


def main():
    placed, height = art.pack(FRAMES)
    canvas = Canvas(art.SHEET_WIDTH, height)
    for name, x, y, w, h, draw in placed:
        piece = Canvas(w, h)
        draw(piece)
        canvas.blit(piece, x, y)
    art.write("mini.png", canvas.png())
    text = art.plist(placed, art.SHEET_WIDTH, height).decode().replace("level.png", "mini.png")
    art.write("mini.plist", text.encode())


if __name__ == "__main__":
    main()
