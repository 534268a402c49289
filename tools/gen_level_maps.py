#!/usr/bin/env python3
"""Writes the stage levels that the stage screens open and the first two
towers of the world map, with their level descriptions, from the one table
LEVELS below.

Every level is a strip of ground built from left to right out of pieces: a
stretch of ground (with coins over it), a raised step of one or two tiles, a
row of spikes, a lava pit or a pool of water of at most two tiles, a deep
lake to swim through (on a map 16 rows high, with the dive tool lying before
it), and the enemies and objects that stand on the ground between them.
Steps, pits and pools are never higher or wider than a jump, so every finish
can be reached on foot. Objects are given in tiles from the left edge and
written in Tiled's top-down pixels.

    python3 tools/gen_level_maps.py            # writes resources/tiled/
"""
import os
import sys

TILE = 64
GROUND_ROW = 9  # first ground row; the hero stands at y = 576
GROUND_Y = GROUND_ROW * TILE

# Tiles of tile_stage_1.png (first gid 1) and tile_stage_4.png (first gid 97).
GRASS, DIRT, STONE, DARK, BRICK = 1, 2, 3, 10, 11
SPIKE_TILE, DOOR_TOP_TILE, DOOR_BOTTOM_TILE = 7, 8, 24
WATER_TOP, WATER_DEEP = 74, 88
ICE_TILE, LAVA_TILE = 97 + 8, 97 + 75
# A lake's way out stands this far below the surface (px): less than the
# depth at which the hero dives, so he walks and jumps there.
LEDGE_DEPTH = 56

# The look of each stage: top and fill tiles, sky, music.
STAGE_LOOK = {
    0: (STONE, BRICK, "bg.png", "abs-tower.ogg"),
    1: (GRASS, DIRT, "level01_sky.png", "level01.ogg"),
    2: (GRASS, DIRT, "level01_sky.png", "abs-village1.ogg"),
    3: (STONE, DIRT, "bg.png", "abs-sad.ogg"),
    4: (STONE, DARK, "bg_village_dark.jpg", "abs-tower.ogg"),
    5: (GRASS, DIRT, "level01_sky.png", "abs-forest.ogg"),
    6: (ICE_TILE, STONE, "bg.png", "abs-village.ogg"),
    7: (BRICK, DARK, "bg7.png", "abs-castle.ogg"),
}


class Map:
    """One level under construction; the pieces below append to it."""

    def __init__(self, rows):
        self.rows = rows
        self.x = 0  # cursor, in tiles
        self.holes = []  # (col, width, depth) cut out of the ground
        self.steps = []  # (col, width, height)
        self.objects = []  # (name, x, y, w, h, props) in pixels, top-down
        self.water = []  # pool zones
        self.lava = []
        self.decor = {}  # (row, col) -> gid
        self.top = {}  # drawn in front of the hero (the water)
        self.glow = {}  # lava, on the map's own layer
        self.floor = []  # statics under pools and pits
        self.ledge = {}  # (row, col) of a lake's ledge, drawn as ground

    def add(self, name, col, w, h, props=None, lift=0):
        """An object standing on the ground (or `lift` px above it) at tile `col`."""
        self.objects.append((name, int(col * TILE), GROUND_Y - lift - h, w, h, props or {}))


def coins_over(m, col, n, lift=0):
    for k in range(n):
        m.add("coin", col + k + 0.25, 32, 32, lift=lift + 32)


# Pieces: each takes the map, places itself at the cursor and moves it on.
def run(n, coins=0):
    def piece(m):
        coins_over(m, m.x + (n - coins) / 2, coins)
        m.x += n
    return piece


def step(w, h=1, coins=0):
    def piece(m):
        m.steps.append((m.x, w, h))
        coins_over(m, m.x + (w - coins) / 2, coins, lift=h * TILE)
        m.x += w
    return piece


def spikes(n):
    def piece(m):
        m.x += 1
        for k in range(n):
            m.add("spike", m.x + k, 64, 32)
            m.decor[(GROUND_ROW - 1, m.x + k)] = SPIKE_TILE
        m.x += n + 1
    return piece


def lava(n):
    """A pit of lava between a run-up and a run-out of three tiles: an enemy
    beyond it stands far enough away not to knock the hero back into it.
    Right after a step the run-up is five tiles: the jump onto the step
    would otherwise come down in the lava."""
    def piece(m):
        m.x += 5 if any(col + w == m.x for col, w, _ in m.steps) else 3
        m.holes.append((m.x, n, 1))
        m.lava.append(("lava", m.x * TILE, GROUND_Y, n * TILE, TILE))
        m.floor.append(("lava_floor", m.x * TILE, GROUND_Y + TILE, n * TILE, (m.rows - GROUND_ROW - 1) * TILE))
        for k in range(n):
            m.glow[(GROUND_ROW, m.x + k)] = LAVA_TILE
        m.x += n + 3
    return piece


def pool(n, depth=2):
    def piece(m):
        m.x += 1
        m.holes.append((m.x, n, depth))
        m.water.append(("pool", m.x * TILE, GROUND_Y, n * TILE, depth * TILE))
        m.floor.append(("pool_floor", m.x * TILE, GROUND_Y + depth * TILE, n * TILE,
                        (m.rows - GROUND_ROW - depth) * TILE))
        for k in range(n):
            for r in range(depth):
                m.top[(GROUND_ROW + r, m.x + k)] = WATER_TOP if r == 0 else WATER_DEEP
        m.x += n + 1
    return piece


