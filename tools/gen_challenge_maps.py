#!/usr/bin/env python3
"""Writes the challenge levels' sample maps and their description files.

Every map is one row of MAPS below: its width in tiles, the extra static
blocks (steps and walls, in tiles), the map objects (in pixels, Tiled's
top-left corner) and the description's extra keys. All maps stand on the
same ground: three tile rows at the bottom of a 12-row map.

    python3 tools/gen_challenge_maps.py            # writes resources/tiled/
"""
import os
import sys

TILE = 64
ROWS = 12
GROUND_ROW = 9  # first ground row; the hero stands at y = 576
GROUND_Y = GROUND_ROW * TILE

# (name, x, y, width, height, {property: (type, value)})
def hero(x):
    return ("hero", x, GROUND_Y - 64, 64, 64, {"face_left": ("bool", "false")})


def coin(x, y=GROUND_Y - 64):
    return ("coin", x, y, 32, 32, {})


def finish(x):
    return ("finish", x, GROUND_Y - 192, 128, 192, {})


def on_ground(name, x, w, h, props=None):
    return (name, x, GROUND_Y - h, w, h, props or {})


MAPS = {
    # Collect 5 of the 7 coins before the finish shows.
    "coin_1.tmx": dict(
        width=40,
        steps=[(14, 8, 2, 1)],
        objects=[hero(128)] + [coin(x) for x in (448, 640, 832, 1216, 1408, 1664, 1856)] + [finish(2368)],
        keys={"coin": "5"},
    ),
    # A shorter one: 3 of 4 coins, one of them on a step, and a ghost on the way.
    "coin_2.tmx": dict(
        width=32,
        steps=[(12, 8, 2, 1)],
        objects=[hero(128), coin(512), coin(800, GROUND_Y - 128), coin(1152), coin(1472),
                 on_ground("enemy1", 1280, 64, 128), finish(1856)],
        keys={"coin": "3"},
    ),
    # Every coin explodes: the way to the finish is paved with them.
    "coinbomb_1.tmx": dict(
        width=36,
        steps=[(16, 8, 2, 1)],
        objects=[hero(128)] + [coin(x) for x in (512, 704, 1216, 1472, 1600)] + [finish(2112)],
        keys={},
    ),
    # One hit kills: a spike and a ghost between the hero and the finish.
    "hit_1.tmx": dict(
        width=36,
        steps=[(18, 8, 2, 1)],
        objects=[hero(128), on_ground("spike", 768, 64, 32), on_ground("enemy1", 1408, 64, 128), coin(960),
                 finish(2112)],
        keys={},
    ),
    # A shrouded ghost that must be spared and a mask ghost that may be fought.
    "noe1_1.tmx": dict(
        width=36,
        steps=[],
        objects=[hero(128), on_ground("enemy1", 768, 64, 128), on_ground("enemy7", 1408, 64, 128), coin(1024),
                 finish(2112)],
        keys={},
    ),
    # A race with two time pickups and a check point the race switches off.
    "time_1.tmx": dict(
        width=44,
        steps=[(20, 8, 2, 1)],
        objects=[hero(128),
                 on_ground("time", 704, 32, 32, {"time": ("int", "10"), "id": ("int", "1")}),
                 on_ground("cp", 1088, 64, 128),
                 ("time", 1312, GROUND_Y - 128 - 32, 32, 32, {"time": ("int", "5"), "id": ("int", "2")}),
                 coin(1792), finish(2624)],
        keys={"time": "45"},
    ),
    # The duck walks right: a one-tile step it jumps by itself, a jump pad
    # that carries it over a spike (which costs a life when touched), a
    # two-tile wall, then the finish. The door and the check point are taken
    # away by the escort level.
    "duck_1.tmx": dict(
        width=44,
        steps=[(12, 8, 2, 1), (24, 7, 1, 2)],
        objects=[hero(128), on_ground("duck", 256, 64, 64),
                 on_ground("cp", 512, 64, 128),
                 on_ground("duck_jump", 1120, 64, 32, {"vx": ("float", "250"), "vy": ("float", "700")}),
                 on_ground("spike", 1216, 64, 32),
                 on_ground("door", 2304, 64, 128, {"tmx": ("string", "level01.tmx"), "door_id": ("int", "1")}),
                 finish(2624)],
        keys={},
    ),
}

