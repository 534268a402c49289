#!/usr/bin/env python3
"""Writes the sample maps of the later boss stages and the colosseum:
resources/tiled/boss_stage4.tmx ... boss_stage7.tmx and colosseum.tmx, each
with its level description (.tmx.xml).

Every map is a flat floor 12 tiles high (the floor's top 192 px above the
bottom) with walls at both ends; the objects stand on the floor. The
x coordinates are the ones the stages' scripts expect (arena ranges, drop
spans, spawn points), so some maps are long and mostly empty. The output is
the same on every run: python3 tools/gen_later_boss_maps.py"""

import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "tiled")
TILE = 64
ROWS = 12
HEIGHT = ROWS * TILE
FLOOR = 576  # the floor's top, from the map's top edge (px)


class Map:
    def __init__(self, name, width, music="level01.ogg", bg="level01_sky.png", extra=""):
        self.name = name
        self.extra = extra  # more of the level description, as text
        self.width = width  # px
        self.music = music
        self.bg = bg
        self.statics = []
        self.objects = []
        self.next_id = 1000

    def static(self, name, x, y, w, h):
        self.statics.append((name, x, y, w, h))

    def obj(self, name, x, w=64, h=128, oid=None, bottom=FLOOR, props=None, polyline=None, y=None):
        """An object standing on `bottom` (or at the top edge y when given)."""
        if oid is None:
            oid = self.next_id
            self.next_id += 1
        top = y if y is not None else bottom - h
        self.objects.append((oid, name, x, top, w, h, props or {}, polyline))
        return oid

    def write(self):
        cols = self.width // TILE
        ground = []
        for row in range(ROWS):
            tile = 0 if row < FLOOR // TILE else (1 if row == FLOOR // TILE else 2)
            ground.append(",".join([str(tile)] * cols))
        empty = ",".join(["0"] * cols)
        lines = [
            '<?xml version="1.0" encoding="UTF-8"?>',
            '<map version="1.10" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
            'tilewidth="64" tileheight="64" infinite="0" nextlayerid="5" nextobjectid="%d">'
            % (cols, ROWS, self.next_id),
            ' <tileset firstgid="1" source="tile_stage_1.tsx"/>',
            ' <layer id="1" name="ground" width="%d" height="%d">' % (cols, ROWS),
            '  <data encoding="csv">',
            ",\n".join(ground),
            '</data>',
            ' </layer>',
            ' <layer id="2" name="top" width="%d" height="%d">' % (cols, ROWS),
            '  <data encoding="csv">',
            ",\n".join([empty] * ROWS),
            '</data>',
            ' </layer>',
            ' <objectgroup id="3" name="static">',
        ]
        sid = 900
        for name, x, y, w, h in [("ground", 0, FLOOR, self.width, HEIGHT - FLOOR),
                                 ("wall_left", -64, 0, 64, HEIGHT),
                                 ("wall_right", self.width, 0, 64, HEIGHT)] + self.statics:
            lines.append('  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d"/>' % (sid, name, x, y, w, h))
            sid += 1
        lines.append(' </objectgroup>')
        lines.append(' <objectgroup id="4" name="object">')
        for oid, name, x, y, w, h, props, polyline in self.objects:
            head = '  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d"' % (oid, name, x, y, w, h)
            if not props and not polyline:
                lines.append(head + '/>')
                continue
            lines.append(head + '>')
            if props:
                lines.append('   <properties>')
                for key, value in props.items():
                    kind = "bool" if isinstance(value, bool) else ("int" if isinstance(value, int) else "string")
                    text = ("true" if value else "false") if isinstance(value, bool) else str(value)
                    lines.append('    <property name="%s" type="%s" value="%s"/>' % (key, kind, text))
                lines.append('   </properties>')
            if polyline:
                lines.append('   <polyline points="%s"/>' % " ".join("%d,%d" % p for p in polyline))
            lines.append('  </object>')
        lines.append(' </objectgroup>')
        lines.append('</map>')
        with open(os.path.join(ROOT, self.name), "w") as f:
            f.write("\n".join(lines) + "\n")
        with open(os.path.join(ROOT, self.name + ".xml"), "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<level>\n <bg>%s</bg>\n <music>%s</music>\n'
                    ' <autorelease>false</autorelease>\n <dark>false</dark>\n%s</level>\n'
                    % (self.bg, self.music, self.extra))


def hero(m, x=128):
    m.obj("hero", x, 64, 64, props={"face_left": False})


def gate(m, x, gid, name="gate"):
    m.obj(name, x, 64, 256, props={"id": gid})


def colosseum():
    m = Map("colosseum.tmx", 6400)
    hero(m)
    m.obj("cp2", 384)
    gate(m, 896, 1)
    m.obj("gang", 1024, 128, 256, oid=1)
    m.obj("enemy1_boss_laser", 1664, 80, 224)
    # The pits lie under the floor at both ends of the first room.
    m.obj("enemy1_boss_pit_left", 1088, 128, 64, bottom=FLOOR + 128)
    m.obj("enemy1_boss_pit_right", 2176, 128, 64, bottom=FLOOR + 128)
    gate(m, 2368, 2)
    m.obj("cp2", 2496)
    m.obj("gang", 2624, 128, 256, oid=2)
    m.obj("enemy3_boss", 3200, 100, 140)
    m.obj("enemy3_boss_sharpen", 2816, 64, 64)
    m.obj("enemy3_boss_sharpen", 3584, 64, 64)
    gate(m, 3904, 3)
    gate(m, 4032, 4)
    m.obj("mini_enemy", 4224, 64, 256)
    m.obj("gend_mini", 4096, 64, 64)
    m.obj("gang", 4480, 128, 256, oid=3)
    m.obj("hero_dance_loc", 4736, 192, 128)
    m.obj("skell_pirate", 5184, 100, 140)
    gate(m, 5632, 5)
    m.obj("finish", 5952, 128, 192)
    m.write()


