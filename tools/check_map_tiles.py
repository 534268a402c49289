#!/usr/bin/env python3
"""Checks that every tile a bundled map places is drawn: each non-zero cell of
each tile layer of resources/tiled/*.tmx must name a tile of one of the map's
tilesets whose square in the tileset's picture has at least one pixel that is
not fully transparent. A cell naming an empty square shows as a hole in the
ground on screen.

    python3 tools/check_map_tiles.py            # "map: layer: gid ..." per fault
    python3 tools/check_map_tiles.py --check    # the same, exit 1 on any fault
    python3 tools/check_map_tiles.py a.tmx ...  # only the maps named

A cell's gid loses Tiled's three flip bits first; the tileset with the largest
`firstgid` not above it owns it. Tilesets are external (.tsx) or written in
the map; layers are CSV. Only the standard library is used (the pictures are
decoded here: 8-bit non-interlaced PNG of any colour type)."""
import argparse
import glob
import os
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TILED = os.path.normpath(os.path.join(HERE, "..", "resources", "tiled"))
FLIP_BITS = 0xE0000000
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class Picture:
    """The alpha of every pixel of a PNG, row by row."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG")
        pos, idat, palette_alpha = 8, b"", None
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            pos += 12 + length
            if kind == b"IHDR":
                self.width, self.height, depth, self.colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
                if depth != 8 or interlace or self.colour not in CHANNELS:
                    raise ValueError(f"unsupported PNG (depth {depth}, colour {self.colour}, interlace {interlace})")
            elif kind == b"tRNS":
                palette_alpha = body
            elif kind == b"IDAT":
                idat += body
            elif kind == b"IEND":
                break
        channels = CHANNELS[self.colour]
        rows = self._unfilter(zlib.decompress(idat), channels)
        if self.colour == 6:
            self.alpha = [row[3::4] for row in rows]
        elif self.colour == 4:
            self.alpha = [row[1::2] for row in rows]
        elif self.colour == 3 and palette_alpha is not None:
            self.alpha = [bytes(palette_alpha[i] if i < len(palette_alpha) else 255 for i in row) for row in rows]
        else:
            self.alpha = [b"\xff" * self.width for _ in rows]

    def _unfilter(self, raw, bpp):
        stride = self.width * bpp
        rows, previous, pos = [], bytearray(stride), 0
        for _ in range(self.height):
            kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
            pos += 1 + stride
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                up = previous[i]
                corner = previous[i - bpp] if i >= bpp else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 0xFF
                elif kind == 2:
                    line[i] = (line[i] + up) & 0xFF
                elif kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 0xFF
                elif kind == 4:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    guess = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                    line[i] = (line[i] + guess) & 0xFF
            rows.append(bytes(line))
            previous = line
        return rows

    def drawn(self, x, y, w, h):
        """Whether any pixel of the w x h square at (x, y) is not fully transparent."""
        if x + w > self.width or y + h > self.height:
            return False
        return any(any(self.alpha[row][x:x + w]) for row in range(y, y + h))


class Tileset:
    def __init__(self, element, folder, pictures):
        self.first = int(element.get("firstgid"))
        source = element.get("source")
        if source:
            path = os.path.join(folder, source)
            element = ET.parse(path).getroot()
            folder = os.path.dirname(path)
        self.name = element.get("name", source)
        self.tile_w = int(element.get("tilewidth"))
        self.tile_h = int(element.get("tileheight"))
        self.spacing = int(element.get("spacing", 0))
        self.margin = int(element.get("margin", 0))
        image = element.find("image")
        self.picture = None
        if image is not None:
            path = os.path.normpath(os.path.join(folder, image.get("source")))
            if path not in pictures:
                pictures[path] = Picture(path)
            self.picture = pictures[path]
        width = self.picture.width if self.picture else 0
        self.columns = int(element.get("columns", 0)) or max(1, (width - 2 * self.margin + self.spacing) //
                                                                 (self.tile_w + self.spacing))
        self.count = int(element.get("tilecount", 0))
        self._drawn = {}

    def drawn(self, local):
        """Whether tile `local` (0-based) is a square of the picture with something on it."""
        if local not in self._drawn:
            ok = self.picture is not None and (self.count == 0 or local < self.count)
            if ok:
                x = self.margin + (local % self.columns) * (self.tile_w + self.spacing)
                y = self.margin + (local // self.columns) * (self.tile_h + self.spacing)
                ok = self.picture.drawn(x, y, self.tile_w, self.tile_h)
            self._drawn[local] = ok
        return self._drawn[local]


def check_map(path, pictures):
    """The faults of one map, as text lines."""
    name = os.path.basename(path)
    try:
        root = ET.parse(path).getroot()
        tilesets = sorted((Tileset(t, os.path.dirname(path), pictures) for t in root.findall("tileset")),
                          key=lambda t: t.first)
    except (OSError, ET.ParseError, ValueError, TypeError, struct.error, zlib.error) as error:
        return [f"{name}: cannot read: {error}"]
    faults = []
    for layer in root.iter("layer"):
        data = layer.find("data")
        if data is None:
            continue
        if data.get("encoding") != "csv" or data.get("compression"):
            faults.append(f"{name}: {layer.get('name')}: layer data is not plain CSV")
            continue
        bad = {}
        for cell in (data.text or "").replace("\n", ",").split(","):
            cell = cell.strip()
            if not cell:
                continue
            gid = int(cell) & ~FLIP_BITS
            if gid == 0:
                continue
            owner = next((t for t in reversed(tilesets) if t.first <= gid), None)
            if owner is None or not owner.drawn(gid - owner.first):
                bad[gid] = bad.get(gid, 0) + 1
        for gid in sorted(bad):
            faults.append(f"{name}: {layer.get('name')}: gid {gid} is not a drawn tile ({bad[gid]} cell{'s' if bad[gid] > 1 else ''})")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when a map places an undrawn tile")
    parser.add_argument("maps", nargs="*", help="maps to check (default: every resources/tiled/*.tmx)")
    args = parser.parse_args()
    maps = args.maps or sorted(glob.glob(os.path.join(TILED, "*.tmx")))
    pictures, faults = {}, []
    for path in maps:
        faults += check_map(path, pictures)
    for line in faults:
        print(line)
    if args.check and faults:
        print(f"{len(faults)} undrawn tile uses", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
