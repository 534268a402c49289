#!/usr/bin/env python3
"""Draws the bundled sample art as simple coloured shapes and writes it under
resources/: the sprite sheet level.png with its level.plist (format 2), the
stage-1 tileset picture tiled/tile_stage_1.png, the sky picture
bgs/level01_sky.png and the door's enter buttons images/enter_btn.png and
images/enter_btn_down.png. The sheet has a frame for every name the game's
objects, enemies' effects and pickable items ask for. Only the standard library is used (zlib + struct), and
the output is the same on every run: python3 tools/gen_sample_art.py"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
TILE = 64


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [list(fill) for _ in range(width * height)]

    def put(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = list(rgba)

    def rect(self, x, y, w, h, rgba):
        for yy in range(max(0, y), min(self.height, y + h)):
            for xx in range(max(0, x), min(self.width, x + w)):
                self.pixels[yy * self.width + xx] = list(rgba)

    def frame(self, x, y, w, h, rgba, thickness=2):
        self.rect(x, y, w, thickness, rgba)
        self.rect(x, y + h - thickness, w, thickness, rgba)
        self.rect(x, y, thickness, h, rgba)
        self.rect(x + w - thickness, y, thickness, h, rgba)

    def circle(self, cx, cy, r, rgba, inner=0.0):
        for yy in range(int(cy - r) - 1, int(cy + r) + 2):
            for xx in range(int(cx - r) - 1, int(cx + r) + 2):
                d2 = (xx + 0.5 - cx) ** 2 + (yy + 0.5 - cy) ** 2
                if inner * inner <= d2 <= r * r:
                    self.put(xx, yy, rgba)

    def ellipse(self, cx, cy, rx, ry, rgba):
        for yy in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for xx in range(int(cx - rx) - 1, int(cx + rx) + 2):
                dx, dy = (xx + 0.5 - cx) / rx, (yy + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1:
                    self.put(xx, yy, rgba)

    def polygon(self, points, rgba):
        """Even-odd fill of a polygon given in pixel coordinates (y down)."""
        ys = [p[1] for p in points]
        n = len(points)
        for yy in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
            sy = yy + 0.5
            xs = []
            for i in range(n):
                (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
                if (y1 <= sy < y2) or (y2 <= sy < y1):
                    xs.append(x1 + (sy - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for xx in range(max(0, int(a + 0.5)), min(self.width, int(b + 0.5))):
                    self.pixels[yy * self.width + xx] = list(rgba)

    def blit(self, other, x, y):
        for yy in range(other.height):
            for xx in range(other.width):
                px = other.pixels[yy * other.width + xx]
                if px[3]:
                    self.put(x + xx, y + yy, px)

    def png(self):
        raw = bytearray()
        for yy in range(self.height):
            raw.append(0)
            for px in self.pixels[yy * self.width:(yy + 1) * self.width]:
                raw.extend(px)
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                chunk(b"IEND", b""))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


GOLD = (240, 196, 40, 255)
GOLD_DARK = (170, 120, 20, 255)
BROWN = (130, 84, 46, 255)
BROWN_DARK = (90, 56, 30, 255)
GRASS = (70, 160, 60, 255)
GREY = (128, 128, 136, 255)
GREY_DARK = (80, 80, 88, 255)
BRICK = (176, 90, 60, 255)
ICE = (150, 210, 240, 255)
ICE_DARK = (90, 150, 200, 255)
WATER = (50, 110, 200, 200)
WATER_LIGHT = (110, 170, 240, 220)
WATER_DEEP = (30, 70, 150, 230)
WHITE = (240, 240, 240, 255)
RED = (200, 40, 40, 255)
BLACK = (0, 0, 0, 255)
BLUE = (60, 110, 230, 255)
BLUE_DARK = (30, 60, 150, 255)
GREEN = (60, 170, 70, 255)
GREEN_DARK = (30, 110, 40, 255)
LEAF = (70, 150, 60, 200)
LEAF_LIGHT = (110, 190, 80, 200)
SILVER = (214, 218, 228, 255)
SILVER_DARK = (120, 124, 136, 255)
DOOR = (150, 110, 200, 255)
DOOR_DARK = (80, 50, 120, 255)
SPOT = (255, 236, 120, 200)
ORANGE = (240, 140, 40, 255)
PURPLE = (150, 80, 190, 255)
PINK = (240, 130, 170, 255)
TAN = (210, 180, 130, 255)


# Sprite frames of level.plist --------------------------------------------------

def spinning_coin(face, edge, frames=8, size=40):
    """A strip of `frames` square frames of a coin turning about its upright axis."""
    def draw(c):
        for i in range(frames):
            half = max(2.0, abs(math.cos(math.pi * i / frames)) * (size / 2 - 4))
            cx, cy = i * size + size / 2, size / 2
            c.ellipse(cx, cy, half, size / 2 - 4, edge)
            c.ellipse(cx, cy, max(1.0, half - 3), size / 2 - 7, face)
    return draw


def coin_pick(c):
    c.circle(16, 16, 14, GOLD, inner=10)


def coin_sack(c):
    c.circle(32, 40, 22, BROWN)
    c.rect(24, 8, 16, 14, BROWN)
    c.rect(22, 18, 20, 4, BROWN_DARK)
    c.circle(32, 42, 8, GOLD)


def check_point(c):
    c.rect(8, 0, 6, 128, GREY_DARK)
    c.polygon([(14, 4), (60, 20), (14, 36)], RED)


def spike(direction):
    def draw(c):
        w, h = c.width, c.height
        for i in range(4):
            s = w // 4
            if direction == 0:
                c.polygon([(i * s, h), (i * s + s / 2, 0), ((i + 1) * s, h)], GREY)
            elif direction == 3:
                c.polygon([(i * s, 0), (i * s + s / 2, h), ((i + 1) * s, 0)], GREY)
    return draw


def side_spike(to_left):
    def draw(c):
        w, h = c.width, c.height
        s = h // 4
        for i in range(4):
            if to_left:
                c.polygon([(w, i * s), (0, i * s + s / 2), (w, (i + 1) * s)], GREY)
            else:
                c.polygon([(0, i * s), (w, i * s + s / 2), (0, (i + 1) * s)], GREY)
    return draw


def bricks(face, edge):
    def draw(c):
        c.rect(0, 0, c.width, c.height, face)
        for y in range(0, c.height, 32):
            c.rect(0, y, c.width, 3, edge)
            shift = 16 if (y // 32) % 2 else 0
            for x in range(shift, c.width, 32):
                c.rect(x, y, 3, 32, edge)
        c.frame(0, 0, c.width, c.height, edge, 3)
    return draw


def shard(index, face, edge):
    corners = {1: [(0, 0), (1, 0), (0, 1)], 2: [(0, 0), (1, 0), (1, 1)],
               3: [(1, 0), (1, 1), (0, 1)], 4: [(0, 0), (1, 1), (0, 1)]}

    def draw(c):
        s = c.width
        c.polygon([(x * s, y * s) for x, y in corners[index]], edge)
        c.polygon([(x * s * 0.8 + s * 0.1, y * s * 0.8 + s * 0.1) for x, y in corners[index]], face)
    return draw


def water_strip(face, crest):
    def draw(c):
        c.rect(0, 16, c.width, c.height - 16, face)
        for x in range(0, c.width, 32):
            c.circle(x + 16, 18, 12, crest)
    return draw


def pendulum_pole(c):
    c.rect(0, 12, 32, 8, GREY_DARK)
    c.circle(16, 16, 6, GREY)


def spider_rope(c):
    c.rect(6, 0, 4, 32, WHITE)


def dust(colour):
    def draw(c):
        c.circle(16, 16, 14, colour)
    return draw


def finish_spotlight(c):
    c.polygon([(48, 0), (80, 0), (128, 192), (0, 192)], SPOT)
    c.rect(40, 0, 48, 10, GREY_DARK)


def bird(c):
    c.ellipse(16, 18, 12, 9, BLUE)
    c.circle(24, 10, 6, BLUE)
    c.put(26, 9, BLACK)
    c.polygon([(30, 9), (32, 11), (29, 12)], ORANGE)


def post(pole, flag):
    def draw(c):
        c.rect(8, 0, 6, c.height, pole)
        c.polygon([(14, 4), (c.width - 4, 20), (14, 36)], flag)
    return draw


def sign_up(c):
    c.rect(0, 0, c.width, c.height, WHITE)
    c.frame(0, 0, c.width, c.height, GREEN_DARK, 3)
    c.polygon([(c.width / 2, 6), (c.width - 10, c.height - 8), (10, c.height - 8)], GREEN)


def panel(face, edge):
    def draw(c):
        c.rect(0, 0, c.width, c.height, face)
        c.frame(0, 0, c.width, c.height, edge, 2)
    return draw


def small_coin(c):
    c.circle(c.width / 2, c.height / 2, c.width / 2 - 1, GOLD_DARK)
    c.circle(c.width / 2, c.height / 2, c.width / 2 - 4, GOLD)


def spark(colour):
    def draw(c):
        w, h = c.width, c.height
        c.polygon([(w / 2, 0), (w * 0.6, h * 0.4), (w, h / 2), (w * 0.6, h * 0.6), (w / 2, h), (w * 0.4, h * 0.6),
                   (0, h / 2), (w * 0.4, h * 0.4)], colour)
    return draw


def blob(colour, edge):
    def draw(c):
        c.ellipse(c.width / 2, c.height / 2, c.width / 2 - 1, c.height / 2 - 1, edge)
        c.ellipse(c.width / 2, c.height / 2, c.width / 2 - 3, c.height / 2 - 3, colour)
    return draw


def battery(c):
    c.rect(6, 10, 24, 20, GREEN_DARK)
    c.rect(9, 13, 18, 14, GREEN)
    c.rect(30, 15, 4, 10, GREY_DARK)


def bomb(c):
    c.circle(16, 20, 11, BLACK)
    c.rect(14, 4, 4, 6, GREY_DARK)
    c.circle(18, 4, 3, ORANGE)


def food(c):
    c.circle(16, 20, 11, RED)
    c.rect(15, 4, 3, 8, GREEN_DARK)


def gem(colour):
    def draw(c):
        c.polygon([(16, 4), (28, 14), (16, 30), (4, 14)], colour)
        c.polygon([(16, 6), (22, 14), (16, 16), (10, 14)], WHITE)
    return draw


def wood(c):
    c.rect(2, 12, 28, 8, BROWN)
    c.frame(2, 12, 28, 8, BROWN_DARK, 1)


def cloth(c):
    c.polygon([(4, 6), (28, 6), (24, 28), (8, 28)], PINK)


def vase(colour):
    def draw(c):
        c.ellipse(20, 26, 13, 12, colour)
        c.rect(14, 4, 12, 12, colour)
        c.rect(12, 2, 16, 4, BROWN_DARK)
    return draw


def key_card(c):
    c.rect(4, 8, 24, 16, TAN)
    c.rect(8, 12, 8, 8, GREY_DARK)


def fireball(c):
    c.circle(16, 16, 13, ORANGE)
    c.circle(16, 16, 8, GOLD)


def face(colour):
    def draw(c):
        c.circle(c.width / 2, c.height / 2, c.width / 2 - 2, colour)
        c.circle(c.width / 2 - 6, c.height / 2 - 4, 3, BLACK)
        c.circle(c.width / 2 + 6, c.height / 2 - 4, 3, BLACK)
    return draw


def ball(face, edge):
    def draw(c):
        r = min(c.width, c.height) / 2
        c.circle(c.width / 2, c.height / 2, r - 1, edge)
        c.circle(c.width / 2, c.height / 2, r - 3, face)
    return draw


def knife(face, handle):
    def draw(c):
        c.polygon([(c.width * 0.35, 2), (c.width - 1, c.height / 2), (c.width * 0.35, c.height - 2)], face)
        c.rect(0, c.height // 4, int(c.width * 0.35), c.height // 2, handle)
    return draw


def barrel(c):
    c.rect(4, 0, c.width - 8, c.height, RED)
    for y in (6, c.height // 2 - 2, c.height - 10):
        c.rect(4, y, c.width - 8, 4, GREY_DARK)
    c.rect(c.width // 2 - 8, c.height // 2 - 10, 16, 8, WHITE)


def flying_ghost(frames=4, w=110, h=54):
    def draw(c):
        for i in range(frames):
            x = i * w
            c.ellipse(x + 60, 26, 30, 18, (235, 235, 245, 230))
            c.polygon([(x + 30, 26), (x + 4, 14 + 6 * (i % 2)), (x + 12, 30), (x + 2, 44 - 6 * (i % 2))],
                      (235, 235, 245, 200))
            c.circle(x + 72, 22, 3, BLACK)
            c.circle(x + 82, 22, 3, BLACK)
    return draw


def sleeping_bat(c):
    c.ellipse(c.width / 2, c.height / 2, c.width / 2 - 6, c.height / 2 - 2, (60, 40, 70, 255))
    c.rect(c.width // 2 - 1, 0, 2, 4, GREY_DARK)


def gate_foot(c):
    c.rect(0, c.height // 2, c.width, c.height // 2, GREY_DARK)
    c.rect(c.width // 2 - 10, 0, 20, c.height // 2, GREY)


def gate_bar(c):
    c.rect(2, 0, c.width - 4, c.height, SILVER_DARK)
    c.rect(5, 0, c.width - 10, c.height, SILVER)


def drop(c):
    c.circle(c.width / 2, c.height / 2, c.width / 2, WATER_LIGHT)


def splash(colour, size):
    def draw(c):
        c.circle(c.width / 2, c.height / 2, size, colour)
    return draw


def block(c):
    c.rect(0, 0, c.width, c.height, GREY)
    c.frame(0, 0, c.width, c.height, GREY_DARK, 4)


def fist(c):
    c.ellipse(c.width / 2, c.height / 2, c.width / 2 - 2, c.height / 2 - 2, GREEN)
    c.rect(6, c.height // 2 - 2, c.width - 12, 4, GREEN_DARK)


def arm(c):
    c.rect(0, c.height // 4, c.width, c.height // 2, GREEN_DARK)


def battery_gauge(c):
    c.rect(0, 0, c.width, c.height, GREY_DARK)
    c.frame(0, 0, c.width, c.height, BLACK, 2)


def heart(colour):
    def draw(c):
        w = c.width
        c.circle(w * 0.3, w * 0.35, w * 0.25, colour)
        c.circle(w * 0.7, w * 0.35, w * 0.25, colour)
        c.polygon([(w * 0.06, w * 0.45), (w * 0.94, w * 0.45), (w / 2, w * 0.95)], colour)
    return draw


def lantern(c):
    c.rect(10, 4, 12, 4, GREY_DARK)
    c.rect(8, 8, 16, 20, GOLD)
    c.frame(8, 8, 16, 20, GREY_DARK, 2)


def switch(on):
    def draw(c):
        c.rect(2, 8, c.width - 4, c.height - 16, GREEN if on else GREY)
        c.circle(c.width - 10 if on else 10, c.height / 2, 7, WHITE)
    return draw


def flame_guard(c):
    c.polygon([(16, 2), (28, 10), (26, 26), (16, 30), (6, 26), (4, 10)], ICE)
    c.polygon([(16, 10), (22, 22), (10, 22)], ORANGE)


def bag(c):
    c.rect(8, 16, 48, 44, BROWN)
    c.frame(8, 16, 48, 44, BROWN_DARK, 3)
    c.rect(20, 4, 24, 14, BROWN_DARK)


FRAMES = [
    ("coin.png", 320, 40, spinning_coin(GOLD, GOLD_DARK)),
    ("coin_blue.png", 320, 40, spinning_coin(BLUE, BLUE_DARK)),
    ("coin_pick.png", 32, 32, coin_pick),
    ("coin_sack.png", 64, 64, coin_sack),
    ("check_point.png", 64, 128, check_point),
    ("check_point_bird.png", 32, 32, bird),
    ("cp_port.png", 64, 128, post(GREY_DARK, BLUE)),
    ("check_point_boss.png", 64, 128, post(BLACK, PURPLE)),
    ("check_point_boss_cat.png", 32, 32, face(ORANGE)),
    ("check_point2.png", 64, 48, sign_up),
    ("notification_bg.png", 32, 32, panel(WHITE, BROWN_DARK)),
    ("coin_counter.png", 40, 40, small_coin),
    ("hit.png", 32, 32, spark(WHITE)),
    ("glue2.png", 64, 32, blob((120, 200, 90, 220), GREEN_DARK)),
    ("glue_part.png", 16, 16, blob((120, 200, 90, 220), GREEN_DARK)),
    ("hero_ice_d1.png", 24, 24, shard(1, ICE, ICE_DARK)),
    ("hero_ice_d2.png", 24, 24, shard(3, ICE, ICE_DARK)),
    ("shield_d1.png", 24, 24, shard(1, SILVER, SILVER_DARK)),
    ("shield_d2.png", 24, 24, shard(2, SILVER, SILVER_DARK)),
    ("shield_d3.png", 24, 24, shard(4, SILVER, SILVER_DARK)),
    ("knife_ice_d1.png", 16, 16, shard(1, ICE, ICE_DARK)),
    ("knife_ice_d2.png", 16, 16, shard(2, ICE, ICE_DARK)),
    ("knife_ice_d3.png", 16, 16, shard(3, ICE, ICE_DARK)),
    ("lava_anim1.png", 128, 64, water_strip((200, 60, 20, 255), (240, 120, 30, 255))),
    ("lava_anim2.png", 128, 64, water_strip((240, 120, 30, 230), (255, 200, 60, 255))),
    ("battery.png", 36, 40, battery),
    ("bomb.png", 32, 32, bomb),
    ("food.png", 32, 32, food),
    ("gem0.png", 32, 32, gem(RED)),
    ("gem1.png", 32, 32, gem(BLUE)),
    ("gem2.png", 32, 32, gem(GREEN)),
    ("gem3.png", 32, 32, gem(PURPLE)),
    ("wood.png", 32, 32, wood),
    ("cloth.png", 32, 32, cloth),
    ("pwd.png", 32, 32, key_card),
    ("kooli.png", 32, 32, face(TAN)),
    ("kame.png", 32, 32, fireball),
    ("icon_cat.png", 48, 48, face(ORANGE)),
    ("icon_owl.png", 48, 48, face(BROWN)),
    ("break_t1.png", 64, 128, bricks(BRICK, BROWN_DARK)),
    ("break_t2.png", 128, 64, bricks(BRICK, BROWN_DARK)),
    ("break_t3.png", 128, 128, bricks(BRICK, BROWN_DARK)),
    ("break_t1b.png", 64, 128, bricks(ICE, ICE_DARK)),
    ("break_t2b.png", 128, 64, bricks(ICE, ICE_DARK)),
    ("break_t3b.png", 128, 128, bricks(ICE, ICE_DARK)),
] + [("break_d%d.png" % i, 32, 32, shard(i, BRICK, BROWN_DARK)) for i in range(1, 5)] + [
    ("break_d%db.png" % i, 32, 32, shard(i, ICE, ICE_DARK)) for i in range(1, 5)] + [
    ("water_anim2.png", 128, 64, water_strip(WATER, WATER_LIGHT)),
    ("water_anim3.png", 128, 64, water_strip(WATER_LIGHT, WHITE)),
    ("water_anim4.png", 128, 64, water_strip(WATER_DEEP, WATER)),
    ("water_anim5.png", 128, 64, water_strip(WATER, WHITE)),
    ("pendulum_pole.png", 32, 32, pendulum_pole),
    ("spider_rope.png", 16, 32, spider_rope),
    ("dust.png", 32, 32, dust((200, 180, 150, 200))),
    ("dust_snow.png", 32, 32, dust((245, 245, 255, 220))),
    ("finish_spotlight.png", 128, 192, finish_spotlight),
    ("bag.png", 64, 64, bag),
    ("bullet_water.png", 14, 14, ball(WATER_LIGHT, BLUE_DARK)),
    ("bullet_lava.png", 14, 14, ball(ORANGE, RED)),
    ("bullet_toxic.png", 14, 14, ball(GREEN, GREEN_DARK)),
    ("bullet_red.png", 14, 14, ball(RED, BLACK)),
    ("bullet_snow.png", 20, 20, ball(WHITE, ICE_DARK)),
    ("bullet_soil.png", 20, 20, ball(BROWN, BROWN_DARK)),
    ("bubble.png", 24, 24, ball((200, 230, 255, 120), WHITE)),
    ("glue_bullet.png", 24, 24, blob((120, 200, 90, 220), GREEN_DARK)),
    ("glue.png", 72, 18, blob((120, 200, 90, 220), GREEN_DARK)),
    ("knife.png", 48, 12, knife(SILVER, BROWN_DARK)),
    ("knife_bomb.png", 48, 12, knife(RED, BLACK)),
    ("knife_ice.png", 56, 16, knife(ICE, ICE_DARK)),
    ("stone.png", 96, 96, ball(GREY, GREY_DARK)),
    ("barrel.png", 48, 64, barrel),
    ("water_drop.png", 10, 10, drop),
    ("bat_sleep.png", 32, 32, sleeping_bat),
    ("murvel_fly.png", 440, 54, flying_ghost()),
    ("gate_bot.png", 64, 32, gate_foot),
    ("gate_bot2.png", 64, 32, gate_foot),
    ("gate_bot3.png", 64, 32, gate_foot),
    ("gate_bar.png", 16, 64, gate_bar),
    ("pendulum_spike.png", 70, 70, ball(SILVER, SILVER_DARK)),
    ("pendulum_chain.png", 12, 24, panel(GREY, GREY_DARK)),
    ("block6.png", 64, 64, block),
    ("quicksand_edge.png", 64, 64, panel(TAN, BROWN)),
    ("fist.png", 48, 40, fist),
    ("arm.png", 32, 16, arm),
    ("mag_battery_ind.png", 40, 40, face(GREY)),
    ("mag_battery.png", 16, 40, battery_gauge),
    ("mag_battery_fill.png", 12, 36, panel(GREEN, GREEN_DARK)),
    ("item_counter.png", 110, 44, panel((250, 240, 220, 230), BROWN_DARK)),
    ("item_counter2.png", 120, 48, panel((250, 240, 220, 230), BROWN_DARK)),
    ("item_counter_bar.png", 71, 10, panel(RED, (120, 20, 20, 255))),
    ("live_icon.png", 28, 28, face(PINK)),
    ("heart_on.png", 16, 16, heart(RED)),
    ("heart_off.png", 16, 16, heart(GREY)),
    ("o2_on.png", 18, 18, ball((200, 230, 255, 220), WATER)),
    ("sensor_ui.png", 48, 48, ball(GREY, GREY_DARK)),
    ("sensor_ui1.png", 24, 24, ball(GREEN, GREEN_DARK)),
    ("sensor_ui2.png", 24, 24, ball(RED, (120, 20, 20, 255))),
    ("anti_flame.png", 32, 32, flame_guard),
    ("gun_indicator.png", 64, 64, panel((250, 240, 220, 230), BROWN_DARK)),
    ("gun_indicator_water.png", 49, 10, panel(WATER_LIGHT, BLUE_DARK)),
    ("gun_indicator_lava.png", 49, 10, panel(ORANGE, RED)),
    ("gun_indicator_toxic.png", 49, 10, panel(GREEN, GREEN_DARK)),
    ("ui_round_rect.png", 97, 42, panel((250, 240, 220, 230), BROWN_DARK)),
    ("items_lantern_counter.png", 32, 32, lantern),
    ("btn_on.png", 40, 32, switch(True)),
    ("btn_off.png", 40, 32, switch(False)),
    ("power.png", 32, 32, battery),
] + [("%s_splash%d.png" % (kind, i), 24, 24, splash(colour, 4 + 3 * i))
     for kind, colour in (("water", WATER_LIGHT), ("lava", ORANGE), ("toxic", GREEN)) for i in (1, 2, 3)] + [
    ("stone_d%d.png" % i, 16, 16, shard(i, GREY, GREY_DARK)) for i in range(1, 5)] + [
    ("vase%d.png" % i, 40, 40, vase(colour))
     for i, colour in enumerate([RED, BLUE, GREEN, PURPLE, ORANGE, TAN], start=1)]


# --- HUD frames (level HUD and on-screen buttons) -------------------------------
# Kept in one block: each button has its "_down" frame, drawn darker.

HUD_FRAME = (60, 44, 30, 230)
HUD_EDGE = (200, 170, 110, 255)
HUD_TEXT = (250, 240, 200, 255)


def hud_panel(c):
    c.rect(0, 0, c.width, c.height, HUD_FRAME)
    c.frame(0, 0, c.width, c.height, HUD_EDGE, 2)


def hud_round(face, edge, mark):
    def draw(c):
        r = min(c.width, c.height) / 2
        c.circle(c.width / 2, c.height / 2, r - 1, edge)
        c.circle(c.width / 2, c.height / 2, r - 4, face)
        mark(c)
    return draw


def hud_pill(face, edge):
    """A button with round ends, for a caption: the face is left plain."""
    def draw(c):
        r = c.height / 2
        for inset, colour in ((1, edge), (4, face)):
            c.circle(r, r, r - inset, colour)
            c.circle(c.width - r, r, r - inset, colour)
            c.rect(int(r), inset, int(c.width - 2 * r), c.height - 2 * inset, colour)
    return draw


def mark_arrow_up(c):
    w, h = c.width, c.height
    c.polygon([(w / 2, h * 0.25), (w * 0.72, h * 0.6), (w * 0.28, h * 0.6)], HUD_TEXT)


def mark_stick(c):
    w, h = c.width, c.height
    c.polygon([(w * 0.3, h * 0.7), (w * 0.65, h * 0.25), (w * 0.72, h * 0.32), (w * 0.37, h * 0.77)], HUD_TEXT)


def mark_ball(colour):
    def draw(c):
        c.circle(c.width / 2, c.height / 2, c.width / 5, colour)
    return draw


def mark_pause(c):
    w, h = c.width, c.height
    c.rect(int(w * 0.32), int(h * 0.28), int(w * 0.12), int(h * 0.44), HUD_TEXT)
    c.rect(int(w * 0.56), int(h * 0.28), int(w * 0.12), int(h * 0.44), HUD_TEXT)


def mark_none(c):
    pass


def mark_scroll(c):
    w, h = c.width, c.height
    c.rect(int(w * 0.3), int(h * 0.25), int(w * 0.4), int(h * 0.5), (240, 230, 190, 255))
    for i in range(3):
        c.rect(int(w * 0.36), int(h * (0.34 + 0.12 * i)), int(w * 0.28), 2, BROWN_DARK)


RELOAD_FACE = (150, 200, 240, 255)


def darker(rgba, k=0.7):
    return (int(rgba[0] * k), int(rgba[1] * k), int(rgba[2] * k), rgba[3])


def hud_button(name, size, face, mark):
    """The frame and its pressed "_down" frame."""
    return [(name + ".png", size, size, hud_round(face, HUD_EDGE, mark)),
            (name + "_down.png", size, size, hud_round(darker(face), darker(HUD_EDGE), mark))]


def hud_bar(colour):
    def draw(c):
        c.rect(0, 0, c.width, c.height, colour)
        c.rect(0, 0, c.width, 2, (255, 255, 255, 120))
    return draw


def hud_heart(colour):
    def draw(c):
        c.circle(5, 6, 4, colour)
        c.circle(11, 6, 4, colour)
        c.polygon([(1, 7), (15, 7), (8, 15)], colour)
    return draw


def hud_icon(colour, inner=None):
    def draw(c):
        c.circle(c.width / 2, c.height / 2, c.width / 2 - 1, colour)
        if inner:
            c.circle(c.width / 2, c.height / 2, c.width / 4, inner)
    return draw


def hud_rect(colour, edge):
    def draw(c):
        c.rect(0, 0, c.width, c.height, colour)
        c.frame(0, 0, c.width, c.height, edge, 2)
    return draw


def hud_switch(on):
    def draw(c):
        c.rect(0, 6, c.width, c.height - 12, (90, 200, 90, 255) if on else (120, 120, 120, 255))
        c.circle(c.width - 12 if on else 12, c.height / 2, 10, WHITE)
    return draw


def hud_lantern(c):
    c.rect(9, 8, 14, 18, (250, 220, 120, 255))
    c.frame(9, 8, 14, 18, BROWN_DARK, 2)
    c.rect(13, 3, 6, 5, BROWN_DARK)


def hud_dir(side):
    """The three-picture direction control: both arrows, the pressed side lit."""
    def draw(c):
        c.circle(60, 60, 58, darker(HUD_FRAME, 1.0))
        c.circle(60, 60, 58, HUD_EDGE, 55)
        for s, tip in ((-1, 14), (1, 106)):
            colour = (250, 220, 120, 255) if s == side else HUD_TEXT
            c.polygon([(tip, 60), (60 + s * 16, 36), (60 + s * 16, 84)], colour)
    return draw


HUD_FRAMES = [
    ("pause_btn.png", 56, 56, hud_round((90, 90, 110, 255), HUD_EDGE, mark_pause)),
    ("bag2.png", 64, 64, bag),
    ("mission_btn.png", 64, 64, hud_round((150, 110, 60, 255), HUD_EDGE, mark_scroll)),
    ("mission_count_bg.png", 24, 24, hud_icon(RED)),
    ("item_counter.png", 120, 44, hud_panel),
    ("item_counter2.png", 130, 44, hud_panel),
    ("item_counter_bar.png", 16, 10, hud_bar((90, 200, 90, 255))),
    ("coin_counter.png", 28, 28, hud_icon(GOLD, GOLD_DARK)),
    ("power.png", 28, 28, hud_icon((80, 160, 230, 255), (240, 240, 120, 255))),
    ("live_icon.png", 30, 30, hud_heart(RED)),
    ("heart_on.png", 16, 16, hud_heart(RED)),
    ("heart_off.png", 16, 16, hud_heart((90, 60, 60, 255))),
    ("anti_flame.png", 32, 32, hud_icon((240, 120, 30, 255), (250, 220, 120, 255))),
    ("gun_indicator.png", 64, 60, hud_panel),
    ("gun_indicator_water.png", 16, 10, hud_bar((90, 160, 240, 255))),
    ("gun_indicator_lava.png", 16, 10, hud_bar((240, 110, 30, 255))),
    ("gun_indicator_toxic.png", 16, 10, hud_bar((130, 220, 60, 255))),
    ("ui_round_rect.png", 32, 32, hud_rect(HUD_FRAME, HUD_EDGE)),
    ("items_lantern_counter.png", 32, 32, hud_lantern),
    ("btn_on.png", 46, 30, hud_switch(True)),
    ("btn_off.png", 46, 30, hud_switch(False)),
    ("o2_on.png", 16, 16, hud_icon((200, 230, 255, 255), (120, 180, 240, 255))),
    ("notification_bg.png", 40, 40, hud_rect((250, 245, 225, 240), HUD_EDGE)),
    ("dir_btn.png", 70, 70, hud_round((120, 120, 140, 255), HUD_EDGE, mark_none)),
    ("dir_btn_left.png", 40, 40, hud_icon((200, 200, 210, 180))),
    ("dir_btn_right.png", 40, 40, hud_icon((200, 200, 210, 180))),
    ("coin_counter2.png", 120, 56, hud_panel),
    ("coin_counter2_bar.png", 16, 8, hud_bar(GOLD)),
    ("gun_indicator_mask.png", 54, 10, hud_bar(WHITE)),
    ("sensor_ui.png", 56, 56, hud_round((70, 80, 100, 255), HUD_EDGE, mark_none)),
    ("sensor_ui1.png", 24, 24, hud_icon((90, 110, 90, 255))),
    ("sensor_ui2.png", 24, 24, hud_icon((250, 60, 60, 255), (255, 200, 200, 255))),
    ("dir_n_btn.png", 120, 120, hud_dir(0)),
    ("dir_l_btn.png", 120, 120, hud_dir(-1)),
    ("dir_r_btn.png", 120, 120, hud_dir(1)),
] + hud_button("jump_btn", 100, (60, 150, 80, 255), mark_arrow_up) + \
    hud_button("attack_btn", 100, (170, 70, 50, 255), mark_stick) + \
    hud_button("fireball_btn", 100, (220, 120, 30, 255), mark_ball((255, 220, 80, 255))) + \
    hud_button("bomb_btn", 100, (60, 60, 70, 255), mark_ball(BLACK)) + [
        # The reload button carries its caption (dark brown, 32 points) on a
        # light face, with room round the longest one, "Isi ulang".
        ("reload_btn.png", 184, 64, hud_pill(RELOAD_FACE, HUD_EDGE)),
        ("reload_btn_down.png", 184, 64, hud_pill(darker(RELOAD_FACE), darker(HUD_EDGE))),
    ]

FRAMES += HUD_FRAMES

# --- end of HUD frames ------------------------------------------------------------


# --- frames of the readable boards (signs and newspapers) ---------------------


def sign_board(c):
    c.rect(28, 0, 8, c.height, BROWN_DARK)
    c.rect(4, 20, c.width - 8, 36, TAN)
    c.frame(4, 20, c.width - 8, 36, BROWN_DARK, 2)
    for y in (28, 36, 44):
        c.rect(12, y, c.width - 24, 2, BROWN)


def newspaper_board(c):
    c.rect(6, 6, c.width - 12, c.height - 12, WHITE)
    c.frame(6, 6, c.width - 12, c.height - 12, GREY_DARK, 2)
    c.rect(12, 12, c.width - 24, 6, BLACK)
    for y in (24, 30, 36, 42, 48):
        c.rect(12, y, c.width - 24, 2, GREY)


FRAMES += [
    ("sign_board.png", 64, 64, sign_board),
    ("newspaper_board.png", 64, 64, newspaper_board),
]

# --- end of the readable boards -----------------------------------------------

# --- boss stages: the fire cannon and the boss maps' pictures ----------------


def fire_cannon(c):
    c.rect(4, 16, 44, 32, GREY_DARK)
    c.frame(4, 16, 44, 32, BLACK, 2)
    c.rect(48, 22, 14, 20, GREY)
    c.circle(54, 32, 5, ORANGE)


def arena_wall(c):
    c.rect(0, 0, c.width, c.height, GREY_DARK)
    c.rect(6, 0, c.width - 12, c.height, GREY)
    for y in (8, 40):
        c.rect(6, y, c.width - 12, 4, GREY_DARK)


FRAMES += [
    ("fire_cannon.png", 64, 64, fire_cannon),
    ("v_gate.png", 64, 64, arena_wall),
]

# The cannon's flame jet: particles shot to the right.
FIRE_CANNON_JET = """<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
 <dict>
  <key>angle</key><real>0</real>
  <key>angleVariance</key><real>6</real>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>blendFuncSource</key><integer>770</integer>
  <key>duration</key><real>-1</real>
  <key>emitterType</key><integer>0</integer>
  <key>finishColorAlpha</key><real>0.0</real>
  <key>finishColorBlue</key><real>0.05</real>
  <key>finishColorGreen</key><real>0.2</real>
  <key>finishColorRed</key><real>0.9</real>
  <key>finishParticleSize</key><real>24</real>
  <key>gravityx</key><real>0</real>
  <key>gravityy</key><real>30</real>
  <key>maxParticles</key><integer>80</integer>
  <key>particleLifespan</key><real>1.0</real>
  <key>particleLifespanVariance</key><real>0.2</real>
  <key>positionType</key><integer>1</integer>
  <key>sourcePositionVariancex</key><real>2</real>
  <key>sourcePositionVariancey</key><real>8</real>
  <key>speed</key><real>520</real>
  <key>speedVariance</key><real>40</real>
  <key>startColorAlpha</key><real>1.0</real>
  <key>startColorBlue</key><real>0.15</real>
  <key>startColorGreen</key><real>0.6</real>
  <key>startColorRed</key><real>1.0</real>
  <key>startParticleSize</key><real>40</real>
  <key>startParticleSizeVariance</key><real>10</real>
  <key>textureFileName</key><string>particle_texture.png</string>
 </dict>
