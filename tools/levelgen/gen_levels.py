#!/usr/bin/env python3
"""Writes the literal level tables (src/data/levels_gen.cpp) and the drop sequences
(src/data/tables_drops.cpp).

Deterministic: it uses its own seeded generator, so the same script always writes the same
tables. Run from anywhere:  python3 tools/levelgen/gen_levels.py [--report]

How a level is made: a hand-picked list of path shapes (mirrored pairs and centre paths), enemy
types built on those paths as formations, and a script of waves (pairs, lines, streams, single
heavies). Exact per-level shape figures (rows, ticks, counts) are then met by fitting the wave
delays and weapon rows within the roles they were given, so the formations stay as designed.
"""
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
OUT_LEVELS = os.path.join(ROOT, 'src', 'data', 'levels_gen.cpp')
OUT_DROPS = os.path.join(ROOT, 'src', 'data', 'tables_drops.cpp')
sys.path.insert(0, os.path.join(ROOT, 'tools', 'common'))
from seeded import Rng  # noqa: E402


# ---------------------------------------------------------------------------------------------
# Level shape figures (rows, trigger row, ticks to it, ticks after, types, ability, teleporting,
# paths, min/max points, sets, min/max rows per set, shot rows).
LEVELS = {
    (1, 1): (195, 83, 1096, 1682, 15, 2, 1, 9, 3, 5, 4, 1, 21, 33),
    (1, 2): (200, 82, 1247, 946, 19, 3, 0, 15, 3, 9, 8, 1, 12, 28),
    (1, 3): (200, 72, 812, 1637, 12, 3, 6, 9, 3, 6, 6, 1, 17, 23),
    (1, 4): (243, 130, 1327, 1104, 18, 3, 0, 13, 3, 11, 6, 2, 17, 33),
    (1, 5): (166, 102, 767, 298, 16, 8, 0, 7, 3, 7, 8, 1, 12, 30),
    (2, 1): (181, 118, 1644, 892, 13, 4, 0, 9, 3, 10, 4, 1, 11, 17),
    (2, 2): (213, 150, 1310, 626, 17, 5, 9, 8, 3, 4, 5, 1, 10, 20),
    (2, 3): (179, 90, 1873, 1293, 15, 4, 3, 13, 5, 12, 7, 1, 12, 23),
    (2, 4): (205, 99, 1345, 860, 28, 16, 16, 8, 3, 8, 7, 1, 16, 29),
    (2, 5): (152, 45, 335, 1001, 10, 3, 0, 6, 3, 8, 4, 1, 7, 12),
    (3, 1): (162, 84, 1254, 1304, 10, 2, 0, 7, 4, 5, 4, 1, 7, 11),
    (3, 2): (191, 107, 1428, 763, 15, 6, 0, 7, 3, 7, 6, 1, 25, 47),
    (3, 3): (184, 123, 3000, 770, 19, 9, 2, 9, 3, 6, 6, 2, 31, 66),
    (3, 4): (164, 81, 870, 764, 17, 2, 0, 3, 3, 4, 2, 2, 4, 6),
    (3, 5): (187, 132, 620, 253, 7, 1, 0, 7, 3, 4, 4, 1, 19, 26),
}
KEYS = sorted(LEVELS)

# Ability codes per level: grade 1 early, the heavy grades late.
ABILITIES = {
    (1, 1): [31, 11],
    (1, 2): [31, 91, 31],
    (1, 3): [21, 31, 81],
    (1, 4): [91, 31, 41],
    (1, 5): [31, 91, 81, 31, 21, 11, 61, 31],
    (2, 1): [91, 31, 81, 32],
    (2, 2): [32, 91, 31, 82, 41],
    (2, 3): [92, 31, 81, 42],
    (2, 4): [31, 91, 32, 81, 31, 92, 21, 82, 31, 42, 13, 63, 32, 91, 31, 81],
    (2, 5): [92, 43, 33],
    (3, 1): [91, 32],
    (3, 2): [31, 92, 82, 31, 21, 31],
    (3, 3): [31, 93, 82, 31, 43, 32, 93, 31, 33],
    (3, 4): [91, 92],
    (3, 5): [93],
}
ABILITY_HP = {1: (800, 800, 800), 2: (1500, 2500, 2500), 3: (2500, 2500, 2500),
              4: (1500, 2000, 3500), 6: (1000, 2000, 2000), 8: (3000, 3000, 4000),
              9: (2000, 3000, 4000)}

# ---------------------------------------------------------------------------------------------
# Paths. A shape is a list of corners; the columns follow from them.


def arc(cx, cy, r, a0, a1, n):
    out = []
    for i in range(n):
        a = math.radians(a0 + (a1 - a0) * i / max(1, n - 1))
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def shape(kind, n, rng, **kw):
    """Corners of a base shape with n points (the base of a pair flies the left half)."""
    x = kw.get('x', 150)
    if kind == 'down':  # straight down, broken into n - 1 legs
        ys = kw.get('ys')
        if ys is None:
            ys = [kw.get('y0', -30) + (650 - kw.get('y0', -30)) * i / (n - 1) for i in range(n)]
            ys[-1] = 620
        return [(x, y) for y in ys]
    if kind == 'dive':  # top corner, bending toward the middle, out at the bottom
        pts = [(10, -10), (70, 120)]
        rest = arc(250 - 40, 120, 180, 180, 90, n - 1)[1:]
        pts += rest
        pts[-1] = (pts[-1][0] + 30, 630)
        return pts[:n]
    if kind == 'swoop':  # down the left side, curve across, out on the right
        y = kw.get('y', 230)
        pts = [(x, -30)] + arc(x + 170, y - 20, 170, 180, 60, n - 2) + [(610, y + 160)]
        return pts
    if kind == 'zigzag':  # down the field weaving
        amp = kw.get('amp', 70)
        pts = []
        for i in range(n):
            pts.append((x + (amp if i % 2 else -amp) * (0 if i == 0 else 1),
                        -30 + 640 * i / (n - 1)))
        pts[-1] = (pts[-1][0], 630)
        return pts
    if kind == 'sweep':  # in from the side, across the field with a dip, out the far side
        y = kw.get('y', 150)
        x0 = kw.get('x0', -110)
        dip = kw.get('dip', 60)
        if n == 3 and kw.get('flat'):
            return [(x0, y), (x0 + 683, y), (600, y - 40)]
        pts = [(x0, y)]
        inner = n - 2
        for i in range(inner):
            t = (i + 1) / (inner + 1)
            pts.append((x0 + (560 - x0) * t, y + dip * math.sin(math.pi * t)))
        pts.append((600, y - 20))
        return pts
    if kind == 'uturn':  # down, round the bottom of a U, back up and away
        depth = kw.get('depth', 300)
        r = kw.get('r', 70)
        pts = [(x, -30)] + arc(x - r, depth, r, 0, 180, n - 2) + [(x - 2 * r, -40)]
        return pts
    if kind == 'loop':  # down, one full loop, down again
        cy = kw.get('cy', 220)
        r = kw.get('r', 60)
        pts = [(x, -30)] + arc(x - r, cy, r, 0, 330, n - 2)
        pts.append((x + 10, 630))
        return pts
    if kind == 'hover':  # to a holding point, then out to the side (ability enemies halt there)
        y = kw.get('y', 160)
        side = kw.get('side', -1)
        pts = [(x, -30), (x, y)]
        if n >= 4 and kw.get('nudge'):  # a short sidestep after the hold
            pts.append((x + side * 20, y))
        elif n >= 4:
            pts.append((x + side * 60, y + 90))
        if n >= 5:
            pts.append((x + side * 120, y + 200))
        pts.append((250 + side * 360, y + 260))
        return pts[:n] if len(pts) >= n else pts
    if kind == 'rise':  # from behind the ship, up and out of the top
        pts = [(x, 630), (x, 380)]
        if n >= 5:
            pts.append((x + 30, 290))
        if n >= 4:
            pts.append((x + 60, 200))
        pts.append((x + 100, -40))
        return pts
    if kind == 'drift':  # starts in the field (teleporters appear there), drifts and leaves
        y = kw.get('y', 140)
        pts = [(x, y), (x + 40, y + 120)]
        if n >= 4:
            pts.append((x - 20, y + 260))
        if n >= 5:
            pts.append((x + 30, y + 360))
        pts.append((x, 630))
        return pts
    if kind == 'spiral':  # slow inward turn, for the long paths
        cx, cy = kw.get('cx', 250), kw.get('cy', 230)
        pts = [(x, -30)]
        m = n - 2
        for i in range(m):
            a = math.radians(180 + 330 * i / max(1, m - 1))
            rr = 170 - 100 * i / max(1, m - 1)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        pts.append((cx + 30, 630))
        return pts
    raise ValueError(kind)


