#!/usr/bin/env python3
"""The undrawn-tile check on tiny maps and pictures written here: it decodes
every PNG row filter, finds the tileset that owns a gid (flip bits cleared),
and flags empty, missing and out-of-range tiles without stopping at a map it
cannot read."""
import os
import struct
import sys
import tempfile
import unittest
import zlib

# The tool stays free of compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_map_tiles  # noqa: E402


def png(width, height, rows):
    """A colour-type-6 PNG; `rows` are (filter, raw bytes) as stored."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(bytes([kind]) + data for kind, data in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def rgba(*alphas):
    return b"".join(bytes([9, 9, 9, a]) for a in alphas)


class CheckMapTilesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def write(self, name, data):
        path = os.path.join(self.folder.name, name)
        with open(path, "wb" if isinstance(data, bytes) else "w") as f:
            f.write(data)
        return path

    def test_every_row_filter_is_undone(self):
        # Row 0 is stored plainly: alpha 200, then 0. Row 1 stores zeros
        # under each filter; what it decodes to depends on the filter alone.
        cases = [(0, [False, False]), (1, [False, False]), (2, [True, False]), (3, [True, True]),
                 (4, [True, False])]
        for kind, drawn in cases:
            with self.subTest(filter=kind):
                path = self.write(f"f{kind}.png", png(2, 2, [(0, rgba(200, 0)), (kind, rgba(0, 0))]))
                picture = check_map_tiles.Picture(path)
                self.assertEqual([picture.drawn(x, 1, 1, 1) for x in range(2)], drawn)
                self.assertTrue(picture.drawn(0, 0, 1, 1))
                self.assertFalse(picture.drawn(1, 0, 1, 1))

    def test_flags_the_empty_and_unknown_gids_of_each_layer(self):
        # A 2 x 1 strip of 2 px tiles: tile 0 has one faint pixel, tile 1 none.
        self.write("strip.png", png(4, 2, [(0, rgba(0, 1, 0, 0)), (0, rgba(0, 0, 0, 0))]))
        self.write("strip.tsx", '<tileset name="strip" tilewidth="2" tileheight="2" tilecount="2" columns="2">'
                                '<image source="strip.png" width="4" height="2"/></tileset>')
        flipped = 1 | 0x80000000 | 0x40000000
        path = self.write("m.tmx", f"""<map width="4" height="2" tilewidth="2" tileheight="2">
 <tileset firstgid="1" source="strip.tsx"/>
 <tileset firstgid="10" name="inline" tilewidth="2" tileheight="2" tilecount="2" columns="2">
  <image source="strip.png" width="4" height="2"/>
 </tileset>
 <layer name="ground" width="4" height="2"><data encoding="csv">
1,{flipped},10,0,
2,2,11,0
</data></layer>
 <layer name="top" width="4" height="2"><data encoding="csv">
0,3,0,12,
0,0,0,0
</data></layer>
</map>""")
        self.assertEqual(check_map_tiles.check_map(path, {}), [
            "m.tmx: ground: gid 2 is not a drawn tile (2 cells)",
            "m.tmx: ground: gid 11 is not a drawn tile (1 cell)",
            "m.tmx: top: gid 3 is not a drawn tile (1 cell)",
            "m.tmx: top: gid 12 is not a drawn tile (1 cell)",
        ])

    def test_a_map_it_cannot_read_is_one_fault_and_the_run_goes_on(self):
        broken = self.write("broken.tmx", '<map><tileset firstgid="1" source="missing.tsx"/></map>')
        faults = check_map_tiles.check_map(broken, {})
        self.assertEqual(len(faults), 1)
        self.assertTrue(faults[0].startswith("broken.tmx: cannot read:"), faults[0])
        coded = self.write("coded.tmx", '<map><layer name="g"><data encoding="base64">AQAAAA==</data></layer></map>')
        self.assertEqual(check_map_tiles.check_map(coded, {}), ["coded.tmx: g: layer data is not plain CSV"])


if __name__ == "__main__":
    unittest.main()
