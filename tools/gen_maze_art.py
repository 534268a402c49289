#!/usr/bin/env python3
"""Writes the toilet maze's sample content under resources/: the map
tiled/maze.tmx (11 x 7 rooms drawn below as text) with its hedge tileset
tiled/maze_tiles.tsx + tiled/maze_tiles.png, and the maze's pictures under
images/ (the head, the coins, the door, the toilet, the stop-watch and the
title frame). The map's walls become the "static" rectangles (horizontal
runs of hedge tiles, each merged with the same runs below it), and the hero,
finish, door and coin rooms its "objects". The generator checks that every
coin can be reached with the door shut, that the toilet can be reached only
through the door, and that the quickest round (every coin, then the toilet)
leaves a player who is not frame-exact most of the clock.
Only the standard library is used; the output is the same on every run:
python3 tools/gen_maze_art.py"""
from collections import deque

from gen_sample_art import Canvas, write

# The head is 20 px wide: a 48 px corridor leaves it 14 px either way to
# line up with a side way, so a turn needs no frame-exact key press.
ROOM = 48
WALL = 16
TILE = WALL
HEAD = 20
# The door's block is 32 px, as the maze makes it: in a 48 px corridor it
# leaves 8 px above and below, too little for the head.
DOOR = 32
SPEED = 200
FIRST_PLAY_TIME = 30
# The quickest round may take at most this share of the first clock.
QUICKEST_SHARE = 0.5

