#!/usr/bin/env python3
"""Writes the sample game's sounds and music and its two sound maps.

Every sound is a small synthesized effect (resources/sounds/*.ogg) and every
music track a short loop (resources/musics/*.ogg), both Ogg Vorbis, mono,
22 050 Hz, encoded by oggenc (Debian's vorbis-tools); one sound, drip, is an
MP3 (lame) so that the sound maps' ".ogg" to ".mp3" fallback meets a real
file. The rows of resources/soundmap.csv and soundmap2.csv come from the
tables below: key, files (a random one of them plays), start offset,
delay.

    python3 tools/gen_sounds.py

The output is the same on every run (seeded noise, fixed Ogg serial
numbers), so the files change in git only when a recipe does.
`tools/list_sound_keys.py --check` says whether every key the game plays has
its file."""
import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, ".."))
RESOURCES = os.path.join(TOP, "resources")
RATE = 22050


# ---------------------------------------------------------------- synthesis
# A sound is a list of floats in -1..1 at RATE samples per second.

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq, seconds, shape="sine", volume=0.5, freq_end=None, vibrato=0.0, attack=0.005, release=0.05):
    """One note; the pitch glides from freq to freq_end (exponentially)."""
    n = max(1, int(seconds * RATE))
    out = [0.0] * n
    phase = 0.0
    end = freq_end if freq_end else freq
    ratio = end / freq
    for i in range(n):
        t = i / n
        f = freq * (ratio ** t)
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * 6.0 * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "saw":
            v = 2.0 * p - 1.0
        else:  # triangle
            v = 4.0 * abs(p - 0.5) - 1.0
        out[i] = v * volume * envelope(i, n, attack, release)
    return out


def envelope(i, n, attack, release):
    a = int(attack * RATE)
    r = int(release * RATE)
    if a and i < a:
        return i / a
    if r and i > n - r:
        return max(0.0, (n - i) / r)
    return 1.0


def noise(seconds, volume=0.5, seed=1, cutoff=1.0, cutoff_end=None, decay=0.0, attack=0.002):
    """Low-passed white noise; cutoff 0..1 is the filter's share of each new
    sample (1 keeps it bright), gliding to cutoff_end; decay makes it die
    away exponentially (per second)."""
    rng = random.Random(seed)
    n = max(1, int(seconds * RATE))
    out = [0.0] * n
    end = cutoff if cutoff_end is None else cutoff_end
    last = 0.0
    for i in range(n):
        t = i / n
        c = cutoff + (end - cutoff) * t
        last += c * (rng.uniform(-1.0, 1.0) - last)
        gain = math.exp(-decay * i / RATE) if decay else 1.0
        out[i] = last * volume * gain * envelope(i, n, attack, 0.02)
    return out


def decay(sound, rate):
    return [v * math.exp(-rate * i / RATE) for i, v in enumerate(sound)]


def mix(*sounds):
    n = max(len(s) for s in sounds)
    out = [0.0] * n
    for s in sounds:
        for i, v in enumerate(s):
            out[i] += v
    return out


def at(seconds, sound):
    """The sound starting `seconds` later."""
    return silence(seconds) + sound


def seq(*sounds):
    out = []
    for s in sounds:
        out += s
    return out


def gain(sound, g):
    return [v * g for v in sound]


def tremolo(sound, rate, depth=0.8):
    return [v * (1 - depth + depth * (0.5 + 0.5 * math.sin(2 * math.pi * rate * i / RATE))) for i, v in enumerate(sound)]


def notes(freqs, step, shape="square", volume=0.35, length=None):
    """A quick run of notes, `step` seconds apart."""
    parts = [at(k * step, tone(f, length or step, shape, volume)) for k, f in enumerate(freqs)]
    return mix(*parts)


def hz(semitones, base=440.0):
    return base * 2 ** (semitones / 12.0)


# ---------------------------------------------------------------- recipes
# Each recipe is a function of a seed giving one effect; a row names it.

def r_click(seed):
    return mix(tone(1800, 0.03, "square", 0.3), noise(0.02, 0.3, seed, 0.9))


def r_button2(seed):
    return mix(tone(1200, 0.05, "triangle", 0.4, 900), noise(0.015, 0.2, seed))


def r_hit(seed):
    base = 90 + seed % 4 * 15
    return mix(tone(base * 2, 0.18, "sine", 0.7, base), noise(0.12, 0.6, seed, 0.5, 0.05, 25))


def r_hurt(seed):
    return mix(tone(520, 0.25, "saw", 0.35, 260, vibrato=0.03), noise(0.1, 0.4, seed, 0.4, 0.1, 20))


def r_whoosh(seed):
    return noise(0.22 + seed % 3 * 0.03, 0.6, seed, 0.05, 0.5, 0, attack=0.08)


def r_swish_high(seed):
    return mix(noise(0.18, 0.5, seed, 0.2, 0.9, 8, 0.03), tone(2400, 0.12, "sine", 0.15, 3600))


def r_knife(seed):
    return mix(noise(0.12, 0.5, seed, 0.3, 0.9, 10, 0.02), tone(3000 + seed % 2 * 400, 0.25, "sine", 0.25, 2600, release=0.2))


def r_metal(seed):
    parts = [decay(tone(f, 0.6, "sine", 0.25), 7) for f in (1250, 1770, 2630, 3410)]
    return mix(noise(0.02, 0.5, seed), *parts)


def r_coin(seed):
    return seq(tone(hz(3, 988), 0.06, "square", 0.3), decay(tone(hz(8, 988), 0.3, "square", 0.3), 9))