</plist>
"""


def boss_picture(width, height, draw):
    canvas = Canvas(width, height)
    draw(canvas)
    return canvas.png()


def boss_block(face, edge):
    def draw(c):
        c.rect(0, 0, c.width, c.height, face)
        c.frame(0, 0, c.width, c.height, edge, 3)
        c.rect(c.width // 4, c.height // 3, c.width // 2, 3, edge)
    return draw


def boss_rules_post(c):
    c.rect(28, 40, 8, 56, BROWN_DARK)
    c.rect(2, 2, 60, 44, TAN)
    c.frame(2, 2, 60, 44, BROWN_DARK, 3)
    for y in (12, 22, 32):
        c.rect(10, y, 44, 3, RED)


def boss_board(c):
    c.rect(0, 0, c.width, c.height, TAN)
    c.frame(0, 0, c.width, c.height, BROWN_DARK, 8)


def boss_lift_plank(c):
    c.rect(0, 0, c.width, c.height, BROWN)
    c.frame(0, 0, c.width, c.height, BROWN_DARK, 2)
    for x in range(8, c.width, 16):
        c.rect(x, 4, 2, c.height - 8, BROWN_DARK)


def boss_target_head(c):
    c.circle(18, 18, 17, WHITE)
    c.circle(18, 18, 12, RED)
    c.circle(18, 18, 6, WHITE)
    c.circle(18, 18, 3, RED)


def boss_target_post(c):
    c.rect(0, 0, c.width, c.height, BROWN_DARK)
    c.rect(4, 4, c.width - 8, c.height - 8, BROWN)


def boss_stick_spot(c):
    c.ellipse(32, 16, 30, 12, SPOT)


def boss_pictures():
    rock, rock_edge = GREY, GREY_DARK
    lava, lava_edge = (150, 70, 50, 255), (90, 40, 30, 255)
    pictures = {
        "images/tt_boss.png": (64, 96, boss_rules_post),
        "images/tt_bg.png": (100, 100, boss_board),
        "images/b_ele.png": (64, 32, boss_lift_plank),
        "images/b_ele_d.png": (32, 32, boss_block(BROWN, BROWN_DARK)),
        "images/b_trig_h.png": (36, 36, boss_target_head),
        "images/b_trig_b.png": (20, 56, boss_target_post),
        "images/bd1.png": (64, 64, boss_block(GRASS, GREEN_DARK)),
        "images/bd2.png": (64, 64, boss_block(GRASS, GREEN_DARK)),
        "images/bd3.png": (64, 64, boss_block(rock, rock_edge)),
        "images/bd1a.png": (64, 64, boss_block(ORANGE, lava_edge)),
        "images/bd2a.png": (64, 64, boss_block(ORANGE, lava_edge)),
        "images/bd3a.png": (64, 64, boss_block(lava, lava_edge)),
        "images/stick_spot.png": (64, 32, boss_stick_spot),
    }
    for name, (w, h, draw) in pictures.items():
        write(name, boss_picture(w, h, draw))
    write("particles/fire_cannon.plist", FIRE_CANNON_JET.encode())

# --- end of the boss stages -----------------------------------------------------
# --- the nurse ghost's thrown head ----------------------------------------------


def nurse_head(c):
    ball((216, 224, 232, 255), GREY_DARK)(c)
    c.rect(9, 15, 4, 5, BLACK)
    c.rect(17, 15, 4, 5, BLACK)
    c.rect(8, 24, 14, 4, WHITE)
    c.rect(13, 24, 4, 4, RED)


FRAMES += [("enemy2_head_bomb.png", 30, 30, nurse_head)]

# --- end of the nurse ghost's thrown head ---------------------------------------

# --- ened: the bosses' beam and knife ----------------------------------------------
# The laser boss's beam: a body strip (stretched along the beam) and the round
# glow at both ends; the long-haired boss's longer knife.

def beam_body(c):
    c.rect(0, 2, c.width, c.height - 4, (255, 60, 40, 200))
    c.rect(0, c.height // 2 - 3, c.width, 6, (255, 230, 200, 255))


def beam_edge(c):
    c.circle(c.width / 2, c.height / 2, c.width / 2 - 1, (255, 60, 40, 200))
    c.circle(c.width / 2, c.height / 2, c.width / 4, (255, 230, 200, 255))


FRAMES += [
    ("laser2.png", 32, 24, beam_body),
    ("laser_edge2.png", 32, 32, beam_edge),
    ("knife3.png", 100, 30, knife(SILVER, BLACK)),
]

# --- end of the bosses' beam and knife -----------------------------------------------

# --- obja: gates, keypad, water and sand, traps --------------------------------------
# The floor-spike trap's four stages (in to fully out), the sand's wave pieces,
# the bubbling spot, and the pictures of the code gate, its keypad, the clam and
# the quicksand tiles (written under images/ by obja_pictures).

SAND = (214, 178, 110, 255)
SAND_DARK = (160, 120, 70, 255)
SAND_LIGHT = (236, 210, 150, 255)


def trap_spike(stage):
    def draw(c):
        c.rect(0, c.height - 4, c.width, 4, GREY_DARK)
        tip = c.height - 4 - 8 * stage
        if stage == 0:
            return
        for x0 in (0, c.width // 2):
            c.polygon([(x0 + 2, c.height - 4), (x0 + c.width // 4, tip), (x0 + c.width // 2 - 2, c.height - 4)],
                      SILVER)
    return draw


def sand_wave(c):
    c.rect(0, c.height // 2 - 1, c.width, 3, SAND_LIGHT)


def plupuk(c):
    c.ellipse(c.width / 2, c.height - 8, c.width / 2 - 4, 7, GREEN_DARK)
    for cx, cy, r in ((22, 36, 6), (38, 24, 5), (30, 12, 4)):
        c.circle(cx, cy, r, (200, 230, 255, 140))


def gate_pwd_picture():
    c = Canvas(64, 40)
    c.rect(0, 12, 64, 28, GREY_DARK)
    c.rect(16, 2, 32, 22, (60, 60, 70, 255))
    for i in range(3):
        for j in range(2):
            c.rect(20 + 9 * i, 6 + 8 * j, 6, 5, GREEN)
    return c.png()


def pwd_dialog_picture():
    c = Canvas(96, 96)
    c.rect(0, 0, 96, 96, BROWN_DARK)
    c.rect(4, 4, 88, 88, TAN)
    c.rect(4, 4, 88, 38, SAND)
    return c.png()


def pwd_button_picture():
    c = Canvas(56, 56)
    c.circle(28, 28, 26, GREY_DARK)
    c.circle(28, 28, 22, SILVER)
    return c.png()


def pwd_field_picture():
    c = Canvas(220, 56)
    c.rect(0, 0, 220, 56, BLACK)
    c.rect(4, 4, 212, 48, WHITE)
    return c.png()


def clam_picture(opened):
    c = Canvas(64, 64) if opened else Canvas(36, 36)
    if opened:
        c.ellipse(32, 50, 30, 12, (230, 170, 190, 255))
        c.ellipse(32, 22, 30, 16, (230, 170, 190, 255))
        c.circle(32, 44, 6, WHITE)
    else:
        c.ellipse(18, 24, 17, 11, (200, 140, 160, 255))
        c.rect(2, 23, 32, 2, (140, 90, 110, 255))
    return c.png()


def sand_tile(surface):
    c = Canvas(64, 64)
    c.rect(0, 0, 64, 64, SAND)
    for x, y in ((8, 14), (30, 40), (50, 22), (18, 54), (44, 56)):
        c.rect(x, y, 3, 3, SAND_DARK)
    if surface:
        c.rect(0, 0, 64, 6, SAND_LIGHT)
    return c.png()


FRAMES += [("spike%d.png" % i, 32, 32, trap_spike(i)) for i in range(4)] + [
    ("quicksand_left.png", 64, 10, sand_wave),
    ("quicksand_mid.png", 64, 10, sand_wave),
    ("quicksand_right.png", 64, 10, sand_wave),
    ("plupuk.png", 64, 64, plupuk),
    ("gate_btn.png", 22, 12, panel(RED, BROWN_DARK)),
    ("gate_btn_pushed.png", 22, 6, panel(RED, BROWN_DARK)),
]


def obja_pictures():
    write("images/gate_pwd.png", gate_pwd_picture())
    write("images/pwd_dialog.png", pwd_dialog_picture())
    write("images/pwd_btn.png", pwd_button_picture())
    write("images/pwd_tf.png", pwd_field_picture())
    write("images/clam_open.png", clam_picture(True))
    write("images/clam_close.png", clam_picture(False))
    write("images/quicksand_mid.png", sand_tile(False))
    write("images/quicksand_surface.png", sand_tile(True))

# --- end of obja ----------------------------------------------------------------------

# --- objb: companion robot, creatures, stones and effects ----------------------
# Sheet frames and picture files of the flying bats, the scorpion's hiding
# place, the racket spark and the parachute, and the doll, fog banks, bolts
# and portal pictures.


def flying_bat(c):
    for i, lift in enumerate((10, -6)):
        x0 = i * 36
        c.ellipse(x0 + 18, 18, 6, 7, BLACK)
        c.polygon([(x0 + 13, 16), (x0 + 2, 16 - lift), (x0 + 6, 22)], GREY_DARK)
        c.polygon([(x0 + 23, 16), (x0 + 34, 16 - lift), (x0 + 30, 22)], GREY_DARK)
        c.rect(x0 + 15, 15, 2, 2, RED)
        c.rect(x0 + 19, 15, 2, 2, RED)


def bat_eye(open_eye):
    def draw(c):
        for x in (1, 7):
            c.rect(x, 1 if open_eye else 2, 4, 2 if open_eye else 1, RED if open_eye else GREY)
    return draw


def sand_mound(c):
    c.ellipse(c.width / 2, c.height, c.width / 2 - 1, c.height - 1, TAN)
    c.rect(c.width // 2 - 1, 1, 2, 3, BROWN_DARK)


def racket_spark(c):
    for i in range(8):
        a = i * math.pi / 4
        for r in range(6, 22):
            c.put(int(24 + r * math.cos(a)), int(24 + r * math.sin(a)), SPOT)
    c.circle(24, 24, 5, WHITE)


def parachute_canopy(c):
    c.ellipse(30, 24, 28, 20, RED)
    c.rect(2, 24, 56, 20, (0, 0, 0, 0))
    for x in (4, 30, 56):
        for y in range(24, 70):
            c.put(int(x + (30 - x) * (y - 24) / 46), y, GREY_DARK)
    c.rect(24, 66, 12, 12, BROWN)


FRAMES += [
    ("bat.png", 72, 36, flying_bat),
    ("bat_sleep_eye1.png", 12, 4, bat_eye(True)),
    ("bat_sleep_eye2.png", 12, 4, bat_eye(False)),
    ("scorpio_sand.png", 36, 10, sand_mound),
    ("racket_spark.png", 48, 48, racket_spark),
    ("parachute.png", 60, 80, parachute_canopy),
]


def objb_pictures():
    doll = Canvas(50, 105)
    doll.rect(22, 65, 6, 40, BROWN_DARK)
    doll.ellipse(25, 43, 16, 26, TAN)
    doll.circle(25, 13, 11, TAN)
    doll.rect(5, 44, 40, 6, BROWN)
    doll.circle(25, 43, 6, RED)
    doll.circle(25, 43, 3, WHITE)
    write("images/doll.png", doll.png())
    for n in range(1, 5):
        fog = Canvas(256, 128)
        for i in range(3 + n):
            fog.ellipse(40 + i * 180 / (3 + n), 64 + (i % 2) * 14 - 7, 44, 30, (235, 240, 250, 70))
        write("images/fog%d.png" % n, fog.png())
    for n in range(1, 5):
        bolt = Canvas(32, 64)
        x = 16
        for y in range(64):
            if y % (6 + n) == 0:
                x = 8 + (x + 7 * n) % 16
            bolt.rect(x - 1, y, 3, 1, (250, 250, 160, 255))
        write("images/th%d.png" % n, bolt.png())
    portal = Canvas(64, 64)
    portal.circle(32, 32, 30, PURPLE, inner=20)
    portal.circle(32, 32, 20, (190, 150, 240, 160), inner=10)
    portal.rect(28, 2, 8, 10, WHITE)
    write("images/portal.png", portal.png())

# --- end of objb ----------------------------------------------------------------

# --- story: frames of the village chapter's story maps --------------------------


def closed_door(c):
    """Two planks nailed across a door."""
    for i in range(c.height):
        x = i * c.width // c.height
        c.rect(x - 4, i, 8, 1, BROWN)
        c.rect(c.width - x - 4, i, 8, 1, BROWN_DARK)
    c.frame(0, 0, c.width, c.height, BROWN_DARK, 2)


def racket_broken(c):
    c.ellipse(26, 24, 20, 16, BROWN)
    c.ellipse(26, 24, 15, 11, (0, 0, 0, 0))
    c.rect(44, 22, 20, 4, BROWN_DARK)
    c.rect(70, 26, 22, 4, BROWN_DARK)


def key_frame(c):
    c.circle(14, 10, 9, GREY_DARK)
    c.circle(14, 10, 4, (0, 0, 0, 0))
    c.rect(12, 18, 4, 28, GREY_DARK)
    c.rect(16, 36, 8, 4, GREY_DARK)
    c.rect(16, 42, 6, 4, GREY_DARK)


def knife2(c):
    c.rect(0, 6, 18, 4, BROWN_DARK)
    c.polygon([(18, 3), (c.width - 1, 8), (18, 13)], GREY)


FRAMES += [
    ("closed.png", 64, 128, closed_door),
    ("racket_broken.png", 96, 48, racket_broken),
    ("key.png", 28, 48, key_frame),
    ("knife2.png", 60, 16, knife2),
]

# --- end of story ------------------------------------------------------------------

# --- challenge levels and the mini-quest panel ----------------------------------


def stop_watch(c):
    c.rect(13, 1, 6, 5, GREY_DARK)
    c.circle(16, 18, 13, GREY_DARK)
    c.circle(16, 18, 10, WHITE)
    c.rect(15, 10, 2, 9, BLACK)
    c.rect(15, 17, 7, 2, BLACK)


FRAMES += [
    ("sw_bg.png", 32, 32, panel((40, 40, 48, 230), BLACK)),
    ("duck_head.png", 40, 40, face(GOLD)),
    ("duck_baloon.png", 44, 30, panel(WHITE, BROWN_DARK)),
    ("duck_lives.png", 100, 30, panel((250, 240, 220, 230), BROWN_DARK)),
    ("quest_count_bg.png", 56, 30, panel((250, 240, 220, 230), BROWN_DARK)),
    ("mq_e0.png", 30, 30, ball(GREY, GREY_DARK)),
    ("mq_e1.png", 30, 30, face(WHITE)),
    ("mq_e2.png", 30, 30, face(PINK)),
    ("mq_e3.png", 30, 30, face(GREY)),
    ("time.png", 32, 32, stop_watch),
]

# --- end of the challenge levels ----------------------------------------------

# --- gap art: frames the code names that no block above draws ---------------------
# Pickable items' sheet frames at their bodies' sizes, the dead skeleton's
# bones, the enemies' health bar, the laser ghost's beam, the hero's bomb and
# ice block, the coin thief's sack and the mini-quest's ghost faces.


def gap_item(shape, fill):
    def draw(c):
        w, h = c.width, c.height
        if shape == "battery":
            c.rect(w // 4, h // 6, w // 2, h * 5 // 6, fill)
            c.rect(w * 3 // 8, 0, w // 4, h // 6, GREY)
            c.rect(w // 4 + 2, h // 2, w // 2 - 4, 3, WHITE)
        elif shape == "drop":
            c.circle(w / 2, h * 0.62, min(w, h) * 0.32, fill)
            c.polygon([(w / 2, 1), (w * 0.8, h * 0.55), (w * 0.2, h * 0.55)], fill)
        elif shape == "wire":
            for i in range(3):
                c.circle(w * (0.3 + i * 0.2), h / 2, min(w, h) * 0.3, fill, inner=min(w, h) * 0.2)
        elif shape == "card":
            c.rect(1, h // 5, w - 2, h * 3 // 5, fill)
            c.rect(4, h // 5 + 3, w // 4, h * 3 // 5 - 6, TAN)
        elif shape == "fruit":
            c.ellipse(w / 2, h * 0.55, w * 0.38, h * 0.4, PINK)
            c.polygon([(w * 0.3, h * 0.2), (w / 2, 0), (w * 0.7, h * 0.2)], GREEN)
        elif shape == "mask":
            c.ellipse(w / 2, h / 2, w * 0.45, h * 0.3, fill)
            c.ellipse(w / 2, h / 2, w * 0.33, h * 0.2, ICE)
        else:
            c.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, fill)
            c.circle(w * 0.4, h * 0.4, min(w, h) * 0.12, WHITE)
    return draw


def gap_skull(eye):
    def draw(c):
        c.circle(15, 13, 12, SILVER)
        c.rect(9, 22, 12, 7, SILVER)
        c.circle(10, 13, 3, eye)
        c.circle(20, 13, 3, eye)
        for x in (11, 15, 19):
            c.rect(x, 24, 2, 5, BLACK)
    return draw


def gap_bone(c):
    w, h = c.width, c.height
    c.rect(w // 2 - max(1, w // 6), 3, max(2, w // 3), h - 6, SILVER)
    for y in (3, h - 3):
        c.circle(w * 0.3, y, min(w, h) * 0.22, SILVER)
        c.circle(w * 0.7, y, min(w, h) * 0.22, SILVER)


def gap_bar(fill, edge):
    def draw(c):
        c.rect(0, 0, c.width, c.height, edge)
        c.rect(1, 1, c.width - 2, c.height - 2, fill)
    return draw


def gap_beam(c):
    c.rect(0, 0, c.width, c.height, (255, 80, 60, 200))
    c.rect(0, c.height // 2 - 1, c.width, 2, (255, 240, 220, 255))


def gap_glow(c):
    c.circle(c.width / 2, c.height / 2, c.width / 2, (255, 120, 80, 220))
    c.circle(c.width / 2, c.height / 2, c.width / 4, (255, 240, 220, 255))


def gap_bomb(c):
    c.circle(9, 10, 8, BLACK)
    c.rect(8, 0, 3, 4, ORANGE)
    c.circle(6, 8, 2, GREY)


def gap_ring(c):
    c.circle(c.width / 2, c.height / 2, c.width / 2, (255, 236, 120, 200), inner=c.width / 2 - 3)


def gap_ice_block(c):
    c.rect(0, 0, c.width, c.height, (150, 210, 240, 150))
    c.frame(0, 0, c.width, c.height, ICE_DARK, 3)
    c.polygon([(8, 10), (16, 10), (10, 60), (6, 60)], (240, 250, 255, 200))


def gap_sack(c):
    c.circle(16, 20, 11, BROWN)
    c.rect(11, 4, 10, 8, BROWN)
    c.rect(10, 10, 12, 2, BROWN_DARK)
    c.circle(16, 21, 4, GOLD)


def gap_ghost_face(body, eye):
    def draw(c):
        w, h = c.width, c.height
        c.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, body)
        c.circle(w * 0.35, h * 0.45, 2, eye)
        c.circle(w * 0.65, h * 0.45, 2, eye)
    return draw


def gap_sensor(c):
    """The metal sensor lying at the north village, 64 x 64."""
    c.rect(18, 22, 28, 38, GREY_DARK)
    c.frame(18, 22, 28, 38, BLACK, 2)
    c.circle(32, 38, 8, GREEN)
    c.rect(30, 4, 4, 18, GREY)
    c.circle(32, 5, 4, RED)


def gap_count_back(c):
    c.rect(0, 0, c.width, c.height, (40, 30, 20, 200))
    c.frame(0, 0, c.width, c.height, GOLD, 2)


FRAMES += [
    ("battery_green.png", 35, 32, gap_item("battery", GREEN)),
    ("battery_robot.png", 40, 55, gap_item("battery", ORANGE)),
    ("cemi.png", 35, 32, gap_item("round", PURPLE)),
    ("water.png", 35, 32, gap_item("drop", BLUE)),
    ("poison.png", 35, 32, gap_item("drop", GREEN_DARK)),
    ("wire.png", 35, 32, gap_item("wire", RED)),
    ("pass.png", 35, 32, gap_item("card", BLUE)),
    ("useless1.png", 35, 16, gap_item("round", GREY)),
    ("useless2.png", 35, 16, gap_item("round", BROWN)),
    ("useless3.png", 35, 16, gap_item("round", PURPLE)),
    ("useless4.png", 35, 32, gap_item("round", GREEN_DARK)),
    ("dive_tools.png", 30, 30, gap_item("mask", BLUE)),
    ("dragon_fruit.png", 30, 30, gap_item("fruit", PINK)),
    ("bone_s.png", 20, 20, gap_bone),
    ("e5_d0.png", 30, 30, gap_skull(BLACK)),
    ("e5_d0_1.png", 30, 30, gap_skull(ORANGE)),
    ("e5_d0_2.png", 30, 30, gap_skull(BLUE)),
    ("e5_d1.png", 30, 30, gap_bone),
    ("e5_d2.png", 10, 30, gap_bone),
    ("enemy_hp_track.png", 50, 8, gap_bar(GREY_DARK, BLACK)),
    ("enemy_hp_bar.png", 50, 8, gap_bar(RED, (120, 20, 20, 255))),
    ("laser.png", 32, 8, gap_beam),
    ("laser_edge.png", 12, 12, gap_glow),
    ("hero_bomb.png", 18, 18, gap_bomb),
    ("hero_bomb_hilite.png", 24, 24, gap_ring),
    ("hero_ice.png", 60, 100, gap_ice_block),
    ("coin_sack2.png", 32, 32, gap_sack),
    ("mq_e0.png", 30, 30, gap_ghost_face(GREY, GREY_DARK)),
    ("mq_e1.png", 30, 30, gap_ghost_face(WHITE, RED)),
    ("mq_e2.png", 30, 30, gap_ghost_face(PINK, RED)),
    ("mq_e3.png", 30, 30, gap_ghost_face(BLACK, RED)),
    ("quest_count_bg.png", 56, 30, gap_count_back),
    ("sensor.png", 64, 64, gap_sensor),
]

# --- end of gap art -----------------------------------------------------------------

# --- boss2: boss stages 4 to 7 and the colosseum -------------------------------
# Stage 5's launch-row block and the magnet-pulled metal box, and the ribbon
# of the long-haired boss's knife trails in the colosseum.


def boss2_launch_block(c):
    c.rect(0, 0, c.width, c.height, (170, 120, 60, 255))
    c.frame(0, 0, c.width, c.height, BROWN_DARK, 3)
    c.polygon([(16, 20), (32, 44), (48, 20)], ORANGE)


def boss2_metal_box(c):
    c.rect(0, 0, c.width, c.height, GREY)
    c.frame(0, 0, c.width, c.height, GREY_DARK, 6)
    for x, y in ((14, 14), (c.width - 20, 14), (14, c.height - 20), (c.width - 20, c.height - 20)):
        c.rect(x, y, 6, 6, GREY_DARK)
    c.rect(c.width // 2 - 20, c.height // 2 - 4, 40, 8, GREY_DARK)


def boss2_ribbon(c):
    c.rect(0, 0, c.width, c.height, (255, 255, 255, 120))
    c.rect(0, c.height // 2 - 1, c.width, 2, WHITE)


def boss2_pictures():
    for name, (w, h, draw) in {
        "images/b5_block.png": (64, 64, boss2_launch_block),
        "images/metal_block.png": (128, 128, boss2_metal_box),
        "images/ribbon1.png": (32, 8, boss2_ribbon),
    }.items():
        write(name, boss_picture(w, h, draw))

# --- end of boss2 -----------------------------------------------------------------

SHEET_WIDTH = 512
PADDING = 2


def pack(frames):
    """Shelf packing, tallest frames first; returns [(name, x, y, w, h, draw)]
    and the sheet height rounded up to a power of two."""
    placed = []
    x = y = shelf = 0
    for name, w, h, draw in sorted(frames, key=lambda f: (-f[2], f[0])):
        if x + w > SHEET_WIDTH:
            x, y, shelf = 0, y + shelf + PADDING, 0
        placed.append((name, x, y, w, h, draw))
        x += w + PADDING
        shelf = max(shelf, h)
    height = 1
    while height < y + shelf:
        height *= 2
    return placed, height


def plist(placed, width, height):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '    <key>frames</key>', '    <dict>']
    for name, x, y, w, h, _ in sorted(placed):
        lines += ['        <key>%s</key>' % name, '        <dict>',
                  '            <key>frame</key>', '            <string>{{%d,%d},{%d,%d}}</string>' % (x, y, w, h),
                  '            <key>offset</key>', '            <string>{0,0}</string>',
                  '            <key>rotated</key>', '            <false/>',
                  '            <key>sourceColorRect</key>',
                  '            <string>{{0,0},{%d,%d}}</string>' % (w, h),
                  '            <key>sourceSize</key>', '            <string>{%d,%d}</string>' % (w, h),
                  '        </dict>']
    lines += ['    </dict>', '    <key>metadata</key>', '    <dict>',
              '        <key>format</key>', '        <integer>2</integer>',
              '        <key>realTextureFileName</key>', '        <string>level.png</string>',
              '        <key>size</key>', '        <string>{%d,%d}</string>' % (width, height),
              '        <key>textureFileName</key>', '        <string>level.png</string>',
              '    </dict>', '</dict>', '</plist>', '']
    return "\n".join(lines).encode()


def sheet():
    # A frame listed twice keeps its last drawing (the HUD list redraws some).
    latest = {}
    for frame in FRAMES:
        latest[frame[0]] = frame
    placed, height = pack(list(latest.values()))
    canvas = Canvas(SHEET_WIDTH, height)
    for name, x, y, w, h, draw in placed:
        piece = Canvas(w, h)
        draw(piece)
        canvas.blit(piece, x, y)
    write("level.png", canvas.png())
    write("level.plist", plist(placed, SHEET_WIDTH, height))


# Tileset tile_stage_1.png: 16 columns x 6 rows of 64 px tiles ---------------------
# Local tile ids drawn (the rest stay empty): 0 grass top, 1 dirt, 2 stone,
# 3 grass slope rising to the right, 4 dirt slope rising to the right, 5 bush
# (a decoration the hero walks through), 6 floor spikes, 7 / 23 door top /
# bottom, 9 dark, 10 wall, 12 / 13 lower / upper half of a grass slope rising
# half a tile per tile, 71 / 73 water surfaces B / A, 87 deep water.
# Only the ground and slope tiles look solid: a map draws them where it has
# statics, and draws everything else where the hero can pass.
TILESET_COLUMNS = 16
TILESET_ROWS = 6


def tile_grass(c):
    c.rect(0, 0, TILE, TILE, BROWN)
    c.rect(0, 0, TILE, 14, GRASS)


def tile_dirt(c):
    c.rect(0, 0, TILE, TILE, BROWN)
    for x, y in ((10, 12), (40, 30), (22, 48)):
        c.rect(x, y, 6, 4, BROWN_DARK)


def tile_stone(c):
    c.rect(0, 0, TILE, TILE, GREY)
    c.frame(0, 0, TILE, TILE, GREY_DARK, 3)


def tile_slope_grass(c):
    c.polygon([(0, 64), (64, 0), (64, 64)], BROWN)
    c.polygon([(0, 64), (64, 0), (64, 12), (12, 64)], GRASS)


def tile_slope_dirt(c):
    c.polygon([(0, 64), (64, 0), (64, 64)], BROWN)


def tile_bush(c):
    for cx, cy, r in ((16, 46, 16), (46, 44, 17), (30, 30, 18)):
        c.circle(cx, cy, r, LEAF)
    for cx, cy in ((22, 26), (40, 36), (18, 44)):
        c.circle(cx, cy, 4, LEAF_LIGHT)


def tile_spikes(c):
    for i in range(4):
        c.polygon([(i * 16, 64), (i * 16 + 8, 34), ((i + 1) * 16, 64)], SILVER_DARK)
        c.polygon([(i * 16 + 3, 64), (i * 16 + 8, 40), ((i + 1) * 16 - 3, 64)], SILVER)


def tile_door_top(c):
    c.rect(4, 8, 56, 56, DOOR_DARK)
    c.ellipse(32, 12, 28, 10, DOOR_DARK)
    c.rect(10, 14, 44, 50, DOOR)
    c.rect(16, 22, 32, 24, DOOR_DARK)


def tile_door_bottom(c):
    c.rect(4, 0, 56, 64, DOOR_DARK)
    c.rect(10, 0, 44, 64, DOOR)
    c.rect(16, 12, 32, 30, DOOR_DARK)
    c.circle(46, 6, 3, GOLD)


def tile_half_slope_low(c):
    c.polygon([(0, 64), (64, 32), (64, 64)], BROWN)
    c.polygon([(0, 64), (64, 32), (64, 44), (24, 64)], GRASS)


def tile_half_slope_high(c):
    c.polygon([(0, 32), (64, 0), (64, 64), (0, 64)], BROWN)
    c.polygon([(0, 32), (64, 0), (64, 12), (0, 44)], GRASS)


def tile_dark(c):
    c.rect(0, 0, TILE, TILE, (0, 0, 0, 200))


def tile_wall(c):
    bricks((150, 140, 120, 255), (110, 100, 90, 255))(c)


def tile_water_a(c):
    c.rect(0, 20, TILE, TILE - 20, WATER)
    c.rect(0, 18, TILE, 4, WATER_LIGHT)


def tile_water_b(c):
    c.rect(0, 20, TILE, TILE - 20, WATER_DEEP)
    c.rect(0, 18, TILE, 4, WATER)


def tile_water_deep(c):
    c.rect(0, 0, TILE, TILE, WATER_DEEP)


TILES = {0: tile_grass, 1: tile_dirt, 2: tile_stone, 3: tile_slope_grass, 4: tile_slope_dirt, 5: tile_bush,
         6: tile_spikes, 7: tile_door_top, 23: tile_door_bottom, 9: tile_dark, 10: tile_wall, 71: tile_water_b,
         73: tile_water_a, 87: tile_water_deep, 12: tile_half_slope_low, 13: tile_half_slope_high}


def tileset():
    canvas = Canvas(TILESET_COLUMNS * TILE, TILESET_ROWS * TILE)
    for local_id, draw in TILES.items():
        piece = Canvas(TILE, TILE)
        draw(piece)
        canvas.blit(piece, (local_id % TILESET_COLUMNS) * TILE, (local_id // TILESET_COLUMNS) * TILE)
    write("tiled/tile_stage_1.png", canvas.png())


def sky():
    canvas = Canvas(96, 54)
    for y in range(54):
        t = y / 53
        canvas.rect(0, y, 96, 1, (int(90 + 80 * t), int(150 + 60 * t), int(220 + 20 * t), 255))
    canvas.circle(76, 12, 6, (255, 240, 180, 255))
    write("bgs/level01_sky.png", canvas.png())


def enter_button(face, edge):
    canvas = Canvas(96, 64)
    canvas.rect(4, 4, 88, 56, edge)
    canvas.rect(8, 8, 80, 48, face)
    canvas.polygon([(30, 20), (66, 32), (30, 44)], WHITE)
    return canvas.png()


def main():
    sheet()
    tileset()
    sky()
    write("images/enter_btn.png", enter_button(GREEN, GREEN_DARK))
    write("images/enter_btn_down.png", enter_button(GREEN_DARK, BLACK))
    boss_pictures()
    obja_pictures()

    objb_pictures()
    boss2_pictures()


if __name__ == "__main__":
    main()
