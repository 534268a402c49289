#!/usr/bin/env python3
"""Writes the small sample maps of the later story chapters (north village and
its dream, castles, mysterious forest, robot battery map and towers,
underground market, green pool, jail, stage-7 mini-boss) with their level
descriptions, from the one table MAPS below. Every map is a strip of ground
tiles 12 rows high; objects are given in world pixels measured from the map's
bottom edge (as the game reads them) and turned into Tiled's top-down
coordinates here. Only the standard library is used and the output is the
same on every run: python3 tools/gen_story_later_maps.py"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "tiled")
TILE = 64
ROWS = 12
HEIGHT = ROWS * TILE
GROUND = 192  # the top of the ground, px above the map's bottom
# Tile ids of tile_stage_1.tsx (first gid 1): the grass top, the dirt under
# it, and a door's top and bottom halves.
GRASS_TILE, DIRT_TILE, DOOR_TOP_TILE, DOOR_BOTTOM_TILE = 1, 2, 8, 24


def obj(oid, name, x, y, w=64, h=128, **props):
    """A map object whose bottom-left corner is at world (x, y)."""
    return (oid, name, x, y, w, h, props)


def npc(oid, name, x, y=GROUND):
    return obj(oid, "npc", x, y, 64, 128, anim="villager", icon="villager_face", npc_name=name)


def hero(x=128):
    return obj(1000, "hero", x, GROUND, 64, 64, face_left=False)


def talk(name, en, idn, question=None, alts=()):
    """An NPC's talk: default lines (and question) plus alternate sets."""
    return ("npc", name, en, idn, question, alts)


def gate(oid, gid, x):
    return obj(oid, "gate", x, GROUND, 64, 192, id=gid)


def enemy(oid, x, kind="enemy1"):
    return obj(oid, kind, x, GROUND, 64, 128)


FOREST_LISTS = [(245, 250, 243, 249), (257, 256, 258, 255), (267, 268, 269), (287, 288, 289), (290, 293, 294)]


def forest_objects():
    objects = [hero(), npc(10, "npc1", 400), gate(11, 1, 640), npc(12, "npc2", 820),
               obj(13, "mys_metal_detector", 960, GROUND, 128, 192), gate(14, 2, 1152),
               obj(15, "mys_start", 1280, GROUND, 64, 192), obj(16, "cp", 1400, GROUND, 64, 128)]
    x = 1700
    for n, ids in enumerate(FOREST_LISTS):
        for k, oid in enumerate(ids):
            objects.append(enemy(oid, x + k * 160))
        objects.append(gate(20 + n, 3 + n, x + len(ids) * 160 + 96))
        x += 1200
    for k in range(5):
        objects.append(obj(30 + k, "wood", 8000 + k * 96, GROUND, 32, 32))
    objects.append(obj(35, "cloth", 8500, GROUND, 32, 32))
    objects.append(gate(36, 8, 8700))
    objects.append(obj(37, "b5_trap1", 9000, GROUND - 64, 256, 64, fx=0, fy=900))
    objects.append(obj(38, "finish", 18900, GROUND, 128, 192))
    return objects


VASE_X = [2240, 2336, 2432, 2752, 2848, 2944]

