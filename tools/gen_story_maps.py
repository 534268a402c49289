#!/usr/bin/env python3
"""Writes the small sample maps of the village chapter and their level
descriptions into resources/tiled/ from the one table below.

Every map is a strip of 64 px tiles: a floor two tiles high, the tiles of
tile_stage_1.tsx over it, the platforms of its row as ground, and its map
objects. Positions in the table are in tiles, counted from the left and from
the bottom (the floor's top is row 2); sizes are in tiles too.

Run from the top of the checkout: tools/gen_story_maps.py
"""
import os
from xml.sax.saxutils import escape

TILE = 64
FLOOR_ROWS = 2
# Tile ids of tile_stage_1.tsx.
GROUND_TOP, GROUND_FILL, BLOCK, BUSH, DOOR_TOP, DARK, BACK, DOOR_BOTTOM = 1, 2, 3, 6, 8, 10, 11, 24
# A water zone's top row shows the surface, the rows under it deep water.
WATER_TOP, WATER_DEEP = 74, 88
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "tiled")


def door(tx, door_id, tmx, ty=FLOOR_ROWS):
    return ("door", tx, ty, 1, 2, {"door_id": door_id, "tmx": tmx})


def npc(tx, name, ty=FLOOR_ROWS):
    return ("npc", tx, ty, 1, 2, {"npc_name": name, "anim": "villager", "icon": "villager_face"})


def hero(tx, ty=FLOOR_ROWS):
    return ("hero", tx, ty, 1, 1, {"face_left": False})


def thing(name, tx, ty=FLOOR_ROWS, tw=1, th=1, **props):
    return (name, tx, ty, tw, th, props)


def talk(en, id_, question=None, alts=()):
    """A villager's default lines (en, id), an optional question
    ((en, yes, no), (id, yes, no)) and alternate sets {id: (en, id)}."""
    return {"en": en, "id": id_, "question": question, "alts": dict(alts)}


YES_NO = (("Yes", "No"), ("Ya", "Tidak"))

