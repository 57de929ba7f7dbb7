#!/usr/bin/env python3
"""Writes the thirty boss sets as C++ tables (src/data/bosses_gen.cpp).

Deterministic: its own seeded generator, so a run always writes the same file. Run from
anywhere:  python3 tools/bossgen/gen_bosses.py [--report]

A boss is made in three steps:
1. The rig is written by hand per boss (left half; the right half mirrors it), the same way a
   designer lays pods and arms on a body: mounts, parts, the turret on each tip.
2. Paths, weapons and shot lists are built from figures (rings, fans, spirals, sweeps, aimed
   streams), sized to each boss's counts, escalating from phase 0 to phase 2.
3. A fitting pass meets the game-wide tallies (speeds, divisors, hit points, aimed guns) by
   choosing, row by row, among values each row's role allows.
Every figure below (FIGHT, RIGS, TARGETS, COLUMN_RANGES) is checked before the file is written.
"""
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
OUT = os.path.join(ROOT, 'src', 'data', 'bosses_gen.cpp')
sys.path.insert(0, os.path.join(ROOT, 'tools', 'common'))
from seeded import Rng  # noqa: E402


# ---------------------------------------------------------------------------------------------
# Design figures per boss.
# E L N: hp, phase1, phase2, delayStep, onStep, mounts, wp0, wp1, weps0, weps1, weps2, lists, rows
FIGHT = """
1 1 1 10000 5000 2500 0.3 0.3 4 1 3 3 2 6 4 37
1 1 2 15000 7500 3750 0.3 0.3 2 5 1 3 2 4 7 26
1 2 1 15000 7500 3750 0.3 0.3 6 2 5 3 3 3 6 30
1 2 2 30000 15000 7500 0.4 0.4 4 1 6 4 3 7 6 38
1 3 1 36000 18000 9000 0.4 0.4 6 5 6 1 3 7 5 13
1 3 2 30000 15000 7500 0.2 0.2 6 3 4 3 3 6 7 56
1 4 1 38000 19000 9500 0.4 0.4 6 2 4 4 3 5 5 13
1 4 2 50000 25000 12500 0 0 6 6 7 2 1 2 4 8
1 5 1 60000 30000 15000 0.5 0.5 2 5 4 3 3 5 4 11
1 5 2 120000 60000 30000 0.3 0.2 4 3 1 7 1 9 3 22
2 1 1 10000 5000 2500 0.4 0.4 2 1 3 3 1 5 4 15
2 1 2 15000 7500 3750 0.3 0.3 4 1 5 3 1 3 6 27
2 2 1 20000 10000 5000 0.3 0.3 4 1 10 2 3 5 4 14
2 2 2 24000 12000 6000 0.1 0.1 6 1 3 1 1 3 3 13
2 3 1 30000 15000 7500 0.3 0.3 2 1 8 4 2 3 5 42
2 3 2 30000 15000 7500 0.4 0.4 2 1 1 1 1 1 4 29
2 4 1 60000 30000 15000 0.1 0.1 6 1 4 1 1 3 5 34
2 4 2 50000 25000 12500 0.3 0.3 6 1 1 6 1 9 5 80
2 5 1 50000 25000 12500 0.5 0.5 2 6 2 2 1 5 7 14
2 5 2 120000 60000 30000 0.2 0.2 2 1 1 1 1 23 6 19
3 1 1 12000 6000 3000 0.2 0.1 2 1 2 2 1 7 4 16
3 1 2 15000 7500 3750 0.2 0.2 2 4 4 1 1 3 5 10
3 2 1 26000 13000 7500 0.2 0.2 10 1 6 1 1 5 4 9
3 2 2 16000 8000 4000 0 0 10 1 6 5 1 5 11 78
3 3 1 36000 18000 9000 0.2 0.2 2 1 4 1 2 5 5 14
3 3 2 40000 20000 10000 0.4 0.4 2 1 7 2 1 3 6 89
3 4 1 40000 20000 10000 0.3 0.3 2 1 1 1 1 6 4 36
3 4 2 66000 33000 16500 0.3 0.3 4 1 4 1 1 3 3 14
3 5 1 79000 39500 19750 0.2 0.2 2 1 5 3 1 10 4 38
3 5 2 120000 60000 30000 0.2 0.2 10 1 2 4 4 8 6 20
"""

# E L N: parts, fixed, chained, part circles, turrets, gun, laser, rocket, wing, healer
RIGS = """
1 1 1 4 4 0 14 4 2 0 2 0 0
1 1 2 4 4 0 28 4 2 0 2 0 0
1 2 1 6 6 0 6 6 6 0 0 0 0
1 2 2 6 4 2 4 4 4 0 0 0 0
1 3 1 6 6 0 34 6 4 0 2 0 0
1 3 2 6 6 0 38 6 3 2 1 0 0
1 4 1 8 6 2 40 6 2 0 0 2 2
1 4 2 8 6 2 38 6 4 0 2 0 0
1 5 1 4 2 2 14 2 0 2 0 0 0
1 5 2 12 4 8 76 12 12 0 0 0 0
2 1 1 2 2 0 2 2 2 0 0 0 0
2 1 2 4 4 0 26 4 2 2 0 0 0
2 2 1 4 4 0 4 4 0 0 4 0 0
2 2 2 6 6 0 26 6 2 0 4 0 0
2 3 1 4 2 2 2 2 2 0 0 0 0
2 3 2 8 4 4 4 4 4 0 0 0 0
2 4 1 6 6 0 6 6 6 0 0 0 0
2 4 2 6 6 0 6 6 0 0 4 0 2
2 5 1 2 2 0 12 2 0 0 0 0 2
2 5 2 24 12 12 12 12 4 4 2 0 2
3 1 1 4 4 0 28 4 2 0 2 0 0
3 1 2 2 2 0 10 2 2 0 0 0 0
3 2 1 10 10 0 50 10 8 2 0 0 0
3 2 2 20 10 10 30 10 8 0 2 0 0
3 3 1 2 2 0 10 2 2 0 0 0 0
3 3 2 6 6 0 30 6 2 2 2 0 0
3 4 1 6 2 4 22 6 4 0 2 0 0
3 4 2 8 4 4 26 6 0 6 0 0 0
3 5 1 8 4 4 4 4 0 0 4 0 0
3 5 2 12 10 2 34 12 10 0 0 0 2
"""

# The game-wide tallies the thirty fights are tuned to: how many waypoints, weapons and shot
# rows there are, how many fire every tick and fly at speed 3, how the rigs are built (fixed,
# chained, spinning, tough parts; turrets on pods and connectors) and how many guns aim.
TARGETS = dict(waypoints=181, weapons=298, lists=152, rows=865, divisor1=241, speed3=630,
               parts=208, fixed=150, chained=58, spinning=14, spin1=204, hp4000=134,
               turrets=166, onVisible=161, onPods=78, onConnectors=5, gunList0=64, gunAimed=36,
               rocketGap10=15)
KIND_ROWS = [20, 4, 22, 92, 18, 16, 12, 2, 4, 16, 2]

# Part kinds: tip length and hit circles (distances, hitRad).
PART_DATA = [
    (124, [0, 20, 40, 60, 80, 100, 120], 800),
    (90, [0, 20, 40, 60, 80, 90], 1250),
    (90, [0, 20, 40, 60, 80, 90], 800),
    (0, [0], 800),
    (67, [0, 15, 30, 45, 60, 67], 450),
    (50, [0, 15, 30, 45, 50], 450),
    (50, [0, 15, 30, 45, 50], 288),
    (50, [], 0),
    (100, [], 0),
    (150, [], 0),
    (250, [], 0),
]
POD = 3
CONNECTORS = (7, 8, 9, 10)

# Body circles by level and kind (the body clip is shared by the three episodes).
BODY = {
    (1, 1): [(0, 0, 2450), (0, 40, 2450), (-40, 40, 2450), (40, 40, 2450), (-65, 30, 1250), (65, 30, 1250)],
    (2, 1): [(0, 0, 4050), (-55, 0, 800), (55, 0, 800), (-65, -40, 800), (65, -40, 800)],
    (3, 1): [(0, 10, 5000), (-50, 10, 1250), (50, 10, 1250)],
    (4, 1): [(0, 0, 7200), (-60, 40, 1800), (60, 40, 1800), (-60, -10, 1800), (60, -10, 1800)],
    (5, 1): [(0, 0, 5000), (-60, -15, 1250), (60, -15, 1250)],
    (1, 2): [(0, 0, 7200), (-60, 0, 7200), (60, 0, 7200)],
    (2, 2): [(0, 0, 6050), (-50, 0, 6050), (50, 0, 6050)],
    (3, 2): [(0, 25, 7200), (0, -10, 7200)],
    (4, 2): [(40, 30, 11250), (-40, 30, 11250)],
    (5, 2): [(0, -20, 14450), (-80, -40, 3050), (80, -40, 3050)],
}