def r_coin_blue(seed):
    return seq(tone(hz(0, 1318), 0.05, "triangle", 0.4), tone(hz(4, 1318), 0.05, "triangle", 0.4),
               decay(tone(hz(7, 1318), 0.3, "triangle", 0.4), 8))


def r_item(seed):
    return notes([hz(0, 660), hz(4, 660), hz(7, 660), hz(12, 660)], 0.06, "triangle", 0.4)


def r_item_full(seed):
    return seq(tone(300, 0.12, "square", 0.3), silence(0.04), tone(220, 0.2, "square", 0.3))


def r_fanfare(seed):
    return seq(notes([hz(0, 523), hz(4, 523), hz(7, 523)], 0.12, "square", 0.3),
               decay(tone(hz(12, 523), 0.7, "square", 0.3), 3))


def r_checkpoint(seed):
    return seq(notes([hz(0, 784), hz(7, 784)], 0.1, "triangle", 0.45), decay(tone(hz(12, 784), 0.5, "triangle", 0.45), 5))


def r_checkpoint_boss(seed):
    return mix(r_checkpoint(seed), gain(tone(98, 0.8, "saw", 0.3, 98), 0.8))


def r_cheers(seed):
    crowd = tremolo(noise(1.2, 0.5, seed, 0.3, 0.3), 7, 0.5)
    return mix(crowd, at(0.1, notes([hz(0, 659), hz(4, 659), hz(7, 659), hz(12, 659)], 0.1, "square", 0.2)))


def r_failed(seed):
    return notes([hz(0, 392), hz(-2, 392), hz(-5, 392), hz(-9, 392)], 0.22, "triangle", 0.45, 0.3)


def r_dead(seed):
    return mix(tone(440, 0.9, "square", 0.3, 110, vibrato=0.04), noise(0.3, 0.2, seed, 0.2, 0.05, 6))


def r_explosion(seed):
    return mix(noise(0.9, 0.9, seed, 0.6, 0.03, 4.5), tone(70, 0.5, "sine", 0.7, 35))


def r_small_boom(seed):
    return mix(noise(0.35, 0.7, seed, 0.5, 0.05, 9), tone(110, 0.25, "sine", 0.5, 50))


def r_rumble(seed):
    return tremolo(mix(noise(1.6, 0.8, seed, 0.04, 0.03), tone(45, 1.6, "sine", 0.4, 38, attack=0.3, release=0.5)), 9, 0.4)


def r_crumble(seed):
    hits = [at(k * 0.07 + (seed * k % 5) * 0.01, noise(0.08, 0.5, seed + k, 0.4, 0.1, 20)) for k in range(7)]
    return mix(tone(80, 0.4, "sine", 0.4, 50), *hits)


def r_jump(seed):
    return tone(260, 0.16, "square", 0.3, 620)


def r_spring(seed):
    return tone(300, 0.4, "sine", 0.5, 900, vibrato=0.12, release=0.2)


def r_landing(seed):
    return mix(noise(0.07, 0.5, seed, 0.2, 0.05, 30), tone(120, 0.07, "sine", 0.4, 70))


def r_step(seed):
    return mix(noise(0.05, 0.35, seed, 0.3, 0.1, 40), tone(150 + seed % 2 * 30, 0.04, "sine", 0.3, 90))


def r_step_water(seed):
    return mix(r_step(seed), bubbles(seed, 0.15, 3))


def bubbles(seed, seconds, count, base=500):
    rng = random.Random(seed)
    parts = [at(rng.uniform(0, seconds * 0.7), tone(rng.uniform(base, base * 2), 0.05, "sine", 0.3,
                                                      rng.uniform(base * 2, base * 3), release=0.03))
             for _ in range(count)]
    return mix(silence(seconds), *parts)


def r_bubble(seed):
    return bubbles(seed, 0.5, 6)


def r_splash(seed):
    return mix(noise(0.5, 0.7, seed, 0.8, 0.2, 6), bubbles(seed, 0.5, 5, 400))


def r_drip(seed):
    return seq(tone(900, 0.06, "sine", 0.5, 1700, release=0.04), silence(0.1))


def r_drown(seed):
    return mix(bubbles(seed, 1.0, 14, 250), tone(300, 1.0, "sine", 0.2, 120))


def r_shoot_water(seed):
    return mix(noise(0.3, 0.5, seed, 0.9, 0.5, 6, 0.01), bubbles(seed, 0.3, 3, 700))


def r_empty(seed):
    return seq(tone(600, 0.03, "square", 0.25), silence(0.05), tone(600, 0.03, "square", 0.25))


def r_reload(seed):
    return mix(bubbles(seed, 0.6, 8, 300), tone(200, 0.6, "sine", 0.2, 500))


def r_fire(seed):
    rng = random.Random(seed)
    crackles = [at(rng.uniform(0, 0.6), noise(0.02, 0.6, seed + k, 0.9)) for k in range(10)]
    return mix(noise(0.7, 0.45, seed, 0.08, 0.3, 2.5, 0.05), *crackles)


def r_fireball(seed):
    return mix(noise(0.4, 0.6, seed, 0.05, 0.6, 4, 0.02), tone(180, 0.35, "saw", 0.2, 360))


def r_burn(seed):
    return mix(r_fire(seed), tone(700, 0.5, "saw", 0.15, 300, vibrato=0.05))


def r_laser(seed):
    return tone(1800, 0.35, "square", 0.25, 300)