# name: width and height in tiles, music, platforms (tx, ty, tw, th),
# named decoration layers {name: [(tx, ty)]}, objects, static walls with
# fixed ids {id: (tx, ty, tw, th)} (each drawn in its layer "wall" + id),
# water zones, and the description's NPCs,
# signs, newspapers and thoughts.
MAPS = {
    "village.tmx": dict(
        size=(104, 16), outdoor=True, music="abs-village1.ogg",
        # A hill of three steps, then ledges up to the top-left corner over the bottom-left one.
        platforms=[(8, 2, 1, 2), (9, 2, 1, 4), (10, 2, 1, 2), (6, 7, 2, 1), (3, 9, 2, 1), (0, 11, 3, 1)],
        objects=[
            hero(12), door(14, 1, "house1.tmx"), door(20, 4, "house2.tmx"), door(26, 7, "house3.tmx"),
            door(52, 2, "tc_main.tmx"), door(55, 3, "tc_main.tmx"), door(96, 5, "forrest.tmx"),
            door(102, 10001, "game_map"), npc(17, "npc2"), npc(53, "npc3"), npc(70, "npc4"),
            thing("sign", 13, sign_name="village_sign"), thing("coin", 1, 12), thing("coin", 2, 12),
            thing("coin", 40), thing("coin", 41), thing("coin", 42), thing("coin", 85), thing("coin", 86),
        ],
        npcs={
            "npc2": talk(["Welcome home! Your uncle was looking for you.",
                          "The town centre is closed for now. Ask the guard."],
                         ["Selamat datang! Pamanmu mencarimu tadi.",
                          "Balai kota sedang tutup. Tanya saja penjaganya."]),
            "npc3": talk(["The town centre is closed until the elders say so."],
                         ["Balai kota tutup sampai para tetua mengizinkan."]),
            "npc4": talk(["Have you seen the whole village? Look up on the hill too.",
                          "They say strange news came to the town centre."],
                         ["Sudah keliling desa? Lihat juga ke atas bukit.",
                          "Katanya ada kabar aneh di balai kota."]),
        },
        signs={"village_sign": ("Village of the four houses", "Desa empat rumah")},
    ),
    "house1.tmx": dict(
        size=(16, 8), music="abs-village1.ogg",
        layers={"step2": (DARK, [(6, 4), (7, 4), (8, 5)]), "rack": (BLOCK, [(14, 2), (14, 3)])},
        objects=[
            hero(5), thing("hero_1", 5, tw=1, th=1), door(2, 1, "village.tmx"), npc(8, "uncle"),
            thing("letter", 11), door(14, 10, "tc_main-bunker.tmx"),
        ],
        npcs={
            "uncle": talk(["There you are! Something is wrong in the village.",
                           "Walk around, meet everyone, and visit the house next door."],
                          ["Akhirnya kamu datang! Ada yang tidak beres di desa ini.",
                           "Jalan-jalanlah, temui semua orang, dan mampir ke rumah sebelah."],
                          alts={1: (["Go on, look around the village."], ["Ayo, lihat-lihat desa dulu."])}),
        },
        newspapers={"letter": (("A letter", "I had to leave tonight. Go through the forest and find the house "
                                "there. Do not wait for me. - Uncle"),
                               ("Sepucuk surat", "Paman harus pergi malam ini. Lewati hutan dan cari rumah di "
                                "sana. Jangan tunggu paman. - Paman"))},
    ),
    "house2.tmx": dict(
        size=(12, 8), music="abs-village1.ogg",
        objects=[hero(3), door(2, 4, "village.tmx"), thing("think", 7, tw=1, th=2, think_id=1),
                 door(10, 20, "house2-bunker.tmx")],
        thinks={1: (["A broken racket... a bit of wire could fix it."],
                    ["Raket rusak... sedikit kawat bisa memperbaikinya."])},
    ),
    "house3.tmx": dict(
        size=(12, 8), music="abs-village1.ogg",
        layers={"step2": (BUSH, [(5, 2), (6, 2)])},
        objects=[hero(3), door(2, 7, "village.tmx"), npc(7, "npc1"), thing("sign", 9, sign_name="house3_sign")],
        npcs={
            "npc1": talk(["You look ready for a real weapon. Take my old spear."],
                         ["Kamu sudah siap memakai senjata sungguhan. Ambil tombak lamaku."],
                         alts={1: (["Use it well."], ["Pakai baik-baik."]),
                               2: (["The rivers are deep now. Take this diving kit."],
                                   ["Sungai-sungai sekarang dalam. Bawa alat selam ini."])}),
        },
        signs={"house3_sign": ("Knock before you enter", "Ketuk pintu sebelum masuk")},
    ),
    "forrest.tmx": dict(
        size=(30, 8), outdoor=True, music="abs-village.ogg",
        objects=[hero(3), door(2, 5, "village.tmx"), door(27, 1, "forrest_house1.tmx"),
                 thing("coin", 10), thing("coin", 11), thing("coin", 12)],
    ),
    "forrest_house1.tmx": dict(
        size=(10, 8), music="abs-village.ogg",
        objects=[hero(3), door(2, 1, "forrest.tmx"), npc(6, "npc1")],
        npcs={"npc1": talk(["Your uncle passed here. Go south: the old man there will help you."],
                           ["Pamanmu lewat sini. Pergilah ke selatan: kakek di sana akan membantumu."])},
    ),
    "south_house.tmx": dict(
        size=(12, 8), music="abs-village1.ogg",
        objects=[hero(3), door(2, 1, "game_map"), npc(6, "npc1"), door(10, 2, "tutorial.tmx")],
        npcs={"npc1": talk(["Take this stick, a lantern and a power bank. Then go and train."],
                           ["Ambil tongkat, lentera dan power bank ini. Lalu pergilah berlatih."])},
    ),
    "gun_house.tmx": dict(
        size=(12, 8), music="abs-village1.ogg",
        objects=[hero(3), door(2, 3, "tutorial.tmx"), npc(6, "npc1"), door(10, 4, "tutorial_gun.tmx")],
        npcs={"npc1": talk(["Ghosts hate water. This water gun is yours."],
                           ["Hantu benci air. Pistol air ini untukmu."])},
    ),
    "tutorial.tmx": dict(
        size=(40, 8), outdoor=True, music="abs-village1.ogg",
        walls={108: (30, 2, 1, 4)},
        objects=[
            hero(4), door(2, 2, "south_house.tmx"), npc(6, "npc1"), thing("doll", 10, tw=1, th=2),
            npc(16, "npc2"), thing("battery", 19), npc(26, "npc3"), npc(34, "npc4"),
            door(38, 3, "gun_house.tmx"),
        ],
        npcs={
            "npc1": talk(["Hit the doll with your stick until it falls."],
                         ["Pukul boneka itu dengan tongkatmu sampai jatuh."]),
            "npc2": talk(["Pick up the battery: your lantern needs it."],
                         ["Ambil baterai itu: lenteramu membutuhkannya."]),
            "npc3": talk(["It is dark ahead. Switch your lantern on."],
                         ["Di depan gelap. Nyalakan lenteramu."]),
            "npc4": talk(["Well done. The door behind me is open now."],
                         ["Bagus. Pintu di belakangku sudah terbuka."]),
        },
    ),
    "tutorial_gun.tmx": dict(
        size=(30, 8), outdoor=True, music="abs-village1.ogg",
        walls={117: (16, 2, 1, 4)},
        water=[(8, 2, 4, 1)],
        objects=[hero(4), door(2, 4, "gun_house.tmx"), thing("doll", 22, tw=1, th=2),
                 thing("tut_gun_out", 27, tw=2, th=3)],
    ),
    "tc_main.tmx": dict(
        size=(24, 8), music="abs-village1.ogg",
        objects=[hero(4), door(2, 2, "village.tmx"), door(4, 3, "village.tmx"), npc(8, "security2"),
                 door(12, 11, "tc_office1.tmx"), door(15, 12, "tc_office2.tmx"), door(18, 13, "tc_office3.tmx"),
                 door(21, 20, "tc_main-bunker.tmx")],
        npcs={"security2": talk(["The news came this morning. Look for it in the offices."],
                                ["Kabarnya datang pagi ini. Cari di kantor-kantor."])},
    ),
    "tc_office1.tmx": dict(
        size=(10, 8), music="abs-village1.ogg",
        objects=[hero(3), door(2, 11, "tc_main.tmx"), npc(6, "clerk1"),
                 thing("sign", 8, sign_name="office1_sign")],
        npcs={"clerk1": talk(["Nothing here but forms."], ["Di sini cuma ada formulir."])},
        signs={"office1_sign": ("Records", "Arsip")},
    ),
    "tc_office2.tmx": dict(
        size=(10, 8), music="abs-village1.ogg",
        objects=[hero(3), door(2, 12, "tc_main.tmx"), npc(6, "clerk2"),
                 thing("sign", 8, sign_name="office2_sign")],
        npcs={"clerk2": talk(["The elders meet upstairs."], ["Para tetua rapat di atas."])},
        signs={"office2_sign": ("Meeting room", "Ruang rapat")},
    ),
    "tc_office3.tmx": dict(
        size=(12, 8), music="abs-village1.ogg",
        objects=[hero(9), door(2, 13, "tc_main.tmx"), npc(6, "staff1"), door(10, 6, "tc_office_lib.tmx")],
        npcs={"staff1": talk(["The newspaper is in the library, through that door."],
                             ["Korannya ada di perpustakaan, lewat pintu itu."])},
    ),
    "tc_office_lib.tmx": dict(
        size=(12, 8), music="abs-village1.ogg",
        objects=[hero(3), door(2, 6, "tc_office3.tmx"), thing("newspaper", 6, paper_name="news2"),
                 door(10, 1, "toilet.tmx")],
        newspapers={"news2": (("Village Daily", "Ghosts seen at the old well again. The elders ask everyone "
                               "to stay indoors at night."),
                              ("Harian Desa", "Hantu terlihat lagi di sumur tua. Para tetua meminta semua "
                               "orang tinggal di rumah saat malam."))},
    ),
    "enemy3_tut.tmx": dict(
        size=(16, 8), music="abs-village1.ogg",
        objects=[hero(3), door(2, 1, "level03.tmx"), npc(5, "npc1"), thing("enemy3_doll", 11, tw=1, th=2)],
        npcs={"npc1": talk(["Beat the doll while it sharpens its knife."],
                           ["Kalahkan boneka itu saat ia mengasah pisaunya."],
                           alts={1: (["Well fought! Back you go."], ["Hebat! Ayo kembali."])})},
    ),
    "house2-bunker.tmx": dict(
        size=(16, 8), music="abs-sad.ogg", hidden_doors=("house2-bunker-bunker.tmx",),
        layers={"layer_crack": (DARK, [(12, 2), (12, 3)]), "layer_door": (DOOR_BOTTOM, [(12, 2), (12, 3, DOOR_TOP)])},
        objects=[hero(4), door(2, 20, "house2.tmx"), thing("bomb", 6), thing("bomb", 7),
                 door(12, 1, "house2-bunker-bunker.tmx")],
    ),
    "house2-bunker-bunker.tmx": dict(
        size=(12, 8), music="abs-sad.ogg",
        objects=[hero(3), door(2, 1, "house2-bunker.tmx"), ("coin_sack", 6, 2, 1, 1, {"num": 10}, 92),
                 ("coin_sack", 8, 2, 1, 1, {"num": 10}, 89), thing("key", 10)],
    ),
    "tc_main-bunker.tmx": dict(
        size=(16, 8), music="abs-sad.ogg",
        objects=[hero(4), door(2, 20, "tc_main.tmx"), thing("newspaper", 8, paper_name="diary"),
                 door(14, 10, "house1.tmx")],
        newspapers={"diary": (("Diary", "An old book."), ("Buku Harian", "Sebuah buku tua."))},
    ),
}


