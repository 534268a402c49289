#!/usr/bin/env python3
"""Writes the toilet maze's sample content under resources/: the map
tiled/maze.tmx (a 22 x 14 grid of 32 px cells drawn below as text) with its
hedge tileset tiled/maze_tiles.tsx + tiled/maze_tiles.png, and the maze's
pictures under images/ (the head, the coins, the door, the toilet, the
stop-watch and the title frame). The map's walls become the "static"
rectangles (one per horizontal run of hedge), and the hero, finish, door and
coin cells its "objects". The generator checks that every coin can be reached
with the door shut and that the toilet can be reached only through the door.
Only the standard library is used; the output is the same on every run:
python3 tools/gen_maze_art.py"""
from collections import deque

from gen_sample_art import Canvas, write

CELL = 32

# '#' hedge, '.' path, 'H' hero, 'C' coin, 'D' door, 'F' toilet (its cell). The
# toilet's room is two cells high: its picture and name stand above the cell.
GRID = [
    "######################",
    "#H...#.......#......C#",
    "#.##.#.#####.#.####..#",
    "#.#C...#...#...#C.#..#",
    "#.#.####.#.#####..#.##",
    "#...#....#.....#.##..#",
    "###.#.####.###.#....C#",
    "#C..#.#C...#.#.####.##",
    "#.###.#.####.#....#..#",
    "#.....#...C..##.#.##.#",
    "#.#########.C#..#.####",
    "#.#C.......#.#.###...#",
    "#...######...#C..DF..#",
    "######################",
]

HEDGE = (46, 122, 52, 255)
HEDGE_DARK = (28, 84, 34, 255)
HEDGE_LIGHT = (92, 170, 80, 255)
SKIN = (240, 200, 160, 255)
HAIR = (60, 40, 30, 255)
BLACK = (20, 20, 20, 255)
RED = (200, 40, 40, 255)
GOLD = (240, 196, 40, 255)
GOLD_DARK = (170, 120, 20, 255)
GREY = (150, 150, 160, 255)
GREY_DARK = (100, 100, 110, 255)
WHITE = (250, 250, 250, 255)
PORCELAIN = (232, 238, 244, 255)
BLUE_GREY = (120, 140, 170, 255)
WOOD = (150, 96, 50, 255)
WOOD_DARK = (96, 58, 28, 255)
CREAM = (246, 233, 196, 255)
BROWN = (120, 78, 44, 255)


def cells(letter):
    return [(c, r) for r, row in enumerate(GRID) for c, ch in enumerate(row) if ch == letter]


def reachable(start, door_open):
    seen = {start}
    todo = deque([start])
    while todo:
        c, r = todo.popleft()
        for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            n = (c + dc, r + dr)
            ch = GRID[n[1]][n[0]]
            if n in seen or ch == "#" or (ch == "D" and not door_open):
                continue
            seen.add(n)
            todo.append(n)
    return seen


def check_grid():
    assert len(set(len(row) for row in GRID)) == 1, "rows of unequal length"
    assert len(cells("H")) == 1 and len(cells("F")) == 1 and len(cells("D")) == 1
    assert len(cells("C")) == 10, "the door opens at the 10th coin"
    shut = reachable(cells("H")[0], False)
    assert all(c in shut for c in cells("C")), "a coin is walled in"
    assert cells("F")[0] not in shut, "the toilet is reachable past the door"
    assert cells("F")[0] in reachable(cells("H")[0], True), "the toilet is walled in"


def wall_runs():
    """(column, row, length) of every horizontal run of hedge."""
    runs = []
    for r, row in enumerate(GRID):
        c = 0
        while c < len(row):
            if row[c] != "#":
                c += 1
                continue
            start = c
            while c < len(row) and row[c] == "#":
                c += 1
            runs.append((start, r, c - start))
    return runs


def tmx():
    cols, rows = len(GRID[0]), len(GRID)
    data = ",\n".join(",".join("1" if ch == "#" else "0" for ch in row) for row in GRID)
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<map version="1.10" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
        'tilewidth="%d" tileheight="%d" infinite="0">' % (cols, rows, CELL, CELL),
        ' <tileset firstgid="1" source="maze_tiles.tsx"/>',
        ' <layer id="1" name="hedge" width="%d" height="%d">' % (cols, rows),
        '  <data encoding="csv">',
        data,
        '  </data>',
        ' </layer>',
        ' <objectgroup id="2" name="static">',
    ]
    oid = 1
    for c, r, n in wall_runs():
        lines.append('  <object id="%d" x="%d" y="%d" width="%d" height="%d"/>' % (oid, c * CELL, r * CELL, n * CELL,
                                                                                   CELL))
        oid += 1
    lines.append(' </objectgroup>')
    lines.append(' <objectgroup id="3" name="objects">')
    for letter, name in (("H", "hero"), ("F", "finish"), ("D", "door"), ("C", "coin")):
        for c, r in cells(letter):
            lines.append('  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d"/>' %
                         (oid, name, c * CELL, r * CELL, CELL, CELL))
            oid += 1
    lines.append(' </objectgroup>')
    lines.append('</map>')
    return ("\n".join(lines) + "\n").encode()


