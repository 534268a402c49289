#!/usr/bin/env python3
"""Draws the bundled sample art as simple coloured shapes and writes it under
resources/: the sprite sheet level.png with its level.plist (format 2), the
stage-1 tileset picture tiled/tile_stage_1.png and the sky picture
bgs/level01_sky.png. Only the standard library is used (zlib + struct), and
the output is the same on every run: python3 tools/gen_sample_art.py"""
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


# Sprite frames of level.plist --------------------------------------------------

def coin(c):
    c.circle(16, 16, 14, GOLD_DARK)
    c.circle(16, 16, 11, GOLD)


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
    corners = {1: [(0, 0), (32, 0), (0, 32)], 2: [(0, 0), (32, 0), (32, 32)],
               3: [(32, 0), (32, 32), (0, 32)], 4: [(0, 0), (32, 32), (0, 32)]}

    def draw(c):
        c.polygon(corners[index], edge)
        c.polygon([(x * 0.8 + 3, y * 0.8 + 3) for x, y in corners[index]], face)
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
    c.polygon([(48, 0), (80, 0), (128, 192), (0, 192)], (255, 250, 200, 90))


def bag(c):
    c.rect(8, 16, 48, 44, BROWN)
    c.frame(8, 16, 48, 44, BROWN_DARK, 3)
    c.rect(20, 4, 24, 14, BROWN_DARK)


FRAMES = [
    ("coin.png", 32, 32, coin),
    ("coin_pick.png", 32, 32, coin_pick),
    ("coin_sack.png", 64, 64, coin_sack),
    ("check_point.png", 64, 128, check_point),
    ("spike0.png", 64, 32, spike(0)),
    ("spike1.png", 32, 64, side_spike(True)),
    ("spike2.png", 32, 64, side_spike(False)),
    ("spike3.png", 64, 32, spike(3)),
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
]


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


def mark_drop(c):
    w, h = c.width, c.height
    c.polygon([(w / 2, h * 0.2), (w * 0.7, h * 0.6), (w * 0.3, h * 0.6)], (110, 170, 240, 255))
    c.circle(w / 2, h * 0.6, w * 0.2, (110, 170, 240, 255))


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
    hud_button("bomb_btn", 100, (60, 60, 70, 255), mark_ball(BLACK)) + \
    hud_button("reload_btn", 100, (70, 120, 190, 255), mark_drop)

FRAMES += HUD_FRAMES

# --- end of HUD frames ------------------------------------------------------------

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
    placed, height = pack(FRAMES)
    canvas = Canvas(SHEET_WIDTH, height)
    for name, x, y, w, h, draw in placed:
        piece = Canvas(w, h)
        draw(piece)
        canvas.blit(piece, x, y)
    write("level.png", canvas.png())
    write("level.plist", plist(placed, SHEET_WIDTH, height))


# Tileset tile_stage_1.png: 16 columns x 6 rows of 64 px tiles ---------------------
# Local tile ids drawn (the rest stay empty): 0 grass top, 1 dirt, 2 stone,
# 3 grass slope rising to the right, 4 dirt slope rising to the right, 5 rock,
# 9 dark, 10 wall, 71 / 73 water surfaces B / A, 87 deep water.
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


def tile_rock(c):
    c.polygon([(4, 64), (60, 64), (60, 30), (32, 6), (4, 30)], GREY)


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


TILES = {0: tile_grass, 1: tile_dirt, 2: tile_stone, 3: tile_slope_grass, 4: tile_slope_dirt, 5: tile_rock,
         9: tile_dark, 10: tile_wall, 71: tile_water_b, 73: tile_water_a, 87: tile_water_deep}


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


def main():
    sheet()
    tileset()
    sky()


if __name__ == "__main__":
    main()