class Ids:
    """Object ids of one map: the fixed ones of the table, the rest counted up around them."""

    def __init__(self, fixed):
        self.fixed = set(fixed)
        self.next = 1

    def take(self):
        while self.next in self.fixed:
            self.next += 1
        self.next += 1
        return self.next - 1


def prop(name, value):
    if isinstance(value, bool):
        return f'    <property name="{name}" type="bool" value="{str(value).lower()}"/>'
    if isinstance(value, int):
        return f'    <property name="{name}" type="int" value="{value}"/>'
    return f'    <property name="{name}" value="{escape(str(value))}"/>'


def rect(oid, name, tx, ty, tw, th, rows, props=None):
    x, y = tx * TILE, (rows - ty - th) * TILE
    head = f'  <object id="{oid}" name="{name}" x="{x}" y="{y}" width="{tw * TILE}" height="{th * TILE}"'
    if not props:
        return [head + "/>"]
    return [head + ">", "   <properties>"] + [prop(k, v) for k, v in sorted(props.items())] + \
        ["   </properties>", "  </object>"]


def layer(lid, name, cols, rows, cells):
    grid = [[0] * cols for _ in range(rows)]
    for (tx, ty), tile in cells.items():
        if 0 <= tx < cols and 0 <= ty < rows:
            grid[rows - 1 - ty][tx] = tile
    data = ",\n".join(",".join(str(v) for v in row) for row in grid)
    return [f' <layer id="{lid}" name="{name}" width="{cols}" height="{rows}">',
            '  <data encoding="csv">', data, "</data>", " </layer>"]


