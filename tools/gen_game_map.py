#!/usr/bin/env python3
"""Writes the world map's sample content under resources/: the map
tiled/game_map.tmx (15 x 8 tiles of 64 px: an island in the sea) with its
tileset tiled/game_map_tiles.tsx + tiled/game_map_tiles.png, and the map's
pictures under images/ (one button picture per place, the highlight, the
hero marker, the top-bar buttons, the side menu's panel, the floating
reward, the coming-soon button and the colosseum's rise).

The map has the 17 places (object group "buttons", property "id" 0 to 16),
one road layer per story phase ("road0" to "road11" and "road13"; each shows
every road opened up to its phase), the colosseum's tile layer "colo", the
hidden layer "buildings", the tile-drawn entrance of stage 4 (its button is
an invisible touch area) and the "coming_soon" object. Every place picture
and both tile-drawn places carry an orange frame (MARK) so that a
screenshot shows where each place is drawn.
Only the standard library is used; the output is the same on every run:
python3 tools/gen_game_map.py"""
from gen_sample_art import Canvas, write

TILE = 64
COLS, ROWS = 15, 8

SEA = (23, 128, 189, 255)
SEA_LIGHT = (60, 160, 214, 255)
GRASS = (96, 176, 72, 255)
GRASS_DARK = (78, 152, 60, 255)
SAND = (232, 212, 150, 255)
ROAD = (196, 150, 96, 255)
ROAD_EDGE = (160, 116, 70, 255)
TREE = (34, 110, 48, 255)
TRUNK = (110, 70, 40, 255)
ROCK = (120, 110, 104, 255)
ROCK_DARK = (70, 64, 60, 255)
SNOW = (245, 248, 252, 255)
MARK = (250, 120, 30, 255)
WALL = (226, 204, 160, 255)
WALL_DARK = (176, 150, 110, 255)
ROOF = (190, 60, 50, 255)
WHITE = (250, 250, 250, 255)
BLACK = (20, 20, 20, 255)
GOLD = (240, 196, 40, 255)
GOLD_DARK = (170, 120, 20, 255)
BLUE = (60, 90, 180, 255)
PURPLE = (120, 70, 170, 255)
BROWN = (120, 78, 44, 255)
BROWN_DARK = (80, 50, 28, 255)
CREAM = (246, 233, 196, 255)
RED = (200, 40, 40, 255)
ORANGE_VEST = (240, 110, 40, 255)
DUST = (200, 180, 150, 255)

# Tile ids (gid = index + 1) of the tileset, 8 per row.
T_SEA, T_GRASS, T_GRASS2, T_SAND, T_ROAD, T_TREE, T_ROCK, T_SNOW, T_HOUSE = range(1, 10)
T_CAVE = 10  # one tile
T_COLO = 11  # 2 x 2 tiles: 11, 12 (top row), 13, 14 (bottom row)

# The places: (id, object name, centre x, centre y from the top, px). The
# colosseum and stage 4 are drawn by tile layers; the others by pictures
# "images/button_" + name + ".png".
PLACES = [
    (0, "village", 96, 416),
    (1, "south_house", 96, 224),
    (2, "stage1", 224, 352),
    (3, "shop", 352, 416),
    (4, "tower1", 224, 224),
    (5, "stage2", 352, 288),
    (6, "tower2", 288, 96),
    (7, "north_village", 160, 96),
    (8, "stage3", 416, 96),
    (9, "stage4", 480, 224),
    (10, "stage5", 544, 96),
    (11, "tower3", 672, 96),
    (12, "forest", 800, 160),
    (13, "stage6", 672, 288),
    (14, "stage7", 800, 288),
    (15, "colosseum", 576, 384),
    (16, "arcade", 480, 416),
]
COMING_SOON = (864, 96)
BUTTON = 64
STAGE4_TILES = (7, 3)  # the cave's tile (column, row)
COLO_TILES = (8, 5)  # the colosseum's top-left tile (column, row)