def rot_of(dx, dy):
    r = round(math.degrees(math.atan2(dy, dx)) + 90)
    if r <= -90:
        r += 360
    return r


def columns(corners, fixed_first=None):
    """PathPoint rows for corners; the last point points back at the first (no one reads it)."""
    pts = [(round(x), round(y)) for x, y in corners]
    rows = []
    n = len(pts)
    for k in range(n):
        a = pts[k]
        b = pts[k + 1] if k + 1 < n else pts[0]
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        if k + 1 == n and not (20 <= round(length) <= 683):
            prev = rows[-1]
            rows.append([a[0], a[1], prev[2], prev[3], prev[4], prev[5]])
            continue
        ux, uy = round(dx / length, 3), round(dy / length, 3)
        rows.append([a[0], a[1], rot_of(dx, dy), ux, uy, round(length)])
    if fixed_first:
        rows[0] = list(fixed_first)
        # The next corner sits where the given first leg ends.
        x1 = rows[0][0] + rows[0][3] * rows[0][5]
        y1 = rows[0][1] + rows[0][4] * rows[0][5]
        rows[1][0], rows[1][1] = round(x1), round(y1)
    return rows


def mirror(rows):
    return [[500 - r[0], r[1], -r[2] if r[2] != 0 else 0, -r[3] if r[3] != 0 else 0, r[4], r[5]]
            for r in rows]


# Per level: entries (kind, points, pair?, params). Pairs give two neighbouring paths, the second
# the mirror of the first about x 250. 'unused' marks spare paths that only the survival pool uses.
PATHS = {
    (1, 1): [('down', 3, False, dict(x=250, ys=[-30, 220, 620])),
             ('dive', 5, True, dict(first=[10, -10, 155, 0.419, 0.909, 143])),
             ('swoop', 4, True, dict(x=60, y=230)),
             ('hover', 3, True, dict(x=130, y=150, side=-1)),
             ('sweep', 4, True, dict(y=120, x0=-110, dip=80))],
    (1, 2): [('down', 3, False, dict(x=250)),
             ('dive', 4, True, {}),
             ('zigzag', 7, True, dict(x=120, amp=60)),
             ('swoop', 7, True, dict(x=50, y=200)),
             ('hover', 3, False, dict(x=250, y=140)),
             ('sweep', 5, True, dict(y=90, x0=-110, dip=100)),
             ('down', 6, False, dict(x=100)),
             ('loop', 9, True, dict(x=180, cy=210)),
             ('down', 3, False, dict(x=400, unused=True)),
             ('rise', 3, False, dict(x=60, unused=True))],
    (1, 3): [('down', 3, False, dict(x=250)),
             ('dive', 6, True, {}),
             ('drift', 5, True, dict(x=120, y=120)),
             ('hover', 3, False, dict(x=250, y=170)),
             ('swoop', 6, True, dict(x=70, y=250)),
             ('drift', 3, False, dict(x=250, y=200))],
    (1, 4): [('down', 3, False, dict(x=250)),
             ('sweep', 7, True, dict(y=100, x0=-110, dip=70)),
             ('zigzag', 8, True, dict(x=140, amp=80)),
             ('hover', 4, False, dict(x=250, y=150, side=1, nudge=True)),
             ('loop', 11, True, dict(x=170, cy=230, r=70)),
             ('dive', 4, False, {}),
             ('uturn', 9, True, dict(x=200, depth=320, r=60)),
             ('down', 3, False, dict(x=70)),
             ('rise', 3, False, dict(x=420, unused=True))],
    (1, 5): [('hover', 4, True, dict(x=120, y=140, side=-1)),
             ('down', 3, False, dict(x=250)),
             ('swoop', 7, True, dict(x=40, y=220)),
             ('hover', 3, False, dict(x=250, y=190)),
             ('sweep', 3, False, dict(y=180, x0=-110, flat=True))],
    (2, 1): [('down', 3, False, dict(x=250)),
             ('loop', 10, True, dict(x=160, cy=240, r=65)),
             ('hover', 4, True, dict(x=110, y=170, side=-1)),
             ('sweep', 8, True, dict(y=140, x0=-110, dip=90)),
             ('hover', 3, False, dict(x=250, y=130)),
             ('rise', 3, False, dict(x=250))],
    (2, 2): [('down', 3, False, dict(x=250)),
             ('drift', 4, True, dict(x=110, y=110)),
             ('dive', 4, True, {}),
             ('drift', 3, True, dict(x=190, y=200)),
             ('hover', 3, False, dict(x=250, y=150))],
    (2, 3): [('spiral', 12, True, dict(x=60)),
             ('down', 7, False, dict(x=250)),
             ('zigzag', 9, True, dict(x=110, amp=70)),
             ('uturn', 10, True, dict(x=210, depth=280, r=80)),
             ('hover', 5, False, dict(x=250, y=160, side=1)),
             ('loop', 9, True, dict(x=150, cy=200)),
             ('drift', 5, False, dict(x=250, y=130)),
             ('sweep', 6, False, dict(y=110, x0=-110, dip=120, unused=True)),
             ('rise', 5, False, dict(x=80, unused=True))],
    (2, 4): [('down', 3, False, dict(x=250)),
             ('drift', 5, True, dict(x=100, y=110)),
             ('hover', 4, True, dict(x=140, y=160, side=-1)),
             ('swoop', 8, True, dict(x=50, y=260)),
             ('drift', 4, False, dict(x=250, y=180))],
    (2, 5): [('sweep', 8, True, dict(y=80, x0=-40, dip=140)),
             ('down', 3, False, dict(x=250)),
             ('hover', 4, True, dict(x=150, y=150, side=-1)),
             ('rise', 3, False, dict(x=150))],
    (3, 1): [('down', 4, False, dict(x=250)),
             ('dive', 5, True, {}),
             ('hover', 4, False, dict(x=250, y=140, side=-1)),
             ('zigzag', 5, True, dict(x=130, amp=90)),
             ('rise', 4, False, dict(x=360))],
    (3, 2): [('hover', 3, False, dict(x=250, y=160)),
             ('swoop', 7, True, dict(x=60, y=210)),
             ('uturn', 7, True, dict(x=190, depth=340, r=70)),
             ('sweep', 6, True, dict(y=160, x0=-110, dip=60))],
    (3, 3): [('down', 3, False, dict(x=250)),
             ('hover', 4, True, dict(x=120, y=130, side=-1)),
             ('loop', 6, True, dict(x=170, cy=200, r=55)),
             ('hover', 3, False, dict(x=250, y=190)),
             ('sweep', 6, True, dict(y=100, x0=-110, dip=110)),
             ('drift', 4, False, dict(x=250, y=120, unused=True))],
    (3, 4): [('sweep', 4, True, dict(y=90, x0=-110, dip=60)),
             ('hover', 3, False, dict(x=250, y=170))],
    (3, 5): [('down', 3, False, dict(x=250)),
             ('dive', 4, True, {}),
             ('zigzag', 4, True, dict(x=150, amp=50)),
             ('hover', 3, False, dict(x=250, y=150)),
             ('rise', 3, False, dict(x=400, unused=True))],
}


