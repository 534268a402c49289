#!/usr/bin/env python3
"""Writes the sample boss maps resources/tiled/boss_stage1.tmx to
boss_stage3.tmx and their descriptions (*.tmx.xml).

Each map is a strip of ground with the objects its stage script keys on:
stage 1 the collapsing floors, the lift, the spring board and its target
post, two enemy groups with their gates and the portals; stage 2 three enemy
groups, the gates, the arena wall and the Gendruwo; stage 3 a floor switch
with its gate, the fire cannon and the fire stop, two enemy groups, the
target post and its floor, the false finish with its wall and escape, and
the big skeleton. The enemies wake by themselves as the hero comes near,
except stage 2's fight enemies, which wait for their group zone so that the
fights come in order; the group zones start the fights' scripts. Positions are given in world pixels (y up from the map's
bottom) and written in the map format's top-down form.
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
TILE = 64
GRASS, DIRT, STONE = 1, 2, 3


class Map:
    def __init__(self, name, width_tiles, height_tiles):
        self.name = name
        self.w = width_tiles
        self.h = height_tiles
        self.layers = {"ground": {}}
        self.statics = []
        self.objects = []

    def fill(self, layer, x0, x1, y0, y1, top=GRASS, body=DIRT):
        cells = self.layers.setdefault(layer, {})
        for col in range(x0 // TILE, x1 // TILE):
            for row in range(y0 // TILE, y1 // TILE):
                cells[(col, row)] = top if row == y1 // TILE - 1 else body

    def ground(self, x0, x1, top, tid=None):
        self.fill("ground", x0, x1, 0, top)
        self.statics.append((tid, "ground", x0, 0, x1 - x0, top))

    def wall(self, tid, x0, x1, y0, y1):
        self.fill("ground", x0, x1, y0, y1, STONE, STONE)
        self.statics.append((tid, "wall", x0, y0, x1 - x0, y1 - y0))

    def obj(self, tid, name, x, y, w, h, **props):
        """An object by its lower-left corner (world px)."""
        self.objects.append((tid, name, x, y, w, h, props))

    def stand(self, tid, name, cx, bottom, w, h, **props):
        """An object standing on `bottom`, centred on `cx`."""
        self.obj(tid, name, cx - w // 2, bottom, w, h, **props)

    def _top(self, y, h):
        return self.h * TILE - (y + h)

    def _props(self, props):
        if not props:
            return ""
        rows = []
        for key, value in props.items():
            if isinstance(value, bool):
                rows.append(f'    <property name="{key}" type="bool" value="{str(value).lower()}"/>')
            elif isinstance(value, int):
                rows.append(f'    <property name="{key}" type="int" value="{value}"/>')
            else:
                rows.append(f'    <property name="{key}" value="{value}"/>')
        return "\n   <properties>\n" + "\n".join(rows) + "\n   </properties>\n  "

    def tmx(self):
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               f'<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{self.w}" '
               f'height="{self.h}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0">',
               ' <tileset firstgid="1" source="tile_stage_1.tsx"/>']
        for index, (name, cells) in enumerate(self.layers.items(), start=1):
            out.append(f' <layer id="{index}" name="{name}" width="{self.w}" height="{self.h}">')
            out.append('  <data encoding="csv">')
            rows = []
            for row in range(self.h - 1, -1, -1):
                rows.append(",".join(str(cells.get((col, row), 0)) for col in range(self.w)))
            out.append(",\n".join(rows))
            out.append('</data>')
            out.append(' </layer>')
        out.append(' <objectgroup id="90" name="static">')
        next_static = 9000
        for tid, name, x, y, w, h in self.statics:
            if tid is None:
                next_static += 1
                tid = next_static
            out.append(f'  <object id="{tid}" name="{name}" x="{x}" y="{self._top(y, h)}" width="{w}" height="{h}"/>')
        out.append(' </objectgroup>')
        out.append(' <objectgroup id="91" name="object">')
        for tid, name, x, y, w, h, props in self.objects:
            body = self._props(props)
            head = f'  <object id="{tid}" name="{name}" x="{x}" y="{self._top(y, h)}" width="{w}" height="{h}"'
            out.append(head + (">" + body + "</object>" if body else "/>"))
        out.append(' </objectgroup>')
        out.append('</map>')
        return "\n".join(out) + "\n"


def description(rules_en, rules_id):
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<level>
 <bg>level01_sky.png</bg>
 <music>level01.ogg</music>
 <autorelease>false</autorelease>
 <dark>false</dark>
 <newspaper id="boss_rules">
  <text>
   <en>
    <title>Boss Level</title>
    <logo></logo>
    <img></img>
    <content>{rules_en}</content>
   </en>
   <id>
    <title>Level Boss</title>
    <logo></logo>
    <img></img>
    <content>{rules_id}</content>
   </id>
  </text>
 </newspaper>
</level>
"""