# Roads: (phase, from place, to place), each drawn across then up or down
# through the places' tiles. Layer "road" + N shows every road of phase N
# and below; phase 12 shows the roads of 11.
ROADS = [
    (0, 0, 2), (1, 0, 1), (2, 2, 5), (3, 2, 4), (3, 5, 3), (3, 5, 16), (4, 4, 7), (5, 7, 6), (5, 6, 8),
    (6, 8, 9), (7, 9, 10), (8, 10, 11), (9, 11, 12), (10, 12, 13), (11, 13, 14), (13, 13, 15),
]
ROAD_LAYERS = list(range(12)) + [13]


def centre_tile(place_id):
    _, _, x, y = PLACES[place_id]
    return x // TILE, y // TILE


def island():
    """Ground tiles: the sea under the top bar and round the island, with a
    bay at the bottom right where the floating reward bobs."""
    def sea(c, r):
        return r == 0 or c == COLS - 1 or (c >= 12 and r >= 6)

    rows = []
    for r in range(ROWS):
        row = []
        for c in range(COLS):
            near_sea = any(sea(c + dc, r + dr) for dc in (-1, 0, 1) for dr in (-1, 0, 1)
                           if 0 <= c + dc < COLS and 0 <= r + dr < ROWS)
            if sea(c, r):
                row.append(T_SEA)
            elif near_sea:
                row.append(T_SAND)
            else:
                row.append(T_GRASS2 if (c * 7 + r * 3) % 5 == 0 else T_GRASS)
        rows.append(row)
    return rows


def empty():
    return [[0] * COLS for _ in range(ROWS)]


def decor():
    """Trees round the forest, snowy peaks in the north, rocks."""
    grid = empty()
    for c, r in [(13, 2), (13, 3), (12, 3), (11, 3)]:
        grid[r][c] = T_TREE
    for c, r in [(1, 1), (3, 2), (5, 2), (9, 2)]:
        grid[r][c] = T_SNOW
    for c, r in [(2, 4), (6, 5), (11, 5)]:
        grid[r][c] = T_ROCK
    return grid


def buildings():
    grid = empty()
    for c, r in [(2, 5), (6, 3), (4, 2)]:
        grid[r][c] = T_HOUSE
    return grid


def block(top_left, first, width, height):
    grid = empty()
    c0, r0 = top_left
    for r in range(height):
        for c in range(width):
            grid[r0 + r][c0 + c] = first + r * width + c
    return grid


def road(phase):
    grid = empty()
    for when, a, b in ROADS:
        if when > phase:
            continue
        (c0, r0), (c1, r1) = centre_tile(a), centre_tile(b)
        step = 1 if c1 >= c0 else -1
        for c in range(c0, c1 + step, step):
            grid[r0][c] = T_ROAD
        step = 1 if r1 >= r0 else -1
        for r in range(r0, r1 + step, step):
            grid[r][c1] = T_ROAD
    return grid


def csv(grid):
    return ",\n".join(",".join(str(v) for v in row) for row in grid)