def r_zap(seed):
    return tremolo(mix(tone(110, 0.5, "saw", 0.35), noise(0.5, 0.3, seed, 0.9)), 30, 0.7)


def r_alarm(seed):
    return seq(*[tone(f, 0.15, "square", 0.3) for f in (880, 660, 880, 660)])


def r_robot(seed):
    rng = random.Random(seed)
    return seq(*[tone(rng.choice((440, 550, 660, 880, 990)), 0.07, "square", 0.25) for _ in range(5)])


def r_robot_move(seed):
    return tremolo(tone(160 + seed % 3 * 40, 0.5, "saw", 0.3, 220), 14, 0.6)


def r_growl(seed):
    base = 70 + seed % 7 * 12
    return mix(tone(base, 0.7, "saw", 0.4, base * 0.8, vibrato=0.08, attack=0.05, release=0.2),
               noise(0.7, 0.25, seed, 0.06, 0.03))


def r_ghost(seed):
    base = 300 + seed % 5 * 60
    return tone(base, 0.8, "sine", 0.4, base * 1.6, vibrato=0.06, attack=0.15, release=0.3)


def r_die(seed):
    base = 500 + seed % 5 * 70
    return mix(tone(base, 0.6, "triangle", 0.4, base / 4, vibrato=0.05), noise(0.2, 0.3, seed, 0.3, 0.05, 10))


def r_laugh(seed):
    base = 220 + seed % 4 * 50
    parts = [at(k * 0.13, tone(base * (1.0 - k * 0.04), 0.1, "saw", 0.35, base * 0.85, attack=0.01)) for k in range(5)]
    return mix(*parts)


def r_boss(seed):
    return mix(r_growl(seed), at(0.1, tone(55, 1.0, "square", 0.25, 45, release=0.4)))


def r_teleport(seed, up=True):
    return mix(tone(300 if up else 1500, 0.35, "sine", 0.35, 1500 if up else 300, vibrato=0.1),
               noise(0.35, 0.2, seed, 0.9, 0.9, 0, 0.1))


def r_teleport_stop(seed):
    return r_teleport(seed, False)


def r_freeze(seed):
    parts = [at(k * 0.05, decay(tone(f, 0.4, "sine", 0.2), 8)) for k, f in enumerate((2093, 2637, 3136, 3520, 4186))]
    return mix(noise(0.3, 0.2, seed, 0.9, 0.9, 8), *parts)


def r_ice_break(seed):
    return mix(r_crumble(seed), r_freeze(seed + 1))


def r_glue(seed):
    return mix(tone(180, 0.35, "sine", 0.45, 90, vibrato=0.2), noise(0.3, 0.2, seed, 0.1, 0.05, 5))


def r_slip(seed):
    return tone(900, 0.35, "triangle", 0.35, 300, vibrato=0.08)


def r_pant(seed):
    return seq(*[seq(noise(0.12, 0.4, seed + k, 0.5, 0.3, 0, 0.04), silence(0.08)) for k in range(3)])


def r_food(seed):
    return seq(*[seq(noise(0.06, 0.5, seed + k, 0.4, 0.2, 20), silence(0.06)) for k in range(3)])


def r_drink(seed):
    return seq(*[seq(tone(400 + k * 60, 0.09, "sine", 0.4, 250 + k * 60), silence(0.05)) for k in range(3)])


def r_shield(seed):
    return mix(tone(500, 0.4, "sine", 0.3, 800, vibrato=0.1), r_metal(seed))


def r_weapon_change(seed):
    return seq(r_click(seed), silence(0.03), tone(900, 0.08, "triangle", 0.3, 1300))


def r_lantern(seed):
    return seq(r_click(seed), tone(1500, 0.15, "sine", 0.2, 1600))


def r_gate(seed):
    return tremolo(mix(tone(60, 0.9, "saw", 0.35, 55), noise(0.9, 0.3, seed, 0.05)), 5, 0.3)


def r_switch(seed):
    return seq(tone(400, 0.04, "square", 0.3), silence(0.05), tone(700, 0.05, "square", 0.3))


def r_unlock(seed):
    return seq(r_click(seed), silence(0.06), r_metal(seed + 1)[:int(0.3 * RATE)])


def r_portal(seed):
    return tremolo(tone(200, 1.0, "sine", 0.4, 800, vibrato=0.15, attack=0.2, release=0.3), 8, 0.5)


def r_spike(seed, out=True):
    return mix(noise(0.1, 0.5, seed, 0.9, 0.4, 15), tone(2000 if out else 1200, 0.1, "square", 0.15, 1400 if out else 700))


def r_spike_off(seed):
    return r_spike(seed, False)


def r_pendulum(seed):
    return noise(0.5, 0.5, seed, 0.03, 0.3, 2, 0.2)


def r_roll(seed):
    rng = random.Random(seed)
    ticks = [at(k * 0.05, tone(rng.choice((440, 660, 880)), 0.03, "square", 0.25)) for k in range(14)]
    return mix(*ticks)


def r_rolling_stone(seed):
    return tremolo(mix(noise(1.0, 0.7, seed, 0.04, 0.04), tone(50, 1.0, "sine", 0.3)), 6, 0.6)


def r_scorpio(seed):
    return seq(*[seq(noise(0.03, 0.5, seed + k, 0.9), silence(0.04)) for k in range(5)])


def r_scorpio_appear(seed):
    return mix(noise(0.4, 0.5, seed, 0.2, 0.6, 5, 0.1), tone(300, 0.4, "saw", 0.2, 150))


