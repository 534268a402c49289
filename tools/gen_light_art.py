#!/usr/bin/env python3
"""Draws the pictures that light up dark maps and writes them under
resources/images/: the holes a light cuts into the darkness (char_light.png,
circ_light.png, burn.png, door_light.png: white with an alpha that falls off
from the middle, since only the alpha erases darkness) and the additive glows
of torches (light.png warm, light2.png cold: dim colours, stronger in the
middle, transparent at the rim). Only the standard library is used, and the
output is the same on every run: python3 tools/gen_light_art.py"""
import math

from gen_sample_art import Canvas, write

SIZE = 64


def radial(size, colour, falloff, core=0.0):
    """A round picture: full strength inside `core` (a fraction of the
    radius), then fading to nothing at the rim as (1 - t) ** falloff."""
    c = Canvas(size, size)
    half = size / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - half, y + 0.5 - half) / half
            if d >= 1:
                continue
            t = 0.0 if d <= core else (d - core) / (1 - core)
            k = (1 - t) ** falloff
            c.put(x, y, (round(colour[0] * k), round(colour[1] * k), round(colour[2] * k), round(colour[3] * k)))
    return c


def door_light(size):
    """A tall soft oval: the glow of an open passage."""
    c = Canvas(size, size)
    half = size / 2
    for y in range(size):
        for x in range(size):
            dx = (x + 0.5 - half) / (half * 0.6)
            dy = (y + 0.5 - half) / half
            d = math.hypot(dx, dy)
            if d < 1:
                a = round(255 * min(1.0, (1 - d) * 1.6))
                c.put(x, y, (255, 255, 255, a))
    return c


def main():
    white = (255, 255, 255, 255)
    # The hero's lantern, fireballs and ghosts: a broad clear middle.
    write("images/char_light.png", radial(SIZE, white, 1.2, core=0.35).png())
    # Blasts and markers: a rounder, sharper hole.
    write("images/circ_light.png", radial(SIZE, white, 0.6, core=0.55).png())
    # Flames (torches, the burning hero): soft all the way out.
    write("images/burn.png", radial(SIZE, white, 1.6, core=0.15).png())
    write("images/door_light.png", door_light(SIZE).png())
    # Glows are added to what shines through: premultiplied, dim colours.
    write("images/light.png", radial(SIZE, (150, 96, 30, 255), 2.0).png())
    write("images/light2.png", radial(SIZE, (40, 90, 150, 255), 2.0).png())


if __name__ == "__main__":
    main()