DESCRIPTION_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<level>
 <bg>level01_sky.png</bg>
 <music>level01.ogg</music>
 <sound min="6" max="14" vmin="0.1" vmax="0.3">wind.ogg</sound>
 <autorelease>false</autorelease>
 <dark>false</dark>
"""


def ground_layer(width, steps):
    grid = [[0] * width for _ in range(ROWS)]
    for row in range(GROUND_ROW, ROWS):
        for col in range(width):
            grid[row][col] = 1 if row == GROUND_ROW else 2
    for x, y, w, h in steps:
        for row in range(y, y + h):
            for col in range(x, x + w):
                grid[row][col] = 1 if row == y else 2
        if y + h == GROUND_ROW:  # the ground under a step is no longer its top
            for col in range(x, x + w):
                grid[GROUND_ROW][col] = 2
    return grid


# Tiles that draw the map objects the level only touches: a spike, and a
# door's two halves (the tileset's own pictures of them).
SPIKE_TILE = 7
DOOR_TOP_TILE = 8
DOOR_BOTTOM_TILE = 24


def decor_layer(width, objects):
    grid = [[0] * width for _ in range(ROWS)]
    for name, x, y, w, h, _ in objects:
        col, row = x // TILE, y // TILE
        if name == "spike":
            grid[row][col] = SPIKE_TILE
        elif name == "door":
            grid[row][col] = DOOR_TOP_TILE
            grid[row + 1][col] = DOOR_BOTTOM_TILE
    return grid


def csv(grid):
    return ",\n".join(",".join(str(v) for v in row) for row in grid)


def properties(props, indent):
    if not props:
        return None
    lines = [indent + "<properties>"]
    for key, (kind, value) in props.items():
        kind_attr = "" if kind == "string" else ' type="%s"' % kind
        lines.append(indent + ' <property name="%s"%s value="%s"/>' % (key, kind_attr, value))
    lines.append(indent + "</properties>")
    return lines


def write_map(name, layout, out_dir):
    width = layout["width"]
    steps = layout["steps"]
    grid = ground_layer(width, steps)
    empty = [[0] * width for _ in range(ROWS)]
    statics = [("ground", 0, GROUND_Y, width * TILE, (ROWS - GROUND_ROW) * TILE),
               ("wall_left", -TILE, 0, TILE, ROWS * TILE),
               ("wall_right", width * TILE, 0, TILE, ROWS * TILE)]
    for i, (x, y, w, h) in enumerate(steps):
        statics.append(("step%d" % (i + 1), x * TILE, y * TILE, w * TILE, h * TILE))
    next_id = 1
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<map version="1.10" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
             'tilewidth="64" tileheight="64" infinite="0" nextlayerid="6" nextobjectid="%d">'
             % (width, ROWS, len(statics) + len(layout["objects"]) + 1),
             ' <tileset firstgid="1" source="tile_stage_1.tsx"/>']
    layers = ((1, "ground", grid), (2, "top", empty), (5, "decor", decor_layer(width, layout["objects"])))
    for layer_id, layer_name, data in layers:
        lines.append(' <layer id="%d" name="%s" width="%d" height="%d">' % (layer_id, layer_name, width, ROWS))
        lines.append('  <data encoding="csv">')
        lines.append(csv(data))
        lines.append("</data>")
        lines.append(" </layer>")
    lines.append(' <objectgroup id="3" name="static">')
    for sname, x, y, w, h in statics:
        lines.append('  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d"/>' % (next_id, sname, x, y, w, h))
        next_id += 1
    lines.append(" </objectgroup>")
    lines.append(' <objectgroup id="4" name="object">')
    for oname, x, y, w, h, props in layout["objects"]:
        head = '  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d"' % (next_id, oname, x, y, w, h)
        next_id += 1
        body = properties(props, "   ")
        if body is None:
            lines.append(head + "/>")
        else:
            lines.append(head + ">")
            lines.extend(body)
            lines.append("  </object>")
    lines.append(" </objectgroup>")
    lines.append("</map>")
    with open(os.path.join(out_dir, name), "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(out_dir, name + ".xml"), "w") as f:
        f.write(DESCRIPTION_HEAD)
        for key, value in layout["keys"].items():
            f.write(" <%s>%s</%s>\n" % (key, value, key))
        f.write("</level>\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "tiled")
    for name, layout in MAPS.items():
        write_map(name, layout, out_dir)
        print("wrote", os.path.join(out_dir, name))


if __name__ == "__main__":
    main()