def r_bat(seed):
    return seq(*[seq(tone(3000, 0.03, "sine", 0.3, 4000), silence(0.05)) for _ in range(4)])


def r_quack(seed):
    return seq(tone(600, 0.12, "saw", 0.4, 450, vibrato=0.1), silence(0.05), tone(560, 0.12, "saw", 0.4, 420, vibrato=0.1))


def r_fart(seed):
    return tremolo(tone(90, 0.6, "saw", 0.45, 70, vibrato=0.1), 25, 0.7)


def r_pyuk(seed):
    return tone(900, 0.15, "sine", 0.45, 200)


def r_boo(seed):
    return tone(180, 0.7, "sine", 0.4, 140, vibrato=0.1, attack=0.1, release=0.3)


def r_cute(seed):
    base = 700 + seed % 3 * 150
    return seq(tone(base, 0.1, "sine", 0.4, base * 1.5), tone(base * 1.2, 0.15, "sine", 0.4, base * 1.8))


def r_chew(seed):
    return seq(*[seq(noise(0.05, 0.5, seed + k, 0.2, 0.1, 30), silence(0.04)) for k in range(2)])


def r_whistle(seed):
    return seq(tone(2200, 0.25, "sine", 0.4, vibrato=0.04), silence(0.05), tone(2200, 0.5, "sine", 0.4, vibrato=0.06))


def r_slomo(seed):
    return tone(400, 0.8, "saw", 0.3, 100, release=0.3)


def r_tick(seed):
    return decay(tone(1600, 0.12, "sine", 0.4), 30)


def r_bonus_time(seed):
    return notes([hz(0, 880), hz(5, 880), hz(9, 880)], 0.07, "triangle", 0.4)


def r_charge(seed):
    return tone(200, 0.6, "square", 0.25, 1200, release=0.1)


def r_vase(seed):
    return r_metal(seed + 11)


def r_drop_item(seed):
    return seq(tone(700, 0.08, "triangle", 0.35, 400), r_landing(seed))


def r_knife_stuck(seed):
    return mix(tone(300, 0.3, "triangle", 0.35, 290, vibrato=0.2), noise(0.04, 0.4, seed, 0.6))


def r_lava(seed):
    return mix(r_fire(seed), bubbles(seed, 0.7, 5, 120))


def r_quake(seed):
    return r_rumble(seed)[:int(1.0 * RATE)]


def r_green_hand(seed):
    return mix(r_whoosh(seed), tone(150, 0.3, "square", 0.2, 80))


def r_stroom(seed):
    return r_zap(seed)


def r_npc(seed):
    return seq(tone(500, 0.07, "triangle", 0.35), tone(650, 0.09, "triangle", 0.35))


def r_mission(seed):
    return r_fanfare(seed)[:int(0.8 * RATE)]


def r_wind(seed):
    return noise(3.0, 0.35, seed, 0.02, 0.06, 0, 0.8)


def r_birds(seed):
    rng = random.Random(seed)
    chirps = [at(rng.uniform(0, 1.6), tone(rng.uniform(2500, 3500), 0.08, "sine", 0.25, rng.uniform(3500, 4500)))
              for _ in range(7)]
    return mix(silence(2.0), *chirps)


def r_cricket(seed):
    return tremolo(tone(4200, 1.5, "sine", 0.2), 40, 1.0)


def r_snore(seed):
    return mix(noise(1.2, 0.4, seed, 0.05, 0.02, 0, 0.4), tone(80 + seed % 2 * 20, 1.2, "saw", 0.15, 70, attack=0.4, release=0.5))


def r_piano(seed):
    return mix(*[at(k * 0.25, decay(tone(f, 1.2, "triangle", 0.25), 3)) for k, f in enumerate((523, 659, 784, 1046))])


def r_zzz(seed):
    return tone(300, 0.9, "sine", 0.3, 250, vibrato=0.2, attack=0.2, release=0.4)


def r_sleepy(seed):
    return r_zzz(seed + 3)


def r_double_coins(seed):
    return seq(r_coin(seed), r_coin(seed + 1))


def r_buy(seed):
    return seq(r_click(seed), r_coin(seed))


def r_splash_sound(seed):
    return r_splash(seed)


def r_logo(seed):
    """The splash screen's chime under the maker's logo: a bell-like rising
    arpeggio that rings out over a soft shimmer."""
    bells = [at(k * 0.14, decay(mix(tone(f, 1.6 - k * 0.14, "sine", 0.3), tone(f * 2, 1.6 - k * 0.14, "sine", 0.08)), 2.5))
             for k, f in enumerate((hz(0, 523), hz(4, 523), hz(7, 523), hz(12, 523)))]
    shimmer = at(0.42, tremolo(noise(1.0, 0.08, seed, 0.9, 0.6, 3, 0.1), 12, 0.5))
    return mix(*bells, shimmer)


RECIPES = {name[2:]: fn for name, fn in globals().items() if name.startswith("r_")}