G = 192  # the ground's top everywhere


def stage1():
    m = Map("boss_stage1", 120, 14)
    m.wall(9000, -64, 0, 0, 14 * TILE)
    m.ground(0, 1024, G)
    m.fill("trap1_layer", 1024, 1280, G - TILE, G, STONE, STONE)
    m.fill("trap1b_layer", 1280, 1536, G - TILE, G, STONE, STONE)
    m.ground(1536, 2048, G)
    m.fill("trap1c_layer", 2048, 2240, G - TILE, G, STONE, STONE)
    m.ground(2240, 2560, G)
    m.ground(2880, 7680, G)
    m.stand(100, "hero", 128, G, 64, 64, face_left=False)
    m.stand(101, "tt_boss", 384, G + 5, 64, 64)
    m.stand(321, "food", 640, G, 32, 32)
    m.stand(322, "food", 704, G, 32, 32)
    m.obj(102, "trap_fall", 960, G, 64, 128)
    m.obj(103, "boss1_trap1", 1024, G - TILE, 256, TILE)
    m.obj(104, "boss1_trap1b", 1280, G - TILE, 256, TILE)
    m.obj(105, "boss1_trap1c", 2048, G - TILE, 192, TILE)
    m.obj(106, "elev1", 2624, G + 224, 192, 32)
    m.obj(107, "bos1_trap2", 3072, G, 192, 32)
    m.stand(108, "bos1_trap2_trigger", 3392, G, 20, 100)
    m.stand(109, "gate2", 3520, G, 64, 256, id=2)
    m.obj(1, "gang", 3648, G, 128, 256)
    m.stand(302, "enemy1", 4000, G, 64, 128)
    m.stand(303, "enemy1", 4160, G, 64, 128)
    m.stand(304, "enemy1_2", 4320, G, 64, 128)
    m.stand(110, "gate2", 4544, G, 64, 256, id=1)
    m.stand(111, "cp2", 4700, G, 64, 128)
    m.obj(2, "gang", 4864, G, 128, 256)
    m.stand(288, "enemy1", 5200, G, 64, 128)
    m.stand(291, "enemy1_2", 5400, G, 64, 128)
    m.obj(112, "portal_1", 5568, G + 32, 64, 64)
    m.stand(113, "gate2", 5760, G, 64, 256, id=3)
    m.obj(114, "portal_2", 6368, G + 32, 64, 64)
    m.obj(115, "finish", 7360, G, 128, 192)
    return m, description(
        "Mind the floors: some of them give way. Strike the post three times to open the gate.",
        "Hati-hati dengan lantainya: sebagian bisa runtuh. Pukul tiang tiga kali untuk membuka gerbang.")