def lake(n, swimmers=()):
    """Deep water down to the map's last row; `swimmers` are (name, col, depth px).

    The dive tool lies before the lake and before every enemy on the way to
    it, so that no enemy can knock the hero past it into the water."""
    def piece(m):
        tools = [o[1] for o in m.objects if o[0] == "dive_tool"]
        if not tools:
            sys.exit("a lake needs the dive tool before it")
        if any(o[0].startswith("enemy") and o[1] < tools[0] for o in m.objects):
            sys.exit("an enemy stands before the dive tool of a lake")
        m.x += 1
        depth = m.rows - GROUND_ROW - 1
        m.holes.append((m.x, n, depth))
        m.objects.append(("water", m.x * TILE, GROUND_Y, n * TILE, depth * TILE, {}))
        m.floor.append(("lake_floor", m.x * TILE, GROUND_Y + depth * TILE, n * TILE, TILE))
        for k in range(n):
            for r in range(depth):
                m.top[(GROUND_ROW + r, m.x + k)] = WATER_TOP if r == 0 else WATER_DEEP
        # A step against the far bank, too shallow to dive at: the way out. A
        # hero swimming at the surface to that bank sinks onto it, stops
        # diving and jumps up onto the bank.
        ledge = m.x + n - 1
        m.floor.append(("lake_ledge", ledge * TILE, GROUND_Y + LEDGE_DEPTH, TILE, depth * TILE - LEDGE_DEPTH))
        for r in range(1, depth):
            m.top.pop((GROUND_ROW + r, ledge), None)
            m.ledge[(GROUND_ROW + r, ledge)] = True
        for name, col, below in swimmers:
            props = {"px": ("int", "3"), "py": ("int", "2")} if name == "enemy1s" else {}
            h = 96 if name == "enemy1s" else 80
            m.objects.append((name, (m.x + col) * TILE, GROUND_Y + below, 64, h, props))
        m.x += n + 1
    return piece


ENEMY_SIZE = {"enemy_gend": (128, 192), "enemy_gend_bat": (128, 192), "enemy_yeti": (128, 192),
              "enemy_buto": (128, 192), "enemy_zombie": (128, 192), "enemy7": (64, 160),
              "enemy8": (96, 160), "enemy9": (96, 160), "enemy10": (64, 64), "enemy6": (64, 64),
              "enemy_snow": (64, 64), "enemy_mole": (64, 64)}


def enemy(name, gap=4, **props):
    """An enemy one tile on; integer properties stay integers (the Kuyang's box)."""
    def piece(m):
        w, h = ENEMY_SIZE.get(name, (64, 128))
        typed = {k: (("int", str(v)) if isinstance(v, int) else ("string", v)) for k, v in props.items()}
        m.add(name, m.x + 1, w, h, typed)
        m.x += gap
    return piece


def wall_ghost(gap=3):
    """A wall ghost clinging to a two-tile pillar, above the way."""
    def piece(m):
        m.steps.append((m.x, 1, 2))
        m.add("enemy4", m.x + 1, 64, 128, lift=2 * TILE)
        m.x += gap
    return piece


def thing(name, w=64, h=64, gap=2, lift=0, **props):
    """Any other map object on the ground; numbers become floats or ints as given."""
    def piece(m):
        typed = {}
        for k, v in props.items():
            k = k.rstrip("_")
            kind = "bool" if isinstance(v, bool) else "int" if isinstance(v, int) else \
                "float" if isinstance(v, float) else "string"
            typed[k] = (kind, str(v).lower() if isinstance(v, bool) else str(v))
        m.add(name, m.x + 0.5, w, h, typed, lift=lift)
        m.x += gap
    return piece


def cp():
    return thing("cp", 64, 128, gap=2)


def torch(kind="torch"):
    return thing(kind, 64, 80, gap=1)


def vase(n):
    return thing("vase%d" % n, 64, 64, gap=2)


def bats(n, bat_id=1):
    """A flock that wakes when the hero walks under its trigger."""
    def piece(m):
        x = m.x * TILE
        m.objects.append(("bats_trigger", x, GROUND_Y - 192, 64, 192, {"bat_id": ("int", str(bat_id))}))
        m.objects.append(("bats", x + 128, 250, 256, 64, {"bat_id": ("int", str(bat_id)), "num": ("int", str(n)),
                                                           "invisible": ("bool", "false")}))
        m.objects.append(("bats_path", x + 256, 300, 0, 0, {"bat_id": ("int", str(bat_id)),
                                                            "_polyline": ("", "0,0 -200,150 -500,200 -900,-100")}))
        m.x += 3
    return piece


def door(tmx, door_id, gap=3, col=None):
    """A door one tile on, or at tile `col` without moving the cursor."""
    def piece(m):
        at = m.x + 1 if col is None else col
        m.add("door", at, 64, 128, {"tmx": ("string", tmx), "door_id": ("int", str(door_id))})
        m.decor[(GROUND_ROW - 2, at)] = DOOR_TOP_TILE
        m.decor[(GROUND_ROW - 1, at)] = DOOR_BOTTOM_TILE
        if col is None:
            m.x += gap
    return piece