# Sound files: file name -> recipe. Effects that are heard the same way
# share a recipe; the file name's own seed makes them differ slightly.
SOUND_FILES = {
    # the splash screen plays sounds/e1.ogg straight, before the sound maps are read
    "e1.ogg": "logo",
    "button.ogg": "click", "button2.ogg": "button2", "hit1.ogg": "hit", "hit2.ogg": "hit", "hit3.ogg": "hit",
    "finish.ogg": "fanfare", "explosion.ogg": "explosion", "whip1.ogg": "whoosh", "whip2.ogg": "whoosh",
    "item.ogg": "item", "item_full.ogg": "item_full", "shield.ogg": "shield", "burnt.ogg": "burn",
    "knife1.ogg": "knife", "knife2.ogg": "knife",
    # hero
    "hero_attacked.ogg": "hurt", "hero_change_weapon.ogg": "weapon_change",
    "hero_fireball.ogg": "fireball", "hero_food.ogg": "food", "hero_frozen.ogg": "freeze", "hero_glue.ogg": "glue",
    "hero_glue2.ogg": "glue", "hero_ice_break.ogg": "ice_break", "hero_jump.ogg": "jump", "hero_landing.ogg": "landing",
    "hero_lantern.ogg": "lantern", "hero_laser.ogg": "laser", "hero_launch_fireball1.ogg": "fireball",
    "hero_launch_fireball2.ogg": "fireball", "hero_pant.ogg": "pant", "hero_racket.ogg": "zap",
    "hero_reload_water.ogg": "reload", "hero_shoot_water.ogg": "shoot_water", "hero_shoot_water_empty.ogg": "empty",
    "hero_slip.ogg": "slip", "step1.ogg": "step", "step2.ogg": "step", "step1_water.ogg": "step_water",
    "step2_water.ogg": "step_water", "hero_stomp.ogg": "hit", "hero_water_hit.ogg": "splash",
    # pickups, money, level
    "coin.ogg": "coin", "coin_blue.ogg": "coin_blue", "checkpoint.ogg": "checkpoint",
    "checkpoint_boss.ogg": "checkpoint_boss", "failed.ogg": "failed", "dead.ogg": "dead", "drop_item.ogg": "drop_item",
    "bonus_time.ogg": "bonus_time", "charge.ogg": "charge", "cheers.ogg": "cheers", "roll.ogg": "roll",
    "abs-buy.ogg": "buy", "abs-cheers.ogg": "cheers", "abs-double_coins.ogg": "double_coins",
    "abs-mission.ogg": "mission", "abs-npc.ogg": "npc", "abs-ting.ogg": "metal", "abs-whistle.ogg": "whistle",
    "abs-slomo.ogg": "slomo", "abs-vanish.ogg": "teleport", "abs-boo.ogg": "boo", "abs-tet.ogg": "tick",
    "abs-sensor.ogg": "alarm", "abs-unlock.ogg": "unlock", "abs-switch.ogg": "switch", "abs-gate.ogg": "gate",
    "abs-spring.ogg": "spring", "abs-portal.ogg": "portal", "abs-portal_show.ogg": "portal",
    "abs-rumbling.ogg": "rumble", "abs-rumbling2.ogg": "rumble", "abs-destruct.ogg": "crumble",
    "abs-fire.ogg": "fire", "abs-stroom.ogg": "stroom", "abs-whip.ogg": "swish_high",
    "abs-raft_jump.ogg": "jump", "abs-water_splash.ogg": "splash", "abs-bubble.ogg": "bubble",
    "abs-drown.ogg": "drown", "abs-drink.ogg": "drink", "abs-chew.ogg": "chew", "abs-quack.ogg": "quack",
    "abs-fart.ogg": "fart", "abs-pyuk.ogg": "pyuk", "abs-cute1.ogg": "cute", "abs-cute2.ogg": "cute",
    "abs-vase1.ogg": "vase", "abs-vase2.ogg": "vase", "abs-robot1.ogg": "robot", "abs-robot2.ogg": "robot",
    "abs-robot3.ogg": "robot", "e1robot1.ogg": "robot_move", "e1robot2.ogg": "robot_move",
    "e1robot3.ogg": "robot_move",
    # hazards and objects
    "explosion_small.ogg": "small_boom", "knife_stuck.ogg": "knife_stuck", "lava_burn.ogg": "lava",
    "pendulum.ogg": "pendulum", "quake.ogg": "quake", "rolling_stone.ogg": "rolling_stone",
    "scorpio_appear.ogg": "scorpio_appear", "scorpio_move.ogg": "scorpio", "spike_on.ogg": "spike",
    "spike_off.ogg": "spike_off", "stone_break.ogg": "crumble", "water_drop.ogg": "drip", "bat_start.ogg": "bat",
    "green_hand1.ogg": "green_hand", "green_hand2.ogg": "green_hand",
    # ambience and story
    "wind.ogg": "wind", "birds.ogg": "birds", "abs-cricket.ogg": "cricket", "snoring1.ogg": "snore",
    "snoring2.ogg": "snore", "abs-piano.ogg": "piano", "abs-z.ogg": "zzz", "abs-sleepy.ogg": "sleepy",
    # enemies
    "enemy1.ogg": "ghost", "enemy1_die.ogg": "die", "enemy1_attack.ogg": "whoosh", "enemy1_fire.ogg": "fireball",
    "enemy1_laser.ogg": "laser", "enemy1_laugh.ogg": "laugh", "enemy2.ogg": "ghost", "enemy2_die.ogg": "die",
    "enemy2_bomb.ogg": "small_boom", "enemy2_drift.ogg": "slip", "enemy2_shoot.ogg": "fireball",
    "enemy2_skate_drift.ogg": "slip", "enemy3.ogg": "ghost", "enemy3_die.ogg": "die",
    "enemy3_1_attack.ogg": "swish_high", "enemy3_freeze.ogg": "freeze", "enemy3_laugh.ogg": "laugh",
    "enemy3_sharp.ogg": "metal", "enemy3_teleport_start.ogg": "teleport", "enemy3_teleport_stop.ogg": "teleport_stop",
    "enemy4.ogg": "ghost", "enemy4_die.ogg": "die", "enemy5.ogg": "growl", "enemy5_1.ogg": "growl",
    "enemy5_attack.ogg": "whoosh", "enemy5_died.ogg": "crumble", "enemy5_laugh.ogg": "laugh",
    "enemy5_roll.ogg": "rolling_stone", "enemy5_step.ogg": "step", "enemy5_throw.ogg": "whoosh",
    "enemy6.ogg": "ghost", "enemy6_die.ogg": "die", "enemy7.ogg": "growl", "enemy7_die.ogg": "die",
    "enemy8.ogg": "growl", "enemy8_die.ogg": "die", "enemy8_attack_ice.ogg": "freeze", "enemy9.ogg": "growl",
    "enemy9_die.ogg": "die", "enemy10.ogg": "growl", "enemy_slip.ogg": "slip", "enemy_snow_appear.ogg": "scorpio_appear",
    "enemy_snow_attack.ogg": "whoosh", "gend.ogg": "boss", "gend_attacked.ogg": "hurt", "abs-boss1.ogg": "boss",
    "abs-boss-z.ogg": "boss", "abs-e3.ogg": "ghost", "abs-skel.ogg": "laugh", "abs-skel-p.ogg": "laugh",
}

