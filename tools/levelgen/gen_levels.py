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


class Rng:
    """xorshift64*; the game never sees it, it only makes the tables reproducible."""

    def __init__(self, seed):
        self.s = (seed * 0x9E3779B97F4A7C15 + 1) & 0xFFFFFFFFFFFFFFFF or 1

    def next(self):
        x = self.s
        x ^= (x >> 12)
        x ^= (x << 25) & 0xFFFFFFFFFFFFFFFF
        x ^= (x >> 27)
        self.s = x
        return ((x * 0x2545F4914F6CDD1D) & 0xFFFFFFFFFFFFFFFF) >> 11

    def random(self):
        return self.next() / float(1 << 53)

    def int(self, lo, hi):  # inclusive
        return lo + self.next() % (hi - lo + 1)

    def choice(self, seq):
        return seq[self.next() % len(seq)]

    def shuffle(self, seq):
        for i in range(len(seq) - 1, 0, -1):
            j = self.next() % (i + 1)
            seq[i], seq[j] = seq[j], seq[i]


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


def spread(p0, p1, n):
    return [(p0[0] + (p1[0] - p0[0]) * i / (n - 1), p0[1] + (p1[1] - p0[1]) * i / (n - 1))
            for i in range(n)]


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
        if n >= 4:
            pts.append((x + side * 60, y + 90))
        if n >= 5:
            pts.append((x + side * 120, y + 200))
        pts.append((250 + side * 360, y + 260))
        return pts[:n] if len(pts) >= n else pts
    if kind == 'rise':  # from behind the ship, up and out of the top
        pts = [(x, 630), (x, 380)]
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
             ('zigzag', 5, True, dict(x=120, amp=60)),
             ('swoop', 5, True, dict(x=50, y=200)),
             ('hover', 3, False, dict(x=250, y=140)),
             ('sweep', 5, True, dict(y=90, x0=-110, dip=100)),
             ('down', 4, False, dict(x=100)),
             ('loop', 9, True, dict(x=180, cy=210)),
             ('down', 3, False, dict(x=400, unused=True)),
             ('rise', 3, False, dict(x=60, unused=True))],
    (1, 3): [('down', 3, False, dict(x=250)),
             ('dive', 5, True, {}),
             ('drift', 4, True, dict(x=120, y=120)),
             ('hover', 3, False, dict(x=250, y=170)),
             ('swoop', 6, True, dict(x=70, y=250)),
             ('drift', 3, False, dict(x=250, y=200))],
    (1, 4): [('down', 3, False, dict(x=250)),
             ('sweep', 5, True, dict(y=100, x0=-110, dip=70)),
             ('zigzag', 6, True, dict(x=140, amp=80)),
             ('hover', 4, False, dict(x=250, y=150, side=1)),
             ('loop', 11, True, dict(x=170, cy=230, r=70)),
             ('dive', 4, False, {}),
             ('uturn', 7, True, dict(x=200, depth=320, r=60)),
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
             ('sweep', 6, True, dict(y=140, x0=-110, dip=90)),
             ('hover', 3, False, dict(x=250, y=130)),
             ('rise', 3, False, dict(x=250))],
    (2, 2): [('down', 3, False, dict(x=250)),
             ('drift', 4, True, dict(x=110, y=110)),
             ('dive', 4, True, {}),
             ('drift', 3, True, dict(x=190, y=200)),
             ('hover', 3, False, dict(x=250, y=150))],
    (2, 3): [('spiral', 12, True, dict(x=60)),
             ('down', 5, False, dict(x=250)),
             ('zigzag', 7, True, dict(x=110, amp=70)),
             ('uturn', 8, True, dict(x=210, depth=280, r=80)),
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
    (2, 5): [('sweep', 8, True, dict(y=80, x0=-110, dip=140)),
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
             ('uturn', 6, True, dict(x=190, depth=340, r=70)),
             ('sweep', 5, True, dict(y=160, x0=-110, dip=60))],
    (3, 3): [('down', 3, False, dict(x=250)),
             ('hover', 4, True, dict(x=120, y=130, side=-1)),
             ('loop', 6, True, dict(x=170, cy=200, r=55)),
             ('hover', 3, False, dict(x=250, y=190)),
             ('sweep', 5, True, dict(y=100, x0=-110, dip=110)),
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
                     dopts=[2, 3, 1, 0], nopts=[0, 1], sopts=[3, 2, 4])
        elif kind == 'burst':  # a fast burst of pairs
            r.update(delay=2 if i else 12, a=14, w=1, n=1, speed=4,
                     dopts=[2, 0, 3, 5] if i else [12, 8, 16, 18], nopts=[1, 0, 2], sopts=[4, 3, 5])
        elif kind == 'volley':  # several rows fired together
            r.update(delay=0 if i else 8, a=down_fan(2, 3), w=3, n=2, side=(i - rows // 2) * 10,
                     dopts=[0] if i else [8, 5, 6], nopts=[2, 1, 0], sopts=[3, 4])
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
    return sorted([sizes[0]] + extra) + [sizes[1]] if key != (1, 1) else sizes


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
        sets[-1][0]['kind'] = kind
    return sets


# ---------------------------------------------------------------------------------------------
# Enemy types and scripts.


def level_types(key, paths, meta, sets, rng):
    """Types: the ability enemies first where the telling rows want them, then teleporters, then
    formation types on each used path (mirrored pairs with mirrored offsets)."""
    e, l = key
    rows, trig, _, _, ntypes, nabil, ntele = LEVELS[key][:7]
    depth = ((e - 1) * 5 + (l - 1)) / 14.0
    nsets = len(sets)
    used_paths = [i for i, m in enumerate(meta) if not m['unused']]
    hover_paths = [i for i in used_paths if meta[i]['kind'] in ('hover',)] or used_paths
    drift_paths = [i for i in used_paths if meta[i]['kind'] == 'drift']
    types = []

    def T(**kw):
        t = dict(enemyGfx=0, weaponSet=0, volleys=0, reloadTicks=10, firstDelay=80, pathIndex=0,
                 pathSpeed=5, offsetX=0, offsetY=0, enemyHp=100, bulletType=0, specialCode=0,
                 teleportIn=0)
        t.update(kw)
        return t

    codes = list(ABILITIES[key])
    abil_types = []
    for k, code in enumerate(codes):
        p = hover_paths[k % len(hover_paths)]
        ab = code // 10
        vol = 1 if ab in (9, 4) else 0
        t = T(enemyGfx=0, weaponSet=(k + 1) % nsets, volleys=vol, reloadTicks=10,
              firstDelay=10 if ab == 9 else 80, pathIndex=p, pathSpeed=3,
              offsetX=0, offsetY=0, enemyHp=1000, bulletType=0, specialCode=code, teleportIn=0)
        abil_types.append(t)

    forms = []
    # Formation types per path, a mirrored couple per pair of paths.
    i = 0
    while i < len(meta):
        m = meta[i]
        if m['unused']:
            i += 1
            continue
        if m['pair'] and not m['mirror']:
            forms.append(('pair', i, i + 1))
            i += 2
        else:
            forms.append(('single', i, None))
            i += 1
    return codes, abil_types, forms


def clamp(v, lo, hi):
    return max(lo, min(hi, v))
