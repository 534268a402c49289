#!/usr/bin/env python3
"""Draws the pictures that light up dark maps and writes them under
resources/images/: the holes a light cuts into the darkness (char_light.png,
circ_light.png, burn.png, door_light.png: white with an alpha that falls off
from the middle, since only the alpha erases darkness) and the additive glows
of torches (light.png warm, light2.png cold: dim colours, stronger in the
middle, transparent at the rim), and the torches' flame particles
(particles/torch.plist orange, particles/torch3.plist green) with the brazier
they burn in (images/torch.png). Only the standard library is used, and the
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


def flame(start, finish):
    """A small upward flame: additive particles rising from a narrow base."""
    values = {
        "maxParticles": ("integer", 40), "duration": ("real", -1), "emitterType": ("integer", 0),
        "angle": ("real", 90), "angleVariance": ("real", 12), "speed": ("real", 40), "speedVariance": ("real", 10),
        "gravityx": ("real", 0), "gravityy": ("real", 20), "particleLifespan": ("real", 0.6),
        "particleLifespanVariance": ("real", 0.2), "startParticleSize": ("real", 18),
        "startParticleSizeVariance": ("real", 6), "finishParticleSize": ("real", 4),
        "sourcePositionVariancex": ("real", 6), "sourcePositionVariancey": ("real", 2),
        "blendFuncSource": ("integer", 770), "blendFuncDestination": ("integer", 1),
        "positionType": ("integer", 1), "textureFileName": ("string", "particle_texture.png"),
    }
    for prefix, colour in (("startColor", start), ("finishColor", finish)):
        for name, value in zip(("Red", "Green", "Blue", "Alpha"), colour):
            values[prefix + name] = ("real", value)
    body = "".join(f"  <key>{k}</key><{t}>{v}</{t}>\n" for k, (t, v) in sorted(values.items()))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n <dict>\n' + body +
            " </dict>\n</plist>\n").encode()


def torch_stand():
    """A low iron brazier the flame burns in, 20 x 12 px."""
    c = Canvas(20, 12)
    c.rect(4, 8, 2, 4, (80, 80, 88, 255))
    c.rect(14, 8, 2, 4, (80, 80, 88, 255))
    c.polygon([(0, 0), (20, 0), (16, 9), (4, 9)], (80, 80, 88, 255))
    c.rect(0, 0, 20, 2, (128, 128, 136, 255))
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
    write("images/torch.png", torch_stand().png())
    write("particles/torch.plist", flame((1.0, 0.6, 0.15, 1.0), (0.9, 0.2, 0.05, 0.0)))
    write("particles/torch3.plist", flame((0.4, 1.0, 0.3, 1.0), (0.1, 0.6, 0.2, 0.0)))


if __name__ == "__main__":
    main()