def finish():
    def piece(m):
        m.x += 1
        m.add("finish", m.x, 128, 192)
        m.x += 3
    return piece


# Per level: stage, extra description keys, and its pieces from the left.
# Stage 1: shrouded ghosts and simple hazards; stage 2: nurses, bats, the
# first swimmers and the Gendruwo; stage 3: skeletons, long-haired ghosts in
# the dark, lava; stage 4: the dark underground of Kuyangs, moles, bat
# Gendruwos and deep water; stage 5: mummies, knights, giants and traps in
# the sand; stage 6: snow monsters, ambushers and the yeti on ice; stage 7:
# the castle, with its vases, knights, zombies and lava.
LEVELS = {
    # ---- stage 1 ----
    "level06.tmx": (1, {}, [run(5, 3), enemy("enemy1"), step(2, 1, 2), run(3), spikes(1), run(3, 2),
                            enemy("enemy1"), run(2), cp(), run(3, 3), enemy("enemy1_2"), run(3), finish()]),
    "level07.tmx": (1, {}, [run(4, 2), thing("break", 64, 64, gap=2, lift=192), enemy("enemy1"), pool(2),
                            run(3, 2), enemy("enemy1_1"), cp(), step(2, 2, 2), run(2), spikes(2),
                            run(3, 3), enemy("enemy1"), run(2), finish()]),
    "level08.tmx": (1, {}, [run(4, 3), enemy("enemy10", gap=5), thing("tnt", 48, 90, gap=2), run(2),
                            enemy("enemy1_1b"), step(3, 1, 3), cp(), run(2),
                            thing("trap_spike", 128, 32, gap=3, on=1.0, off=2.0), enemy("enemy1_2"),
                            run(3, 2), finish()]),
    "level09.tmx": (1, {}, [run(4, 2), enemy("enemy1"), enemy("enemy1"), pool(2), run(2, 2),
                            thing("rolling_stone_left", 96, 96, gap=4), cp(), step(1, 1), step(2, 2, 2), run(2),
                            enemy("enemy7"), spikes(1), run(3, 3), enemy("enemy1_1"), finish()]),
    "level10.tmx": (1, {}, [run(4, 3), enemy("enemy1_2"), spikes(2), enemy("enemy1_1"), run(2, 2), cp(),
                            thing("trap_spike", 128, 32, gap=3, on=0.8, off=1.5), enemy("enemy7"),
                            step(2, 1, 2), pool(2), enemy("enemy10", gap=5), run(2, 3), enemy("enemy1_2"),
                            finish()]),
    # ---- stage 2 ----
    "level11.tmx": (2, {}, [run(5, 3), enemy("enemy2"), run(2, 2), spikes(1), enemy("enemy1"), cp(),
                            step(2, 1, 2), run(3, 2), enemy("enemy2"), run(2), finish()]),
    "level12.tmx": (2, {}, [run(4, 2), enemy("enemy2_1"), pool(2), run(2, 2), bats(3), enemy("enemy1_2"), cp(),
                            step(2, 2, 2), run(3, 3), enemy("enemy2"), finish()]),
    "level13.tmx": (2, {}, [run(4, 3), thing("scorpio", 36, 30, gap=3, pass_=False), enemy("enemy2_2"),
                            spikes(2), run(2, 2), cp(), enemy("enemy2_1"), thing("trap1", 64, 128, gap=3),
                            run(3, 2), enemy("enemy1_1"), finish()]),
    "level14.tmx": (2, {}, [run(4, 2), thing("dive_tool", 64, 64, gap=2), lake(8, [("enemy1s", 3, 96)]),
                            run(2, 3), enemy("enemy2"), cp(), step(2, 1, 2), enemy("enemy2_2"), run(3, 2),
                            finish()]),
    "level15.tmx": (2, {}, [run(4, 3), enemy("enemy2_1"), enemy("enemy2"), bats(4), run(2, 2), cp(),
                            thing("pendulum", 64, 256, gap=3, lift=192), step(2, 2, 2), run(2),
                            enemy("enemy1_2"), spikes(1), run(3, 3), finish()]),
    "level16.tmx": (2, {}, [run(4, 2), enemy("enemy2_2"), pool(2), enemy("enemy2_1"), run(2, 2),
                            thing("scorpio", 36, 30, gap=3, pass_=False), cp(), thing("trap1", 64, 128, gap=3),
                            enemy("enemy1_1b"), step(3, 1, 3), enemy("enemy2"), run(2, 2), finish()]),
    "level17.tmx": (2, {}, [run(4, 3), enemy("enemy2"), thing("rolling_stone_left", 96, 96, gap=4), enemy("enemy2_2"),
                            spikes(2), cp(), run(2, 2), bats(3, 1), enemy("enemy2_1"), step(2, 2, 2),
                            run(3, 2), enemy("enemy1_2"), finish()]),
    "level18.tmx": (2, {}, [thing("dive_tool", 64, 64, gap=2), run(4, 2), enemy("enemy2_1"),
                            lake(10, [("enemy1s", 2, 96), ("enemy1s", 7, 160)]), run(2, 2), cp(),
                            enemy("enemy2_2"), thing("pendulum", 64, 256, gap=3, lift=192), run(3, 3),
                            enemy("enemy2"), finish()]),
    "level19.tmx": (2, {}, [run(4, 3), enemy("enemy2"), enemy("enemy2_1"), spikes(1), enemy("enemy2_2"), cp(),
                            step(2, 1, 2), thing("trap1", 64, 128, gap=3), pool(2), run(2, 2),
                            enemy("enemy_gend", gap=6), run(3, 3), finish()]),
    "level20.tmx": (2, {}, [run(4, 2), bats(4), enemy("enemy2_2"), enemy("enemy1_2"), cp(), run(2, 2),
                            enemy("enemy_gend", gap=6), spikes(2), step(2, 2, 2), run(2), cp(),
                            enemy("enemy2_1"), enemy("enemy_gend", gap=6), run(3, 3), finish()]),
    # ---- stage 3 (level21 is also the extra level of stage 2) ----
    "level21.tmx": (3, {}, [run(5, 3), enemy("enemy5"), run(2, 2), spikes(1), enemy("enemy3"), cp(),
                            step(2, 1, 2), run(3, 2), enemy("enemy5"), run(2), finish()]),
    "level22.tmx": (3, {"dark": True}, [torch(), run(4, 2), enemy("enemy5"), torch("torch4"), run(3, 2),
                                         enemy("enemy3"), cp(), torch(), step(2, 1, 2), run(2),
                                         torch("torch2"), enemy("enemy5"), run(3, 3), torch(), finish()]),
    "level23.tmx": (3, {}, [run(4, 3), enemy("enemy5_1"), lava(2), run(2, 2), wall_ghost(), enemy("enemy3"),
                            cp(), step(2, 2, 2), run(2), thing("spider", 80, 32, gap=3, lift=380), enemy("enemy5"),
                            run(3, 2), finish()]),
    "level24.tmx": (3, {}, [run(4, 2), enemy("enemy5_2"), spikes(2), enemy("enemy3_2"), run(2, 2), cp(),
                            thing("rolling_stone_left", 96, 96, gap=4), thing("tree1", 40, 188, gap=3),
                            run(2, 3), enemy("enemy5"), lava(1), run(2), finish()]),
    "level25.tmx": (3, {"dark": True}, [torch(), run(4, 2), enemy("enemy3"), torch("torch4"), wall_ghost(),
                                         run(2, 2), torch(), enemy("enemy5_1"), cp(), torch("torch2"),
                                         step(2, 1, 2), lava(2), torch(), enemy("enemy5_2"), run(3, 3),
                                         torch(), finish()]),
    "level26.tmx": (3, {}, [run(4, 3), enemy("enemy3_1"), run(2), enemy("enemy5"), spikes(1), cp(),
                            thing("spider", 80, 32, gap=3, lift=380), step(2, 2, 2), lava(2), run(2, 2),
                            enemy("enemy5_1"), enemy("enemy3"), run(3, 2), finish()]),
    "level27.tmx": (3, {}, [run(4, 2), enemy("enemy5_2"), wall_ghost(), enemy("enemy3_2"), lava(2), cp(),
                            run(2, 3), thing("tree1", 40, 188, gap=3), enemy("enemy5_1"), step(3, 1, 3),
                            enemy("enemy3_1"), run(3, 2), finish()]),
    "level28.tmx": (3, {"dark": True}, [torch(), run(4, 3), enemy("enemy5_1"), torch("torch4"), lava(2),
                                         torch(), enemy("enemy3_2"), cp(), run(2, 2), torch("torch2"),
                                         wall_ghost(), enemy("enemy5_2"), torch(), spikes(2), run(2, 2),
                                         torch("torch4"), enemy("enemy3"), run(2), torch(), finish()]),
    "level29.tmx": (3, {}, [run(4, 2), enemy("enemy5"), enemy("enemy5_1"), lava(2), enemy("enemy3_1"), cp(),
                            thing("rolling_stone_left", 96, 96, gap=4), step(2, 2, 2), run(2, 2),
                            thing("spider", 80, 32, gap=3, lift=380), enemy("enemy5_2"), wall_ghost(),
                            run(3, 3), finish()]),
    "level30.tmx": (3, {}, [run(4, 3), enemy("enemy3_2"), lava(2), enemy("enemy5_2"), cp(), run(2, 2),
                            wall_ghost(), enemy("enemy3_1"), enemy("enemy5_1"), spikes(2), cp(),
                            step(2, 1, 2), lava(2), enemy("enemy5"), enemy("enemy3"), run(3, 3), finish()]),
    # ---- stage 4 ----
    "level31.tmx": (4, {"dark": True}, [torch(), run(4, 3), enemy("enemy2"), torch("torch4"), run(2, 2),
                                         enemy("enemy_mole"), cp(), torch(), step(2, 1, 2), run(2),
                                         torch("torch2"), enemy("enemy6", dx=3, dy=2), run(3, 2), torch(),
                                         finish()]),
    "level32.tmx": (4, {}, [run(4, 2), enemy("enemy_mole"), bats(4), enemy("enemy2_1"), spikes(1), cp(),
                            run(2, 2), enemy("enemy6", dx=3, dy=2), step(2, 2, 2), run(3, 3), finish()]),
    "level33.tmx": (4, {}, [run(4, 3), thing("dive_tool", 64, 64, gap=2),
                            lake(9, [("enemy1s", 2, 96), ("enemy4s", 6, 176)]), run(2, 2), cp(),
                            enemy("enemy2_2"), enemy("enemy_mole"), run(3, 2), finish()], 16),
    "level34.tmx": (4, {"dark": True}, [torch(), run(4, 2), enemy("enemy6", dx=3, dy=2), torch("torch4"),
                                         bats(3), run(2, 2), torch(), enemy("enemy2"), cp(),
                                         torch("torch2"), spikes(2), enemy("enemy_mole"), torch(),
                                         step(2, 1, 2), run(3, 3), torch(), finish()]),
    "level35.tmx": (4, {}, [run(4, 3), enemy("enemy2_1"), enemy("enemy_mole"), pool(2), cp(),
                            enemy("enemy6", dx=4, dy=2), run(2, 2), thing("trap1", 64, 128, gap=3),
                            step(2, 2, 2), enemy("enemy_gend_bat", gap=6), run(3, 2), finish()]),
    "level36.tmx": (4, {}, [run(4, 2), thing("dive_tool", 64, 64, gap=2),
                            lake(10, [("enemy4s", 3, 176), ("enemy1s", 6, 96), ("enemy4s_right", 8, 176)]),
                            run(2, 3), cp(), bats(4), enemy("enemy2_2"), run(3, 2), finish()], 16),
    "level37.tmx": (4, {"dark": True}, [torch(), run(4, 3), enemy("enemy_mole"), torch("torch4"),
                                         enemy("enemy6", dx=3, dy=2), run(2, 2), torch(), cp(),
                                         enemy("enemy_gend_bat", gap=6), torch("torch2"), spikes(1),
                                         run(2, 2), torch(), enemy("enemy2_1"), step(2, 2, 2), torch(),
                                         run(2), finish()]),
    "level38.tmx": (4, {}, [run(4, 2), bats(5), enemy("enemy2"), enemy("enemy_mole"), spikes(2), cp(),
                            enemy("enemy6", dx=4, dy=3), thing("pendulum", 64, 256, gap=3, lift=192),
                            run(2, 2), enemy("enemy_gend_bat", gap=6), run(3, 3), finish()]),
    "level39.tmx": (4, {"dark": True}, [torch(), run(4, 3), enemy("enemy2_2"), torch("torch4"), bats(4),
                                         enemy("enemy6", dx=3, dy=2), torch(), cp(), pool(2), run(2, 2),
                                         torch("torch2"), enemy("enemy_gend_bat", gap=6), torch(),
                                         enemy("enemy_mole"), step(2, 1, 2), run(2, 2), torch(),
                                         finish()]),
    "level40.tmx": (4, {}, [thing("dive_tool", 64, 64, gap=2), run(4, 2), enemy("enemy_gend_bat", gap=6),
                            lake(8, [("enemy1s", 2, 96), ("enemy4s_right", 6, 176)]), cp(), run(2, 2),
                            bats(5), enemy("enemy6", dx=4, dy=3), enemy("enemy_gend_bat", gap=6),
                            run(3, 3), finish()], 16),
    # ---- stage 5 ----
    "level41.tmx": (5, {}, [run(5, 3), enemy("enemy7"), run(2, 2), spikes(1), enemy("enemy1_1"), cp(),
                            step(2, 1, 2), run(3, 2), enemy("enemy7"), run(2), finish()]),
    "level42.tmx": (5, {}, [run(4, 2), thing("scorpio", 36, 30, gap=3, pass_=False), enemy("enemy9"),
                            thing("quicksand", 128, 64, gap=3), cp(), run(2, 2), enemy("enemy7"),
                            step(2, 2, 2), run(3, 3), finish()]),
    "level43.tmx": (5, {}, [run(4, 3), enemy("enemy_buto", gap=6), thing("trap_hand", 256, 128, gap=5, delay=0.5),
                            cp(), enemy("enemy1_1b"), spikes(2), run(2, 2), enemy("enemy7"), run(3, 2),
                            finish()]),
    "level44.tmx": (5, {"dark": True}, [torch(), run(4, 2), enemy("enemy7"), torch("torch4"),
                                         thing("trap_spike", 128, 32, gap=3, on=1.0, off=1.5), torch(),
                                         enemy("enemy3_1"), cp(), torch("torch2"), step(2, 1, 2), run(2, 2),
                                         torch(), enemy("enemy9"), run(3, 3), torch(), finish()]),
    "level45.tmx": (5, {}, [run(4, 3), enemy("enemy9"), thing("quicksand", 128, 64, gap=3),
                            thing("scorpio", 36, 30, gap=3, pass_=False), cp(),
                            thing("pendulum", 64, 256, gap=3, lift=192), enemy("enemy_buto", gap=6),
                            step(2, 2, 2), run(2, 2), enemy("enemy1_1"), finish()]),
    "level46.tmx": (5, {}, [run(4, 2), enemy("enemy3_1"), thing("trap_hand", 256, 128, gap=5, delay=0.6),
                            enemy("enemy7"), cp(), spikes(2), run(2, 2), thing("trap1", 64, 128, gap=3),
                            enemy("enemy9"), run(3, 3), finish()]),
    "level47.tmx": (5, {}, [run(4, 3), enemy("enemy_buto", gap=6), thing("quicksand", 128, 64, gap=3), cp(),
                            enemy("enemy7"), thing("rolling_stone_left", 96, 96, gap=4), run(2, 2),
                            enemy("enemy1_1b"), step(3, 1, 3), enemy("enemy9"), run(2, 2), finish()]),
    "level48.tmx": (5, {"dark": True}, [torch(), run(4, 2), enemy("enemy9"), torch("torch4"),
                                         thing("trap_hand", 256, 128, gap=5, delay=0.5), torch(), cp(),
                                         enemy("enemy3_1"), torch("torch2"), enemy("enemy7"),
                                         thing("trap_spike", 128, 32, gap=3, on=0.8, off=1.2), torch(),
                                         run(2, 2), enemy("enemy_buto", gap=6), torch(), run(2, 2),
                                         finish()]),
    "level49.tmx": (5, {}, [run(4, 3), thing("scorpio", 36, 30, gap=3, pass_=False), enemy("enemy9"),
                            enemy("enemy7"), thing("quicksand", 128, 64, gap=3), cp(),
                            thing("pendulum", 64, 256, gap=3, lift=192), enemy("enemy_buto", gap=6),
                            spikes(2), enemy("enemy3_1"), run(3, 2), finish()]),
    "level50.tmx": (5, {}, [run(4, 2), enemy("enemy_buto", gap=6), thing("trap_hand", 256, 128, gap=5, delay=0.4),
                            cp(), enemy("enemy9"), enemy("enemy7"), thing("quicksand", 128, 64, gap=3), cp(),
                            enemy("enemy_buto", gap=6), step(2, 2, 2), enemy("enemy1_1"), run(3, 3), finish()]),
    # ---- stage 6 ----
    "level51.tmx": (6, {}, [run(5, 3), enemy("enemy8"), run(2, 2), thing("ice", 256, 32, gap=5, lift=-16),
                            enemy("enemy_snow"), cp(), step(2, 1, 2), run(3, 2), enemy("enemy8"), finish()]),
    "level52.tmx": (6, {}, [run(4, 2), enemy("enemy_snow"), enemy("enemy2_1"), pool(2), cp(), run(2, 2),
                            thing("break_ice", 128, 64, gap=3, lift=128, item="food"), enemy("enemy8"),
                            step(2, 2, 2), run(3, 3), finish()]),
    "level53.tmx": (6, {}, [run(4, 3), thing("ice", 256, 32, gap=5, lift=-16), enemy("enemy8"), spikes(2), cp(),
                            enemy("enemy_snow"), run(2, 2), thing("water_drop", 32, 32, gap=2, lift=380),
                            enemy("enemy2_1"), run(3, 2), finish()]),
    "level54.tmx": (6, {}, [run(4, 2), enemy("enemy8"), lava(2), enemy("enemy_snow"), cp(),
                            thing("ice", 256, 32, gap=5, lift=-16), step(2, 1, 2), enemy("enemy2_1"),
                            run(3, 3), enemy("enemy8"), finish()]),
    "level55.tmx": (6, {}, [run(4, 3), enemy("enemy_snow"), enemy("enemy8"), pool(2), cp(),
                            thing("break_ice", 128, 64, gap=3, lift=128, item="food"), run(2, 2),
                            enemy("enemy_yeti", gap=6), thing("ice", 256, 32, gap=5, lift=-16), run(2, 2),
                            finish()]),
    "level56.tmx": (6, {"dark": True}, [torch(), run(4, 2), enemy("enemy8"), torch("torch4"),
                                         enemy("enemy_snow"), torch(), cp(), spikes(1), torch("torch2"),
                                         thing("ice", 256, 32, gap=5, lift=-16), enemy("enemy2_1"), torch(),
                                         step(2, 1, 2), run(3, 3), torch(), finish()]),
    "level57.tmx": (6, {}, [run(4, 3), enemy("enemy8"), lava(2), enemy("enemy2_1"), cp(), enemy("enemy_snow"),
                            thing("ice", 256, 32, gap=5, lift=-16), enemy("enemy_yeti", gap=6), step(2, 2, 2),
                            run(3, 2), finish()]),
    "level58.tmx": (6, {}, [run(4, 2), enemy("enemy_snow"), enemy("enemy_snow"), pool(2), cp(),
                            enemy("enemy8"), thing("water_drop", 32, 32, gap=2, lift=380), spikes(2),
                            thing("break_ice", 128, 64, gap=3, lift=128, item="food"), enemy("enemy8"),
                            run(3, 3), finish()]),
    "level59.tmx": (6, {}, [run(4, 3), enemy("enemy_yeti", gap=6), thing("ice", 256, 32, gap=5, lift=-16), cp(),
                            enemy("enemy8"), lava(2), enemy("enemy2_1"), enemy("enemy_snow"), step(2, 1, 2),
                            run(3, 2), finish()]),
    "level60.tmx": (6, {}, [run(4, 2), enemy("enemy8"), enemy("enemy_snow"), pool(2), cp(),
                            enemy("enemy_yeti", gap=6), thing("ice", 256, 32, gap=5, lift=-16), lava(2), cp(),
                            enemy("enemy8"), enemy("enemy_yeti", gap=6), run(3, 3), finish()]),
    # ---- stage 7: the castle; levels 3 to 6 hold vases 3 to 6 ----
    "level63.tmx": (7, {}, [run(4, 3), enemy("enemy5_2"), run(2, 2), vase(3), spikes(1), cp(),
                            enemy("enemy9"), step(2, 1, 2), run(3, 2), finish()]),
    "level64.tmx": (7, {"dark": True}, [torch(), run(4, 2), enemy("enemy9"), torch("torch4"), lava(2), torch(),
                                         cp(), enemy("enemy5_1"), torch("torch2"), vase(4), step(2, 2, 2),
                                         torch(), run(3, 3), finish()]),
    "level65.tmx": (7, {}, [run(4, 3), enemy("enemy3_1"), thing("pendulum", 64, 256, gap=3, lift=192),
                            enemy("enemy5_2"), cp(), lava(2), run(2, 2), vase(5), enemy("enemy9"),
                            run(3, 2), finish()]),
    "level66.tmx": (7, {}, [run(4, 2), enemy("enemy_zombie", gap=6), spikes(2), cp(), enemy("enemy9"),
                            thing("chain", 64, 320, gap=3, lift=128), vase(6), lava(2), enemy("enemy5_1"),
                            run(3, 3), finish()]),
    "level67.tmx": (7, {"dark": True}, [torch(), run(4, 3), enemy("enemy5_2"), torch("torch4"),
                                         enemy("enemy3_1"), torch(), cp(), lava(2), torch("torch2"),
                                         enemy("enemy9"), thing("trap_hand", 256, 128, gap=5, delay=0.5),
                                         torch(), run(3, 2), finish()]),
    "level68.tmx": (7, {}, [run(4, 2), enemy("enemy_zombie", gap=6), lava(2), enemy("enemy5_1"), cp(),
                            thing("pendulum", 64, 256, gap=3, lift=192), enemy("enemy9"), step(2, 2, 2),
                            enemy("enemy3_1"), run(3, 3), finish()]),
    "level69.tmx": (7, {}, [run(4, 3), enemy("enemy9"), enemy("enemy5_2"), run(3, 2), lava(2), cp(),
                            thing("trap_spike", 128, 32, gap=3, on=0.6, off=1.2), enemy("enemy_zombie", gap=6),
                            thing("chain", 64, 320, gap=3, lift=128), lava(2), enemy("enemy3_1"),
                            run(3, 2), finish()]),
    "level70.tmx": (7, {"dark": True}, [torch(), run(4, 2), enemy("enemy_zombie", gap=6), torch("torch4"),
                                         lava(2), torch(), cp(), enemy("enemy9"), enemy("enemy5_1"),
                                         torch("torch2"), thing("trap_hand", 256, 128, gap=5, delay=0.4),
                                         cp(), torch(), enemy("enemy_zombie", gap=6), lava(2), torch(),
                                         enemy("enemy3_1"), run(3, 3), finish()]),
    # ---- the towers of the world map: a hall below the tower room, entered
    # from the world map at its door out ----
    "tower1.tmx": (0, {}, [door("game_map", 1, col=2), run(4, 3), enemy("enemy1"), run(2, 2), step(2, 1, 2), run(2),
                           door("tower1_in.tmx", 1), run(2)]),
    "tower2.tmx": (0, {}, [door("game_map", 1, col=2), run(4, 3), enemy("enemy2"), spikes(1), run(2, 2),
                           enemy("enemy1_2"), step(2, 2, 2), run(2), door("tower2_in.tmx", 1), run(2)]),
}