def tmx(room):
    cols, rows = room["size"]
    solids = [(0, 0, cols, FLOOR_ROWS)] + room.get("platforms", [])
    walls = room.get("walls", {})
    fixed = list(walls) + [o[6] for o in room["objects"] if len(o) > 6]
    ids = Ids(fixed)
    if room.get("outdoor"):
        back = {(x, FLOOR_ROWS): BUSH for x in range(1, cols, 7)}
    else:
        back = {(x, y): BACK for x in range(cols) for y in range(FLOOR_ROWS, rows)}
    # Doors are drawn by the map: a door picture under every door object but the hidden ones.
    decor = {}
    for o in room["objects"]:
        if o[0] == "door" and not (len(o) > 5 and o[5].get("tmx") in room.get("hidden_doors", ())):
            decor[(o[1], o[2])] = DOOR_BOTTOM
            decor[(o[1], o[2] + 1)] = DOOR_TOP
    for tx, ty, tw, th in room.get("water", []):
        for x in range(tx, tx + tw):
            for y in range(ty, ty + th):
                decor[(x, y)] = WATER_TOP if y == ty + th - 1 else WATER_DEEP
    ground = {}
    for tx, ty, tw, th in solids:
        for x in range(tx, tx + tw):
            for y in range(ty, ty + th):
                ground[(x, y)] = GROUND_TOP if y == ty + th - 1 else GROUND_FILL
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{cols}" '
           f'height="{rows}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0">',
           ' <tileset firstgid="1" source="tile_stage_1.tsx"/>']
    out += layer(1, "back", cols, rows, back)
    out += layer(2, "ground", cols, rows, ground)
    out += layer(3, "decor", cols, rows, decor)
    lid = 4
    # A wall that the map's script removes is drawn in a layer of its own,
    # "wall" + its id, which the script hides with it.
    for wid, (tx, ty, tw, th) in sorted(walls.items()):
        cells = {(x, y): BLOCK for x in range(tx, tx + tw) for y in range(ty, ty + th)}
        out += layer(lid, f"wall{wid}", cols, rows, cells)
        lid += 1
    for name, (tile, cells) in sorted(room.get("layers", {}).items()):
        out += layer(lid, name, cols, rows, {c[:2]: (c[2] if len(c) > 2 else tile) for c in cells})
        lid += 1
    out.append(f' <objectgroup id="{lid}" name="static">')
    for tx, ty, tw, th in solids:
        out += rect(ids.take(), "floor", tx, ty, tw, th, rows)
    for wid, (tx, ty, tw, th) in sorted(walls.items()):
        out += rect(wid, "wall", tx, ty, tw, th, rows)
    out += rect(ids.take(), "wall", -1, 0, 1, rows, rows) + rect(ids.take(), "wall", cols, 0, 1, rows, rows)
    out.append(" </objectgroup>")
    if room.get("water"):
        out.append(f' <objectgroup id="{lid + 1}" name="water">')
        for tx, ty, tw, th in room["water"]:
            out += rect(ids.take(), "water", tx, ty, tw, th, rows)
        out.append(" </objectgroup>")
    out.append(f' <objectgroup id="{lid + 2}" name="object">')
    for o in room["objects"]:
        name, tx, ty, tw, th, props = o[:6]
        out += rect(o[6] if len(o) > 6 else ids.take(), name, tx, ty, tw, th, rows, props)
    out.append(" </objectgroup>")
    out.append("</map>")
    return "\n".join(out) + "\n"


