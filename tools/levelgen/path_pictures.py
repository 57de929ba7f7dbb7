#!/usr/bin/env python3
"""Draws every level's paths from the compiled tables (src/data/levels_gen.cpp) as SVG and as
PNG (written here, no image library needed).

    python3 tools/levelgen/path_pictures.py [out_dir]      (default: build/path-pictures)

Per level: the 500 x 600 field, each path as its corners (mirrored couples share a colour,
paths no enemy type flies are dashed grey), an arrow on each leg, and for every enemy type the
flight the game gives it (start point plus offsets, stepped in from off screen, the segment
timing of the enemy pass) as a thin line. Rings mark where ability enemies halt; squares mark
teleport arrivals.
"""
import math
import os
import re
import struct
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
SRC = os.path.join(ROOT, 'src', 'data', 'levels_gen.cpp')
COLOURS = ['#4fc3f7', '#ffb74d', '#81c784', '#f06292', '#ba68c8', '#fff176', '#4db6ac',
           '#e57373', '#9575cd', '#aed581', '#ff8a65', '#64b5f6', '#dce775']


def parse(text):
    rows = lambda body: [[float(v) for v in r.split(',')] for r in re.findall(r'\{([^{}]*)\}', body)]
    levels = {}
    for e, l, k, body in re.findall(r'PathPoint paths_(\d+)_(\d+)_(\d+)\[\] = \{(.*?)\n\};', text, re.S):
        levels.setdefault((int(e), int(l)), {'paths': {}, 'types': []})['paths'][int(k)] = rows(body)
    for e, l, body in re.findall(r'EnemyType enemies_(\d+)_(\d+)\[\] = \{(.*?)\n\};', text, re.S):
        levels[(int(e), int(l))]['types'] = rows(body)
    return levels


def flight(path, t):
    """Positions of an enemy of type t flying path, as the enemy pass moves it."""
    speed, ox, oy, tele = t[6], t[7], t[8], t[12]
    x, y = math.trunc(path[0][0]) + ox, math.trunc(path[0][1]) + oy
    vx, vy = path[0][3] * speed, path[0][4] * speed
    ticks = math.ceil(path[0][5] / speed)
    if not tele:
        steps = 0
        while -50 < x < 550 and -50 < y < 550 and steps < 2000:
            x, y = math.trunc(x - vx), math.trunc(y - vy)
            ticks += 1
            steps += 1
    pts = [(x, y)]
    seg, n = 0, 0
    hold = None
    for _ in range(3000):
        x += vx
        y += vy
        pts.append((x, y))
        n += 1
        if seg < len(path) - 1 and n > ticks:
            if seg == 0:
                hold = (x, y)
            seg += 1
            n = 0
            if seg < len(path) - 1:
                vx, vy = path[seg][3] * speed, path[seg][4] * speed
                ticks = math.ceil(path[seg][5] / speed)
        if seg >= len(path) - 1 and not (-50 <= x <= 550 and -50 <= y <= 650):
            break
    return pts, hold


def mirrored(a, b):
    return len(a) == len(b) and all(q[0] == 500 - p[0] and q[1] == p[1] for p, q in zip(a, b))


