#!/usr/bin/env python3
"""Draws the mini map's player marker into data/sprites: a white arrow head
pointing up (the player's heading) with a dark rim, 64 x 64, so it reads over
a bright road or a dark roof. Run again after changing it."""
import os
import sys

import hud_icons

N = 64
TIP, LEFT, NOTCH, RIGHT = (32, 6), (10, 56), (32, 44), (54, 56)


def marker():
    # The arrow is two triangles either side of the notch.
    halves = [hud_icons.tri([TIP, LEFT, NOTCH]), hud_icons.tri([TIP, NOTCH, RIGHT])]
    rows = []
    for y in range(N):
        row = []
        for x in range(N):
            px, py = x + 0.5, y + 0.5
            d = min(h(px, py) for h in halves)
            body = hud_icons.cover(d + 2.5)  # the white inside
            rim = hud_icons.cover(d - 1.5)   # the dark edge around it
            a = max(body, rim)
            light = body / a if a else 0
            base = (0x14, 0x1C, 0x25)
            row += [round(b + (255 - b) * light) for b in base] + [round(a * 255)]
        rows.append(row)
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "sprites")
    hud_icons.png(os.path.join(out, "mini_map_marker.png"), marker(), N, N)


if __name__ == "__main__":
    main()