GUN, LASER, ROCKET, WING, PRIMARY, HEALER = range(6)
AIMED = (10, 11, 14)


# ---------------------------------------------------------------------------------------------
# Rigs. Each entry: left-half mounts, left-half parts, left-half turrets; the right half is the
# mirror (mount + n/2, rotation negated, parent rows shifted). Part: (kind, anchor, rot, spin)
# with anchor ('m', k) or ('p', row); spin 0 = keeps its rotation. Turret: (kind, part row).
# 'full' rigs are written whole (no mirror).
def F(kind, mount, rot, spin=0):
    return (kind, ('m', mount), rot, spin)


def C(kind, row, rot, spin=0):
    return (kind, ('p', row), rot, spin)


RIG_DESIGN = {
    (1, 1, 1): dict(mounts=[(-70, -10), (-60, 30)],
                    parts=[F(3, 0, 90), F(2, 1, 30)], turs=[(GUN, 0), (ROCKET, 1)]),
    (1, 1, 2): dict(mounts=[(-90, 10)],
                    parts=[F(0, 0, -35), F(0, 0, 10)], turs=[(GUN, 0), (ROCKET, 1)]),
    (1, 2, 1): dict(mounts=[(-80, -30), (-100, 10), (-50, 40)],
                    parts=[F(3, 0, 90), F(3, 1, 90), F(3, 2, 90)], turs=[(GUN, 0), (GUN, 1), (GUN, 2)]),
    (1, 2, 2): dict(mounts=[(-60, 0), (-110, -20)],
                    parts=[F(7, 0, 0, 1), F(3, 1, 90), C(3, 0, 90)], turs=[(GUN, 1), (GUN, 2)]),
    (1, 3, 1): dict(mounts=[(-70, 20), (-100, -10), (-40, 50)],
                    parts=[F(4, 0, -20), F(4, 1, 20), F(6, 2, -20)],
                    turs=[(GUN, 0), (GUN, 1), (ROCKET, 2)]),
    (1, 3, 2): dict(mounts=[(-80, 0), (-50, 30), (-110, -30)],
                    parts=[F(0, 0, -30), F(2, 1, 15), F(4, 2, 30)],
                    full_turs=[(LASER, 0), (GUN, 1), (GUN, 2), (LASER, 3), (GUN, 4), (ROCKET, 5)]),
    (1, 4, 1): dict(mounts=[(-60, 20), (-70, -20), (-40, 50)],
                    parts=[F(0, 0, -20), F(1, 1, -10), F(2, 2, -30), C(3, 0, 90)],
                    turs=[(GUN, 1), (HEALER, 2), (WING, 3)]),
    (1, 4, 2): dict(mounts=[(-55, 10), (-65, -20), (-45, 45)],
                    parts=[F(4, 0, -25), F(4, 1, 0), F(4, 2, -35), C(3, 0, 90)],
                    turs=[(GUN, 1), (GUN, 2), (ROCKET, 3)]),
    (1, 5, 1): dict(mounts=[(-70, 0)],
                    parts=[F(2, 0, 45), C(3, 0, 90)], turs=[(LASER, 1)]),
    (1, 5, 2): dict(mounts=[(-70, -10), (-60, 40)],
                    parts=[F(0, 0, -20), F(0, 1, -5), C(2, 0, -40), C(2, 1, -15), C(4, 2, -60), C(2, 0, -70)],
                    turs=[(GUN, 0), (GUN, 1), (GUN, 2), (GUN, 3), (GUN, 4), (GUN, 5)]),
    (2, 1, 2): dict(mounts=[(-80, 10), (-50, 40)],
                    parts=[F(0, 0, -30), F(2, 1, 10)], turs=[(LASER, 0), (GUN, 1)]),
    (2, 2, 1): dict(mounts=[(-90, -20), (-60, 30)],
                    parts=[F(3, 0, 90), F(3, 1, 90)], turs=[(ROCKET, 0), (ROCKET, 1)]),
    (2, 2, 2): dict(mounts=[(-60, 20), (-90, -20), (-110, 30)],
                    parts=[F(4, 0, 30), F(4, 1, 20), F(3, 2, 90)],
                    turs=[(ROCKET, 0), (ROCKET, 1), (GUN, 2)]),
    # Connectors hung from high above the body, reaching down past it: only an invisible part,
    # which has no hit circle at its pivot, can hang there and leave the rig below the HUD strip
    # where the entrance leaves the boss.
    (2, 3, 2): dict(mounts=[(-30, -140)],
                    parts=[F(9, 0, 30), F(10, 0, -10), C(3, 0, 90), C(3, 1, 90)],
                    turs=[(GUN, 0), (GUN, 3)]),
    (2, 4, 1): dict(mounts=[(-70, -30), (-100, 10), (-50, 40)],
                    parts=[F(3, 0, 90), F(3, 1, 90), F(3, 2, 90)], turs=[(GUN, 0), (GUN, 1), (GUN, 2)]),
    (2, 4, 2): dict(mounts=[(-80, -30), (-110, 10), (-60, 45)],
                    parts=[F(3, 0, 90), F(3, 1, 90), F(3, 2, 90)],
                    turs=[(ROCKET, 0), (ROCKET, 1), (HEALER, 2)]),
    # Arms held out level, so the rig lets the boss reach the bottom. Raised, each healer would
    # stand on top of its own arm, whose hit circles take the shots from below.
    (2, 5, 1): dict(mounts=[(-60, -10)], parts=[F(2, 0, 90)], turs=[(HEALER, 0)]),
    # The healers sit on the lowest pods, in the ship's line of fire; on the spinning connectors
    # they would circle behind the body for part of every turn. The fan opens from straight
    # down to level and the spinning arms start low, so while the boss waits where its entrance
    # leaves it no pod rises into the HUD strip.
    (2, 5, 2): dict(mounts=[(-20, -20)], mirror_spin=True,
                    parts=[F(9, 0, r) for r in (10, 30, 50, 70)] + [F(9, 0, 8, 1), F(9, 0, 98, 1)] +
                          [C(3, i, 90) for i in range(6)],
                    turs=[(HEALER, 6), (GUN, 7), (GUN, 8), (LASER, 9), (ROCKET, 10), (LASER, 11)]),
    (3, 1, 1): dict(mounts=[(-70, 10)],
                    parts=[F(0, 0, -30), F(0, 0, 20)], turs=[(GUN, 0), (ROCKET, 1)]),
    # A twin barrel hanging under the middle of the body: a rig narrow enough to reach the
    # field's sides.
    (3, 1, 2): dict(mounts=[(0, 90)], parts=[F(5, 0, 2)], turs=[(GUN, 0)], under=True),
    (3, 2, 1): dict(mounts=[(-60, 40), (-75, 15), (-90, -10), (-105, -35), (-120, 90)],
                    parts=[F(5, 0, -10), F(5, 1, 0), F(5, 2, 10), F(5, 3, 20), F(5, 4, -60)],
                    turs=[(GUN, 0), (GUN, 1), (GUN, 2), (GUN, 3), (LASER, 4)]),
    (3, 2, 2): dict(mounts=[(-60, 20), (-100, -10), (-130, 30), (-90, 60), (-224, -40)],
                    parts=[F(2, 0, 30)] + [F(3, k, 90) for k in (1, 2, 3, 4)] +
                          [C(3, 0, 90) for _ in range(5)],
                    turs=[(GUN, 1), (GUN, 2), (GUN, 3), (GUN, 4), (ROCKET, 5)]),
    (3, 3, 1): dict(mounts=[(-70, 10)], full_parts=[F(5, 0, 0, 5), F(5, 1, 0, -5)],
                    full_turs=[(GUN, 0), (GUN, 1)]),
    (3, 3, 2): dict(mounts=[(-60, 20)],
                    parts=[F(6, 0, 20), F(6, 0, 55), F(6, 0, 90)],
                    turs=[(GUN, 0), (LASER, 1), (ROCKET, 2)]),
    (3, 4, 1): dict(mounts=[(-70, 20)],
                    parts=[F(6, 0, 30), C(5, 0, 60), C(3, 0, 90)],
                    turs=[(GUN, 0), (GUN, 1), (ROCKET, 2)]),
    (3, 4, 2): dict(mounts=[(-80, 0), (-50, 40)],
                    parts=[F(1, 0, -40), F(6, 1, -10), C(3, 0, 90), C(3, 1, 90)],
                    full_turs=[(LASER, 0), (LASER, 4), (LASER, 1), (LASER, 2), (LASER, 6), (LASER, 3)]),
    # The pivots hang low enough that the spinning arms' tips clear the HUD strip all round.
    (3, 5, 1): dict(mounts=[(-40, 60)],
                    full_parts=[F(8, 0, 0, 1), F(8, 0, 90, 5), F(8, 1, 0, 1), F(8, 1, -90, -4),
                                C(3, 0, 90), C(3, 1, 90), C(3, 2, -90), C(3, 3, -90)],
                    full_turs=[(ROCKET, 0), (ROCKET, 5), (ROCKET, 2), (ROCKET, 7)]),
    # The healers hang on the outermost, lowest pods, open to the ship's fire from below.
    (3, 5, 2): dict(mounts=[(-70, 30), (-80, 0), (-90, -40), (-120, 50), (-110, 40)],
                    parts=[F(0, 0, -30), F(2, 1, -45), F(3, 2, 90), F(3, 3, 90), F(3, 4, 90), C(3, 0, 90)],
                    turs=[(GUN, 0), (GUN, 1), (GUN, 2), (HEALER, 3), (GUN, 4), (GUN, 5)]),
}