def svg(key, lv):
    paths = [lv['paths'][k] for k in sorted(lv['paths'])]
    types = lv['types']
    used = {int(t[5]) for t in types}
    colour = path_colours(paths)
    ox, oy, w, h = -130, -60, 760, 720
    out = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="%d %d %d %d" width="%d" height="%d">'
           % (ox, oy, w, h, w, h),
           '<defs><marker id="a" viewBox="0 0 10 10" refX="8" refY="5" markerWidth="5" '
           'markerHeight="5" orient="auto"><path d="M0,0 L10,5 L0,10 z" fill="context-stroke"/>'
           '</marker></defs>',
           '<rect x="%d" y="%d" width="%d" height="%d" fill="#0b0f1e"/>' % (ox, oy, w, h),
           '<rect x="0" y="0" width="500" height="600" fill="#131a33" stroke="#3a4670"/>',
           '<line x1="250" y1="0" x2="250" y2="600" stroke="#2a3358" stroke-dasharray="4 6"/>']
    for t in types:
        p = paths[int(t[5])]
        pts, hold = flight(p, t)
        d = ' '.join('%.0f,%.0f' % q for q in pts[::2])
        out.append('<polyline points="%s" fill="none" stroke="%s" stroke-opacity="0.35" '
                   'stroke-width="1"/>' % (d, colour[int(t[5])]))
        if t[11] and hold:
            out.append('<circle cx="%.0f" cy="%.0f" r="9" fill="none" stroke="#ff5252" '
                       'stroke-width="2"/>' % hold)
        if t[12]:
            out.append('<rect x="%.0f" y="%.0f" width="10" height="10" fill="none" stroke="#ffffff"/>'
                       % (pts[0][0] - 5, pts[0][1] - 5))
    for i, p in enumerate(paths):
        dash = '' if i in used else ' stroke-dasharray="6 5"'
        col = colour[i] if i in used else '#8890a8'
        for a, b in zip(p, p[1:]):
            out.append('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="2.5" '
                       'marker-end="url(#a)"%s/>' % (a[0], a[1], b[0], b[1], col, dash))
        out.append('<circle cx="%g" cy="%g" r="4" fill="%s"/>' % (p[0][0], p[0][1], col))
        out.append('<text x="%g" y="%g" fill="%s" font-size="14" font-family="sans-serif">%d</text>'
                   % (p[0][0] + 6, p[0][1] - 6, col, i))
    out.append('<text x="%d" y="%d" fill="#e0e6ff" font-size="18" font-family="sans-serif">'
               'Level %d-%d: %d paths, %d enemy types</text>'
               % (ox + 10, oy + 24, key[0], key[1], len(paths), len(types)))
    out.append('</svg>')
    return '\n'.join(out)


# A small raster painter for the PNG copies: thick lines, rings, boxes and a 3x5 digit font.
DIGITS = {'0': '111101101101111', '1': '010110010010111', '2': '111001111100111',
          '3': '111001111001111', '4': '101101111001001', '5': '111100111001111',
          '6': '111100111101111', '7': '111001010010010', '8': '111101111101111',
          '9': '111101111001111', '-': '000000111000000'}


class Canvas:
    def __init__(self, w, h, ox, oy, bg):
        self.w, self.h, self.ox, self.oy = w, h, ox, oy
        self.px = bytearray(bytes(bg) * (w * h))

    def dot(self, x, y, col, alpha=1.0):
        xi, yi = int(round(x - self.ox)), int(round(y - self.oy))
        if 0 <= xi < self.w and 0 <= yi < self.h:
            o = (yi * self.w + xi) * 3
            for c in range(3):
                self.px[o + c] = int(self.px[o + c] * (1 - alpha) + col[c] * alpha)

    def line(self, a, b, col, width=1, alpha=1.0, dash=0):
        n = int(max(abs(b[0] - a[0]), abs(b[1] - a[1]))) + 1
        r = width / 2.0
        for i in range(n + 1):
            if dash and (i // dash) % 2:
                continue
            x = a[0] + (b[0] - a[0]) * i / n
            y = a[1] + (b[1] - a[1]) * i / n
            if width <= 1:
                self.dot(x, y, col, alpha)
                continue
            for dx in range(-int(r), int(r) + 1):
                for dy in range(-int(r), int(r) + 1):
                    if dx * dx + dy * dy <= r * r:
                        self.dot(x + dx, y + dy, col, alpha)

    def ring(self, x, y, rad, col):
        for k in range(64):
            a0, a1 = 2 * math.pi * k / 64, 2 * math.pi * (k + 1) / 64
            self.line((x + rad * math.cos(a0), y + rad * math.sin(a0)),
                      (x + rad * math.cos(a1), y + rad * math.sin(a1)), col, 2)

    def box(self, x, y, half, col):
        for a, b in (((-1, -1), (1, -1)), ((1, -1), (1, 1)), ((1, 1), (-1, 1)), ((-1, 1), (-1, -1))):
            self.line((x + a[0] * half, y + a[1] * half), (x + b[0] * half, y + b[1] * half), col)

    def text(self, x, y, s, col, scale=2):
        for ch in s:
            bits = DIGITS.get(ch)
            if bits:
                for i, bit in enumerate(bits):
                    if bit == '1':
                        for sx in range(scale):
                            for sy in range(scale):
                                self.dot(x + (i % 3) * scale + sx, y + (i // 3) * scale + sy, col)
            x += 4 * scale

    def png(self, path):
        raw = b''.join(b'\x00' + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3])
                       for y in range(self.h))

        def chunk(tag, data):
            c = struct.pack('>I', len(data)) + tag + data
            return c + struct.pack('>I', zlib.crc32(tag + data) & 0xFFFFFFFF)
        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 2, 0, 0, 0))
                    + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def rgb(hexcol):
    return tuple(int(hexcol[i:i + 2], 16) for i in (1, 3, 5))