# Sounds kept only as MP3: the game names them ".ogg" and the sound maps'
# fallback finds them.
MP3_SOUNDS = {"drip.mp3": "drip"}

# soundmap.csv: key, files, start offset, delay. The first rows are the
# sample game's original ones, then a row for every key the game plays by
# name (keys that are file names need no row: they are played as they are).
SOUND_MAP = [
    ("button", "button.ogg", 0, 0),
    ("hit", "hit1.ogg hit2.ogg hit3.ogg", 0, 0),
    ("finish", "finish.ogg", 0, 0.2),
    ("explosion", "explosion.ogg", 0, 0),
    ("hero_whip", "whip1.ogg whip2.ogg", 0.05, 0),
    ("item", "item.ogg", 0, 0),
] + [(key, files, 0, 0) for key, files in (
    # the hero
    ("hero_attacked", "hero_attacked.ogg"), ("hero_change_weapon", "hero_change_weapon.ogg"),
    ("hero_fireball", "hero_fireball.ogg"), ("hero_food", "hero_food.ogg"), ("hero_frozen", "hero_frozen.ogg"),
    ("hero_glue", "hero_glue.ogg"), ("hero_glue2", "hero_glue2.ogg"), ("hero_ice_break", "hero_ice_break.ogg"),
    ("hero_jump", "hero_jump.ogg"), ("hero_landing", "hero_landing.ogg"), ("hero_lantern", "hero_lantern.ogg"),
    ("hero_laser", "hero_laser.ogg"), ("hero_launch_fireball1", "hero_launch_fireball1.ogg"),
    ("hero_launch_fireball2", "hero_launch_fireball2.ogg"), ("hero_pant", "hero_pant.ogg"),
    ("hero_racket", "hero_racket.ogg"), ("hero_reload_water", "hero_reload_water.ogg"),
    ("hero_shoot_water", "hero_shoot_water.ogg"), ("hero_shoot_water_empty", "hero_shoot_water_empty.ogg"),
    ("hero_slip", "hero_slip.ogg"), ("hero_step1", "step1.ogg"), ("hero_step2", "step2.ogg"),
    ("hero_step1_water", "step1_water.ogg"), ("hero_step2_water", "step2_water.ogg"),
    ("hero_stomp", "hero_stomp.ogg"), ("hero_water_hit", "hero_water_hit.ogg"),
    # the level
    ("coin", "coin.ogg"), ("coin_blue", "coin_blue.ogg"), ("checkpoint", "checkpoint.ogg"),
    ("checkpoint_boss", "checkpoint_boss.ogg"), ("failed", "failed.ogg"), ("dead", "dead.ogg"),
    ("drop_item", "drop_item.ogg"), ("bonus_time", "bonus_time.ogg"), ("charge", "charge.ogg"),
    ("shield", "shield.ogg"), ("knife_stuck", "knife_stuck.ogg"), ("lava_burn", "lava_burn.ogg"),
    ("pendulum", "pendulum.ogg"), ("quake", "quake.ogg"), ("rolling_stone", "rolling_stone.ogg"),
    ("scorpio_appear", "scorpio_appear.ogg"), ("scorpio_move", "scorpio_move.ogg"), ("spike_on", "spike_on.ogg"),
    ("spike_off", "spike_off.ogg"), ("stone_break", "stone_break.ogg"), ("water_drop", "water_drop.ogg"),
    ("bat_start", "bat_start.ogg"), ("green_hand1", "green_hand1.ogg"), ("green_hand2", "green_hand2.ogg"),
    # the game's own short names for shared effects
    ("abs-boo", "abs-boo.ogg"), ("abs-boss-z", "abs-boss-z.ogg"), ("abs-boss1", "abs-boss1.ogg"),
    ("abs-bubble", "abs-bubble.ogg"), ("abs-buy", "abs-buy.ogg"), ("abs-cheers", "abs-cheers.ogg"),
    ("abs-chew", "abs-chew.ogg"), ("abs-cute1", "abs-cute1.ogg"), ("abs-cute2", "abs-cute2.ogg"),
    ("abs-double_coins", "abs-double_coins.ogg"), ("abs-drink", "abs-drink.ogg"), ("abs-drown", "abs-drown.ogg"),
    ("abs-e3", "abs-e3.ogg"), ("abs-fart", "abs-fart.ogg"), ("abs-gate", "abs-gate.ogg"),
    ("abs-pyuk", "abs-pyuk.ogg"), ("abs-quack", "abs-quack.ogg"), ("abs-robot2", "abs-robot2.ogg"),
    ("abs-sensor", "abs-sensor.ogg"), ("abs-skel", "abs-skel.ogg"), ("abs-skel-p", "abs-skel-p.ogg"),
    ("abs-slomo", "abs-slomo.ogg"), ("abs-spring", "abs-spring.ogg"), ("abs-switch", "abs-switch.ogg"),
    ("abs-tet", "abs-tet.ogg"), ("abs-ting", "abs-ting.ogg"), ("abs-unlock", "abs-unlock.ogg"),
    ("abs-vanish", "abs-vanish.ogg"), ("abs-vase1", "abs-vase1.ogg"), ("abs-vase2", "abs-vase2.ogg"),
    ("abs-whip", "abs-whip.ogg"), ("abs-whistle", "abs-whistle.ogg"),
    # the enemies
    ("enemy1", "enemy1.ogg"), ("enemy1_die", "enemy1_die.ogg"), ("enemy1_attack", "enemy1_attack.ogg"),
    ("enemy1_fire1", "enemy1_fire.ogg"), ("enemy1_fire2", "enemy1_fire.ogg"), ("enemy1_laser", "enemy1_laser.ogg"),
    ("enemy1_laugh", "enemy1_laugh.ogg"), ("enemy2", "enemy2.ogg"), ("enemy2_die", "enemy2_die.ogg"),
    ("enemy2_bomb", "enemy2_bomb.ogg"), ("enemy2_drift", "enemy2_drift.ogg"), ("enemy2_shoot", "enemy2_shoot.ogg"),
    ("enemy2_skate_drift", "enemy2_skate_drift.ogg"), ("enemy3", "enemy3.ogg"), ("enemy3_die", "enemy3_die.ogg"),
    ("enemy3_1_attack_1", "enemy3_1_attack.ogg"), ("enemy3_1_attack_2", "enemy3_1_attack.ogg"),
    ("enemy3_freeze", "enemy3_freeze.ogg"), ("enemy3_laugh", "enemy3_laugh.ogg"), ("enemy3_sharp", "enemy3_sharp.ogg"),
    ("enemy3_teleport_start", "enemy3_teleport_start.ogg"), ("enemy3_teleport_stop", "enemy3_teleport_stop.ogg"),
    ("enemy4", "enemy4.ogg"), ("enemy4_die", "enemy4_die.ogg"), ("enemy5", "enemy5.ogg"), ("enemy5_1", "enemy5_1.ogg"),
    ("enemy5_attack", "enemy5_attack.ogg"), ("enemy5_died", "enemy5_died.ogg"), ("enemy5_laugh", "enemy5_laugh.ogg"),
    ("enemy5_roll", "enemy5_roll.ogg"), ("enemy5_step", "enemy5_step.ogg"), ("enemy5_throw", "enemy5_throw.ogg"),
    ("enemy6", "enemy6.ogg"), ("enemy6_die", "enemy6_die.ogg"), ("enemy7", "enemy7.ogg"), ("enemy7_die", "enemy7_die.ogg"),
    ("enemy8", "enemy8.ogg"), ("enemy8_die", "enemy8_die.ogg"), ("enemy8_attack_ice", "enemy8_attack_ice.ogg"),
    ("enemy9", "enemy9.ogg"), ("enemy9_die", "enemy9_die.ogg"), ("enemy10", "enemy10.ogg"),
    ("enemy_slip", "enemy_slip.ogg"), ("enemy_snow_appear", "enemy_snow_appear.ogg"),
    ("enemy_snow_attack", "enemy_snow_attack.ogg"), ("gend", "gend.ogg"), ("gend_attacked", "gend_attacked.ogg"),
)]