def tsx():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<tileset version="1.10" name="maze_tiles" tilewidth="32" tileheight="32" tilecount="1" columns="1">\n'
            ' <image source="maze_tiles.png" width="32" height="32"/>\n'
            '</tileset>\n').encode()


def hedge_tile():
    c = Canvas(CELL, CELL, HEDGE)
    c.frame(0, 0, CELL, CELL, HEDGE_DARK, 2)
    for x, y in ((7, 7), (20, 9), (11, 20), (24, 23), (5, 26), (26, 4)):
        c.circle(x, y, 3, HEDGE_LIGHT)
    return c


def head(happy):
    c = Canvas(24, 24)
    c.circle(12, 13, 10, SKIN)
    c.rect(4, 2, 16, 5, HAIR)
    if happy:
        c.rect(6, 11, 4, 2, BLACK)
        c.rect(14, 11, 4, 2, BLACK)
        c.rect(8, 17, 8, 2, RED)
        c.rect(7, 15, 2, 2, RED)
        c.rect(15, 15, 2, 2, RED)
    else:
        c.circle(8, 12, 2, BLACK)
        c.circle(16, 12, 2, BLACK)
        c.rect(9, 18, 6, 2, RED)
    # The nose points right, so a mirrored head shows where it goes.
    c.rect(20, 13, 3, 3, SKIN)
    return c


def coin(face, edge):
    c = Canvas(12, 12)
    c.circle(6, 6, 6, edge)
    c.circle(6, 6, 4.5, face)
    c.rect(5, 3, 2, 6, edge)
    return c


def door():
    c = Canvas(CELL, CELL, WOOD_DARK)
    c.rect(2, 2, CELL - 4, CELL - 4, WOOD)
    for x in (9, 16, 23):
        c.rect(x, 2, 1, CELL - 4, WOOD_DARK)
    c.circle(25, 17, 2, GOLD)
    return c


def toilet():
    c = Canvas(36, 52)
    c.rect(4, 0, 28, 18, PORCELAIN)
    c.frame(4, 0, 28, 18, BLUE_GREY, 2)
    c.rect(14, 4, 8, 3, GREY_DARK)
    c.rect(12, 18, 12, 6, PORCELAIN)
    c.ellipse(18, 32, 16, 10, BLUE_GREY)
    c.ellipse(18, 32, 14, 8, PORCELAIN)
    c.ellipse(18, 32, 9, 5, (150, 200, 240, 255))
    c.rect(11, 40, 14, 12, PORCELAIN)
    c.frame(11, 40, 14, 12, BLUE_GREY, 2)
    return c


def stop_watch():
    c = Canvas(64, 72)
    c.rect(26, 0, 12, 8, GREY_DARK)
    c.rect(30, 8, 4, 6, GREY_DARK)
    c.circle(32, 42, 29, GREY_DARK)
    c.circle(32, 42, 25, WHITE)
    for x, y in ((32, 21), (53, 42), (32, 63), (11, 42)):
        c.rect(x - 2, y - 2, 4, 4, BLACK)
    c.rect(31, 26, 3, 17, RED)
    c.rect(31, 41, 14, 3, BLACK)
    c.circle(32, 42, 3, BLACK)
    return c


def title_frame():
    # Cap insets (11, 11, 2, 2): a 24 x 24 picture whose middle 2 x 2 stretches.
    c = Canvas(24, 24)
    c.rect(0, 0, 24, 24, BROWN)
    c.rect(3, 3, 18, 18, CREAM)
    for x, y in ((0, 0), (23, 0), (0, 23), (23, 23)):
        c.put(x, y, (0, 0, 0, 0))
    return c


if __name__ == "__main__":
    check_grid()
    write("tiled/maze.tmx", tmx())
    write("tiled/maze_tiles.tsx", tsx())
    write("tiled/maze_tiles.png", hedge_tile().png())
    write("images/t_head.png", head(False).png())
    write("images/t_head2.png", head(True).png())
    write("images/t_coin.png", coin(GOLD, GOLD_DARK).png())
    write("images/t_coin_off.png", coin(GREY, GREY_DARK).png())
    write("images/t_door.png", door().png())
    write("images/toilet.png", toilet().png())
    write("images/stop_watch.png", stop_watch().png())
    write("images/frame1.png", title_frame().png())