def png(key, lv, path):
    paths = [lv['paths'][k] for k in sorted(lv['paths'])]
    types = lv['types']
    used = {int(t[5]) for t in types}
    colour = path_colours(paths)
    cv = Canvas(760, 720, -130, -60, (11, 15, 30))
    for y in range(0, 600):
        cv.line((0, y), (499, y), (19, 26, 51))
    cv.line((250, 0), (250, 600), (42, 51, 88), dash=5)
    for t in types:
        pts, hold = flight(paths[int(t[5])], t)
        col = rgb(colour[int(t[5])])
        for a, b in zip(pts, pts[1:]):
            cv.line(a, b, col, 1, 0.35)
        if t[11] and hold:
            cv.ring(hold[0], hold[1], 9, (255, 82, 82))
        if t[12]:
            cv.box(pts[0][0], pts[0][1], 5, (255, 255, 255))
    for i, p in enumerate(paths):
        col = rgb(colour[i]) if i in used else (136, 144, 168)
        for a, b in zip(p, p[1:]):
            cv.line(a[:2], b[:2], col, 3, 1.0, 0 if i in used else 6)
            # arrow head at the leg's end
            ang = math.atan2(b[1] - a[1], b[0] - a[0])
            for side in (-1, 1):
                tip = (b[0] - 12 * math.cos(ang + side * 0.45), b[1] - 12 * math.sin(ang + side * 0.45))
                cv.line(b[:2], tip, col, 2)
        cv.ring(p[0][0], p[0][1], 4, col)
        cv.text(p[0][0] + 7, p[0][1] - 14, str(i), col)
    cv.text(-120, -50, '%d-%d' % key, (224, 230, 255), 4)
    cv.png(path)


def path_colours(paths):
    colour = {}
    c = 0
    for i, p in enumerate(paths):
        if i in colour:
            continue
        colour[i] = COLOURS[c % len(COLOURS)]
        if i + 1 < len(paths) and mirrored(p, paths[i + 1]):
            colour[i + 1] = colour[i]
        c += 1
    return colour


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'path-pictures')
    os.makedirs(out_dir, exist_ok=True)
    with open(SRC) as f:
        levels = parse(f.read())
    for key in sorted(levels):
        name = os.path.join(out_dir, 'paths_%d_%d' % key)
        with open(name + '.svg', 'w') as f:
            f.write(svg(key, levels[key]))
        png(key, levels[key], name + '.png')
    print('wrote %d pictures (SVG and PNG) to %s' % (len(levels), out_dir))


if __name__ == '__main__':
    main()