# name: (width in tiles, description extras, objects, extra static objects)
MAPS = {
    "north_village_dr.tmx": dict(
        width=40, music="abs-dream.ogg",
        objects=[hero()] + [npc(10 + i, "dreamer%d" % (i + 1), 600 + i * 400) for i in range(5)] +
                [obj(20, "exit2", 2400, GROUND, 64, 192)],
        talks=[talk("dreamer%d" % (i + 1), ["Are you awake?", "This place is only a dream."],
                    ["Kamu sudah bangun?", "Tempat ini hanya mimpi."]) for i in range(5)]),
    "north_village_house.tmx": dict(
        width=16, music="abs-village.ogg",
        objects=[hero(), npc(10, "host", 500), obj(11, "door", 800, GROUND, 64, 128, door_id=1,
                                                   tmx="north_village.tmx")],
        talks=[talk("host", ["The house is quiet today."], ["Rumah ini sepi hari ini."], alts=[
            (1, ["You slept a long time!", "Come, talk to me once more."],
             ["Kamu tidur lama sekali!", "Ayo, bicara sekali lagi denganku."]),
            (2, ["The door is open now. Go and look around."], ["Pintunya sudah terbuka. Pergilah melihat-lihat."])])]),
    "north_village.tmx": dict(
        width=50, music="abs-village.ogg",
        objects=[hero(), obj(10, "boss_sleep", 1200, GROUND, 256, 160), obj(11, "n_gem", 1700, GROUND, 32, 32),
                 obj(12, "hero_retry_dive", 400, GROUND, 64, 64), obj(13, "equ_sensor", 700, GROUND, 64, 64),
                 obj(14, "item_deposit", 2200, GROUND, 100, 100),
                 obj(15, "door", 3000, GROUND, 64, 128, door_id=10001, tmx="game_map")]),
    "level61.tmx": dict(
        width=40, music="abs-castle.ogg",
        objects=[hero(), obj(10, "owl", 600, GROUND + 96, 64, 64, npc_name="owl_dict", item="dictionary.png"),
                 npc(11, "cat1", 900), obj(12, "vase1", 1500, GROUND, 32, 32),
                 obj(13, "finish", 2300, GROUND, 128, 192)],
        talks=[talk("owl_dict", ["I keep the cat dictionary.", "It costs 750 coins."],
                    ["Aku menyimpan kamus kucing.", "Harganya 750 koin."],
                    question=("Will you buy it?", "Yes", "No", "Maukah kamu membelinya?", "Ya", "Tidak"),
                    alts=[(1, ["Come back with 750 coins."], ["Kembalilah dengan 750 koin."])]),
               talk("cat1", ["Meow?"], ["Meong?"], alts=[
                   (1, ["Thank you for understanding me! Bring the vases to the green pool."],
                    ["Terima kasih sudah mengerti aku! Bawa guci-guci ke kolam hijau."])])]),
    "level62.tmx": dict(
        width=30, music="abs-castle.ogg",
        objects=[hero(), obj(10, "vase2", 1000, GROUND, 32, 32), obj(11, "finish", 1700, GROUND, 128, 192)]),
    "mysterious_forrest.tmx": dict(
        width=300, music="abs-forest.ogg", objects=forest_objects(),
        talks=[talk("npc1", ["No one passes without paying."], ["Tidak ada yang lewat tanpa membayar."],
                    question=("Pay 500 coins?", "Pay", "No", "Bayar 500 koin?", "Bayar", "Tidak"),
                    alts=[(1, ["Come back with 500 coins."], ["Kembalilah dengan 500 koin."])]),
               talk("npc2", ["Metal is not allowed in the forest."], ["Logam dilarang di hutan."],
                    question=("Leave your metal with me?", "Yes", "No", "Titipkan logammu padaku?", "Ya",
                              "Tidak"))]),
    "level_robot_battery.tmx": dict(
        width=30, music="abs-robot.ogg",
        objects=[hero(), obj(10, "enemy1_robot", 900, GROUND, 256, 256), npc(11, "npc1", 400),
                 obj(12, "robot_end", 1700, GROUND, 64, 192), obj(13, "robot_end2", 64, GROUND, 32, 192)],
        talks=[talk("npc1", ["Your robot is broken? I can fix it."], ["Robotmu rusak? Aku bisa memperbaikinya."],
                    question=("Repair it for 1000 coins?", "Yes", "No", "Perbaiki dengan 1000 koin?", "Ya",
                              "Tidak"))]),
    "tower1_in.tmx": dict(
        width=20, music="abs-tower.ogg",
        objects=[hero(), obj(10, "robot", 700, GROUND, 128, 96), npc(11, "robot_voice", 700),
                 obj(12, "door", 0, GROUND, 64, 128, door_id=1, tmx="tower1.tmx")],
        talks=[talk("robot_voice", ["Beep... battery full.", "I will follow you and pull in the coins."],
                    ["Bip... baterai penuh.", "Aku akan mengikutimu dan menarik koin."])]),
    "tower2_in.tmx": dict(
        width=24, music="abs-tower.ogg",
        objects=[hero(), obj(10, "batu_bata", 400, GROUND, 32, 32), obj(11, "sepatu_bekas", 520, GROUND, 32, 32),
                 obj(12, "kaleng_bekas", 640, GROUND, 32, 32), obj(13, "ban_bekas", 760, GROUND, 32, 32),
                 obj(14, "kawat_listrik", 880, GROUND, 32, 32),
                 obj(15, "door", 1300, GROUND, 64, 128, door_id=1, tmx="tower3.tmx"),
                 obj(16, "door", 0, GROUND, 64, 128, door_id=1, tmx="tower2.tmx")]),
    "tower3.tmx": dict(
        width=30, music="abs-tower.ogg",
        objects=[hero(), npc(10, "npc1", 500), obj(11, "raft", 1500, GROUND - 32, 256, 64)],
        statics=[(80, "barrier", 1200, GROUND, 64, 256)],
        talks=[talk("npc1", ["I build rafts."], ["Aku membuat rakit."], alts=[
            (1, ["Bring five pieces of wood and a cloth."], ["Bawakan lima kayu dan sehelai kain."]),
            (2, ["You have the wood and the cloth! Wait here."], ["Kamu membawa kayu dan kain! Tunggu di sini."]),
            (3, ["The raft is ready at the dock."], ["Rakitnya sudah siap di dermaga."])])]),
    "market_stage_4.tmx": dict(
        width=50, music="abs-market.ogg",
        objects=[hero(2700), npc(10, "npc1", 2400), obj(63, "sign", 3100, GROUND, 64, 64, sign_name="closed"),
                 obj(11, "think", 2848, GROUND, 64, 192, think_id=1)],
        think=True,
        talks=[talk("npc1", ["The market is locked.", "Four gems open it."],
                    ["Pasarnya terkunci.", "Empat permata membukanya."])]),
    "green_pool.tmx": dict(
        width=50, music="abs-pool.ogg",
        objects=[hero(2000), obj(10, "throw_area", 2500, GROUND, 256, 128), npc(11, "cat1", 1800),
                 npc(12, "souls", 3300)] +
                [obj(20 + i, "pos_vase%d" % (i + 1), VASE_X[i], GROUND, 64, 64) for i in range(6)],
        statics=[(81, "barrier", 3500, GROUND, 64, 256)],
        water=(2560, 0, 128, GROUND),
        talks=[talk("cat1", ["Meow meow!"], ["Meong meong!"], alts=[
            (1, ["Throw the vases into the pool, one by one."], ["Lemparkan guci ke kolam, satu per satu."])]),
               talk("souls", ["We are free at last.", "Take the note: it holds the gate's code."],
                    ["Akhirnya kami bebas.", "Ambillah catatan itu: di dalamnya ada kode gerbang."])]),
    "sword.tmx": dict(
        width=30, music="abs-jail.ogg",
        objects=[hero(), npc(10, "uncle", 500), npc(11, "oldman", 1300), obj(12, "sword_eye", 900, GROUND + 200, 64, 32)],
        statics=[(74, "barrier", 1000, GROUND, 64, 256)],
        story=True,
        talks=[talk("uncle", ["You found me! The old man waits beyond the bars."],
                    ["Kamu menemukanku! Orang tua itu menunggu di balik jeruji."]),
               talk("oldman", ["Sit with me a while."], ["Duduklah bersamaku sebentar."])]),
    "miniboss1_stage7.tmx": dict(
        width=130, music="abs-stage7.ogg",
        objects=[hero(), obj(1, "gang", 1500, GROUND, 1000, 400), obj(2, "gang", 3500, GROUND, 1000, 400),
                 gate(30, 1, 1400), gate(31, 2, 2600), gate(32, 3, 4600), gate(33, 4, 8000),
                 enemy(74, 2000), enemy(88, 3800), enemy(89, 4200), enemy(110, 7200),
                 obj(108, "sign", 6900, GROUND, 64, 64, sign_name="hint"),
                 obj(34, "finish", 8200, GROUND, 128, 192)]),
}