# soundmap2.csv adds keys the first map lacks; a key already there keeps the
# first map's row ("button" stays button.ogg).
SOUND_MAP2 = [
    ("button", "button2.ogg", 0, 0),
    ("item_full", "item_full.ogg", 0, 0),
    ("hero_shield", "shield.ogg", 0, 0),
    ("hero_burnt", "burnt.ogg", 0, 0),
    ("enemy3_knife", "knife1.ogg knife2.ogg", 0, 0),
]

# Music loops: file -> (beats per minute, key root in Hz, minor?, wave of the lead, seconds at least).
# The title's loop is 80 bpm: a bar every 3 s, so the title's flashes (0, 3,
# 6 and 9 s into the track) fall on the bars, and it loops after 12 s.
MUSIC = {
    "intro.ogg": (80, 262, False, "square", 12), "level01.ogg": (128, 294, False, "square", 12),
    "level01_room.ogg": (96, 247, True, "triangle", 12), "boss2.ogg": (150, 220, True, "saw", 12),
    "finish.ogg": (132, 392, False, "square", 6), "maze.ogg": (140, 330, False, "triangle", 10),
    "abs-village.ogg": (80, 220, True, "triangle", 16), "abs-village1.ogg": (100, 262, False, "triangle", 16),
    "abs-castle.ogg": (90, 196, True, "saw", 12), "abs-dream.ogg": (70, 349, False, "sine", 14),
    "abs-forest.ogg": (104, 233, True, "triangle", 12), "abs-jail.ogg": (76, 208, True, "sine", 12),
    "abs-market.ogg": (118, 277, False, "square", 12), "abs-pool.ogg": (92, 311, False, "sine", 12),
    "abs-robot.ogg": (138, 185, True, "square", 10), "abs-sad.ogg": (66, 220, True, "sine", 14),
    "abs-stage7.ogg": (144, 165, True, "saw", 10), "abs-tower.ogg": (108, 175, True, "square", 12),
    "abs-colo.ogg": (120, 262, False, "square", 16),
    # level01's music zone over its last stretch, played once
    "level01_end.ogg": (160, 294, False, "saw", 8),
}