# Rooms stand at odd rows and columns, the walls between them at even ones:
# '#' hedge, '.' open (a room, a way between two rooms, or a post left out
# in an open square), 'H' hero, 'C' coin, 'D' door, 'F' toilet (its room).
# The toilet's room is two by two rooms: its picture and name stand above
# and right of its own room.
GRID = [
    "#######################",
    "#H#C........#.....#...#",
    "#.#####.###.#.###.#.#.#",
    "#.......#C#.#...#.#.#.#",
    "#.#.###.#.#.###.#.###.#",
    "#.#.#.....#.#...#.#...#",
    "#.#.#.#.#.#.#.###.#.#.#",
    "#...#.#.#C#.#.......#.#",
    "#####.#.###.#.#.#####.#",
    "#.....#.....#.#...#...#",
    "#.###########.#...#####",
    "#.#C...C.C#C......#...#",
    "#.###.###.###...###...#",
    "#....C#C...C.....D.F..#",
    "#######################",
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


def size(index):
    """The width of a grid column (or the height of a row), px."""
    return ROOM if index % 2 else WALL


def offset(index):
    """Where a grid column (row) starts, px from the left (top)."""
    return (index // 2) * (ROOM + WALL) + (index % 2) * WALL


def cells(letter):
    return [(c, r) for r, row in enumerate(GRID) for c, ch in enumerate(row) if ch == letter]


def ways(room, door_open):
    """The rooms next to `room` with an open way between."""
    c, r = room
    for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        if GRID[r + dr][c + dc] == "#":
            continue
        n = (c + 2 * dc, r + 2 * dr)
        if GRID[n[1]][n[0]] == "D" and not door_open:
            continue
        yield n


def distances(start, door_open):
    """Rooms reachable from `start`, with the number of room steps."""
    seen = {start: 0}
    todo = deque([start])
    while todo:
        room = todo.popleft()
        for n in ways(room, door_open):
            if n not in seen:
                seen[n] = seen[room] + 1
                todo.append(n)
    return seen


def quickest_round():
    """Room steps of the quickest way from the hero through every coin (the
    door shut) and then to the toilet, by dynamic programming over the sets
    of coins taken."""
    coins = cells("C")
    start, toilet = cells("H")[0], cells("F")[0]
    shut = {room: distances(room, False) for room in [start] + coins}
    last_leg = [distances(coin, True)[toilet] for coin in coins]
    best = {(1 << i, i): shut[start][coin] for i, coin in enumerate(coins)}
    for taken in range(1, 1 << len(coins)):
        for i in range(len(coins)):
            if (taken, i) not in best:
                continue
            for j, coin in enumerate(coins):
                if not taken & (1 << j):
                    key = (taken | 1 << j, j)
                    steps = best[(taken, i)] + shut[coins[i]][coin]
                    best[key] = min(best.get(key, steps), steps)
    full = (1 << len(coins)) - 1
    return min(best[(full, i)] + last_leg[i] for i in range(len(coins)))


def check_grid():
    assert len(set(len(row) for row in GRID)) == 1, "rows of unequal length"
    assert len(GRID) % 2 and len(GRID[0]) % 2, "the grid ends with a wall on every side"
    for r, row in enumerate(GRID):
        for c, ch in enumerate(row):
            edge = r in (0, len(GRID) - 1) or c in (0, len(row) - 1)
            assert not edge or ch == "#", "the outer hedge has a hole at %d, %d" % (c, r)
            assert ch in "#." or (c % 2 and r % 2), "%s stands in a wall at %d, %d" % (ch, c, r)
            assert not (c % 2 and r % 2) or ch != "#", "room %d, %d is hedge" % (c, r)
    for r in range(2, len(GRID) - 1, 2):
        for c in range(2, len(GRID[0]) - 1, 2):
            alone = all(GRID[r + dr][c + dc] != "#" for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            assert not (alone and GRID[r][c] == "#"), "a lone post at %d, %d" % (c, r)
    assert len(cells("H")) == 1 and len(cells("F")) == 1 and len(cells("D")) == 1
    assert len(cells("C")) == 10, "the door opens at the 10th coin"
    shut = distances(cells("H")[0], False)
    assert all(c in shut for c in cells("C")), "a coin is walled in"
    assert cells("F")[0] not in shut, "the toilet is reachable past the door"
    assert cells("F")[0] in distances(cells("H")[0], True), "the toilet is walled in"
    assert ROOM - DOOR < HEAD, "the head slips past the door"
    # Each room step is one room and one wall long.
    seconds = quickest_round() * (ROOM + WALL) / SPEED
    assert seconds <= QUICKEST_SHARE * FIRST_PLAY_TIME, "the quickest round takes %.1f s" % seconds
    return seconds


def hedge_tiles():
    """{(tile column, tile row)} of every hedge tile."""
    tiles = set()
    for r, row in enumerate(GRID):
        for c, ch in enumerate(row):
            if ch != "#":
                continue
            for y in range(offset(r) // TILE, (offset(r) + size(r)) // TILE):
                for x in range(offset(c) // TILE, (offset(c) + size(c)) // TILE):
                    tiles.add((x, y))
    return tiles


def wall_rects():
    """(x, y, width, height) of the hedge in tiles: horizontal runs of
    tiles, each run merged with the same run in the rows below it."""
    tiles = hedge_tiles()
    cols, rows = offset(len(GRID[0])) // TILE, offset(len(GRID)) // TILE
    runs = []
    for y in range(rows):
        x = 0
        while x < cols:
            if (x, y) not in tiles:
                x += 1
                continue
            start = x
            while x < cols and (x, y) in tiles:
                x += 1
            runs.append((start, y, x - start))
    rects = []
    open_rects = {}
    for x, y, n in runs:
        above = open_rects.get((x, n))
        if above is not None and above[1] + above[3] == y:
            rects[rects.index(above)] = merged = (above[0], above[1], above[2], above[3] + 1)
            open_rects[(x, n)] = merged
        else:
            rect = (x, y, n, 1)
            rects.append(rect)
            open_rects[(x, n)] = rect
    return sorted(rects, key=lambda rect: (rect[1], rect[0]))


def tmx():
    cols, rows = offset(len(GRID[0])) // TILE, offset(len(GRID)) // TILE
    tiles = hedge_tiles()
    data = ",\n".join(",".join("1" if (x, y) in tiles else "0" for x in range(cols)) for y in range(rows))
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<map version="1.10" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
        'tilewidth="%d" tileheight="%d" infinite="0">' % (cols, rows, TILE, TILE),
        ' <tileset firstgid="1" source="maze_tiles.tsx"/>',
        ' <layer id="1" name="hedge" width="%d" height="%d">' % (cols, rows),
        '  <data encoding="csv">',
        data,
        '  </data>',
        ' </layer>',
        ' <objectgroup id="2" name="static">',
    ]
    oid = 1
    for x, y, w, h in wall_rects():
        lines.append('  <object id="%d" x="%d" y="%d" width="%d" height="%d"/>' % (oid, x * TILE, y * TILE, w * TILE,
                                                                                   h * TILE))
        oid += 1
    lines.append(' </objectgroup>')
    lines.append(' <objectgroup id="3" name="objects">')
    for letter, name in (("H", "hero"), ("F", "finish"), ("D", "door"), ("C", "coin")):
        for c, r in cells(letter):
            lines.append('  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d"/>' %
                         (oid, name, offset(c), offset(r), ROOM, ROOM))
            oid += 1
    lines.append(' </objectgroup>')
    lines.append('</map>')
    return ("\n".join(lines) + "\n").encode()


def tsx():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<tileset version="1.10" name="maze_tiles" tilewidth="%d" tileheight="%d" tilecount="1" columns="1">\n'
            ' <image source="maze_tiles.png" width="%d" height="%d"/>\n'
            '</tileset>\n' % (TILE, TILE, TILE, TILE)).encode()


def hedge_tile():
    # Leaves without a frame, so that a hedge of many tiles reads as one.
    c = Canvas(TILE, TILE, HEDGE)
    for x, y in ((3, 3), (10, 5), (6, 11), (13, 12)):
        c.circle(x, y, 2, HEDGE_LIGHT)
    for x, y in ((8, 1), (1, 8), (12, 8), (4, 14)):
        c.circle(x, y, 1.5, HEDGE_DARK)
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
    # As wide as its block and as high as the corridor it shuts.
    c = Canvas(DOOR, ROOM, WOOD_DARK)
    c.rect(2, 2, DOOR - 4, ROOM - 4, WOOD)
    for x in (9, 16, 23):
        c.rect(x, 2, 1, ROOM - 4, WOOD_DARK)
    c.circle(25, ROOM // 2 + 1, 2, GOLD)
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
    print("gen_maze_art: the quickest round takes %.1f s of %d s" % (check_grid(), FIRST_PLAY_TIME))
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
