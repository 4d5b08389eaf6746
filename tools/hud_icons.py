#!/usr/bin/env python3
"""Draws the HUD's button pictures into data/sprites: a dark round plate with a
light rim and a white symbol, 128 x 128, so a button reads at a glance on a
bright street or a dark corridor. Also the message box's plate: a white rounded
rectangle in the box's own proportions (6 : 1), tinted by the scene, so it
stretches onto the box without bending its corners. Run again after changing a
symbol."""
import math
import os
import struct
import sys
import zlib

N = 128
C = N / 2


def seg(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def lines(pts, width):
    def f(x, y):
        return min(seg(x, y, *a, *b) for a, b in zip(pts, pts[1:])) - width / 2
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def ring(r, width, gap_from=None, gap_to=None):
    def f(x, y):
        a = math.degrees(math.atan2(-(y - C), x - C)) % 360
        if gap_from is not None and gap_from <= a <= gap_to:
            return 99
        return abs(math.hypot(x - C, y - C) - r) - width / 2
    return f


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def tri(p):
    # Signed distance to a triangle given by three points (negative inside).
    def f(x, y):
        d = min(seg(x, y, *p[i], *p[(i + 1) % 3]) for i in range(3))
        s = [(p[(i + 1) % 3][0] - p[i][0]) * (y - p[i][1]) - (p[(i + 1) % 3][1] - p[i][1]) * (x - p[i][0]) for i in range(3)]
        inside = all(v >= 0 for v in s) or all(v <= 0 for v in s)
        return -d if inside else d
    return f


W = 10  # stroke width of the symbols
SYMBOLS = {
    "hud_interact": union(ring(26, W), disc(C, C, 10)),
    "hud_jump": union(lines([(C, 92), (C, 44)], W), tri([(C, 28), (C - 24, 56), (C + 24, 56)])),
    "hud_crouch": union(lines([(C, 30), (C, 70)], W), tri([(C, 88), (C - 24, 60), (C + 24, 60)]),
                        lines([(36, 98), (92, 98)], W)),
    "hud_standup": union(lines([(C, 92), (C, 56)], W), tri([(C, 36), (C - 24, 64), (C + 24, 64)]),
                         lines([(36, 100), (92, 100)], W)),
    "hud_reload": union(ring(28, W, 20, 80), tri([(C + 40, 40), (C + 10, 34), (C + 34, 62)])),
    "hud_shoot": union(ring(24, 8), lines([(C, 26), (C, 46)], 8), lines([(C, 82), (C, 102)], 8),
                       lines([(26, C), (46, C)], 8), lines([(82, C), (102, C)], 8)),
    "hud_use": union(ring(28, W, 60, 120), lines([(C, 30), (C, 64)], W)),
    "hud_grab": union(lines([(C, 26), (C, 62)], W), tri([(C, 78), (C - 20, 54), (C + 20, 54)]),
                      lines([(34, 78), (34, 98), (94, 98), (94, 78)], W)),
    "hud_throw": union(lines([(36, 96), (48, 70), (66, 52), (84, 44)], W),
                       tri([(102, 38), (80, 28), (84, 58)])),
}


def png(path, pixels, width=N, height=N):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def cover(d):
    return max(0.0, min(1.0, 0.5 - d))


def draw(symbol):
    rows = []
    for y in range(N):
        row = []
        for x in range(N):
            px, py = x + 0.5, y + 0.5
            r = math.hypot(px - C, py - C)
            plate = cover(r - 60)
            rim = cover(abs(r - 57) - 2.5)
            glyph = cover(symbol(px, py))
            # Plate #141C25 at 80 %, rim and symbol white.
            a = max(plate * 0.8, rim, glyph)
            light = max(rim * 0.85, glyph)
            base = (0x14, 0x1C, 0x25)
            col = [round(b + (255 - b) * (light / a if a else 0)) for b in base]
            row += [*col, round(a * 255)]
        rows.append(row)
    return rows


PLATE_W, PLATE_H, PLATE_R = 480, 80, 22


def plate():
    rows = []
    for y in range(PLATE_H):
        row = []
        for x in range(PLATE_W):
            px, py = x + 0.5, y + 0.5
            # Distance to a rounded rectangle inset by half a pixel.
            qx = abs(px - PLATE_W / 2) - (PLATE_W / 2 - PLATE_R - 0.5)
            qy = abs(py - PLATE_H / 2) - (PLATE_H / 2 - PLATE_R - 0.5)
            d = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - PLATE_R
            row += [255, 255, 255, round(cover(d) * 255)]
        rows.append(row)
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "sprites")
    for name, symbol in SYMBOLS.items():
        png(os.path.join(out, name + ".png"), draw(symbol))
    png(os.path.join(out, "hud_massage_plate.png"), plate(), PLATE_W, PLATE_H)


if __name__ == "__main__":
    main()