def build_paths(key, rng):
    paths, meta = [], []
    for kind, n, pair, params in PATHS[key]:
        params = dict(params)
        first = params.pop('first', None)
        unused = params.pop('unused', False)
        rows = columns(shape(kind, n, rng, **params), first)
        assert len(rows) == n, (key, kind, n, len(rows))
        paths.append(rows)
        meta.append(dict(kind=kind, unused=unused, pair=pair, mirror=False))
        if pair:
            paths.append(mirror(rows))
            meta.append(dict(kind=kind, unused=unused, pair=pair, mirror=True))
    return paths, meta


def starts_inside(p):
    return -50 < p[0][0] < 550 and -50 < p[0][1] < 550


# ---------------------------------------------------------------------------------------------
# Weapon sets.


def pattern(a, w, n):
    return ((a % 60) * 8 + w) * 9 + n


N_OF = [1, 2, 3, 4, 6, 12, 18, 36, 72]
W_OF = [5, 10, 30, 60, 90, 180, 270, 360]


def down_fan(n_idx, w_idx):
    """Start angle (index) that centres an n-bullet fan of the given width on straight down."""
    n, w = N_OF[n_idx], W_OF[w_idx]
    span = w * (n - 1) / n
    return round((90 - span / 2) / 6) % 60


def make_set(kind, rows, rng, gfx, depth):
    """One weapon set. Each row keeps the options the fitter may pick from, so a fitted set
    still fires the same figure."""
    out = []
    g2 = gfx if gfx % 5 == 4 else gfx + 1
    for i in range(rows):
        r = dict(delay=8, a=15, w=7, n=0, gfx=gfx, side=0, fwd=0, speed=3,
                 dopts=[8], nopts=[0], sopts=[3])
        if kind == 'ring':  # rings, each turned half a step from the last
            r.update(delay=8, a=(i * 2) % 60, w=7, n=5 if depth > 0.3 else 4, fwd=10,
                     dopts=[8, 6, 10, 12, 20], nopts=[4, 5], sopts=[2, 3])
            r['speed'] = 2 if i % 2 else 3
        elif kind == 'sweep':  # fans turning step by step across the field
            step = 3 if rows > 6 else 4
            r.update(delay=6, a=(5 + i * step) % 60, w=3, n=2, fwd=16, gfx=gfx if i % 2 == 0 else g2,
                     dopts=[6, 5, 8, 4], nopts=[1, 2], sopts=[3, 4])
        elif kind == 'stream':  # a stream straight down from two guns
            r.update(delay=5 if i else 10, a=15, w=7, n=0, side=(8 if i % 2 else -8),
                     dopts=[5, 6, 2, 8] if i else [10, 15, 20, 8], nopts=[0, 1], sopts=[3, 4, 5])
            if r['n'] == 1:
                r['w'] = 1
        elif kind == 'fan':  # downward fans
            n = 2 if i % 2 == 0 else 1
            r.update(delay=8, n=n, w=3, a=down_fan(n, 3), fwd=12,
                     dopts=[8, 5, 6, 14], nopts=[1, 2, 3], sopts=[3, 4])
        elif kind == 'spiral':  # quick singles turning round the shooter
            r.update(delay=2, a=(i * 5) % 60, w=7, n=0, speed=3,
                     dopts=[2, 3, 1, 0], nopts=[0, 1, 4], sopts=[3, 2, 4])
        elif kind == 'burst':  # a fast burst of pairs
            r.update(delay=2 if i else 12, a=14, w=1, n=1, speed=4,
                     dopts=[2, 0, 3, 5] if i else [12, 8, 16, 18], nopts=[1, 0, 2, 3], sopts=[4, 3, 5])
        elif kind == 'volley':  # several rows fired together
            r.update(delay=0 if i else 8, a=down_fan(2, 3), w=3, n=2, side=(i - rows // 2) * 10,
                     dopts=[0] if i else [8, 5, 6], nopts=[2, 1, 0, 5], sopts=[3, 4])
        r['dopts'] = list(dict.fromkeys([r['delay']] + r['dopts']))
        r['nopts'] = list(dict.fromkeys([r['n']] + r['nopts']))
        r['sopts'] = list(dict.fromkeys([r['speed']] + r['sopts']))
        out.append(r)
    return out


def fixed_rows(rows):
    out = []
    for d, p, g, s, f, sp in rows:
        a_w, n = divmod(p, 9)
        a, w = divmod(a_w, 8)
        out.append(dict(delay=d, a=a, w=w, n=n, gfx=g, side=s, fwd=f, speed=sp, fixed=True,
                        dopts=[d], nopts=[n], sopts=[sp]))
    return out


def set_sizes(key, rng):
    _, _, _, _, _, _, _, _, _, _, nsets, smin, smax, total = LEVELS[key]
    if key == (1, 1):
        return [1, 21, 5, 6]
    if key == (3, 5):
        sizes = [3, smax]
        left = total - sum(sizes)
        rest = nsets - 2
    else:
        sizes = [smin, smax]
        left = total - smin - smax
        rest = nsets - 2
    extra = []
    for i in range(rest):
        k = rest - i
        lo = max(smin, left - smax * (k - 1))
        hi = min(smax, left - smin * (k - 1))
        v = min(hi, max(lo, round(left / k) + rng.int(-1, 1)))
        extra.append(v)
        left -= v
    assert left == 0, key
    # Small sets first, the long one last: volleys grow through the table.
    if key == (3, 5):  # set 0 is the given three-gun volley
        return [3, 1, 3, 19]
    return sorted([sizes[0]] + extra) + [sizes[1]]


def build_sets(key, rng):
    e, l = key
    depth = ((e - 1) * 5 + (l - 1)) / 14.0
    sizes = set_sizes(key, rng)
    sets = []
    gfx_cycle = [0, 5, 10, 15, 20, 25, 2, 7, 12, 17, 22, 27, 4, 9, 14, 19, 24, 29]
    for i, n in enumerate(sizes):
        if key == (1, 1) and i == 0:
            sets.append(fixed_rows([[8, 68, 20, 0, 0, 2]]))
            continue
        if key == (1, 1) and i == 1:
            rows = [[6, pattern(28 - 3 * k, 3, 2), 5 if k % 2 == 0 else 7, 0, 16, 3]
                    for k in range(21)]
            sets.append(fixed_rows(rows))
            continue
        if key == (3, 5) and i == 0:
            sets.append(fixed_rows([[8, 1143, 23, 8, 0, 3], [0, 1143, 23, -8, 0, 3],
                                    [0, 1143, 23, 0, 0, 4]]))
            continue
        if key == (3, 4):  # a curtain level: every volley is a pair of turning rings
            sets.append(fixed_rows(
                [[8, pattern(0, 7, 5), 25, 0, 10, 3], [8, pattern(2, 7, 5), 27, 0, 10, 3]] if i == 0 else
                [[6, pattern(3 * k, 7, 4), 15 + k % 2, 0, 12, 3 if k % 2 else 4] for k in range(n)]))
            continue
        if n == 1:
            kind = rng.choice(['ring', 'fan', 'stream'])
        elif n <= 3:
            kind = rng.choice(['volley', 'burst', 'fan'])
        elif n <= 8:
            kind = rng.choice(['burst', 'stream', 'fan', 'ring', 'spiral'])
        else:
            kind = rng.choice(['sweep', 'spiral', 'stream', 'ring'])
        gfx = gfx_cycle[(i * 5 + e * 3 + l) % len(gfx_cycle)]
        sets.append(make_set(kind, n, rng, gfx, depth))
        for r in sets[-1]:
            r['kind'] = kind
    return sets


# ---------------------------------------------------------------------------------------------
# Fitting: pick, row by row, one of the options a row's role allows until every exact figure
# holds. Greedy with a little noise; the options keep formations and volleys as designed.


def fit(items, value_key, opts_key, groups, group_targets, counts, caps, rng, iters=600000):
    """items: dicts holding a value and its options. groups: item index -> group id whose value
    sum must equal group_targets[id] (None: no sum). counts: exact counts per value; caps: values
    not in counts may appear at most caps times. Moves change one row, or two rows of one group
    by opposite amounts so the group's sum holds while the counts move."""
    gsum = {}
    cnt = {}
    members = {}
    for i, it in enumerate(items):
        v = it[value_key]
        cnt[v] = cnt.get(v, 0) + 1
        g = groups[i]
        if g is not None:
            gsum[g] = gsum.get(g, 0) + v

    def cnt_err(v, c):
        if v in counts:
            return abs(c - counts[v])
        return max(0, c - caps)

    def err_total():
        e = sum(abs(gsum.get(g, 0) - t) for g, t in group_targets.items())
        e += sum(cnt_err(v, c) for v, c in cnt.items())
        e += sum(counts[v] for v in counts if v not in cnt)
        return e

    movable = [i for i, it in enumerate(items) if len(it[opts_key]) > 1 and not it.get('fixed')]
    for i in movable:
        members.setdefault(groups[i], []).append(i)
    err = err_total()

    def apply(changes):
        """changes: list of (index, new value). Returns the change of the error."""
        d = 0
        touched_g = {}
        touched_v = {}
        for i, new in changes:
            old = items[i][value_key]
            g = groups[i]
            if g is not None and g in group_targets:
                touched_g[g] = touched_g.get(g, 0) + new - old
            touched_v[old] = touched_v.get(old, 0) - 1
            touched_v[new] = touched_v.get(new, 0) + 1
        for g, dv in touched_g.items():
            t = group_targets[g]
            d += abs(gsum[g] + dv - t) - abs(gsum[g] - t)
        for v, dc in touched_v.items():
            c = cnt.get(v, 0)
            d += cnt_err(v, c + dc) - cnt_err(v, c)
        return d, touched_g, touched_v

    temp = 1.5
    for step in range(iters):
        if err == 0:
            break
        i = movable[rng.next() % len(movable)]
        it = items[i]
        old = it[value_key]
        new = it[opts_key][rng.next() % len(it[opts_key])]
        if new == old:
            continue
        changes = [(i, new)]
        if rng.random() < 0.6 and groups[i] is not None:
            peers = members[groups[i]]
            j = peers[rng.next() % len(peers)]
            want = items[j][value_key] - (new - old)
            if j != i and want in items[j][opts_key]:
                changes.append((j, want))
        d, tg, tv = apply(changes)
        if d <= 0 or rng.random() < math.exp(-d / temp):
            for k, v in changes:
                items[k][value_key] = v
            for g, dv in tg.items():
                gsum[g] += dv
            for v, dc in tv.items():
                cnt[v] = cnt.get(v, 0) + dc
            err += d
        if step % 20000 == 0:
            temp = max(0.05, temp * 0.9)
    return err


# ---------------------------------------------------------------------------------------------
# Enemy types.

ROLE_COUNTS = {  # (heavy, gunner) per level; the rest of the ordinary types are fodder
    (1, 1): (0, 3), (1, 2): (1, 4), (1, 3): (1, 3), (1, 4): (2, 4), (1, 5): (1, 3),
    (2, 1): (1, 3), (2, 2): (2, 4), (2, 3): (2, 4), (2, 4): (2, 4), (2, 5): (2, 3),
    (3, 1): (2, 3), (3, 2): (2, 3), (3, 3): (2, 4), (3, 4): (2, 3), (3, 5): (2, 2),
}
SPEED_BY_KIND = {'down': 5, 'dive': 6, 'swoop': 5, 'zigzag': 4, 'sweep': 4, 'uturn': 5,
                 'loop': 4, 'hover': 4, 'rise': 7, 'drift': 3, 'spiral': 4}


def make_types(key, paths, meta, sets, rng):
    e, l = key
    ntypes, nabil, ntele = LEVELS[key][4:7]
    heavy_n, gun_n = ROLE_COUNTS[key]
    nord = ntypes - nabil
    fod_n = nord - heavy_n - gun_n
    used = [i for i, m in enumerate(meta) if not m['unused']]
    hover = [i for i in used if meta[i]['kind'] == 'hover']
    drift = [i for i in used if meta[i]['kind'] == 'drift']

    # Formation slots: a mirrored couple per pair of paths, one type per centre path; a second
    # round shifts the formation sideways so pairs fly as wider lines.
    forms = []
    i = 0
    while i < len(meta):
        m = meta[i]
        if m['unused']:
            i += 1
        elif m['pair'] and not m['mirror']:
            forms.append(('pair', i))
            i += 2
        else:
            forms.append(('single', i))
            i += 1
    if key == (1, 1):  # the opening pair leads the table
        forms.sort(key=lambda f: 0 if f[1] == 1 else 1)
    if key == (2, 2):
        forms.sort(key=lambda f: 0 if f[1] == 1 else 1)
    # Ability enemies use the hold paths; only spare ordinary slots go there too.
    ord_forms = [f for f in forms if meta[f[1]]['kind'] != 'hover'] + \
                [f for f in forms if meta[f[1]]['kind'] == 'hover']
    offsets = [(0, 0), (90, 0), (-60, 40), (45, 0), (0, 80), (120, 20), (-30, 0), (60, 60)]
    ordinary = []
    rnd = 0
    while len(ordinary) < nord:
        for kind, p in ord_forms:
            if len(ordinary) >= nord:
                break
            ox, oy = offsets[rnd % len(offsets)]
            pk = meta[p]['kind']
            if pk == 'sweep':
                ox, oy = 0, [0, 120, 60, 200, 300, 30, 160, 240][rnd % 8]
            if pk == 'drift':
                ox, oy = [0, 40, -40, 80][rnd % 4], [0, 30, 60, -20][rnd % 4]
            if kind == 'pair':
                if len(ordinary) + 2 <= nord:
                    ordinary.append(dict(pathIndex=p, offsetX=ox, offsetY=oy, twin=len(ordinary) + 1))
                    ordinary.append(dict(pathIndex=p + 1, offsetX=-ox, offsetY=oy, twin=len(ordinary) - 1))
                else:
                    ordinary.append(dict(pathIndex=p, offsetX=ox, offsetY=oy, twin=None))
            else:
                ordinary.append(dict(pathIndex=p, offsetX=ox if rnd % 2 == 0 else 0, offsetY=oy,
                                     twin=None))
        rnd += 1
    if key == (1, 1):
        ordinary[0].update(offsetX=90, offsetY=0)
        ordinary[1].update(offsetX=-90, offsetY=0)

    # Roles: the heavies and gunners take the later slots, so early types are the light ones;
    # both halves of a mirrored couple share one role. Heavies prefer the centre singles.
    roles = ['fodder'] * nord
    locked = {0, 1} if key == (1, 1) else set()
    if key == (2, 2):
        roles[0] = 'gunner'
        locked = {0}
        gun_n -= 1
    groups = []
    seen = set()
    for i, t in enumerate(ordinary):
        if i in seen or i in locked:
            continue
        g = [i] if t['twin'] is None or t['twin'] in locked else [i, t['twin']]
        seen.update(g)
        groups.append(g)
    groups.reverse()

    def take(role, n, prefer_single):
        order = sorted(groups, key=lambda g: (len(g) != 1) if prefer_single else 0)
        for g in order:
            if n == 0:
                break
            if roles[g[0]] != 'fodder' or len(g) > n:
                continue
            for i in g:
                roles[i] = role
            n -= len(g)
        for g in groups:  # split a couple only when nothing else fits
            if n == 0:
                break
            if roles[g[0]] == 'fodder':
                roles[g[0]] = role
                n -= 1
        assert n == 0, (key, role)

    take('heavy', heavy_n, True)
    take('gunner', gun_n, False)
    for t, r in zip(ordinary, roles):
        t['role'] = r

    abil = []
    # Ability enemies hold at the end of their first leg: spread the holds so two never sit on
    # one spot (mirrored paths take mirrored offsets).
    spots = [(0, 0), (70, 30), (-50, 60), (120, -10), (30, 90), (-90, 20), (100, 70), (-20, 120)]
    for k, code in enumerate(ABILITIES[key]):
        p = hover[k % len(hover)] if hover else used[k % len(used)]
        sx, sy = spots[(k // max(1, len(hover))) % len(spots)]
        if meta[p]['mirror']:
            sx = -sx
        abil.append(dict(pathIndex=p, offsetX=sx, offsetY=sy, role='ability', code=code, twin=None))

    if key == (3, 4):  # the rocket enemy leads this table
        for t in ordinary:
            if t['twin'] is not None:
                t['twin'] += len(abil)
        types = abil + ordinary
    else:
        types = ordinary + abil
    # Teleporters: drifters first (their paths begin in the field), then ability enemies, then
    # formation types lifted into the field by their offset.
    cands = [i for i, t in enumerate(types) if meta[t['pathIndex']]['kind'] == 'drift']
    cands += [i for i, t in enumerate(types) if t['role'] == 'ability' and i not in cands]
    cands += [i for i, t in enumerate(types) if i not in cands]
    if key == (1, 1):
        cands = [i for i in cands if i > 1]
    for i, t in enumerate(types):
        t['teleportIn'] = 0
    for i in cands[:ntele]:
        t = types[i]
        t['teleportIn'] = 1
        if not starts_inside_at(paths[t['pathIndex']], t):
            t['offsetY'] += 130
    return types


def starts_inside_at(path, t):
    x, y = path[0][0] + t['offsetX'], path[0][1] + t['offsetY']
    return 0 < x < 500 and 40 < y < 450


def finish_types(all_types, rng):
    """Columns of every type in one pass over the whole game, so the game-wide figures come
    out exactly while strength rises level by level."""
    gun = [(key, i) for key, ts in all_types for i, t in enumerate(ts) if t['role'] == 'gunner']
    heavy = [(key, i) for key, ts in all_types for i, t in enumerate(ts) if t['role'] == 'heavy']
    fod = [(key, i) for key, ts in all_types for i, t in enumerate(ts) if t['role'] == 'fodder']
    assert (len(gun), len(heavy), len(fod)) == (50, 24, 86), (len(gun), len(heavy), len(fod))
    by = dict(all_types)
    gun_hp = [100] * 14 + [150] * 12 + [200] * 12 + [250] * 12
    heavy_hp = [300] * 18 + [350, 400, 350, 400, 350, 400]
    heavy_vol = [2] * 8 + [3] * 8 + [4] * 5 + [5] * 3
    heavy_reload = [8, 12, 15, 6, 12, 16, 8, 14, 20, 6, 12, 8, 15, 18, 6, 12, 2, 8, 14, 20, 6, 5, 12, 4]
    gun_reload_at = set(range(1, 50, 4)[:13])  # thirteen gunners reload off the beat
    gun_reload = [6, 8, 12, 15, 5, 8, 12, 6, 14, 8, 3, 12, 6]
    early_bt = [1, 4, 6, 7, 14, 1, 4, 12]
    late_bt = [2, 3, 5, 8, 9, 10, 11, 15, 16, 12, 14, 6, 4, 1, 7]
    gfx_ep = {1: list(range(1, 19)), 2: list(range(19, 37)), 3: list(range(37, 55))}
    fd = {'fodder': [80, 80, 10, 80, 40], 'gunner': [10, 30, 10, 60, 20, 45],
          'heavy': [40, 90, 120, 60, 200, 30, 150, 100]}
    counters = {}

    def nxt(name, seq):
        c = counters.get(name, 0)
        counters[name] = c + 1
        return seq[c % len(seq)]

    for key, ts in all_types:
        e, l = key
        nsets = LEVELS[key][10]
        for i, t in enumerate(ts):
            pk = t['pathKind']
            spd = SPEED_BY_KIND[pk] + (1 if e >= 2 and pk in ('down', 'dive', 'rise') else 0)
            t.setdefault('enemyGfx', 0)
            t['reloadTicks'] = 10
            t['bulletType'] = 0
            if t['role'] == 'ability':
                ab = t['code'] // 10
                t.update(enemyGfx=0, enemyHp=1000, pathSpeed=3, volleys=0, firstDelay=80,
                         specialCode=t['code'])
                if ab in (9, 4):
                    t.update(volleys=1, firstDelay=10 if ab == 9 else 60)
                t['bulletType'] = nxt('abt', [4, 1, 0, 6, 2, 0, 3, 0, 15])
                t['weaponSet'] = nxt('aws%d%d' % key, list(range(nsets)))
                continue
            t['specialCode'] = 0
            t['enemyGfx'] = nxt('gfx%d' % e, gfx_ep[e])
            t['pathSpeed'] = spd
            t['weaponSet'] = nxt('ws%d%d' % key, list(range(nsets)))
            if t['role'] == 'fodder':
                t.update(enemyHp=100, volleys=0 if (e == 1 and l < 3) else nxt('fv', [0, 1, 0]),
                         firstDelay=nxt('fdf', fd['fodder']))
            elif t['role'] == 'gunner':
                gi = gun.index((key, i))
                t.update(enemyHp=gun_hp[gi], volleys=1, firstDelay=nxt('fdg', fd['gunner']))
                if gi in gun_reload_at:
                    t['reloadTicks'] = gun_reload[sorted(gun_reload_at).index(gi)]
                t['bulletType'] = nxt('bte', early_bt) if e == 1 else nxt('btl', late_bt)
            else:
                hi = heavy.index((key, i))
                t.update(enemyHp=heavy_hp[hi], volleys=heavy_vol[hi], reloadTicks=heavy_reload[hi],
                         firstDelay=nxt('fdh', fd['heavy']), pathSpeed=max(2, spd - 2))
                t['bulletType'] = nxt('btl', late_bt) if e > 1 else nxt('bte', early_bt)
    # Light, fast darts late in the game: eight fodder types with 50 hit points.
    darts = [k for k in fod if k[0][0] == 3 or k[0] == (2, 5)][-8:]
    for key, i in darts:
        t = by[key][i]
        t.update(enemyHp=50, pathSpeed=min(9, t['pathSpeed'] + 2))
    # Edges of the ranges that the tables reach.
    by[(1, 1)][0].update(enemyGfx=10, weaponSet=0, volleys=0, reloadTicks=10, firstDelay=80,
                         pathSpeed=5, enemyHp=100, bulletType=0)
    by[(1, 1)][1].update(enemyGfx=10, weaponSet=0, volleys=0, reloadTicks=10, firstDelay=80,
                         pathSpeed=5, enemyHp=100, bulletType=0)
    by[(3, 4)][0].update(weaponSet=1, volleys=1, reloadTicks=16, firstDelay=10, pathSpeed=3,
                         bulletType=4, pathIndex=1, pathKind='sweep')
    # Most ability enemies leave the firing to their ability; these few also fire volleys.
    for key, code in (((2, 5), 33), ((2, 2), 82), ((3, 3), 82)):
        t = next(t for t in by[key] if t['role'] == 'ability' and t['specialCode'] == code)
        t.update(volleys=1, firstDelay=40)
    # Formations along the field's edges reach the widest offsets.
    def first_on(key, kind, role=None):
        return next(t for t in by[key] if t['pathKind'] == kind and t['role'] != 'ability'
                    and t['teleportIn'] == 0 and (role is None or t['role'] == role))
    first_on((1, 3), 'down').update(offsetX=-240)
    first_on((1, 4), 'down').update(offsetX=210)
    first_on((2, 1), 'sweep').update(offsetY=-90)
    t = by[(2, 2)][0]
    t.update(enemyGfx=46, weaponSet=1, volleys=1, reloadTicks=16, firstDelay=21, pathSpeed=6,
             offsetX=0, offsetY=0, enemyHp=100, bulletType=1, teleportIn=1)


def type_row(t):
    return [t['enemyGfx'], t['weaponSet'], t['volleys'], t['reloadTicks'], t['firstDelay'],
            t['pathIndex'], t['pathSpeed'], t['offsetX'], t['offsetY'], t['enemyHp'],
            t['bulletType'], t['specialCode'], t['teleportIn']]


# ---------------------------------------------------------------------------------------------
# Scripts.

GAP_OPTS = [60, 30, 20, 40, 45, 50, 90, 80, 100, 25, 15, 10, 120, 35, 70, 5]
INTRA_OPTS = [10, 5, 20, 15, 8, 6, 12, 25, 30, 7, 9]
PARTNER_OPTS = [1, 2, 3, 4]


def build_script(key, types, rng):
    rows, trig, to_ticks, after_ticks = LEVELS[key][:4]
    ab = [i for i, t in enumerate(types) if t['role'] == 'ability']
    heavy = [i for i, t in enumerate(types) if t['role'] == 'heavy']
    pairs = [(i, t['twin']) for i, t in enumerate(types)
             if t['role'] != 'ability' and t.get('twin') is not None and t['twin'] > i]
    singles = [i for i, t in enumerate(types)
               if t['role'] not in ('ability',) and t.get('twin') is None]
    out = []  # (type, role)

    # Formation units in turn: light pairs and lines first, heavies with an escort later.
    units = [('pair', a, b) for a, b in pairs]
    units += [('single', t, None) for t in singles if types[t]['role'] != 'heavy']
    rng.shuffle(units)
    units += [('heavy', h, None) for h in heavy if types[h].get('twin') is None]
    state = dict(u=0, p=0)

    def segment(nrows, ticks, abil_here):
        seg = []
        avg = ticks / nrows
        intra = 5 if avg < 7 else 10 if avg < 16 else 20
        ab_every = max(1, nrows // (len(abil_here) + 1))
        ab_left = list(abil_here)
        while len(seg) < nrows:
            if ab_left and len(seg) >= ab_every * (len(abil_here) - len(ab_left) + 1) - 1:
                seg.append((ab_left.pop(0), 'gap'))
                continue
            gap = 30 if avg < 7 else 60
            reps = (gap - intra) / max(0.5, 2 * avg - intra - 1)
            reps = int(max(1, min(8, round(reps) + rng.int(-1, 1))))
            kind, a, b = units[state['u'] % len(units)]
            state['u'] += 1
            if kind == 'pair':
                for r in range(reps):
                    seg.append((a, 'gap' if r == 0 else 'intra'))
                    seg.append((b, 'partner'))
            elif kind == 'single':
                for r in range(max(2, min(6, reps))):
                    seg.append((a, 'gap' if r == 0 else 'intra'))
            else:
                seg.append((a, 'gap'))
                if pairs:  # escorted by a mirrored couple
                    pa, pb = pairs[state['p'] % len(pairs)]
                    state['p'] += 1
                    seg.append((pa, 'intra'))
                    seg.append((pb, 'partner'))
        return seg[:nrows]

    ab_before = ab[: (len(ab) + 1) // 2]
    ab_after = ab[(len(ab) + 1) // 2:]
    before = segment(trig + 1, to_ticks, ab_before)
    after = segment(rows - trig - 1, after_ticks, ab_after)
    # Every type at least once: swap unused ones in over rows of the same role family.
    script = before + after
    used = {t for t, _ in script}
    missing = [i for i in range(len(types)) if i not in used]
    for m in missing:
        t = types[m]
        for j in range(len(script) - 2, 10, -7):
            tj = script[j][0]
            if types[tj]['role'] == t['role'] and sum(1 for s in script if s[0] == tj) > 1 and \
                    (t.get('twin') is None) == (types[tj].get('twin') is None):
                script[j] = (m, script[j][1])
                if t.get('twin') is not None and j + 1 < len(script) and \
                        script[j + 1][1] == 'partner':
                    script[j + 1] = (t['twin'], 'partner')
                break
        else:
            j = len(script) // 3
            script[j] = (m, script[j][1])
    # The trigger row: a single heavy announcing the mini boss after a lull.
    script[trig] = (script[trig][0], 'trigger')
    rowsv = []
    for i, (t, role) in enumerate(script):
        opts = {'gap': GAP_OPTS, 'intra': INTRA_OPTS, 'partner': PARTNER_OPTS,
                'trigger': [90, 60, 120, 100, 80]}[role]
        rowsv.append(dict(type=t, role=role, d=opts[0], opts=list(opts),
                          seg=(key, 0 if i <= trig else 1), trig=1 if i == trig else 0))
    # Rows the tables must show as they are.
    if key == (1, 1):
        head = [(60, 0), (30, 1), (30, 0), (30, 1), (30, 2), (40, 0), (5, 1), (5, 2), (5, 3)]
        for i, (d, t) in enumerate(head):
            rowsv[i].update(type=t, d=d, opts=[d], fixed=True)
        rowsv[83].update(type=10, d=90, opts=[90], fixed=True)
    elif key == (2, 5):
        for i, d in enumerate([10, 1, 1]):
            rowsv[i].update(d=d, opts=[d], fixed=True)
    else:
        rowsv[0].update(d=60, opts=[60], fixed=True)
    if key == (3, 3):
        rowsv[trig].update(d=120, opts=[120], fixed=True)
    return rowsv


# ---------------------------------------------------------------------------------------------
# Drop sequences.

DROP_COUNTS = {
    1: [(54, 28, 14, 0, 0, 33, 34, 28, 8), (59, 30, 15, 0, 0, 30, 33, 30, 2),
        (23, 55, 23, 0, 0, 33, 33, 24, 8), (14, 42, 20, 12, 0, 39, 42, 27, 3),
        (0, 58, 21, 21, 13, 27, 28, 26, 5)],
    2: [(51, 34, 25, 0, 0, 28, 35, 24, 2), (47, 30, 15, 0, 0, 32, 31, 37, 7),
        (22, 46, 36, 0, 0, 28, 27, 36, 4), (10, 42, 31, 13, 0, 40, 35, 24, 4),
        (0, 56, 22, 24, 10, 21, 35, 27, 4)],
    3: [(54, 27, 14, 0, 0, 38, 22, 28, 16), (51, 21, 12, 0, 0, 28, 31, 34, 22),
        (28, 61, 20, 0, 0, 19, 22, 31, 18), (6, 46, 24, 18, 0, 29, 26, 33, 17),
        (0, 38, 22, 9, 3, 37, 29, 37, 24)],
    4: [(55, 31, 15, 0, 0, 26, 24, 32, 16), (51, 31, 19, 0, 0, 26, 28, 30, 14),
        (32, 28, 30, 0, 0, 35, 28, 30, 16), (15, 48, 31, 18, 0, 25, 29, 20, 13),
        (0, 43, 23, 17, 6, 26, 34, 25, 25)],
}
DROP_HEADS = {
    (1, 0): [2, 3, 6, 8, 8, 1, 1, 3, 2, 1, 2],
    (2, 0): [7, 2, 2, 7, 2, 8, 1, 3, 8, 3, 2],
    (3, 0): [9, 9, 8, 9, 1, 3, 1, 6, 6, 6, 8],
    (4, 0): [6, 1, 9, 1, 6, 8, 3, 6, 8, 7, 1],
    (4, 4): [9, 7, 4, 4, 9, 4, 4, 3, 2, 9, 7],
}


def build_drops(rng):
    tables = {}
    for tab in (1, 2, 3, 4):
        rows = []
        for r, counts in enumerate(DROP_COUNTS[tab]):
            assert sum(counts) == 199
            bag = []
            for kind, c in enumerate(counts, start=1):
                bag += [kind] * c
            head = DROP_HEADS.get((tab, r), [])
            for v in head:
                bag.remove(v)
            rng.shuffle(bag)
            rows.append(head + bag)
        tables[tab] = rows
    return tables


# ---------------------------------------------------------------------------------------------
# Writing.


def num(v):
    if isinstance(v, float):
        if v == int(v):
            return str(int(v))
        return repr(round(v, 3))
    return str(v)


def row_text(vals):
    return '{' + ', '.join(num(v) for v in vals) + '}'


def wrap_rows(rows, per_line, indent='    '):
    lines = []
    for i in range(0, len(rows), per_line):
        lines.append(indent + ', '.join(rows[i:i + per_line]) + ',')
    return '\n'.join(lines)


def set_row(r):
    return [r['delay'], pattern(r['a'], r['w'], r['n']), r['gfx'], r['side'], r['fwd'], r['speed']]


def write_levels(levels):
    out = ['// Generated by tools/levelgen/gen_levels.py; change the generator and run it again.',
           '// The fifteen levels: spawn scripts, enemy types, paths and enemy weapon sets.',
           '#include <stdexcept>', '#include <string>', '', '#include "data/levels.hpp"', '',
           'namespace data {', '', 'namespace {', '']
    for key in KEYS:
        e, l = key
        lv = levels[key]
        out.append('// ---- episode %d, level %d ' % (e, l) + '-' * 70)
        out.append('// spawnDelay, typeRow, bossTrigger')
        out.append('constexpr SpawnRow map_%d_%d[] = {' % key)
        out.append(wrap_rows([row_text(r) for r in lv['map']], 8))
        out.append('};')
        out.append('// enemyGfx, weaponSet, volleys, reloadTicks, firstDelay, pathIndex, pathSpeed,')
        out.append('// offsetX, offsetY, enemyHp, bulletType, specialCode, teleportIn')
        out.append('constexpr EnemyType enemies_%d_%d[] = {' % key)
        out.append(wrap_rows([row_text(r) for r in lv['types']], 1))
        out.append('};')
        out.append('// pointX, pointY, pointRot, dirX, dirY, segLength')
        for k, p in enumerate(lv['paths']):
            out.append('constexpr PathPoint paths_%d_%d_%d[] = {' % (e, l, k))
            out.append(wrap_rows([row_text(r) for r in p], 3))
            out.append('};')
        out.append('constexpr Path paths_%d_%d[] = {' % key)
        out.append(wrap_rows(['Path(paths_%d_%d_%d)' % (e, l, k) for k in range(len(lv['paths']))], 4))
        out.append('};')
        out.append('// shotDelay, shotPattern, bulletGfx, sideOffset, fwdOffset, shotSpeed')
        for k, s in enumerate(lv['sets']):
            out.append('constexpr ShotRow enemyWeapons_%d_%d_%d[] = {' % (e, l, k))
            out.append(wrap_rows([row_text(set_row(r)) for r in s], 4))
            out.append('};')
        out.append('constexpr WeaponSet enemyWeapons_%d_%d[] = {' % key)
        out.append(wrap_rows(['WeaponSet(enemyWeapons_%d_%d_%d)' % (e, l, k)
                              for k in range(len(lv['sets']))], 3))
        out.append('};')
        out.append('')
    out.append('const LevelTables kLevels[kEpisodes][kLevelsPerEpisode] = {')
    for e in (1, 2, 3):
        out.append('    {')
        for l in (1, 2, 3, 4, 5):
            out.append('        {map_{0}_{1}, enemies_{0}_{1}, paths_{0}_{1}, enemyWeapons_{0}_{1}},'
                       .replace('{0}', str(e)).replace('{1}', str(l)))
        out.append('    },')
    out.append('};')
    out += ['', '}  // namespace', '',
            'const LevelTables& levelTables(int episode, int level) {',
            '  if (episode < 1 || episode > kEpisodes || level < 1 || level > kLevelsPerEpisode)',
            '    throw std::out_of_range("no built-in level " + std::to_string(episode) + "-" +',
            '                            std::to_string(level));',
            '  return kLevels[episode - 1][level - 1];',
            '}', '', '}  // namespace data', '']
    return '\n'.join(out)


def write_drops(drops):
    out = ['// Generated by tools/levelgen/gen_levels.py; change the generator and run it again.',
           '// The four drop sequences: one row per level, each a cycle of 199 pick-up kinds.',
           '#include "data/tables.hpp"', '', 'namespace data {', '']
    for tab in (1, 2, 3, 4):
        out.append('extern const DropTable kRanPow%d;' % tab)
        out.append('const DropTable kRanPow%d = {{{' % tab)
        for row in drops[tab]:
            out.append('    {{')
            for i in range(0, 199, 25):
                out.append('        ' + ', '.join(str(v) for v in row[i:i + 25]) + ',')
            out.append('    }},')
        out.append('}}};')
        out.append('')
    out.append('}  // namespace data')
    out.append('')
    return '\n'.join(out)


# ---------------------------------------------------------------------------------------------

def bullets_of(row):
    return N_OF[row['n']]


def generate():
    rng = Rng(20261227)
    levels = {}
    for key in KEYS:
        paths, meta = build_paths(key, rng)
        sets = build_sets(key, rng)
        levels[key] = dict(paths=paths, meta=meta, sets=sets)

    # Weapon rows: a few rows hold the ends of the ranges, the rest are fitted.
    def force(key, s, r, **kw):
        row = levels[key]['sets'][s][r]
        row.update(kw)
        row.update(fixed=True, dopts=[row['delay']], nopts=[row['n']], sopts=[row['speed']])
    big33 = max(range(6), key=lambda i: len(levels[(3, 3)]['sets'][i]))
    force((3, 3), big33, len(levels[(3, 3)]['sets'][big33]) - 1, delay=20, a=0, w=7, n=6, speed=2,
          fwd=20)
    big21 = max(range(4), key=lambda i: len(levels[(2, 1)]['sets'][i]))
    force((2, 1), big21, 0, delay=8, a=0, w=2, n=2, speed=3)
    big32 = max(range(6), key=lambda i: len(levels[(3, 2)]['sets'][i]))
    force((3, 2), big32, len(levels[(3, 2)]['sets'][big32]) - 1, delay=12, a=59, w=7, n=5,
          speed=1, fwd=12)
    force((2, 4), 6, 1, speed=5)
    rows = [r for key in KEYS for s in levels[key]['sets'] for r in s]
    e1 = fit(rows, 'delay', 'dopts', [None] * len(rows), {}, {8: 100, 5: 71, 6: 47, 0: 36, 2: 33},
             32, rng)
    e2 = fit(rows, 'n', 'nopts', [None] * len(rows), {},
             {0: 115, 1: 106, 2: 81, 4: 39, 5: 33, 3: 29, 6: 1}, 0, rng)
    e3 = fit(rows, 'speed', 'sopts', [None] * len(rows), {}, {3: 227, 4: 90}, 400, rng)
    assert (e1, e2, e3) == (0, 0, 0), ('weapon rows not fitted', e1, e2, e3)
    for r in rows:
        if r.get('fixed'):
            continue
        if r.get('kind') == 'stream':  # twin guns: a narrow pair, never one up and one down
            r['w'] = 1
            r['a'] = down_fan(r['n'], 1)
        if r.get('kind') in ('fan', 'volley'):
            r['a'] = down_fan(r['n'], r['w'])

    all_types = []
    for key in KEYS:
        lv = levels[key]
        types = make_types(key, lv['paths'], lv['meta'], lv['sets'], rng)
        for t in types:
            t['pathKind'] = lv['meta'][t['pathIndex']]['kind']
        all_types.append((key, types))
        lv['typesd'] = types
    finish_types(all_types, rng)
    # Spare weapon sets: the survival pool keeps them, no type of their level names them.
    spare_sets = {(1, 2): 6, (1, 5): 5, (2, 3): 4}
    for key, s in spare_sets.items():
        nsets = LEVELS[key][10]
        for t in levels[key]['typesd']:
            if t['weaponSet'] == s:
                t['weaponSet'] = (s + 1) % nsets
    # The last set of the levels with eight sets is flown by a heavy.
    for key in ((1, 2), (1, 5)):
        ts = levels[key]['typesd']
        h = [t for t in ts if t['role'] == 'heavy'] or [t for t in ts if t['role'] == 'gunner']
        h[0]['weaponSet'] = 7

    script_rows = []
    targets = {}
    for key in KEYS:
        lv = levels[key]
        lv['script'] = build_script(key, lv['typesd'], rng)
        script_rows += lv['script']
        targets[(key, 0)] = LEVELS[key][2]
        targets[(key, 1)] = LEVELS[key][3]
    err = fit(script_rows, 'd', 'opts', [r['seg'] for r in script_rows], targets,
              {1: 1010, 10: 633, 5: 282, 20: 207, 60: 199, 30: 110, 15: 86}, 85, rng,
              iters=3000000)
    assert err == 0, ('script not fitted', err)
    for key in KEYS:
        lv = levels[key]
        lv['map'] = [[r['d'], r['type'], r['trig']] for r in lv['script']]
    tune_pressure(levels, rng, spare_sets)
    for key in KEYS:
        lv = levels[key]
        lv['types'] = [type_row(t) for t in lv['typesd']]
    # The drops draw from their own source, so reworking a level leaves them as they are.
    return levels, build_drops(Rng(199))


# Pressure each level should reach (see pressure()): rising through every episode, and each
# episode starting above the one before began.
PRESSURE_TARGET = {1: [8, 16, 26, 36, 47], 2: [20, 30, 40, 50, 62], 3: [35, 48, 62, 76, 95]}


def tune_pressure(levels, rng, spare_sets):
    """Choose which weapon set each firing type carries (and whether light types fire at all)
    so the level's pressure meets its target; every set but the spares stays in use."""
    for key in KEYS:
        lv = levels[key]
        ts = lv['typesd']
        nsets = LEVELS[key][10]
        spare = spare_sets.get(key)
        fixed = set()
        if key == (1, 1):
            fixed |= {0, 1}
        if key in ((2, 2), (3, 4)):
            fixed.add(0)
        if key in ((1, 2), (1, 5)):
            fixed |= {i for i, t in enumerate(ts) if t['weaponSet'] == 7}
        target = PRESSURE_TARGET[key[0]][key[1] - 1]
        free = [i for i in range(len(ts)) if i not in fixed]
        allowed = [s for s in range(nsets) if s != spare]

        def score():
            named = {t['weaponSet'] for t in ts}
            if any(s not in named for s in allowed) or (spare is not None and spare in named):
                return 1e9
            return abs(level_pressure(key, lv) - target)

        best = score()
        for _ in range(3000):
            if best < 0.5:
                break
            i = free[rng.next() % len(free)]
            t = ts[i]
            undo = (t['weaponSet'], t['volleys'])
            if t['role'] == 'fodder' and rng.random() < 0.3 and key != (1, 1):
                t['volleys'] = 1 - t['volleys']
            else:
                t['weaponSet'] = allowed[rng.next() % len(allowed)]
            sc = score()
            if sc <= best:
                best = sc
            else:
                t['weaponSet'], t['volleys'] = undo


def level_pressure(key, lv):
    secs = (LEVELS[key][2] + LEVELS[key][3]) / 30.0
    hp = 0
    bullets = 0
    for d, t, _ in lv['map']:
        ty = lv['typesd'][t]
        if ty['role'] == 'ability':
            ab, gr = divmod(ty['specialCode'], 10)
            hp += ABILITY_HP[ab][gr - 1]
        else:
            hp += ty['enemyHp']
        bullets += ty['volleys'] * sum(bullets_of(r) for r in lv['sets'][ty['weaponSet']])
    return hp / secs / 100 + bullets / secs


def pressure(levels):
    """Per level: seconds of script, spawns, hit points and bullets per second (Medium)."""
    out = []
    for key in KEYS:
        lv = levels[key]
        secs = (LEVELS[key][2] + LEVELS[key][3]) / 30.0
        hp = bullets = 0
        for d, t, _ in lv['map']:
            ty = lv['typesd'][t]
            if ty['role'] == 'ability':
                ab, gr = divmod(ty['specialCode'], 10)
                hp += ABILITY_HP[ab][gr - 1]
            else:
                hp += ty['enemyHp']
            bullets += ty['volleys'] * sum(bullets_of(r) for r in lv['sets'][ty['weaponSet']])
        out.append((key, secs, len(lv['map']), hp / secs, bullets / secs, level_pressure(key, lv)))
    return out


def main():
    levels, drops = generate()
    with open(OUT_LEVELS, 'w') as f:
        f.write(write_levels(levels))
    with open(OUT_DROPS, 'w') as f:
        f.write(write_drops(drops))
    if '--report' in sys.argv:
        print('level  seconds  spawns  hp/s    bullets/s  pressure')
        for key, secs, n, hps, bps, p in pressure(levels):
            print('%d-%d   %6.1f  %5d  %7.1f  %7.2f  %7.2f' % (key + (secs, n, hps, bps, p)))


if __name__ == '__main__':
    main()