STORY_EN = ["Long ago I guarded the castle.", "Then the ghosts came at night.", "We fought them for years.",
            "Your uncle was brave.", "But they took him here.", "Now you came for him.",
            "You will need more than a stick.", "Take what I kept for you.", "A sword, and a golden shield.",
            "Go to the colosseum.", "And end this."]
STORY_ID = ["Dulu aku menjaga kastel.", "Lalu hantu datang di malam hari.", "Kami melawan mereka bertahun-tahun.",
            "Pamanmu pemberani.", "Tapi mereka membawanya ke sini.", "Sekarang kamu datang untuknya.",
            "Kamu butuh lebih dari tongkat.", "Ambillah yang kusimpan untukmu.", "Pedang, dan perisai emas.",
            "Pergilah ke koloseum.", "Dan akhiri semua ini."]


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def prop_xml(props):
    if not props:
        return ""
    rows = []
    for key, value in sorted(props.items()):
        if isinstance(value, bool):
            rows.append(f'    <property name="{key}" type="bool" value="{str(value).lower()}"/>')
        elif isinstance(value, int):
            rows.append(f'    <property name="{key}" type="int" value="{value}"/>')
        else:
            rows.append(f'    <property name="{key}" value="{esc(value)}"/>')
    return "   <properties>\n" + "\n".join(rows) + "\n   </properties>\n"


def object_xml(o):
    oid, name, x, y, w, h, props = o
    top = HEIGHT - y - h
    body = prop_xml(props)
    head = f'  <object id="{oid}" name="{name}" x="{x}" y="{top}" width="{w}" height="{h}"'
    return head + ("/>\n" if not body else ">\n" + body + "  </object>\n")