def build(pieces, rows, dark):
    m = Map(rows)
    m.add("hero", 2, 64, 64, {"face_left": ("bool", "false")})
    if dark:
        # A charge for the power bank: the hero's lamp lights the way between the torches.
        m.add("battery", 3.25, 32, 32, lift=16)
    m.x = 3
    for piece in pieces:
        piece(m)
    m.x += 1
    return m


def ground_grid(m, width, top_tile, fill_tile):
    grid = [[0] * width for _ in range(m.rows)]
    for row in range(GROUND_ROW, m.rows):
        for col in range(width):
            grid[row][col] = top_tile if row == GROUND_ROW else fill_tile
    for col, w, depth in m.holes:
        for c in range(col, col + w):
            for r in range(GROUND_ROW, GROUND_ROW + depth):
                grid[r][c] = 0
            if depth < m.rows - GROUND_ROW:
                grid[GROUND_ROW + depth][c] = top_tile
    for (r, c) in m.ledge:
        grid[r][c] = top_tile if r == GROUND_ROW + 1 else fill_tile
    for col, w, h in m.steps:
        for c in range(col, col + w):
            for r in range(GROUND_ROW - h, GROUND_ROW):
                grid[r][c] = top_tile if r == GROUND_ROW - h else fill_tile
            # Under a step the ground line is no longer a grass top.
            grid[GROUND_ROW][c] = fill_tile if top_tile == GRASS else top_tile
    return grid