def lines(tag, texts, indent):
    return [f'{indent}<{tag}>{escape(t)}</{tag}>' for t in texts]


def npc_lines(en, id_, question, indent):
    out = []
    for lang, texts, q in (("en", en, question and question[0]), ("id", id_, question and question[1])):
        out.append(f"{indent}<{lang}>")
        out += lines("text", texts, indent + " ")
        if q:
            out.append(f'{indent} <question yes="{q[1]}" no="{q[2]}">{escape(q[0])}</question>')
        out.append(f"{indent}</{lang}>")
    return out


def description(room):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<level>"]
    if room.get("outdoor"):
        out.append(" <bg>level01_sky.png</bg>")
    out += [f' <music>{room["music"]}</music>',
           " <autorelease>false</autorelease>", " <dark>false</dark>"]
    for name, t in sorted(room.get("npcs", {}).items()):
        out.append(f' <npc name="{name}">')
        out += npc_lines(t["en"], t["id"], t["question"], "  ")
        for alt_id, (en, id_) in sorted(t["alts"].items()):
            out.append(f'  <alt id="{alt_id}">')
            out += npc_lines(en, id_, None, "   ")
            out.append("  </alt>")
        out.append(" </npc>")
    for name, (en, id_) in sorted(room.get("signs", {}).items()):
        out += [f' <sign id="{name}">', "  <text>", f"   <en>{escape(en)}</en>", f"   <id>{escape(id_)}</id>",
                "  </text>", " </sign>"]
    for name, texts in sorted(room.get("newspapers", {}).items()):
        out += [f' <newspaper id="{name}">', "  <text>"]
        for lang, (title, content) in zip(("en", "id"), texts):
            out += [f"   <{lang}>", f"    <title>{escape(title)}</title>", "    <logo></logo>", "    <img></img>",
                    f"    <content>{escape(content)}</content>", f"   </{lang}>"]
        out += ["  </text>", " </newspaper>"]
    for tid, (en, id_) in sorted(room.get("thinks", {}).items()):
        out.append(f' <think id="{tid}">')
        out += ["  <en>"] + lines("text", en, "   ") + ["  </en>", "  <id>"] + lines("text", id_, "   ") + ["  </id>"]
        out.append(" </think>")
    out.append("</level>")
    return "\n".join(out) + "\n"


def main():
    for name, room in MAPS.items():
        with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
            f.write(tmx(room))
        with open(os.path.join(OUT, name + ".xml"), "w", encoding="utf-8") as f:
            f.write(description(room))
    print(f"wrote {len(MAPS)} maps into {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
