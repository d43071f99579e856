#!/usr/bin/env python3
"""Draws the game's icon: the yellow swordsman mid-swing on the green field,
blade raised, with a red cut across a rounded square. Plain Python (zlib for
the PNG), drawn with signed distances and 4x4 supersampling, so the same
script always gives the same bytes.

    python3 tools/icongen/make_icon.py [OUT.png] [--size N]
    python3 tools/icongen/make_icon.py --check assets/icons/zarvik.png
"""
import argparse
import math
import struct
import sys
import zlib

# Colours of the game's own palette (floor, wall, player, blade, blood).
FIELD_TOP = (0x5E, 0x9C, 0x84)
FIELD_BOTTOM = (0x8C, 0xC8, 0xA2)
PLAYER = (0xF5, 0xC8, 0x1E)
PLAYER_SHADE = (0xD8, 0xA4, 0x10)
BLADE = (0xE8, 0xEC, 0xF0)
HILT = (0x40, 0x34, 0x2C)
CUT = (0xD0, 0x20, 0x30)
SHADOW = (0x3C, 0x6A, 0x58)


def segment(px, py, ax, ay, bx, by):
    """Distance from p to the segment a-b."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def rounded_square(px, py, half, radius):
    qx, qy = abs(px) - half + radius, abs(py) - half + radius
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius


def colour_at(x, y):
    """Colour (r, g, b, a) at a point of the unit square, y down."""
    u, v = x - 0.5, y - 0.5
    if rounded_square(u, v, 0.5, 0.2) > 0:
        return (0, 0, 0, 0)
    t = y
    c = tuple(FIELD_TOP[i] * (1 - t) + FIELD_BOTTOM[i] * t for i in range(3))
    # Shadow under the feet.
    if ((x - 0.47) / 0.2) ** 2 + ((y - 0.86) / 0.045) ** 2 < 1:
        c = SHADOW
    # The cut: a red arc sweeping across the upper right.
    r = math.hypot(x - 0.42, y - 0.62)
    ang = math.atan2(y - 0.62, x - 0.42)
    if abs(r - 0.40) < 0.035 * max(0.0, 1 - abs(ang + 0.9) / 0.75) and -1.65 < ang < -0.15:
        c = CUT
    # Legs, torso, arm, head.
    limbs = [
        ((0.42, 0.62), (0.36, 0.84), 0.055, PLAYER_SHADE),
        ((0.50, 0.62), (0.58, 0.84), 0.055, PLAYER),
        ((0.46, 0.40), (0.46, 0.62), 0.095, PLAYER),
        ((0.48, 0.44), (0.64, 0.36), 0.045, PLAYER),
    ]
    for a, b, w, col in limbs:
        if segment(x, y, a[0], a[1], b[0], b[1]) < w:
            c = col
    if math.hypot(x - 0.45, y - 0.25) < 0.085:
        c = PLAYER
    # The sword, raised from the hand toward the corner.
    if segment(x, y, 0.66, 0.35, 0.86, 0.10) < 0.022:
        c = BLADE
    if segment(x, y, 0.62, 0.32, 0.70, 0.40) < 0.02 or segment(x, y, 0.64, 0.37, 0.67, 0.33) < 0.03:
        c = HILT
    return (c[0], c[1], c[2], 255)


def render(size, samples=4):
    rows = []
    for j in range(size):
        row = bytearray()
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(samples):
                for si in range(samples):
                    r, g, b, a = colour_at((i + (si + 0.5) / samples) / size, (j + (sj + 0.5) / samples) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if alpha > 0:
                row += bytes(round(acc[k] / acc[3]) for k in range(3)) + bytes([round(alpha)])
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    p = argparse.ArgumentParser(description="Draws the game's icon.")
    p.add_argument("out", nargs="?", default="assets/icons/zarvik.png")
    p.add_argument("--size", type=int, default=256)
    p.add_argument("--check", action="store_true", help="fail if OUT differs from what this script draws")
    a = p.parse_args()
    data = png(render(a.size), a.size)
    if a.check:
        with open(a.out, "rb") as f:
            if f.read() != data:
                print(f"{a.out} is not what tools/icongen/make_icon.py draws; run it again", file=sys.stderr)
                return 1
        print(f"{a.out}: up to date")
        return 0
    with open(a.out, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