# Half-width of each body's drawn hull: a mount inside it would hide its part under the body.
HULL_HALF = {(1, 1): 100, (2, 1): 86, (3, 1): 84, (4, 1): 96, (5, 1): 88,
             (1, 2): 134, (2, 2): 112, (3, 2): 70, (4, 2): 122, (5, 2): 150}


def clear_of_hull(left, hw):
    """Pushes the left-half mounts out to the hull's edge, keeping their spread."""
    edge = hw + 6
    near = min(-x for x, _ in left)
    far = max(-x for x, _ in left)
    if near >= edge:
        return list(left)
    span = max(1, far - near)
    room = min(span, 224 - edge)
    return [(-(edge + round((-x - near) * room / span)), y) for x, y in left]


def mirror_rig(d, hw):
    fixed = [p for p in d.get('full_parts', d.get('parts', [])) if p[1][0] == 'm']
    hidden = all(p[0] in CONNECTORS for p in fixed)  # invisible anyway: stays near the centre
    # A rig hung under the body is seen below the hull, whatever its width.
    left = list(d['mounts']) if hidden or d.get('under') else clear_of_hull(d['mounts'], hw)
    mounts = list(left) + [(-x, y) for (x, y) in left]
    half = len(left)
    if 'full_parts' in d:
        parts = list(d['full_parts'])
    else:
        lp = d['parts']
        parts = list(lp)
        # A true mirror turns its spinning parts the other way; otherwise both sides turn alike.
        turn = -1 if d.get('mirror_spin') else 1
        for (kind, (tag, a), rot, spin) in lp:
            if tag == 'm':
                parts.append((kind, ('m', a + half), -rot, turn * spin))
            else:
                parts.append((kind, ('p', a + len(lp)), -rot, turn * spin))
    if 'full_turs' in d:
        turs = list(d['full_turs'])
    else:
        n = len(d['parts'])
        turs = list(d['turs']) + [(k, r + n) for (k, r) in d['turs']]
    return mounts, parts, turs


# ---------------------------------------------------------------------------------------------
# Figures of fire.
WIDTHS = [5, 10, 30, 60, 90, 180, 270, 360]
COUNTS = [1, 2, 3, 4, 6, 12, 18, 36, 72]


def pattern(a, wi, ni):
    a %= 60
    if a == 59 and wi == 7 and ni > 2:
        a = 58
    return (a * 8 + wi) * 9 + ni


def down_fan(wi, ni):
    """A fan whose middle points straight down."""
    w, n = WIDTHS[wi], COUNTS[ni]
    start = 90 - w * (n - 1) / (2 * n)
    return pattern(int(round(start / 6.0)), wi, ni)


