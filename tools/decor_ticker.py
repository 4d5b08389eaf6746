#!/usr/bin/env python3
"""Draws the pause panel's running strip into data/sprites/decor_ticker.png: a
night skyline of Hushtown with lit windows and a row of street lamps, 512 x 48,
drawn twice side by side (1024 x 48) so that a scroller showing half of it at a
time runs on without a seam. No words in it: the strip is the same in every
language. Run again after changing the drawing."""
import os
import random
import struct
import zlib

W, H = 512, 48


def png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def draw():
    rnd = random.Random(7)
    sky_top, sky_low = (18, 24, 44), (46, 52, 86)
    px = [[None] * W for _ in range(H)]
    for y in range(H):
        t = y / (H - 1)
        c = tuple(int(a + (b - a) * t) for a, b in zip(sky_top, sky_low))
        for x in range(W):
            px[y][x] = (*c, 255)
    # Buildings: blocks of varied width and height; they wrap round the edge.
    x = 0
    while x < W:
        w = rnd.randint(18, 44)
        top = rnd.randint(8, 30)
        tower = rnd.random() < 0.15
        if tower:
            top = rnd.randint(2, 8)
        body = (12 + rnd.randint(0, 8), 14 + rnd.randint(0, 8), 24 + rnd.randint(0, 10))
        for xx in range(x, x + w):
            for y in range(top, H - 6):
                px[y][xx % W] = (*body, 255)
        # Windows: a grid, some lit warm, the rest dark.
        for wy in range(top + 3, H - 9, 5):
            for wx in range(x + 3, x + w - 3, 5):
                if rnd.random() < 0.45:
                    lit = (255, 214, 120) if rnd.random() < 0.8 else (170, 220, 255)
                    for dy in range(2):
                        for dx in range(2):
                            px[wy + dy][(wx + dx) % W] = (*lit, 255)
        x += w + rnd.randint(0, 6)
    # The street: a dark band with lamps every 32 pixels.
    for y in range(H - 6, H):
        for xx in range(W):
            px[y][xx] = (20, 20, 26, 255)
    for lx in range(8, W, 32):
        for y in range(H - 16, H - 6):
            px[y][lx] = (90, 90, 100, 255)
        for dy in range(-1, 2):
            for dx in range(-1, 2):
                px[H - 17 + dy][(lx + dx) % W] = (255, 236, 160, 255)
    return px


def main():
    half = draw()
    rows = []
    for y in range(H):
        row = []
        for _ in range(2):
            for p in half[y]:
                row.extend(p)
        rows.append(row)
    out = os.path.join(os.path.dirname(__file__), "..", "data", "sprites", "decor_ticker.png")
    png(os.path.normpath(out), 2 * W, H, rows)


if __name__ == "__main__":
    main()