def statics(m, width):
    """Ground pieces between the holes, the floors under them, steps and walls."""
    out = []
    start = 0
    for col, w, _ in sorted(m.holes):
        if col > start:
            out.append(("ground", start * TILE, GROUND_Y, (col - start) * TILE, (m.rows - GROUND_ROW) * TILE))
        start = col + w
    out.append(("ground", start * TILE, GROUND_Y, (width - start) * TILE, (m.rows - GROUND_ROW) * TILE))
    out.extend(m.floor)
    for i, (col, w, h) in enumerate(m.steps):
        out.append(("step%d" % (i + 1), col * TILE, GROUND_Y - h * TILE, w * TILE, h * TILE))
    out.append(("wall_left", -TILE, 0, TILE, m.rows * TILE))
    out.append(("wall_right", width * TILE, 0, TILE, m.rows * TILE))
    return out


def csv(grid):
    return ",\n".join(",".join(str(v) for v in row) for row in grid)


def layer_lines(lid, name, grid, width, rows):
    return [' <layer id="%d" name="%s" width="%d" height="%d">' % (lid, name, width, rows),
            '  <data encoding="csv">', csv(grid), "</data>", " </layer>"]


def object_lines(oid, name, x, y, w, h, props):
    head = '  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d"' % (oid, name, x, y, w, h)
    polyline = props.get("_polyline")
    rest = {k: v for k, v in props.items() if k != "_polyline"}
    if not rest and not polyline:
        return [head + "/>"]
    lines = [head + ">"]
    if rest:
        lines.append("   <properties>")
        for key, (kind, value) in rest.items():
            kind_attr = "" if kind == "string" else ' type="%s"' % kind
            lines.append('    <property name="%s"%s value="%s"/>' % (key, kind_attr, value))
        lines.append("   </properties>")
    if polyline:
        lines.append('   <polyline points="%s"/>' % polyline[1])
    lines.append("  </object>")
    return lines


