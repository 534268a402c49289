#!/usr/bin/env python3
"""Writes the sample stage maps (resources/tiled/stage1.tmx .. stage7.tmx)
that the level-select screens read: a wide strip of ground tiles with the
stage's level icons along a winding path, its boss icon, a bonus (challenge)
icon with its "bonus" tile layer, and each stage's own places (the water-gun
gift on stage 1, an extra level on stage 2, the market on stage 4, the
mini-boss, green pool and sword on stage 7). Only the standard library is
used, and the output is the same on every run: python3 tools/gen_stage_maps.py"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "tiled")
TILE = 64
COLUMNS = 40
ROWS = 8
LEVELS = 10
# Tiles of tile_stage_1.tsx (first gid 1): grass over dirt for the ground,
# dirt for the path marks under the icons, stone and water for the places.
GRASS, DIRT, STONE, WATER = 1, 2, 3, 74
PATH = DIRT

# Per stage: the challenge map of its bonus icon and the objects of its own.
BONUS = {1: "coin_1.tmx", 2: "time_1.tmx", 3: "hit_1.tmx", 4: "coinbomb_1.tmx",
         5: "noe1_1.tmx", 6: "duck_1.tmx", 7: "coin_2.tmx"}


def level_position(i):
    """Centre of level icon i (0-based) in Tiled's coordinates (y down)."""
    x = 160 + i * 220
    y = 200 if i % 2 == 0 else 320
    return x, y


def tile_layer(lid, name, rows, visible=True):
    data = ",\n".join(",".join(str(v) for v in row) for row in rows)
    hidden = "" if visible else ' visible="0"'
    return (f' <layer id="{lid}" name="{name}" width="{COLUMNS}" height="{ROWS}"{hidden}>\n'
            f'  <data encoding="csv">\n{data}\n  </data>\n </layer>\n')


def empty_rows():
    return [[0] * COLUMNS for _ in range(ROWS)]


def ground_rows():
    rows = empty_rows()
    for c in range(COLUMNS):
        rows[ROWS - 1][c] = DIRT
        rows[ROWS - 2][c] = GRASS
    for i in range(LEVELS + 1):
        x, y = level_position(i)
        rows[min(ROWS - 3, y // TILE + 1)][min(COLUMNS - 1, x // TILE)] = PATH
    return rows


def patch(col, row, width, height, gid):
    rows = empty_rows()
    for r in range(row, row + height):
        for c in range(col, col + width):
            rows[r][c] = gid
    return rows


class Objects:
    def __init__(self):
        self.items = []

    def add(self, name, x, y, w, h, props):
        self.items.append((name, x - w / 2, y - h / 2, w, h, props))

    def group(self, gid, group, first_id):
        lines = [f' <objectgroup id="{gid}" name="{group}">']
        for k, (name, x, y, w, h, props) in enumerate(self.items):
            label = f' name="{name}"' if name else ""
            lines.append(f'  <object id="{first_id + k}"{label} x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}">')
            lines.append("   <properties>")
            for key, (kind, value) in props.items():
                lines.append(f'    <property name="{key}" type="{kind}" value="{value}"/>')
            lines.append("   </properties>")
            lines.append("  </object>")
        lines.append(" </objectgroup>")
        return "\n".join(lines) + "\n"


def stage_map(stage):
    levels = Objects()
    for i in range(LEVELS):
        x, y = level_position(i)
        levels.add("", x, y, 80, 80, {"id": ("int", i + 1)})
    bx, by = level_position(LEVELS)
    levels.add("", bx, by, 96, 96, {"id": ("int", LEVELS + 1), "boss": ("bool", "true"),
                                     "tmx": ("string", f"boss_stage{stage}.tmx")})
    objects = Objects()
    # On the ground row, like the gifts and places: the top of the screen
    # belongs to its buttons and coin counter, which the map scrolls under.
    objects.add("bonus", 1430, 420, 70, 70, {"level_id": ("int", 1), "tmx": ("string", BONUS[stage])})
    layers = [tile_layer(1, "ground", ground_rows()), tile_layer(2, "bonus", patch(21, ROWS - 2, 3, 1, STONE), False)]
    if stage == 1:
        objects.add("gun", 300, 420, 64, 64, {"level_id": ("int", 0)})
    if stage == 2:
        objects.add("extra_level", 600, 420, 64, 64, {"level_id": ("int", 21), "after_id": ("int", 3),
                                                      "tmx": ("string", "level21.tmx")})
    if stage == 4:
        objects.add("market", 1800, 420, 96, 96, {"level_id": ("int", 40)})
    if stage == 7:
        objects.add("minibos_1", 1100, 430, 96, 96, {})
        objects.add("green_water", 1600, 440, 128, 64, {})
        objects.add("sword", 2300, 430, 64, 64, {})
        layers.append(tile_layer(3, "water_green_disable", patch(24, 6, 2, 1, STONE)))
        layers.append(tile_layer(4, "sword", patch(35, 5, 1, 2, STONE)))
        layers.append(tile_layer(5, "sword2", patch(35, 5, 1, 2, WATER)))
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{COLUMNS}" '
            f'height="{ROWS}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0">\n'
            ' <tileset firstgid="1" source="tile_stage_1.tsx"/>\n')
    text += "".join(layers)
    text += levels.group(10, "levels", 1)
    text += objects.group(11, "objects", 100)
    text += "</map>\n"
    return text


def main():
    for stage in range(1, 8):
        with open(os.path.join(ROOT, f"stage{stage}.tmx"), "w") as f:
            f.write(stage_map(stage))


if __name__ == "__main__":
    main()