def music_loop(name, bpm, root, minor, lead_shape, seconds):
    """Four chords a bar each, repeated to the length: bass, chord, a seeded
    lead line and a simple beat; the loop ends on a bar line."""
    seed = zlib.crc32(name.encode())
    rng = random.Random(seed)
    beat = 60.0 / bpm
    bar = 4 * beat
    scale = [0, 2, 3, 5, 7, 8, 10] if minor else [0, 2, 4, 5, 7, 9, 11]
    progression = [0, 5, 3, 4] if minor else [0, 4, 5, 3]
    rng.shuffle(progression[1:])
    bars = max(4, int(math.ceil(seconds / bar / 4)) * 4)
    total = int(bars * bar * RATE)
    out = [0.0] * total

    def put(start, sound):
        s = int(start * RATE)
        for i, v in enumerate(sound):
            if s + i < total:
                out[s + i] += v

    for b in range(bars):
        degree = progression[b % 4]
        chord_root = root * 2 ** (scale[degree] / 12.0)
        third = root * 2 ** ((scale[(degree + 2) % 7] + (12 if degree + 2 >= 7 else 0)) / 12.0)
        fifth = root * 2 ** ((scale[(degree + 4) % 7] + (12 if degree + 4 >= 7 else 0)) / 12.0)
        start = b * bar
        for k in range(4):
            put(start + k * beat, tone(chord_root / 2, beat * 0.9, "triangle", 0.3, release=0.05))
        for f in (chord_root, third, fifth):
            put(start, tone(f, bar, "sine", 0.06, attack=0.05, release=0.2))
        for k in range(8):
            if rng.random() < 0.75:
                step = rng.choice((0, 2, 4, 7, 9)) if not minor else rng.choice((0, 3, 5, 7, 10))
                f = chord_root * 2 ** (step / 12.0) * 2
                put(start + k * beat / 2, tone(f, beat / 2 * 0.9, lead_shape, 0.09, release=0.04))
        for k in range(4):
            put(start + k * beat, tone(110, 0.08, "sine", 0.35, 45) if k % 2 == 0 else noise(0.06, 0.2, seed + b * 4 + k, 0.9, 0.9, 40))
            put(start + k * beat + beat / 2, noise(0.03, 0.1, seed + b * 8 + k, 0.95, 0.95, 60))
    return out


# ---------------------------------------------------------------- output

def write_wav(path, sound):
    peak = max(1e-9, max(abs(v) for v in sound))
    scale = 0.89 / peak if peak > 0.89 else 1.0
    pcm = array.array("h", (int(max(-1.0, min(1.0, v * scale)) * 32767) for v in sound))
    if sys.byteorder != "little":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def encode(sound, target, serial):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, sound)
        if target.endswith(".mp3"):
            subprocess.run(["lame", "--quiet", "-m", "m", "-b", "32", "--noreplaygain", wav, target], check=True)
        else:
            subprocess.run(["oggenc", "--quiet", "-q", "0", "-s", str(serial), "--discard-comments", "-o", target, wav],
                           check=True)


def write_csv(path, rows):
    with open(path, "w", encoding="utf-8", newline="") as f:
        for key, files, start, delay in rows:
            f.write(f"{key},{files},{start:g},{delay:g}\n")


def main():
    for tool in ("oggenc", "lame"):
        if not shutil.which(tool):
            sys.exit(f"gen_sounds: {tool} is missing (apt-get install vorbis-tools lame)")
    sounds_dir = os.path.join(RESOURCES, "sounds")
    musics_dir = os.path.join(RESOURCES, "musics")
    for folder in (sounds_dir, musics_dir):
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(folder):
            if name.endswith((".ogg", ".mp3")):
                os.remove(os.path.join(folder, name))
    for name, recipe in sorted({**SOUND_FILES, **MP3_SOUNDS}.items()):
        seed = zlib.crc32(name.encode()) & 0xFFFF
        encode(RECIPES[recipe](seed), os.path.join(sounds_dir, name), seed + 1)
    for name, (bpm, root, minor, shape, seconds) in sorted(MUSIC.items()):
        encode(music_loop(name, bpm, root, minor, shape, seconds), os.path.join(musics_dir, name),
               zlib.crc32(name.encode()) & 0xFFFF)
    write_csv(os.path.join(RESOURCES, "soundmap.csv"), SOUND_MAP)
    write_csv(os.path.join(RESOURCES, "soundmap2.csv"), SOUND_MAP2)
    size = sum(os.path.getsize(os.path.join(d, n)) for d in (sounds_dir, musics_dir) for n in os.listdir(d))
    print(f"gen_sounds: {len(SOUND_FILES) + len(MP3_SOUNDS)} sounds, {len(MUSIC)} music loops, {size // 1024} KiB")


if __name__ == "__main__":
    main()