def stage4():
    m = Map("boss_stage4.tmx", 11840)
    hero(m)
    # First room: five ghosts behind gate 1.
    for oid, x in ((30, 1024), (29, 1280), (31, 1536), (33, 1792), (34, 2048)):
        m.obj("enemy1", x, oid=oid)
    gate(m, 2432, 1)
    m.obj("cp2", 2624)
    # Second room: six ghosts and nurses behind gate 2.
    for oid, x in ((79, 3200), (77, 3520), (70, 3840), (76, 4160), (73, 4480), (71, 4800)):
        m.obj("enemy2" if oid % 2 else "enemy1", x, oid=oid)
    gate(m, 5248, 2)
    m.obj("cp2", 8960)
    m.obj("gang", 9216, 128, 256, oid=40)
    m.obj("enemy_gend_bat", 10240, 96, 192, oid=50)
    gate(m, 11328, 3)
    m.obj("finish", 11584, 128, 192)
    # The swarms' paths: in from both ends, across the arena and out again.
    m.obj("bats_path", 11520, 0, 0, oid=60, y=192, props={"bat_id": -1},
          polyline=[(0, 0), (-640, 192), (-1280, 64), (-1920, 256), (-2560, 0), (-3200, -256)])
    m.obj("bats_path", 8704, 0, 0, oid=61, y=192, props={"bat_id": -2},
          polyline=[(0, 0), (640, 192), (1280, 64), (1920, 256), (2560, 0), (3200, -256)])
    m.write()


def stage5():
    m = Map("boss_stage5.tmx", 12800)
    hero(m)
    # The launch rows: 1 throws the hero on a first visit, 2 after it.
    m.obj("b5_trap1", 640, 192, 64, props={"id": 1, "fx": -300, "fy": 900})
    m.obj("b5_trap1_left", 1152, 192, 64, props={"id": 2, "fx": 300, "fy": 900})
    m.obj("b5_trap2", 1664, 128, 20)
    m.obj("metal_block", 2240, 128, 128)
    gate(m, 2688, 3)
    m.obj("gang", 2880, 128, 256, oid=2)
    for x in (3200, 3456):
        m.obj("enemy1", x, props={"gang_id": 2})
    gate(m, 9600, 1)
    m.obj("cp2", 9792)
    m.obj("gang", 9920, 128, 256, oid=3)
    m.obj("sc_left", 9728, 32, 32)
    m.obj("sc_right", 11904, 32, 32)
    m.obj("enemy1_boss", 10880, 64, 128)
    gate(m, 12032, 2)
    m.obj("gang", 12160, 128, 256, oid=4)
    gate(m, 12288, 4)
    m.obj("enemy2", 12352, props={"gang_id": 4})
    gate(m, 12480, 5)
    m.obj("finish", 12608, 128, 192)
    m.write()


def stage6():
    m = Map("boss_stage6.tmx", 11520, bg="level01_sky.png")
    hero(m)
    for x in (640, 1024):
        m.obj("trap_floor", x, 128, 128)
    m.obj("ice_gate", 1280, 64, 256, props={"id": 1})
    m.obj("gang", 1408, 128, 256, oid=1)
    m.obj("enemy1", 1792, oid=20)
    m.obj("enemy1", 2048, oid=21, props={"manual": True})
    m.obj("ice_gate", 2304, 64, 256, props={"id": 2})
    m.obj("gang", 2432, 128, 256, oid=2)
    m.obj("ice_gate", 2560, 64, 256, props={"id": 3})
    for oid, x in ((49, 2816), (50, 3072), (51, 3328), (52, 3584)):
        m.obj("enemy1", x, oid=oid)
    m.obj("ice_gate", 3840, 64, 256, props={"id": 4})
    m.obj("gang", 3968, 128, 256, oid=3)
    m.obj("ice_gate", 4096, 64, 256, props={"id": 5})
    for oid, x in ((60, 4352), (61, 4608), (62, 4864)):
        m.obj("enemy2", x, oid=oid)
    m.obj("gang", 5248, 128, 256, oid=4)
    m.obj("enemy1", 5632, oid=83)
    m.obj("ice_gate", 6016, 64, 256, props={"id": 6})
    m.obj("cp2", 9344)
    m.obj("gang", 9472, 128, 256, oid=5)
    m.obj("enemy_yeti", 10112, 96, 192, oid=85)
    for oid, x in ((86, 9728), (87, 10496), (88, 10624)):
        m.obj("enemy1", x, oid=oid, props={"manual": True})
    m.obj("boss_max_right", 10752, 32, 32)
    m.obj("ice_gate", 10944, 64, 256, props={"id": 7})
    m.obj("finish", 11264, 128, 192)
    m.write()


TALK = """ <npc name="boss">
  <en>
   <text>You came all this way? Then wake him, if you dare.</text>
  </en>
  <id>
   <text>Kamu datang sejauh ini? Bangunkan dia, kalau berani.</text>
  </id>
 </npc>
"""


def stage7():
    m = Map("boss_stage7.tmx", 3840, extra=TALK)
    hero(m)
    m.obj("npc", 768, 64, 128, props={"anim": "villager", "icon": "villager_face", "npc_name": "boss"})
    m.obj("enemy_zombie", 1920, 96, 192, oid=80, props={"manual": True})
    m.obj("enemy2", 2432, oid=82)
    gate(m, 3136, 1)
    m.obj("finish", 3520, 128, 192)
    m.write()


def main():
    colosseum()
    stage4()
    stage5()
    stage6()
    stage7()


if __name__ == "__main__":
    main()
