#!/usr/bin/env python3
"""Writes the small PNG pictures the media tests read (solid colours; only
their sizes matter). Run from anywhere: python3 tools/gen_fixture_png.py"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "media")

PICTURES = [
    ("logo.png", 20, 10, (255, 0, 0, 255)),
    ("sheets/sheet_a.png", 64, 32, (0, 255, 0, 255)),
    ("sheets/sheet_b.png", 32, 32, (0, 0, 255, 255)),
    ("particles/spark.png", 8, 8, (255, 255, 255, 128)),
    ("panel.png", 30, 24, (200, 200, 200, 255)),
]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, rgba):
    row = b"\x00" + bytes(rgba) * width
    raw = row * height
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def main():
    for name, w, h, colour in PICTURES:
        path = os.path.join(ROOT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png(w, h, colour))
    # A file that claims to be a picture but is not one.
    with open(os.path.join(ROOT, "broken.png"), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\nnot really a picture")


if __name__ == "__main__":
    main()
