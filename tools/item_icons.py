#!/usr/bin/env python3
"""Draws the inventory pictures of the items into data/sprites/items: a coloured object on a
clear background with a dark outline, 128 x 128, drawn big and simple so that each item still
reads at 64 px in a slot of the bar. Run again after changing an item."""
import math
import os
import sys

from hud_icons import N, C, cover, disc, lines, png, tri, union


def box(cx, cy, hw, hh, r=0.0):
    # Rounded rectangle centred at (cx, cy) with half sizes hw, hh and corner radius r.
    def f(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f


def bolt(cx, cy, s):
    # A lightning bolt of size s around (cx, cy).
    return union(tri([(cx + 0.2 * s, cy - s), (cx - 0.45 * s, cy + 0.1 * s), (cx + 0.05 * s, cy + 0.1 * s)]),
                 tri([(cx - 0.2 * s, cy + s), (cx + 0.45 * s, cy - 0.1 * s), (cx - 0.05 * s, cy - 0.1 * s)]))


def card(colour):
    return [(box(C, C, 46, 30, 8), colour), (box(C, 46, 46, 6), (0x20, 0x20, 0x28)),
            (box(40, 74, 10, 8, 2), (0xE8, 0xC8, 0x60)), (lines([(60, 70), (100, 70)], 5), (255, 255, 255)),
            (lines([(60, 82), (90, 82)], 5), (255, 255, 255))]


# Each item: layers painted in order, (shape, colour). Every layer gets the dark outline.
ITEMS = {
    "yellow_access_card": card((0xF2, 0xC9, 0x2E)),
    "red_access_card": card((0xE0, 0x4B, 0x3C)),
    "blue_access_card": card((0x3C, 0x7D, 0xE0)),
    "battery": [(box(C, 70, 26, 40, 6), (0x4C, 0xC2, 0x5A)), (box(C, 24, 10, 6, 2), (0xC8, 0xC8, 0xC8)),
                (box(C, 92, 26, 18, 6), (0x2A, 0x2E, 0x36)), (lines([(C, 48), (C, 72)], 6), (255, 255, 255)),
                (lines([(C - 12, 60), (C + 12, 60)], 6), (255, 255, 255))],
    "electro_weapon": [(box(58, 52, 42, 16, 6), (0x3A, 0xB8, 0xD8)), (box(40, 84, 12, 26, 5), (0x2A, 0x2E, 0x36)),
                       (box(106, 52, 8, 8, 2), (0xB8, 0xF0, 0xFF)), (bolt(64, 52, 12), (255, 255, 255))],
    "energy_drink": [(box(C, 68, 26, 44, 8), (0xF2, 0x8A, 0x2E)), (box(C, 22, 20, 4, 2), (0xC8, 0xC8, 0xC8)),
                     (bolt(C, 68, 24), (255, 255, 255))],
    "note": [(box(C, C, 36, 46, 3), (0xF4, 0xF0, 0xE4))] +
            [(lines([(40, y), (88, y)], 4), (0x70, 0x80, 0x98)) for y in (40, 56, 72, 88)],
    "money": [(box(C, C, 50, 28, 4), (0x5C, 0xB0, 0x5A)), (disc(C, C, 16), (0xD8, 0xF0, 0xC8)),
              (lines([(C, 54), (C, 74)], 5), (0x2E, 0x70, 0x34))],
    "food_pack": [(box(C, 70, 40, 36, 6), (0xB0, 0x7C, 0x4A)), (box(C, 32, 40, 6, 3), (0x8C, 0x5C, 0x34)),
                  (lines([(C, 54), (C, 86)], 8), (255, 255, 255)), (lines([(C - 16, 70), (C + 16, 70)], 8), (255, 255, 255))],
    "electromagnetic_trap": [(disc(C, 72, 40), (0x6A, 0x4C, 0xC8)), (disc(C, 72, 24), (0x2A, 0x2E, 0x36)),
                             (disc(C, 72, 10), (0xB8, 0xF0, 0xFF)), (bolt(C, 30, 16), (0xB8, 0xF0, 0xFF))],
    "toolbox": [(lines([(44, 40), (44, 28), (84, 28), (84, 40)], 8), (0x8C, 0x90, 0x98)),
                (box(C, 72, 48, 30, 5), (0xD0, 0x4A, 0x3A)), (lines([(16, 62), (112, 62)], 5), (0x8C, 0x2E, 0x24)),
                (box(C, 62, 8, 6, 2), (0xC8, 0xC8, 0xC8))],
    "tablet": [(box(C, C, 40, 50, 8), (0x2A, 0x2E, 0x36)), (box(C, 58, 32, 36, 3), (0x6B, 0xC8, 0xE8)),
               (lines([(44, 44), (84, 44)], 4), (255, 255, 255)), (lines([(44, 58), (76, 58)], 4), (255, 255, 255)),
               (disc(C, 104, 5), (0x8C, 0x90, 0x98))],
    "screwdriver": [(lines([(40, 88), (92, 36)], 8), (0xB8, 0xBC, 0xC4)),
                    (lines([(28, 100), (50, 78)], 22), (0xF2, 0xC9, 0x2E))],
}

OUTLINE = (0x14, 0x1C, 0x25)


def draw(layers):
    rows = []
    for y in range(N):
        row = []
        for x in range(N):
            px, py = x + 0.5, y + 0.5
            col, a = [0.0, 0.0, 0.0], 0.0
            for shape, colour in layers:
                if colour is None:
                    continue
                d = shape(px, py)
                for cov, c in ((cover(d - 4), OUTLINE), (cover(d), colour)):
                    if cov <= 0:
                        continue
                    col = [c[i] * cov + col[i] * (1 - cov) for i in range(3)]
                    a = cov + a * (1 - cov)
            row += [round(v) for v in col] + [round(a * 255)]
        rows.append(row)
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "sprites", "items")
    os.makedirs(out, exist_ok=True)
    for name, layers in ITEMS.items():
        png(os.path.join(out, name + ".png"), draw(layers))


if __name__ == "__main__":
    main()