def tmx(name, layout):
    width = layout["width"]
    rows = [[0] * width for _ in range(ROWS)]
    for c in range(width):
        rows[ROWS - 1][c] = DIRT_TILE
        rows[ROWS - 2][c] = DIRT_TILE
        rows[ROWS - 3][c] = GRASS_TILE
    data = ",\n".join(",".join(str(v) for v in row) for row in rows)
    # The door frames are tiles behind each door's touch zone.
    decor = [[0] * width for _ in range(ROWS)]
    for oid, oname, x, y, w, h, props in layout["objects"]:
        if oname != "door":
            continue
        top = ROWS - (y + h - 1) // TILE - 1
        for c in range(x // TILE, (x + w - 1) // TILE + 1):
            for r in range(top, ROWS - y // TILE):
                decor[r][c] = DOOR_TOP_TILE if r == top else DOOR_BOTTOM_TILE
    decor_data = ",\n".join(",".join(str(v) for v in row) for row in decor)
    statics = [(1, "ground", 0, 0, width * TILE, GROUND)] + [(s[0], s[1], s[2], s[3], s[4], s[5])
                                                             for s in layout.get("statics", [])]
    static_xml = "".join(f'  <object id="{sid}" name="{sname}" x="{sx}" y="{HEIGHT - sy - sh}" width="{sw}" '
                         f'height="{sh}"/>\n' for sid, sname, sx, sy, sw, sh in statics)
    objects_xml = "".join(object_xml(o) for o in layout["objects"])
    water = ""
    if "water" in layout:
        wx, wy, ww, wh = layout["water"]
        water = (f' <objectgroup id="5" name="water">\n  <object id="900" name="pool" x="{wx}" '
                 f'y="{HEIGHT - wy - wh}" width="{ww}" height="{wh}"/>\n </objectgroup>\n')
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{width}" '
            f'height="{ROWS}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0" nextlayerid="6" '
            f'nextobjectid="2000">\n'
            f' <tileset firstgid="1" source="tile_stage_1.tsx"/>\n'
            f' <layer id="1" name="ground" width="{width}" height="{ROWS}">\n  <data encoding="csv">\n{data}\n'
            f'  </data>\n </layer>\n'
            f' <layer id="2" name="decor" width="{width}" height="{ROWS}">\n  <data encoding="csv">\n{decor_data}\n'
            f'  </data>\n </layer>\n'
            f' <objectgroup id="3" name="static">\n{static_xml} </objectgroup>\n'
            f' <objectgroup id="4" name="object">\n{objects_xml} </objectgroup>\n{water}</map>\n')


def lines_xml(lines, indent):
    return "".join(f"{indent}<text>{esc(t)}</text>\n" for t in lines)


def talk_xml(t):
    _, name, en, idn, question, alts = t
    qen = qid = ""
    if question:
        q, yes, no, qi, yi, ni = question
        qen = f'   <question yes="{yes}" no="{no}">{esc(q)}</question>\n'
        qid = f'   <question yes="{yi}" no="{ni}">{esc(qi)}</question>\n'
    out = f' <npc name="{name}">\n  <en>\n{lines_xml(en, "   ")}{qen}  </en>\n  <id>\n{lines_xml(idn, "   ")}{qid}  </id>\n'
    for aid, aen, aidn in alts:
        out += (f'  <alt id="{aid}">\n   <en>\n{lines_xml(aen, "    ")}   </en>\n'
                f'   <id>\n{lines_xml(aidn, "    ")}   </id>\n  </alt>\n')
    return out + " </npc>\n"


def description(layout):
    out = ('<?xml version="1.0" encoding="UTF-8"?>\n<level>\n <bg>level01_sky.png</bg>\n'
           f' <music>{layout["music"]}</music>\n <autorelease>false</autorelease>\n <dark>false</dark>\n')
    for t in layout.get("talks", []):
        out += talk_xml(t)
    if layout.get("think"):
        out += (' <think id="1">\n  <en>\n   <text>A lock with four sockets.</text>\n  </en>\n'
                '  <id>\n   <text>Kunci dengan empat lubang.</text>\n  </id>\n </think>\n')
    if layout.get("story"):
        out += f' <story>\n  <en>\n{lines_xml(STORY_EN, "   ")}  </en>\n  <id>\n{lines_xml(STORY_ID, "   ")}  </id>\n </story>\n'
    return out + "</level>\n"


def main():
    for name, layout in MAPS.items():
        with open(os.path.join(ROOT, name), "w", encoding="utf-8") as f:
            f.write(tmx(name, layout))
        with open(os.path.join(ROOT, name + ".xml"), "w", encoding="utf-8") as f:
            f.write(description(layout))
    # The castle's debug twin reads the same content.
    for suffix in ("", ".xml"):
        with open(os.path.join(ROOT, "level61.tmx" + suffix), encoding="utf-8") as src:
            text = src.read()
        with open(os.path.join(ROOT, "d_level61.tmx" + suffix), "w", encoding="utf-8") as dst:
            dst.write(text)


if __name__ == "__main__":
    main()
