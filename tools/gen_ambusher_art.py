#!/usr/bin/env python3
"""Draws the ambushers' picture strips and writes them under resources/images/:
enemy_snow.png, six 70 x 50 tiles of a white creature rising out of a snow
mound (tile 0 the bare mound, 1 to 4 rising higher, 5 its arm up to throw),
and enemy_mole.png, five tiles of a brown mole rising out of a soil mound
(tile 4 its arm up to throw). Only the standard library is used, and the
output is the same on every run: python3 tools/gen_ambusher_art.py"""
from gen_sample_art import Canvas, write

TILE_W = 70
TILE_H = 50

SNOW = (236, 242, 250, 255)
SNOW_SHADE = (180, 196, 220, 255)
CREATURE = (250, 252, 255, 255)
CREATURE_EDGE = (120, 140, 170, 255)
SOIL = (120, 84, 50, 255)
SOIL_SHADE = (86, 58, 34, 255)
MOLE = (70, 56, 48, 255)
MOLE_EDGE = (30, 24, 20, 255)
NOSE = (230, 120, 140, 255)
EYE = (20, 20, 24, 255)


def tile(mound, shade, body, edge, rise, arm_up, nose=None):
    """One tile: the body `rise` px out of the mound (y grows downwards)."""
    c = Canvas(TILE_W, TILE_H)
    ground = TILE_H - 10
    if rise > 0:
        top = ground - rise
        c.ellipse(TILE_W // 2, top + 10, 14, 11, edge)
        c.rect(TILE_W // 2 - 13, top + 10, 26, rise, edge)
        c.ellipse(TILE_W // 2, top + 10, 12, 9, body)
        c.rect(TILE_W // 2 - 11, top + 10, 22, rise, body)
        c.rect(TILE_W // 2 + 2, top + 7, 3, 3, EYE)
        c.rect(TILE_W // 2 + 7, top + 7, 3, 3, EYE)
        if nose:
            c.rect(TILE_W // 2 + 10, top + 11, 4, 3, nose)
        if arm_up:
            c.rect(TILE_W // 2 - 18, top - 6, 5, 20, edge)
            c.ellipse(TILE_W // 2 - 16, top - 8, 5, 5, mound)
    c.ellipse(TILE_W // 2, ground + 4, 30, 8, shade)
    c.ellipse(TILE_W // 2, ground + 3, 27, 6, mound)
    return c


def strip(tiles):
    c = Canvas(TILE_W * len(tiles), TILE_H)
    for i, t in enumerate(tiles):
        c.blit(t, i * TILE_W, 0)
    return c.png()


def main():
    rises = [0, 8, 16, 24, 30]
    snow = [tile(SNOW, SNOW_SHADE, CREATURE, CREATURE_EDGE, r, False) for r in rises]
    snow.append(tile(SNOW, SNOW_SHADE, CREATURE, CREATURE_EDGE, 30, True))
    write("images/enemy_snow.png", strip(snow))
    mole = [tile(SOIL, SOIL_SHADE, MOLE, MOLE_EDGE, r, False, NOSE) for r in rises[:4]]
    mole.append(tile(SOIL, SOIL_SHADE, MOLE, MOLE_EDGE, 26, True, NOSE))
    write("images/enemy_mole.png", strip(mole))


if __name__ == "__main__":
    main()
