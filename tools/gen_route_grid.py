#!/usr/bin/env python3
"""Computes the route grid of a tile map the way a level fills it from its
statics when no grid file exists, and writes it as resources/astar/<map>.as
(and the zlib-compressed <map>.bin beside it).

A cell (column i, row j counted from the bottom) costs -1 when the point 20 px
below or above its centre lies in a static, otherwise 1. The statics are the
rectangles and the 3- and 4-point polygons of the group "static" and the
breakable tiles of "break" / "break_ice" objects (64 x 128 unless the object
is 128 x 64 or 128 x 128). Objects that make other statics (gates, ice gates,
quicksand) are refused rather than guessed.

Text form: one line per grid row, the top row first, costs joined by ",",
no line end after the last row.

    python3 tools/gen_route_grid.py level01.tmx [more maps...]
"""
import os
import sys
import xml.etree.ElementTree as ET
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
UNSUPPORTED = {"gate", "gate_lock", "gate_pwd", "ice_gate", "quicksand"}
PROBE = 20.0


def parse_points(text):
    points = []
    for pair in text.split():
        x, y = pair.split(",")
        points.append((float(x), float(y)))
    return points


def break_size(width, height):
    if (width, height) == (128, 64):
        return 128, 64
    if (width, height) == (128, 128):
        return 128, 128
    return 64, 128


def read_statics(path):
    """Statics as ("rect", left, bottom, right, top) or ("poly", [world points])."""
    root = ET.parse(path).getroot()
    map_height = float(root.get("height")) * float(root.get("tileheight"))
    statics = []
    for group in root.findall("objectgroup"):
        name = group.get("name")
        for obj in group.findall("object"):
            x = float(obj.get("x", 0))
            y = float(obj.get("y", 0))
            w = float(obj.get("width", 0))
            h = float(obj.get("height", 0))
            bottom = map_height - y - h
            if name == "static":
                polygon = obj.find("polygon")
                if polygon is None:
                    statics.append(("rect", x, bottom, x + w, bottom + h))
                    continue
                points = [(x + px, bottom - py) for px, py in parse_points(polygon.get("points"))]
                if len(points) in (3, 4):
                    statics.append(("poly", points))
            elif name == "object":
                kind = obj.get("name", "")
                if kind in UNSUPPORTED:
                    sys.exit("%s: object %s (%s) makes a static this tool does not know" %
                             (path, obj.get("id"), kind))
                if kind in ("break", "break_ice"):
                    bw, bh = break_size(w, h)
                    cx, cy = x + w / 2, bottom + h / 2
                    statics.append(("rect", cx - bw / 2, cy - bh / 2, cx + bw / 2, cy + bh / 2))
    return root, statics


def on_segment(p, a, b):
    cross = (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])
    return (abs(cross) < 1e-9 and min(a[0], b[0]) <= p[0] <= max(a[0], b[0]) and
            min(a[1], b[1]) <= p[1] <= max(a[1], b[1]))


def inside(p, static, where):
    if static[0] == "rect":
        _, left, bottom, right, top = static
        return left <= p[0] <= right and bottom <= p[1] <= top
    points = static[1]
    n = len(points)
    for i in range(n):
        if on_segment(p, points[i], points[(i + 1) % n]):
            # The game's own test decides edge points by a ray; keep maps clear of them.
            sys.exit("%s: probe point %s lies on a polygon edge" % (where, p))
    crossings = False
    for i in range(n):
        (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
        if (y1 > p[1]) != (y2 > p[1]) and p[0] < x1 + (p[1] - y1) * (x2 - x1) / (y2 - y1):
            crossings = not crossings
    return crossings


def route_grid(path):
    root, statics = read_statics(path)
    columns, rows = int(root.get("width")), int(root.get("height"))
    tw, th = float(root.get("tilewidth")), float(root.get("tileheight"))
    lines = []
    for j in reversed(range(rows)):
        costs = []
        for i in range(columns):
            cx, cy = i * tw + tw / 2, j * th + th / 2
            blocked = any(inside((cx, cy - PROBE), s, path) or inside((cx, cy + PROBE), s, path) for s in statics)
            costs.append("-1" if blocked else "1")
        lines.append(",".join(costs))
    return "\n".join(lines)


def main(maps):
    os.makedirs(os.path.join(ROOT, "astar"), exist_ok=True)
    for name in maps:
        text = route_grid(os.path.join(ROOT, "tiled", name))
        base = os.path.join(ROOT, "astar", name)
        with open(base + ".as", "w") as f:
            f.write(text)
        with open(base + ".bin", "wb") as f:
            f.write(zlib.compress(text.encode(), 9))


if __name__ == "__main__":
    main(sys.argv[1:] or ["level01.tmx"])