def figure_rows(rng, kind, size, level):
    """Rows (shotDelay, shotPattern, bulletGfx, sideOffset, fwdOffset, shotSpeed)."""
    rows = []
    gfx = rng.int(0, 29)
    if kind == 'ring':
        for i in range(size):
            a = rng.int(0, 59) if i == 0 else (rows[-1][1] // 72 + 3) % 60
            rows.append((rng.choice([10, 15, 20, 25]) if i == 0 else rng.choice([4, 6, 8]),
                         pattern(a, 7, rng.choice([4, 5, 5, 6])), gfx, 0, 0, 3))
    elif kind == 'fan':
        for i in range(size):
            rows.append((rng.choice([8, 12, 16, 20]), down_fan(rng.choice([3, 4, 5]), rng.choice([2, 3, 4, 5])),
                         gfx, 0, rng.choice([0, 8, 16]), 3))
    elif kind == 'spiral':
        a, step = rng.int(0, 59), rng.choice([1, 2, 3, -1, -2])
        ni = rng.choice([2, 3, 4])
        for i in range(size):
            rows.append((rng.choice([10, 15]) if i == 0 else rng.choice([2, 3, 4]),
                         pattern(a + i * step, 7, ni), gfx, 0, 0, 3))
    elif kind == 'sweep':
        a0 = rng.choice([5, 8, 10])
        span = 30 - 2 * a0
        for i in range(size):
            k = i % (2 * span) if span > 0 else 0
            a = a0 + (k if k < span else 2 * span - k)
            rows.append((rng.choice([10, 20]) if i == 0 else rng.choice([1, 2, 3]),
                         pattern(a, rng.choice([0, 1]), rng.choice([0, 1, 2])), gfx,
                         rng.choice([-16, 0, 16]), 0, 3))
    elif kind == 'aimed':
        for i in range(size):
            side = 8 if i % 2 == 0 else -8
            rows.append((rng.choice([12, 20, 25]) if i == 0 else rng.choice([1, 4, 6]),
                         pattern(rng.int(0, 59), rng.choice([2, 3]), rng.choice([0, 1, 2])), gfx,
                         side, side, 3))
    return rows


BEHAVIOUR_FOR = {
    'ring': [0, 1, 2, 3, 5, 6, 12, 13, 15, 16],
    'fan': [0, 1, 4, 6, 8, 9, 15],
    'spiral': [0, 7, 8, 9, 2],
    'sweep': [0, 7, 13, 12],
    'aimed': [10, 11, 14],
}


def list_sizes(n_lists, n_rows):
    small = [3, 2, 1, 2, 3, 1, 2, 1, 3, 2, 1]
    sizes = [small[i % len(small)] for i in range(n_lists)]
    while sum(sizes) > n_rows:
        i = max(range(n_lists), key=lambda k: sizes[k])
        sizes[i] -= 1
    extra = n_rows - sum(sizes)
    i = 1 if n_lists > 1 else 0
    while extra > 0:
        take = min(extra, 57 - sizes[i])
        sizes[i] += take
        extra -= take
        i = (i + 1) % n_lists
    return sizes


def list_kind(size, index, has_guns):
    if index == 0 and has_guns:
        return 'aimed'
    if size >= 16:
        return 'spiral' if index % 2 else 'sweep'
    if size >= 4:
        return ['spiral', 'ring', 'sweep'][index % 3]
    return ['fan', 'ring', 'fan', 'aimed'][index % 4]


# ---------------------------------------------------------------------------------------------
# Where the rig stands. The game cuts tips and circle centres to whole pixels toward zero.
FIELD_W, FIELD_H = 500, 600
HUD_STRIP = 47  # the HUD's top strip covers y 0..46
EDGE = 8        # turrets and circle centres keep this far inside the field and below the strip


def spins(parts, shake=0):
    # The rotations a rig takes: a spinning part sweeps the whole turn, and the break-up's
    # shaking turns every other part up to `shake` degrees either way.
    turning = [i for i, p in enumerate(parts) if p[4] == p[5]]
    turns = [{i: parts[i][3] + (1 if parts[i][6] > 0 else -1) * a for i in turning}
             for a in range(0, 360, 5)] if turning else [{}]
    if not shake:
        return turns
    still = [i for i in range(len(parts)) if i not in turning]
    return [{**t, **{i: parts[i][3] + d for i in still}} for t in turns for d in (-shake, 0, shake)]


def rig(s, bx, by, rots):
    # The part tips and the part hit circles (x, y, hitRad) with the boss at (bx, by).
    parts, mounts = s['parts'], s['mounts']
    tips, circles = [], []
    for i, p in enumerate(parts):
        kind, on_boss, anchor, rot = p[0], p[1], p[2], rots.get(i, p[3])
        if on_boss:
            px, py = bx + mounts[anchor][0], by + mounts[anchor][1]
        else:
            px, py = tips[anchor]
        a = math.radians(rot + 90)
        c, sn = math.cos(a), math.sin(a)
        tip, dists, rad = PART_DATA[kind]
        tips.append((int(px + tip * c), int(py + tip * sn)))
        circles += [(int(px + d * c), int(py + d * sn), rad) for d in dists]
    return tips, circles


def rig_points(s, bx, by, rots):
    # Every turret and hit-circle centre of the rig with the boss at (bx, by).
    tips, circles = rig(s, bx, by, rots)
    return [(x, y) for x, y, _ in circles] + [tips[t[1]] for t in s['turs']]


TURRET_RAD = 2 * 49 * 49  # the game's turret hit threshold, r² + r²


def healer_openings(s, bx, by, rots):
    # Per healer, the columns of its reach (99 px wide) through which a shot rising straight up
    # meets it before a body or part circle takes the shot (the game tests turrets first).
    tips, circles = rig(s, bx, by, rots)
    circles += [(bx + dx, by + dy, rad) for dx, dy, rad in BODY[s['key'][1:]]]

    def entry(x, cx, cy, rad):
        r2, dx = rad / 2.0, x - cx
        return cy + math.sqrt(r2 - dx * dx) if dx * dx <= r2 else -1e9
    out = []
    for t in s['turs']:
        if t[0] != HEALER:
            continue
        hx, hy = tips[t[1]]
        out.append(((hx, hy), sum(1 for x in range(hx - 49, hx + 50)
                                  if entry(x, hx, hy, TURRET_RAD) >= max(entry(x, cx, cy, r) for cx, cy, r in circles))))
    return out


HEALER_OPEN = 50  # of the 99 columns of a healer's reach, those a rising shot must get through


def on_field(x, y):
    return EDGE <= x <= FIELD_W - EDGE and HUD_STRIP + EDGE <= y <= FIELD_H - EDGE


def window(s, shake=0):
    # The boss centres at which the whole rig is on the field: x0, x1, y0, y1 (inclusive).
    pts = [p for r in spins(s['parts'], shake) for p in rig_points(s, 0, 0, r)]
    xs, ys = [x for x, _ in pts], [y for _, y in pts]
    return (EDGE - min(xs) + 1, FIELD_W - EDGE - max(xs) - 1,
            HUD_STRIP + EDGE - min(ys) + 1, FIELD_H - EDGE - max(ys) - 1)


def inside(w, p):
    return w[0] <= p[0] <= w[1] and w[2] <= p[1] <= w[3]


# ---------------------------------------------------------------------------------------------
# Flights, as the game flies them: a flight makes whole steps only, so it stops up to one step
# short of its waypoint, and the boss rests where its last step left it.
ENTRANCE = (250.0, 100.0)  # where every entrance leaves the boss
SPEEDS = (3, 6)            # px per tick along list 0 (phases 0 and 1) and list 1 (phase 2)
LEAST_MOVE = 40            # the least flight a player sees as the boss moving
# Part passes from the rig's making to the first tick of the fight, by kind: a mini boss in a
# level and in the rush, a main boss. A spinning part has turned this far when the fight starts.
READY_PASSES = {1: (95, 194), 2: (252,)}
# Degrees either way the break-up's shaking may turn a part while the boss patrols list 0.
BREAKUP_SHAKE = 30


def fly(path, start, speed, step=1):
    """Yields the boss's centre at each tick's part pass and whether a flight starts after it,
    as the boss pass flies: wait out the waypoint, then whole steps toward the next one."""
    x, y = start
    pos, waited, vx, vy, steps, flown = 0, 0, 0.0, 0.0, 0, 0
    while True:
        leaving = waited >= path[pos][2]
        yield (x, y), leaving
        if leaving:
            waited, pos = 0, (pos + 1) % len(path)
            dx, dy = path[pos][0] - x, path[pos][1] - y
            d = math.sqrt(dx * dx + dy * dy)
            vx, vy = (dx / d * speed, dy / d * speed) if d > 0 else (0.0, 0.0)
            steps, flown = int(d / speed), 0
        elif flown >= steps:
            waited += step
        else:
            x, y = x + vx, y + vy
            flown += 1


def rests(path, start, speed, flights, step=1):
    """The points the boss leaves, one per flight, the first being start."""
    out = []
    for at, leaving in fly(path, start, speed, step):
        if leaving:
            out.append(at)
            if len(out) > flights:
                return out


def moves(points):
    return [math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(points, points[1:])]


def short_moves(s):
    """Flights that move the boss less than a player sees: list 0 from the entrance, the
    break-up's restart from every rest toward waypoint 1, and list 1 from every rest of
    list 0. A one-point list holds the boss on its point once it is there."""
    p0, p1 = s['path']
    least = least_move(s['key'])
    out = []
    r0 = rests(p0, ENTRANCE, SPEEDS[0], 3 * len(p0) + 1)
    for i, d in enumerate(moves(r0)):
        if d < least and (i == 0 or len(p0) > 1):
            out.append(('list 0', r0[i], d))
    for r in set(r0[1:]):
        d = moves(rests(p0, r, SPEEDS[0], 1))[0]
        if 0 < d < least:
            out.append(('break-up', r, d))
        r1 = rests(p1, r, SPEEDS[1], 2 * len(p1) + 1, 2)
        for i, d in enumerate(moves(r1)):
            if d < least and (i == 0 or len(p1) > 1):
                out.append(('list 1', r1[i], d))
    return out


def entrance_off(s):
    """Turrets and circles off the field from the first tick of the fight until the boss leaves
    its first waypoint, with spinning parts at the angles they stand at after each entrance."""
    parts, p0 = s['parts'], s['path'][0]
    turning = [i for i, p in enumerate(parts) if p[4] == p[5]]
    off = []
    for passes in READY_PASSES[s['key'][2]]:
        left = 0
        for tick, (at, leaving) in enumerate(fly(p0, ENTRANCE, SPEEDS[0]), 1):
            rots = {i: parts[i][3] + parts[i][6] * (passes + tick) for i in turning}
            off += [(passes + tick, at, p) for p in rig_points(s, at[0], at[1], rots) if not on_field(*p)]
            left += leaving
            if left == 2:
                break
    return off


def least_move(key):
    # Episode 2 level 1's mini boss keeps its hand-made paths: its first flight is 24 px.
    return 24 if key == HAND_MADE else LEAST_MOVE


# ---------------------------------------------------------------------------------------------
# Paths: list 0 patrols the upper field, list 1 (phase 2) ranges over the whole of it, each
# within the centres that keep the boss's rig on the field.
def band(lo, hi, w0, w1, least=40):
    lo, hi = max(lo, w0), min(hi, w1)
    if hi < lo + least:  # the rig pushes the patrol out of its band: patrol where it fits
        lo = max(w0, min(lo, w1 - least))
        hi = min(w1, lo + least)
    return lo, hi


def make_path(rng, count, lo_x, hi_x, lo_y, hi_y):
    if count == 1:
        # A post off the middle line or low enough that the flight to it is seen.
        x = rng.int(max(lo_x, 190), min(hi_x, 310))
        return [(x, rng.int(lo_y, hi_y), 30)]
    if hi_x - lo_x < 80:  # a wide rig patrols up and down its narrow strip
        return [(rng.int(lo_x, hi_x), rng.int(lo_y, hi_y), 30) for _ in range(count)]
    # Alternate sides of the field, closing in toward the middle, so each leg crosses it.
    pts = []
    for i in range(count):
        depth = (i // 2) / float(count // 2 + 1)
        reach = (hi_x - lo_x) * depth * 0.5
        x = int(lo_x + reach) if i % 2 == 0 else int(hi_x - reach)
        pts.append((x, rng.int(lo_y, hi_y), 30))
    return pts


# Episode 2 level 1's mini boss is made by hand, row by row, and copied as it stands; so is
# the spinning rig of episode 2 level 3's mini boss (CONNECTOR_*).
HAND_MADE = (2, 1, 1)
HAND_MADE_ROW = dict(mounts=[(-142, -32), (142, -32)])
HAND_MADE_PATH = [[(250, 126, 30)], [(64, 64, 30), (426, 68, 30), (254, 254, 30)]]
HAND_MADE_WEPS = [[(1, 1, 1, 0, 0), (1, 1, 0, 40, 0), (1, 1, 2, -40, 0)],
                  [(1, 3, 0, 0, 0)],
                  [(2, 0, 14, 0, 0), (1, 1, 8, 0, 0), (1, 2, 4, 0, 0), (1, 1, 8, 0, 0), (1, 0, 14, 0, 0)]]
HAND_MADE_SHOTS = [[(8, 1260, 0, 8, 8, 3), (1, 1260, 0, -8, -8, 3), (25, 1260, 5, 0, 0, 3)],
                   [(8, p, 21, 0, 0, 3) for p in (1433, 1721, 1433, 1145, 857, 569, 857, 1145)],
                   [(6, 2085, 11, 0, 0, 3), (6, 1941, 11, 0, 0, 3)],
                   [(20, 2084, 6, 0, 16, 3), (6, 1940, 6, 0, 16, 3)]]
HAND_MADE_PARTS = [(3, True, 0, 90, 90, 100, -1, 2500), (3, True, 1, -90, -90, -100, -1, 4000)]
HAND_MADE_TURS = [(0, 1, 1500, 80, 30, (0, 10)), (0, 0, 1500, 90, 30, (0, 10))]
CONNECTOR_SET = (2, 3, 1)
# Its pivot hangs under the body and its arms start nearly opposite, so both pods stand below
# the HUD strip while it waits where its entrance leaves it, in a level and in the rush alike.
CONNECTOR_MOUNTS = [(0, 90), (0, 90)]
CONNECTOR_PARTS = [(9, True, 0, 84, 84, 84, -1, 5000), (9, True, 1, -110, -110, -110, -1, 5000),
                   (3, False, 0, 90, 90, 100, -1, 5000), (3, False, 1, -90, -90, -100, -1, 5000)]
CONNECTOR_TURS = [(0, 2, 3000, 70, 300, (0, 6)), (0, 1, 2500, 80, 300, (0, 6))]


def parse(text):
    out = {}
    for line in text.strip().splitlines():
        v = line.split()
        out[(int(v[0]), int(v[1]), int(v[2]))] = [float(x) if '.' in x else int(x) for x in v[3:]]
    return out


def build():
    fight, rigs = parse(FIGHT), parse(RIGS)
    rng = Rng(0xB055)
    sets = {}
    for key in sorted(fight):
        e, l, n = key
        hp, p1, p2, ds, os_, nm, w0, w1, q0, q1, q2, nl, nr = fight[key]
        name = 'Mini Boss' if n == 1 else ('Last Boss' if l == 5 else 'Main Boss')
        s = dict(key=key, hp=hp, p1=p1, p2=p2, ds=ds, on=os_, name=name)
        # ---- rig
        if key == HAND_MADE:
            s['mounts'] = HAND_MADE_ROW['mounts']
            s['parts'] = [list(p) for p in HAND_MADE_PARTS]
            s['turs'] = [list(t[:5]) + [list(t[5])] for t in HAND_MADE_TURS]
            s['locked'] = True
        elif key == CONNECTOR_SET:
            s['mounts'] = CONNECTOR_MOUNTS
            s['parts'] = [list(p) for p in CONNECTOR_PARTS]
            s['turs'] = [list(t[:5]) + [list(t[5])] for t in CONNECTOR_TURS]
            s['lockedRig'] = True
        else:
            mounts, parts, turs = mirror_rig(RIG_DESIGN[key], HULL_HALF[(l, n)])
            s['mounts'] = mounts
            rows = []
            for (kind, (tag, a), rot, spin) in parts:
                side = -1 if rot < 0 else 1
                if rot > 90:  # same heading, kept inside the table's range
                    rot -= 360
                if spin:
                    rows.append([kind, tag == 'm', a, rot, rot, rot, spin, 4000])
                else:
                    rows.append([kind, tag == 'm', a, rot, rot, 100 * side, -1, 4000])
            s['parts'] = rows
            s['turs'] = [[k, r, 0, 0, 0, []] for (k, r) in turs]
        assert len(s['mounts']) == nm, key
        # ---- paths
        if key == HAND_MADE:
            s['path'] = HAND_MADE_PATH
        else:
            # List 0 leaves the parts room to shake in the break-up; in phase 2 they are dead.
            x0, x1, y0, y1 = window(s, BREAKUP_SHAKE)
            X0, X1, Y0, Y1 = window(s)
            assert x0 <= 250 <= x1 and y0 <= y1, (key, 'the rig is wider than the field')
            for _ in range(5000):  # until every flight is one a player sees
                s['path'] = [make_path(rng, w0, *band(60, 440, x0, x1), *band(70, 170 if x1 - x0 >= 80 else 220, y0, y1)),
                             make_path(rng, w1, *band(40, 460, X0, X1), *band(40, 300, Y0, Y1))]
                if not path_faults(s):
                    break
        # ---- shot lists
        has_guns = any(t[0] == GUN for t in s['turs'])
        if key == HAND_MADE:
            s['shots'] = [list(r) for r in HAND_MADE_SHOTS]
            s['kinds'] = ['aimed', 'ring', 'fan', 'fan']
        else:
            sizes = list_sizes(nl, nr)
            kinds = [list_kind(sz, i, has_guns) for i, sz in enumerate(sizes)]
            s['shots'] = [figure_rows(rng, k, sz, l) for k, sz in zip(kinds, sizes)]
            s['kinds'] = kinds
        # ---- weapons: phase lists grow from the light lists to the heavy ones
        if key == HAND_MADE:
            s['weps'] = [[list(w) for w in ph] for ph in HAND_MADE_WEPS]
        else:
            counts = [q0, q1, q2]
            total = sum(counts)
            first = 1 if (has_guns and total < nl) else 0
            order = list(range(first, nl))
            # Each phase deals round a window of lists, light ones early and heavy ones late;
            # a list no window reached replaces a repeat, so every list is played.
            order.sort(key=lambda k: (len(s['shots'][k]), k))
            m = len(order)
            wins = [order[:max(1, (m + 1) // 2)], order[m // 4:max(m // 4 + 1, (3 * m + 3) // 4)], order[m // 3:]]
            phases = [[w[(j + ph) % len(w)] for j in range(c)] for ph, (w, c) in enumerate(zip(wins, counts))]
            used = {k for ph in phases for k in ph}
            for x in [k for k in order if k not in used]:
                for ph in ([2, 1, 0] if order.index(x) >= m // 2 else [0, 1, 2]):
                    seen, hit = {}, None
                    flat = [k for q in phases for k in q]
                    for j, k in enumerate(phases[ph]):
                        if flat.count(k) > 1:
                            hit = j
                    if hit is not None:
                        phases[ph][hit] = x
                        break
            picks = [k for ph in phases for k in ph]
            weps, at = [], 0
            for ph, c in enumerate(counts):
                lst = []
                for j in range(c):
                    k = picks[at]
                    at += 1
                    bt = rng.choice(BEHAVIOUR_FOR[s['kinds'][k]])
                    mdx = 0 if j % 3 != 1 else rng.choice([-40, 40, 20, -20, 60, -60, 80])
                    mdy = 0 if j % 4 != 2 else rng.choice([20, 40, -20, 60, -60])
                    lst.append([1, k, bt, mdx, mdy])
                weps.append(lst)
            s['weps'] = weps
        sets[key] = s
    fit(sets, rng)
    return sets


def fit(sets, rng):
    keys = sorted(sets)
    free = [k for k in keys if not sets[k].get('locked')]
    # Waypoint extremes: one list 0 reaches each edge of its band, one list 1 reaches its edges.
    def setpt(k, li, pi, x=None, y=None):
        p = list(sets[k]['path'][li][pi])
        if x is not None: p[0] = x
        if y is not None: p[1] = y
        sets[k]['path'][li][pi] = tuple(p)
    # The narrow twin barrel reaches the field's sides and top; the level arms the bottom.
    setpt((3, 1, 2), 0, 0, x=48, y=64)
    setpt((3, 1, 2), 0, 1, x=465)
    setpt((3, 1, 2), 1, 0, x=22, y=16)
    setpt((3, 1, 2), 1, 1, x=488)
    setpt((2, 5, 1), 0, 3, y=386)
    # Below the ship it is out of reach: between its dives it climbs to the top of its band.
    setpt((2, 5, 1), 1, 0, y=70)
    setpt((2, 5, 1), 1, 1, y=588)
    # Part hit points: 4000 is the rule; the arms of the late bosses are tougher and a few pods
    # of the first level softer.
    rows = [(k, i) for k in keys for i in range(len(sets[k]['parts']))
            if not sets[k].get('locked') and not sets[k].get('lockedRig')]
    have = sum(1 for k in keys for p in sets[k]['parts'] if p[7] == 4000)
    need_off = have - TARGETS['hp4000']
    soft = [(k, i) for (k, i) in rows if k[1] == 1 and sets[k]['parts'][i][0] == POD][:4]
    tough = [ki for ki in rows if ki not in soft]
    tough.sort(key=lambda ki: (-ki[0][1], -ki[0][2], -PART_DATA[sets[ki[0]]['parts'][ki[1]][0]][0], ki))
    for j, (k, i) in enumerate(soft):
        sets[k]['parts'][i][7] = 1000 if j == 0 else 2000 if k[2] == 1 else 3000
    for (k, i) in tough[:need_off - len(soft)]:
        p = sets[k]['parts'][i]
        t = 5000 + 1000 * (k[1] - 1) + (1000 if k[2] == 2 else 0) + (500 if PART_DATA[p[0]][0] > 60 else 0)
        p[7] = min(10000, t)
    # Turrets: kind parameters and times by level.
    guns = []
    rockets = []
    for k in keys:
        s = sets[k]
        if s.get('locked') or s.get('lockedRig'):
            continue
        lvl, main = k[1], k[2] == 2
        nl = len(s['shots'])
        for ti, t in enumerate(s['turs']):
            kind = t[0]
            pair = ti % max(1, len(s['turs']) // 2)
            r = Rng(1000 * k[0] + 100 * k[1] + 10 * k[2] + pair)
            if kind == GUN:
                t[2] = min(5500, 1000 + 500 * lvl + (500 if main else 0) + 250 * (pair % 3))
                t[3] = r.int(60, 190) - 10 * lvl
                t[4] = r.int(30, 90) + 20 * lvl
                t[5] = [0, 0]
                guns.append((k, ti, pair, nl))
            elif kind == LASER:
                t[2] = min(6000, 1500 + 700 * lvl + (500 if main else 0))
                t[3] = r.int(60, 150)
                t[4] = r.int(90, 165)
                t[5] = [0, 90, 0.5]
            elif kind == ROCKET:
                t[2] = min(4000, 800 + 500 * lvl + (300 if main else 0))
                t[3] = r.int(40, 140)
                t[4] = r.int(40, 140)
                t[5] = [r.int(3, 30), r.choice([2, 3, 4])]
                rockets.append(t)
            elif kind == WING:
                t[2], t[3], t[4], t[5] = 1000, 100 if ti < len(s['turs']) // 2 else 145, 300, [0]
            elif kind == HEALER:
                t[2] = 1000 if lvl < 4 else 5000
                t[3] = r.int(30, 90)
                t[4] = r.int(60, 100)
                t[5] = [0]
    # Gun lists: most guns play list 0 (the aimed burst); the later pairs play other lists.
    locked_guns = sum(1 for k in keys if sets[k].get('locked') or sets[k].get('lockedRig')
                      for t in sets[k]['turs'] if t[0] == GUN)
    nonzero = (len(guns) + locked_guns) - TARGETS['gunList0']
    cands = sorted(guns, key=lambda g: (-g[2], -g[0][1], g[0], g[1]))
    changed = 0
    for (k, ti, pair, nl) in cands:
        if changed >= nonzero:
            break
        if nl < 2 or k == (2, 3, 2):  # its weapons leave list 0 to the guns
            continue
        lst = min(7, 1 + (pair + k[1]) % (nl - 1))
        sets[k]['turs'][ti][5][0] = lst
        changed += 1
    # the widest set's outer guns play list 7
    s322 = sets[(3, 2, 2)]
    for t in s322['turs']:
        if t[0] == GUN and t[5][0] != 0:
            t[5][0] = 7
            break
    # Gun behaviours: aimed on guns playing list 0 first, plain or slowed ones on the rest.
    locked_aimed = sum(1 for k in keys if sets[k].get('locked') or sets[k].get('lockedRig')
                       for t in sets[k]['turs'] if t[0] == GUN and t[5][1] in AIMED)
    want = TARGETS['gunAimed'] - locked_aimed
    plain = [0, 1, 2, 4, 6]
    gsorted = sorted(guns, key=lambda g: (sets[g[0]]['turs'][g[1]][5][0] != 0, g[0][1], g[0], g[2], g[1]))
    for idx, (k, ti, pair, nl) in enumerate(gsorted):
        t = sets[k]['turs'][ti]
        t[5][1] = (14 if pair % 2 else 10) if idx < want else plain[(pair + k[1]) % len(plain)]
    # Rocket gaps: a gap of 10 is the usual rhythm.
    for i, t in enumerate(rockets):
        if i < TARGETS['rocketGap10']:
            t[5][0] = 10
        elif t[5][0] == 10:
            t[5][0] = 12
    rockets[-1][5][0] = 40
    rockets[-2][5][0] = 2
    # Divisors: long lists of the phase-2 weapons and slow rings tick slower.
    weps = [(k, ph, j) for k in free for ph in range(3) for j in range(len(sets[k]['weps'][ph]))]
    have1 = sum(1 for k in keys for ph in sets[k]['weps'] for w in ph if w[0] == 1)
    need = have1 - TARGETS['divisor1']
    weps.sort(key=lambda x: (-len(sets[x[0]]['shots'][sets[x[0]]['weps'][x[1]][x[2]][1]]), -x[1], x))
    divs = [2, 3, 2, 4, 5, 2, 3, 2, 4]
    for i, (k, ph, j) in enumerate(weps[:need]):
        sets[k]['weps'][ph][j][0] = divs[i % len(divs)]
    # Two slow pulses: a weapon that alone plays a one-row list fires it every 8 or 20 ticks.
    def sole(k, lst):
        users = [w for ph in sets[k]['weps'] for w in ph if w[1] == lst]
        guns = [t for t in sets[k]['turs'] if t[0] == GUN and t[5][0] == lst]
        return len(users) == 1 and not guns
    slow = [(k, ph, j) for (k, ph, j) in weps[need:]
            if len(sets[k]['shots'][sets[k]['weps'][ph][j][1]]) == 1 and sole(k, sets[k]['weps'][ph][j][1])]
    for n, (d, (k, ph, j)) in enumerate(zip([8, 20], slow)):
        w = sets[k]['weps'][ph][j]
        w[0] = d
        r = list(sets[k]['shots'][w[1]][0])
        r[0] = 1
        sets[k]['shots'][w[1]][0] = tuple(r)
        back = weps[need - 1 - n]
        sets[back[0]]['weps'][back[1]][back[2]][0] = 1

    # Speeds: spirals and sweeps fly slower, fans and rings of the late levels faster.
    allrows = [(k, li, ri) for k in free for li in range(len(sets[k]['shots']))
               for ri in range(len(sets[k]['shots'][li]))]
    have3 = sum(1 for k in keys for lst in sets[k]['shots'] for r in lst if r[5] == 3)
    need = have3 - TARGETS['speed3']
    allrows.sort(key=lambda x: (-x[0][1], sets[x[0]]['kinds'][x[1]] == 'aimed', x))
    for i, (k, li, ri) in enumerate(allrows[:need]):
        r = list(sets[k]['shots'][li][ri])
        kind = sets[k]['kinds'][li]
        r[5] = {'spiral': 2, 'sweep': 4, 'ring': 4, 'fan': 5, 'aimed': 6}[kind] + (1 if k[1] >= 4 and kind != 'spiral' else 0)
        sets[k]['shots'][li][ri] = tuple(r)
    # Reach the ends of each column's range once, so the readers see the whole range.
    def setrow(k, li, ri, **kw):
        r = list(sets[k]['shots'][li][ri])
        names = ['shotDelay', 'shotPattern', 'bulletGfx', 'sideOffset', 'fwdOffset', 'shotSpeed']
        for n, v in kw.items():
            r[names.index(n)] = v
        sets[k]['shots'][li][ri] = tuple(r)
    setrow((3, 5, 2), 1, 0, shotDelay=60)
    setrow((3, 3, 2), 1, 5, shotPattern=4313)
    setrow((3, 3, 2), 1, 6, sideOffset=-32, fwdOffset=-40)
    setrow((3, 3, 2), 1, 7, sideOffset=32, fwdOffset=36)
    fast = allrows[0]
    slow = allrows[need - 1]
    setrow(fast[0], fast[1], fast[2], shotSpeed=10)
    setrow(slow[0], slow[1], slow[2], shotSpeed=1)
    # A twin shot of an aimed burst leaves with the shot before it; a sweep starts level.
    twin = next((k, li) for k in free for li, kd in enumerate(sets[k]['kinds'])
                if kd == 'aimed' and len(sets[k]['shots'][li]) > 1)
    setrow(twin[0], twin[1], 1, shotDelay=0)
    level = next((k, li) for k in free for li, kd in enumerate(sets[k]['kinds']) if kd == 'sweep')
    setrow(level[0], level[1], 0, shotPattern=0)
    # The same heading written the long way round.
    pod = next((k, i) for k in free if not sets[k].get('lockedRig')
               for i, p in enumerate(sets[k]['parts']) if p[0] == POD and p[3] == 90)
    p = sets[pod[0]]['parts'][pod[1]]
    p[3] = p[4] = -270
    p[5] = -100
    reach_turret_ends(sets)


# The range each turret column must reach, and which end the early bosses take: the soft,
# slow or brief end goes to the first bosses, the hard, quick or long one to the last.
TURRET_ENDS = [
    (GUN, 2, 500, 5500), (GUN, 3, 190, 10), (GUN, 4, 5, 300),
    (LASER, 2, 500, 6000), (LASER, 3, 185, 30), (LASER, 4, 90, 165),
    (ROCKET, 2, 400, 4000), (ROCKET, 3, 165, 20), (ROCKET, 4, 30, 160),
    (HEALER, 2, 1000, 5000), (HEALER, 3, 90, 30), (HEALER, 4, 60, 100),
]


def reach_turret_ends(sets):
    for kind, col, early, late in TURRET_ENDS:
        groups = {}
        for k in sorted(sets, key=lambda k: (k[1], k[0], k[2])):
            s = sets[k]
            if s.get('locked') or s.get('lockedRig'):
                continue
            half = max(1, len(s['turs']) // 2)
            for ti, t in enumerate(s['turs']):
                if t[0] == kind:
                    groups.setdefault((k, ti % half), []).append(t)
        order = list(groups)
        for key, v in ((order[0], early), (order[-1], late)):
            values = [t[col] for g in groups.values() for t in g]
            if v in values:
                continue
            for t in groups[key]:
                t[col] = v


def check(sets):
    fight, rigs = parse(FIGHT), parse(RIGS)
    tally = dict.fromkeys(TARGETS, 0)
    kind_rows = [0] * 11
    for k, s in sets.items():
        e, l, n = k
        hp, p1, p2, ds, os_, nm, w0, w1, q0, q1, q2, nl, nr = fight[k]
        P, Fx, Ch, H, T, g, la, ro, wi, he = rigs[k]
        assert (s['hp'], s['p1'], s['p2']) == (hp, p1, p2)
        assert len(s['path'][0]) == w0 and len(s['path'][1]) == w1, k
        assert [len(x) for x in s['weps']] == [q0, q1, q2], k
        assert len(s['shots']) == nl and sum(len(x) for x in s['shots']) == nr, (k, [len(x) for x in s['shots']])
        for x, y in s['mounts']:
            assert -224 <= x <= 224 and -140 <= y <= 90, k
        half = nm // 2
        for i in range(half):
            assert s['mounts'][i + half] == (-s['mounts'][i][0], s['mounts'][i][1]), k
        for li, pts in enumerate(s['path']):
            for (x, y, w) in pts:
                assert w == 30
                if li == 0:
                    assert 48 <= x <= 472 and 64 <= y <= 386, (k, x, y)
                else:
                    assert 22 <= x <= 488 and 16 <= y <= 588, (k, x, y)
        played = set()
        for ph in s['weps']:
            for (td, sl, bt, mx, my) in ph:
                assert 1 <= td <= 20 and 0 <= bt <= 16 and mx % 20 == 0 and my % 20 == 0
                assert -60 <= mx <= 80 and -60 <= my <= 60
                assert 0 <= sl < nl
                played.add(sl)
                tally['weapons'] += 1
                tally['divisor1'] += td == 1
        for t in s['turs']:
            if t[0] == GUN:
                played.add(t[5][0])
        assert played == set(range(nl)), (k, played)
        for lst in s['shots']:
            assert 1 <= len(lst) <= 57
            for (d, p, gx, so, fo, sp) in lst:
                assert 0 <= d <= 60 and 0 <= p <= 4313 and 0 <= gx <= 29
                assert -32 <= so <= 32 and -40 <= fo <= 36 and 1 <= sp <= 10, (k, so, fo)
                tally['speed3'] += sp == 3
        tally['waypoints'] += w0 + w1
        tally['lists'] += nl
        tally['rows'] += nr
        # rig
        parts = s['parts']
        assert len(parts) == P, k
        assert sum(1 for p in parts if p[1]) == Fx and sum(1 for p in parts if not p[1]) == Ch, k
        assert sum(len(PART_DATA[p[0]][1]) for p in parts) == H, k
        depth = []
        for i, p in enumerate(parts):
            kind_rows[p[0]] += 1
            if p[1]:
                assert 0 <= p[2] < nm
                depth.append(0)
            else:
                assert 0 <= p[2] < i
                depth.append(depth[p[2]] + 1)
            assert -270 <= p[3] <= 90 and p[4] == p[3], (k, p)
            assert 1000 <= p[7] <= 10000
            tally['spinning'] += p[5] == p[4]
            tally['spin1'] += p[6] in (1, -1)
            tally['hp4000'] += p[7] == 4000
            if p[5] != p[4]:
                assert p[5] in (100, -100)
            else:
                assert p[6] in (1, -1, 4, -4, 5, -5)
        assert max(depth) <= (2 if k == (1, 5, 2) else 1), k
        used = [p[2] for p in parts if p[1]]
        assert set(used) == set(range(nm)), k
        turs = s['turs']
        assert len(turs) == T and len({t[1] for t in turs}) == T, k
        kinds = [sum(1 for t in turs if t[0] == kk) for kk in (GUN, LASER, ROCKET, WING, HEALER)]
        assert kinds == [g, la, ro, wi, he], (k, kinds)
        for t in turs:
            kind, row, fh, off, on, par = t
            assert 0 <= row < P
            pk = parts[row][0]
            if pk in CONNECTORS:
                tally['onConnectors'] += 1
            else:
                tally['onVisible'] += 1
                tally['onPods'] += pk == POD
            if kind == GUN:
                assert 500 <= fh <= 5500 and 10 <= off <= 190 and 5 <= on <= 300, (k, t)
                assert par[1] in (0, 1, 2, 4, 6, 10, 14) and 0 <= par[0] <= 7 and par[0] < nl
                tally['gunList0'] += par[0] == 0
                tally['gunAimed'] += par[1] in AIMED
            elif kind == LASER:
                assert par == [0, 90, 0.5] and 500 <= fh <= 6000 and 30 <= off <= 185 and 90 <= on <= 165, (k, t)
            elif kind == ROCKET:
                assert 2 <= par[0] <= 40 and par[1] in (2, 3, 4), (k, t)
                assert 400 <= fh <= 4000 and 20 <= off <= 165 and 30 <= on <= 160, (k, t)
                tally['rocketGap10'] += par[0] == 10
            elif kind == WING:
                assert fh == 1000 and off in (100, 145) and on == 300
            elif kind == HEALER:
                assert fh in (1000, 5000) and 30 <= off <= 90 and 60 <= on <= 100
        tally['parts'] += P
        tally['fixed'] += Fx
        tally['chained'] += Ch
        tally['turrets'] += T
    bad = {k: (tally[k], v) for k, v in TARGETS.items() if tally[k] != v}
    assert not bad, bad
    assert kind_rows == KIND_ROWS, kind_rows
    # Each column reaches both ends of its range, not only keeps within it.
    seen = columns(sets)
    ends = {n: (min(seen[n]), max(seen[n]), lo, hi) for n, (lo, hi) in COLUMN_RANGES.items()
            if (min(seen[n]), max(seen[n])) != (lo, hi)}
    assert not ends, ends
    for k, s in sets.items():
        faults = path_faults(s) + entrance_off(s)
        assert not faults, (k, faults[:3])
        # A healer lifts the boss back while it lives: never mostly out of the ship's fire.
        shut = [(at, n) for r in spins(s['parts']) for at, n in healer_openings(s, 250, 300, r) if n < HEALER_OPEN]
        assert not shut, (k, 'healers open only', shut[:3])


def path_faults(s):
    """What keeps a boss's paths from being played as designed: a rest of list 0 where the rig,
    shaken by the break-up, leaves the field, a waypoint of list 1 where it would, and the
    flights too short to be seen. Episode 2 level 1's mini boss keeps its hand-made paths, whose
    phase 2 takes the pods it has lost by then past the field's edge."""
    p0, p1 = s['path']
    shaken, whole = window(s, BREAKUP_SHAKE), window(s)
    faults = [('rest', r) for r in rests(p0, ENTRANCE, SPEEDS[0], 3 * len(p0) + 1)[1:] if not inside(shaken, r)]
    if s['key'] != HAND_MADE:
        faults += [('waypoint', w) for w in p1 if not inside(whole, w)]
    return faults + short_moves(s)


# The range each boss column must reach, as (lowest, highest): the fights use the whole of it.
COLUMN_RANGES = {
    'mountDx': (-224, 224), 'mountDy': (-140, 90), 'path0.x': (48, 465), 'path0.y': (64, 386),
    'path1.x': (22, 488), 'path1.y': (16, 588), 'tickDivisor': (1, 20), 'weapon.bulletType': (0, 16),
    'muzzleDx': (-60, 80), 'muzzleDy': (-60, 60), 'listRows': (1, 57), 'shotDelay': (0, 60),
    'shotPattern': (0, 4313), 'bulletGfx': (0, 29), 'sideOffset': (-32, 32), 'fwdOffset': (-40, 36),
    'shotSpeed': (1, 10), 'partRot': (-270, 90), 'partHp': (1000, 10000),
    'gun.shotList': (0, 7), 'gun.fullHp': (500, 5500), 'gun.offTicks': (10, 190), 'gun.onTicks': (5, 300),
    'laser.fullHp': (500, 6000), 'laser.offTicks': (30, 185), 'laser.onTicks': (90, 165),
    'rocket.rocketGap': (2, 40), 'rocket.rocketLimit': (2, 4), 'rocket.fullHp': (400, 4000),
    'rocket.offTicks': (20, 165), 'rocket.onTicks': (30, 160),
    'wing.fullHp': (1000, 1000), 'wing.offTicks': (100, 145), 'wing.onTicks': (300, 300),
    'healer.fullHp': (1000, 5000), 'healer.offTicks': (30, 90), 'healer.onTicks': (60, 100),
}


def columns(sets):
    out = {}

    def add(name, v):
        out.setdefault(name, []).append(v)
    names = {GUN: 'gun', LASER: 'laser', ROCKET: 'rocket', WING: 'wing', HEALER: 'healer'}
    for s in sets.values():
        for x, y in s['mounts']:
            add('mountDx', x)
            add('mountDy', y)
        for li, pts in enumerate(s['path']):
            for (x, y, _) in pts:
                add('path%d.x' % li, x)
                add('path%d.y' % li, y)
        for ph in s['weps']:
            for (td, _, bt, mx, my) in ph:
                add('tickDivisor', td)
                add('weapon.bulletType', bt)
                add('muzzleDx', mx)
                add('muzzleDy', my)
        for lst in s['shots']:
            add('listRows', len(lst))
            for r in lst:
                for n, v in zip(('shotDelay', 'shotPattern', 'bulletGfx', 'sideOffset', 'fwdOffset', 'shotSpeed'), r):
                    add(n, v)
        for p in s['parts']:
            add('partRot', p[3])
            add('partHp', p[7])
        for (kind, _, fh, off, on, par) in s['turs']:
            n = names[kind]
            add(n + '.fullHp', fh)
            add(n + '.offTicks', off)
            add(n + '.onTicks', on)
            if kind == GUN:
                add('gun.shotList', par[0])
            if kind == ROCKET:
                add('rocket.rocketGap', par[0])
                add('rocket.rocketLimit', par[1])
    return out


def clip_names(sets):
    names = set()
    for (e, l, n), s in sets.items():
        names.add(('mini_%d' if n == 1 else 'boss_%d') % l)
        for p in s['parts']:
            if PART_DATA[p[0]][1]:
                names.add('part_%d_%d' % (l, p[0] + 1))
            else:
                names.add('invisiblePart')
        for t in s['turs']:
            nm = 'turret_%d_%d' % (l, t[0])
            if t[0] == GUN and t[5][1] in AIMED:
                nm += 'a'
            names.add(nm)
    return sorted(names)


def num(v):
    if isinstance(v, float):
        s = repr(v)
        return s
    if isinstance(v, bool):
        return 'true' if v else 'false'
    return str(v)


def write(sets):
    out = []
    w = out.append
    w('// Generated by tools/bossgen/gen_bosses.py; change the generator and run it again.')
    w('// The thirty boss sets: rows, paths, weapons, shot lists, rigs and body circles.')
    w('#include <stdexcept>')
    w('#include <string>')
    w('')
    w('#include "data/bosses.hpp"')
    w('')
    w('namespace data {')
    w('')
    w('namespace {')
    w('')
    w('BossSet makeSet(int e, int l, int n) {')
    w('  BossSet s;')
    first = True
    for k in sorted(sets):
        s = sets[k]
        e, l, n = k
        w('  %sif (e == %d && l == %d && n == %d) {' % ('' if first else '} else ', e, l, n))
        first = False
        mounts = ', '.join('{%d, %d}' % m for m in s['mounts'])
        w('    s.row = {%d, 0, %d, %d, {%s}, "%s", %s, %s};' % (
            s['hp'], s['p1'], s['p2'], mounts, s['name'], num(float(s['ds'])), num(float(s['on']))))
        w('    s.path = {%s};' % ', '.join(
            '{%s}' % ', '.join('{%d, %d, %d}' % p for p in lst) for lst in s['path']))
        w('    s.weps = {%s};' % ', '.join(
            '{%s}' % ', '.join('{%d, %d, %d, %d, %d}' % tuple(x) for x in ph) for ph in s['weps']))
        w('    s.shots = {')
        for lst in s['shots']:
            line = '        {'
            cells = ['{%d, %d, %d, %d, %d, %d}' % tuple(r) for r in lst]
            buf = []
            cur = line
            for c in cells:
                if len(cur) + len(c) + 2 > 100:
                    buf.append(cur.rstrip())
                    cur = '         '
                cur += c + ', '
            buf.append(cur.rstrip().rstrip(',') + '},')
            out.extend(buf)
        w('    };')
        w('    s.parts = {')
        for p in s['parts']:
            w('        {%d, %s, %d, %d, %d, %d, %d, %d},' % (p[0], num(bool(p[1])), p[2], p[3], p[4], p[5], p[6], p[7]))
        w('    };')
        w('    s.turs = {')
        for t in s['turs']:
            w('        {%d, %d, %d, %d, %d, {%s}},' % (t[0], t[1], t[2], t[3], t[4], ', '.join(num(x) for x in t[5])))
        w('    };')
        w('    s.cols = {%s};' % ', '.join('{%d, %d, %d}' % c for c in BODY[(l, n)]))
    w('  } else {')
    w('    throw std::out_of_range("no boss set " + std::to_string(e) + "-" + std::to_string(l) + "-" +')
    w('                            std::to_string(n));')
    w('  }')
    w('  return s;')
    w('}')
    w('')
    w('}  // namespace')
    w('')
    w('const BossSet& bossSet(int episode, int level, int kind) {')
    w('  static const auto sets = [] {')
    w('    std::array<BossSet, kBossSets> all;')
    w('    for (int e = 1; e <= kEpisodes; ++e)')
    w('      for (int l = 1; l <= kLevelsPerEpisode; ++l)')
    w('        for (int n = 1; n <= 2; ++n) all[bossSetIndex(e, l, n)] = makeSet(e, l, n);')
    w('    return all;')
    w('  }();')
    w('  if (episode < 1 || episode > kEpisodes || level < 1 || level > kLevelsPerEpisode || kind < 1 || kind > 2)')
    w('    throw std::out_of_range("no boss set " + std::to_string(episode) + "-" + std::to_string(level) + "-" +')
    w('                            std::to_string(kind));')
    w('  return sets[bossSetIndex(episode, level, kind)];')
    w('}')
    w('')
    w('const std::vector<BossPartKind>& bossPartData() {')
    w('  static const std::vector<BossPartKind> kinds = {')
    for (tip, dists, rad) in PART_DATA:
        w('      {%d, {%s}},' % (tip, ', '.join('{%d, %d}' % (d, rad) for d in dists)))
    w('  };')
    w('  return kinds;')
    w('}')
    w('')
    w('const std::vector<std::string>& bossClipNames() {')
    w('  static const std::vector<std::string> names = {')
    names = clip_names(sets)
    line = '     '
    for nm in names:
        cell = ' "%s",' % nm
        if len(line) + len(cell) > 100:
            w(line)
            line = '     '
        line += cell
    w(line)
    w('  };')
    w('  return names;')
    w('}')
    w('')
    w('}  // namespace data')
    with open(OUT, 'w') as f:
        f.write('\n'.join(out) + '\n')


def report(sets):
    print('| Boss | hp | parts | turrets | lists | rows | bullets/s phase 0 (rough) |')
    for k in sorted(sets):
        s = sets[k]
        print('| %d-%d-%d | %d | %d | %d | %d | %d |' % (k + (s['hp'], len(s['parts']), len(s['turs']),
                                                         len(s['shots']), sum(len(x) for x in s['shots']))))


if __name__ == '__main__':
    sets = build()
    check(sets)
    write(sets)
    if '--report' in sys.argv:
        report(sets)
        print('\n'.join(clip_names(sets)))