def write_map(name, stage, keys, pieces, rows, out_dir):
    m = build(pieces, rows, keys.get("dark", False))
    width = m.x
    top_tile, fill_tile, bg, music = STAGE_LOOK[stage]
    grid = ground_grid(m, width, top_tile, fill_tile)
    top = [[0] * width for _ in range(rows)]
    for (r, c), gid in m.top.items():
        top[r][c] = gid
    decor = [[0] * width for _ in range(rows)]
    for (r, c), gid in m.decor.items():
        decor[r][c] = gid
    for (r, c), gid in m.glow.items():
        decor[r][c] = gid
    for oname, x, y, w, h, _ in m.objects:
        if oname == "ice":
            for c in range(x // TILE, (x + w) // TILE):
                grid[GROUND_ROW][c] = ICE_TILE
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<map version="1.10" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
             'tilewidth="64" tileheight="64" infinite="0" nextlayerid="9" nextobjectid="%d">'
             % (width, rows, 1000 + len(m.objects) + 1),
             ' <tileset firstgid="1" source="tile_stage_1.tsx"/>',
             ' <tileset firstgid="97" source="tile_stage_4.tsx"/>']
    lines += layer_lines(1, "ground", grid, width, rows)
    lines += layer_lines(2, "top", top, width, rows)
    lines += layer_lines(5, "decor", decor, width, rows)
    next_id = 1
    lines.append(' <objectgroup id="3" name="static">')
    for sname, x, y, w, h in statics(m, width):
        lines.append('  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d"/>' % (next_id, sname, x, y, w, h))
        next_id += 1
    lines.append(" </objectgroup>")
    next_id = 100
    lines.append(' <objectgroup id="4" name="object">')
    for oname, x, y, w, h, props in m.objects:
        lines += object_lines(next_id, oname, x, y, w, h, props)
        next_id += 1
    lines.append(" </objectgroup>")
    for gid, group, zones in ((6, "water", m.water), (8, "lava", m.lava)):
        if not zones:
            continue
        lines.append(' <objectgroup id="%d" name="%s">' % (gid, group))
        for zname, x, y, w, h in zones:
            lines.append('  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d"/>'
                         % (next_id, zname, x, y, w, h))
            next_id += 1
        lines.append(" </objectgroup>")
    lines.append("</map>")
    with open(os.path.join(out_dir, name), "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(out_dir, name + ".xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<level>\n')
        f.write(" <bg>%s</bg>\n <music>%s</music>\n" % (bg, music))
        f.write(' <sound min="6" max="14" vmin="0.1" vmax="0.3">wind.ogg</sound>\n')
        f.write(" <autorelease>false</autorelease>\n")
        f.write(" <dark>%s</dark>\n" % ("true" if keys.get("dark") else "false"))
        f.write("</level>\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "tiled")
    for name, row in LEVELS.items():
        stage, keys, pieces = row[:3]
        rows = row[3] if len(row) > 3 else 12
        write_map(name, stage, keys, pieces, rows, out_dir)
        print("wrote", os.path.join(out_dir, name))


if __name__ == "__main__":
    main()