def tmx():
    # The tile-drawn places come after the roads, which may run under them.
    layers = [("ground", island()), ("decor", decor()), ("buildings", buildings())]
    layers += [("road" + str(n), road(n)) for n in ROAD_LAYERS]
    layers.append(("stage4", block(STAGE4_TILES, T_CAVE, 1, 1)))
    layers.append(("colo", block(COLO_TILES, T_COLO, 2, 2)))
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<map version="1.10" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
           'tilewidth="%d" tileheight="%d" infinite="0">' % (COLS, ROWS, TILE, TILE),
           ' <tileset firstgid="1" source="game_map_tiles.tsx"/>']
    for index, (name, grid) in enumerate(layers, start=1):
        out.append(' <layer id="%d" name="%s" width="%d" height="%d">' % (index, name, COLS, ROWS))
        out.append('  <data encoding="csv">')
        out.append(csv(grid))
        out.append('</data>')
        out.append(' </layer>')
    group = len(layers) + 1
    out.append(' <objectgroup id="%d" name="buttons">' % group)
    for object_id, (place, name, x, y) in enumerate(PLACES, start=1):
        out.append('  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d">'
                   % (object_id, name, x - BUTTON // 2, y - BUTTON // 2, BUTTON, BUTTON))
        out.append('   <properties>')
        out.append('    <property name="id" type="int" value="%d"/>' % place)
        out.append('   </properties>')
        out.append('  </object>')
    out.append(' </objectgroup>')
    out.append(' <objectgroup id="%d" name="objects">' % (group + 1))
    x, y = COMING_SOON
    out.append('  <object id="%d" name="coming_soon" x="%d" y="%d" width="%d" height="%d"/>'
               % (len(PLACES) + 1, x - BUTTON // 2, y - BUTTON // 2, BUTTON, BUTTON))
    out.append(' </objectgroup>')
    out.append('</map>')
    return ("\n".join(out) + "\n").encode()


def tsx():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<tileset version="1.10" name="game_map_tiles" tilewidth="64" tileheight="64" tilecount="24" '
            'columns="8">\n <image source="game_map_tiles.png" width="512" height="192"/>\n</tileset>\n').encode()


# --- tiles -------------------------------------------------------------------------------------------

def cave():
    c = Canvas(64, 64)
    c.polygon([(0, 64), (8, 20), (24, 4), (40, 4), (56, 20), (64, 64)], ROCK)
    c.ellipse(32, 46, 14, 18, BLACK)
    c.frame(0, 0, 64, 64, MARK, 3)
    return c


def colosseum():
    c = Canvas(128, 96)
    c.rect(8, 24, 112, 64, WALL)
    c.rect(8, 24, 112, 8, WALL_DARK)
    for i in range(6):
        c.rect(16 + i * 18, 44, 10, 24, WALL_DARK)
        c.rect(16 + i * 18, 40, 10, 4, WALL)
    c.rect(8, 84, 112, 4, WALL_DARK)
    c.polygon([(56, 24), (64, 6), (72, 24)], ROOF)
    c.frame(0, 0, 128, 96, MARK, 3)
    return c


def doubled(picture):
    c = Canvas(picture.width * 2, picture.height * 2)
    for y in range(c.height):
        for x in range(c.width):
            c.put(x, y, picture.pixels[(y // 2) * picture.width + x // 2])
    return c


def colosseum_tiles():
    """The colosseum over its 2 x 2 tiles, standing on their bottom edge."""
    c = Canvas(128, 128)
    c.blit(colosseum(), 0, 32)
    return c


def tileset():
    sheet = Canvas(512, 192)

    def tile(gid, picture):
        if picture.width < TILE:
            picture = doubled(picture)
        index = gid - 1
        sheet.blit(picture, (index % 8) * TILE, (index // 8) * TILE)

    def plain(colour):
        """A 32 px tile drawing, doubled to the tile size."""
        return Canvas(32, 32, colour)

    sea = plain(SEA)
    sea.rect(6, 10, 8, 2, SEA_LIGHT)
    sea.rect(18, 22, 8, 2, SEA_LIGHT)
    tile(T_SEA, sea)
    tile(T_GRASS, plain(GRASS))
    grass2 = plain(GRASS)
    grass2.rect(8, 8, 4, 4, GRASS_DARK)
    grass2.rect(20, 18, 4, 4, GRASS_DARK)
    tile(T_GRASS2, grass2)
    tile(T_SAND, plain(SAND))
    path = plain(ROAD)
    path.frame(0, 0, 32, 32, ROAD_EDGE, 1)
    tile(T_ROAD, path)
    tree = plain((0, 0, 0, 0))
    tree.rect(14, 20, 4, 12, TRUNK)
    tree.circle(16, 13, 11, TREE)
    tile(T_TREE, tree)
    rock = plain((0, 0, 0, 0))
    rock.polygon([(2, 30), (12, 6), (20, 12), (30, 30)], ROCK)
    tile(T_ROCK, rock)
    snow = plain((0, 0, 0, 0))
    snow.polygon([(2, 30), (16, 2), (30, 30)], ROCK_DARK)
    snow.polygon([(11, 12), (16, 2), (21, 12)], SNOW)
    tile(T_SNOW, snow)
    house = plain((0, 0, 0, 0))
    house.rect(6, 14, 20, 16, WALL)
    house.polygon([(2, 15), (16, 3), (30, 15)], ROOF)
    tile(T_HOUSE, house)
    for gid, picture, width, height in [(T_CAVE, cave(), 1, 1), (T_COLO, colosseum_tiles(), 2, 2)]:
        for r in range(height):
            for col in range(width):
                part = Canvas(TILE, TILE)
                for y in range(TILE):
                    for x in range(TILE):
                        part.put(x, y, picture.pixels[(r * TILE + y) * picture.width + col * TILE + x])
                tile(gid + r * width + col, part)
    return sheet


# --- pictures -------------------------------------------------------------------------------------------

def place_base():
    c = Canvas(BUTTON, BUTTON)
    c.rect(3, 3, 58, 58, (255, 248, 225, 180))
    c.frame(0, 0, BUTTON, BUTTON, MARK, 3)
    return c


def house_button(roof, wide=False):
    c = place_base()
    left = 10 if wide else 16
    c.rect(left, 30, 64 - 2 * left, 26, WALL)
    c.polygon([(left - 6, 32), (32, 10), (70 - left, 32)], roof)
    c.rect(28, 40, 8, 16, BROWN_DARK)
    return c


def tower_button(top):
    c = place_base()
    c.rect(24, 18, 16, 40, ROCK)
    c.rect(20, 12, 24, 8, ROCK_DARK)
    c.rect(28, 28, 8, 8, top)
    return c


def stage_button(number):
    """A flag on a pole with `number` gold pips: the stage's number."""
    c = place_base()
    c.rect(12, 10, 4, 46, BROWN_DARK)
    c.polygon([(16, 10), (50, 18), (16, 28)], RED)
    for i in range(number):
        c.circle(14 + (i % 4) * 11, 40 + (i // 4) * 10, 4, GOLD)
    return c


def shop_button():
    c = place_base()
    c.rect(12, 24, 40, 28, CREAM)
    c.rect(10, 18, 44, 8, RED)
    c.circle(32, 38, 9, GOLD)
    c.circle(32, 38, 9, GOLD_DARK, inner=7)
    return c


def arcade_button():
    c = place_base()
    c.rect(14, 34, 36, 18, BLUE)
    c.rect(30, 14, 4, 22, BLACK)
    c.circle(32, 14, 6, RED)
    return c


def forest_button():
    c = place_base()
    for x, y in [(20, 26), (44, 26), (32, 18)]:
        c.rect(x - 2, y + 8, 4, 14, TRUNK)
        c.circle(x, y, 11, TREE)
    c.circle(32, 48, 5, PURPLE)
    return c


def highlight():
    c = Canvas(50, 50)
    c.circle(25, 25, 25, (255, 255, 190, 200), inner=21)
    return c


def hero_marker():
    c = Canvas(40, 48)
    c.circle(20, 16, 15, RED)
    c.polygon([(8, 24), (32, 24), (20, 47)], RED)
    c.circle(20, 16, 7, WHITE)
    return c


def menu_button():
    c = Canvas(64, 64)
    c.circle(32, 32, 30, BROWN)
    for y in (20, 30, 40):
        c.rect(18, y, 28, 5, CREAM)
    return c


def panel(w, h, fill, edge, thickness):
    c = Canvas(w, h, fill)
    c.frame(0, 0, w, h, edge, thickness)
    return c


def beaten_ghosts():
    c = Canvas(120, 80)
    for x in (30, 60, 90):
        c.circle(x, 36, 16, (230, 230, 240, 255))
        c.rect(x - 16, 36, 32, 20, (230, 230, 240, 255))
        c.rect(x - 7, 30, 4, 4, BLACK)
        c.rect(x + 3, 30, 4, 4, BLACK)
    c.rect(10, 66, 100, 6, BROWN)
    return c


def float_vest():
    c = Canvas(56, 30)
    c.ellipse(28, 15, 27, 14, ORANGE_VEST)
    c.ellipse(28, 15, 12, 6, (0, 0, 0, 0))
    c.rect(4, 13, 48, 4, WHITE)
    return c


def float_coin():
    c = Canvas(30, 30)
    c.circle(15, 15, 14, GOLD)
    c.circle(15, 15, 14, GOLD_DARK, inner=11)
    c.rect(13, 8, 4, 14, GOLD_DARK)
    return c


def float_water():
    c = Canvas(72, 16)
    for x in range(0, 72, 12):
        c.ellipse(x + 6, 8, 7, 5, SEA_LIGHT)
    return c


def coming_soon_button(pressed, indonesian):
    c = Canvas(64, 64)
    c.circle(32, 32, 30, BROWN_DARK if pressed else PURPLE)
    c.circle(32, 32, 24, WHITE if not indonesian else CREAM)
    c.rect(30, 16, 4, 18, BLACK)
    c.rect(30, 32, 14, 4, BLACK)
    return c


def colo_mask():
    """Opaque over the colosseum's place, so the rising picture shows only
    above the ground line."""
    c = Canvas(128, 112)
    c.rect(0, 0, 128, 96, WHITE)
    return c


def colo_shadow():
    c = Canvas(150, 40)
    c.ellipse(75, 20, 74, 18, (40, 30, 20, 110))
    return c


def dust():
    c = Canvas(24, 24)
    c.circle(12, 12, 11, DUST)
    return c


def main():
    write("tiled/game_map.tmx", tmx())
    write("tiled/game_map_tiles.tsx", tsx())
    write("tiled/game_map_tiles.png", tileset().png())
    buttons = {
        "village": house_button(ROOF, wide=True),
        "south_house": house_button(BLUE),
        "stage1": stage_button(1),
        "shop": shop_button(),
        "tower1": tower_button(GOLD),
        "stage2": stage_button(2),
        "tower2": tower_button(BLUE),
        "north_village": house_button(SNOW, wide=True),
        "stage3": stage_button(3),
        "stage5": stage_button(5),
        "tower3": tower_button(RED),
        "forest": forest_button(),
        "stage6": stage_button(6),
        "stage7": stage_button(7),
        "arcade": arcade_button(),
    }
    for name, picture in buttons.items():
        write("images/button_" + name + ".png", picture.png())
    write("images/hilite.png", highlight().png())
    write("images/hero_loc.png", hero_marker().png())
    write("images/menu_btn.png", menu_button().png())
    # Opaque: nothing of the screen under the side menu shows through it.
    write("images/menu_bg.png", panel(48, 48, (246, 233, 196, 255), BROWN, 6).png())
    write("images/enemies_beat2.png", beaten_ghosts().png())
    write("images/float_vest.png", float_vest().png())
    write("images/float_coin.png", float_coin().png())
    write("images/float_water.png", float_water().png())
    for pressed in (False, True):
        for indonesian in (False, True):
            name = "images/comingsoon_btn" + ("_down" if pressed else "") + ("_id" if indonesian else "") + ".png"
            write(name, coming_soon_button(pressed, indonesian).png())
    colo = Canvas(128, 112)
    colo.blit(colosseum(), 0, 16)
    write("images/colo.png", colo.png())
    write("images/colo_mask.png", colo_mask().png())
    write("images/colo_shadow.png", colo_shadow().png())
    write("images/dust.png", dust().png())


if __name__ == "__main__":
    main()