def stage2():
    m = Map("boss_stage2", 128, 20)
    m.wall(9000, -64, 0, 0, 20 * TILE)
    m.wall(9001, 8000, 8064, G, 20 * TILE)
    m.ground(0, 8192, G)
    m.stand(100, "hero", 128, G, 64, 64, face_left=False)
    m.stand(101, "tt_boss", 384, G + 5, 64, 64)
    m.obj(1, "gang", 896, G, 128, 256)
    m.stand(34, "enemy1", 1200, G, 64, 128, gang_id=1)
    m.stand(35, "enemy1", 1400, G, 64, 128, gang_id=1)
    m.stand(38, "enemy1_2", 1600, G, 64, 128, gang_id=1)
    m.obj(2, "gang", 2304, G, 128, 256)
    m.stand(43, "enemy1", 2800, G, 64, 128, gang_id=2)
    m.stand(44, "enemy1_2", 3000, G, 64, 128, gang_id=2)
    m.stand(68, "enemy1", 3200, G, 64, 128, gang_id=2)
    m.obj(3, "gang", 3968, G, 128, 256)
    m.stand(46, "enemy1", 4400, G, 64, 128, gang_id=3)
    m.stand(47, "enemy1_2", 4600, G, 64, 128, gang_id=3)
    m.stand(102, "gate2", 5184, G, 64, 256, id=1)
    m.stand(54, "enemy1", 5600, G, 64, 128)
    m.stand(103, "gate2", 5952, G, 64, 256, id=2)
    m.stand(104, "cp2", 6144, G, 64, 128)
    m.obj(105, "v_gate", 6336, G, 64, 512)
    m.stand(60, "enemy_gend", 7200, G, 128, 192)
    m.wall(107, 7616, 8000, 384, 448)
    m.obj(106, "finish", 7744, 448, 128, 192)
    return m, description(
        "When the Gendruwo hides, its helpers come down from the sky. Beat them all and it comes back.",
        "Saat Gendruwo bersembunyi, para pembantunya turun dari langit. Kalahkan semuanya dan ia akan kembali.")


def stage3():
    m = Map("boss_stage3", 260, 16)
    m.wall(9000, -64, 0, 0, 16 * TILE)
    m.ground(0, 16640, G)
    m.wall(130, 9792, 9856, G, G + 768)
    m.fill("trap1_layer", 4800, 4992, G, G + 256, STONE, STONE)
    m.stand(100, "hero", 128, G, 64, 64, face_left=False)
    m.stand(101, "tt_boss", 384, G + 5, 64, 64)
    m.stand(102, "gate_btn", 640, G, 32, 16, gate_id=5)
    m.stand(103, "gate2", 896, G, 64, 256, id=5)
    m.obj(104, "s3_fire", 1600, G, 384, 64)
    m.obj(1, "gang", 2880, G, 128, 256)
    m.stand(56, "enemy1", 3200, G, 64, 128)
    m.stand(54, "enemy1", 3400, G, 64, 128)
    m.stand(55, "enemy1_2", 3600, G, 64, 128)
    m.stand(57, "enemy1", 3800, G, 64, 128)
    m.stand(105, "gate2", 4288, G, 64, 256, id=2)
    m.stand(106, "bos1_trap2_trigger", 4600, G, 20, 100)
    m.obj(107, "boss1_trap1", 4800, G, 192, 256)
    m.stand(108, "gate2", 5184, G, 64, 256, id=1)
    m.obj(2, "gang", 5568, G, 128, 256)
    m.stand(90, "enemy1", 6000, G, 64, 128)
    m.stand(93, "enemy1_2", 6200, G, 64, 128)
    m.stand(89, "enemy1", 6400, G, 64, 128)
    m.stand(92, "enemy1_2", 6600, G, 64, 128)
    m.stand(109, "gate2", 6976, G, 64, 256, id=3)
    m.obj(110, "bs3_stop_fire", 7424, G, 64, 256)
    m.obj(3, "gang", 7936, G, 128, 256)
    m.stand(95, "enemy1", 8400, G, 64, 128)
    m.obj(111, "f_finish_esc", 9472, G + 192, 64, 64)
    m.obj(112, "f_finish", 9600, G, 128, 192)
    m.stand(113, "cp2", 10112, G, 64, 128)
    m.stand(140, "enemy_skel", 14800, G, 128, 256)
    m.stand(114, "gate2", 16384, G, 64, 256, id=4)
    m.obj(115, "finish", 16448, G, 128, 192)
    return m, description(
        "Fire burns long in this place: find the water stop. The big skeleton's hands hurt.",
        "Api menyala lama di tempat ini: temukan penghenti api. Tangan tengkorak besar itu menyakitkan.")


def write(relative, text):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    for make in (stage1, stage2, stage3):
        m, desc = make()
        write(f"tiled/{m.name}.tmx", m.tmx())
        write(f"tiled/{m.name}.tmx.xml", desc)


if __name__ == "__main__":
    main()
