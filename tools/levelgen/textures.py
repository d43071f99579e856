"""Grey-scale surface patterns for the arenas, written as small tiling PNGs
(assets/Textures/Arena/*.png). Materials tint them, so one pattern serves
several themes. Deterministic: every pattern has its own seeded random
source. Pure Python (zlib only), like the rest of the level generator."""
import math
import os
import random
import struct
import zlib

SIZE = 128


def _write_png(path, rows, width, height, colour_type):
    """Rows (top first) of bytes: one per texel for grey (colour type 0),
    four for RGBA (6)."""
    raw = b"".join(b"\0" + bytes(row) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _png(path, pixels, size):
    _write_png(path, pixels, size, size, 0)


def write_rgba(path, rows, width, height):
    """An RGBA PNG from rows (top first) of width * 4 byte values."""
    _write_png(path, rows, width, height, 6)


def _value_noise(rng, cells):
    """Smooth tiling noise on [0, 1] with `cells` lattice cells per side."""
    lattice = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        gx, gy = x * cells / SIZE, y * cells / SIZE
        x0, y0 = int(gx) % cells, int(gy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        fx, fy = gx - int(gx), gy - int(gy)
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        top = lattice[y0][x0] * (1 - fx) + lattice[y0][x1] * fx
        bottom = lattice[y1][x0] * (1 - fx) + lattice[y1][x1] * fx
        return top * (1 - fy) + bottom * fy
    return at


def _grey(v):
    return max(0, min(255, int(round(v * 255))))


def checker(rng):
    """Two by two squares of mown grass: light and dark bands, soft noise."""
    noise = _value_noise(rng, 16)
    half = SIZE // 2
    return [[_grey((0.93 if ((x // half) + (y // half)) % 2 == 0 else 0.80) +
                   0.07 * (noise(x, y) - 0.5)) for x in range(SIZE)] for y in range(SIZE)]


def planks(rng):
    """Four boards across the tile, offset seams, a faint grain."""
    grain = _value_noise(rng, 8)
    fine = _value_noise(rng, 32)
    boards = 4
    width = SIZE // boards
    shade = [0.86 + 0.1 * rng.random() for _ in range(boards * 2)]
    offsets = [rng.randrange(SIZE) for _ in range(boards)]
    rows = []
    for y in range(SIZE):
        b = y // width
        row = []
        for x in range(SIZE):
            seam_y = y % width in (0, width - 1)
            along = (x + offsets[b]) % SIZE
            seam_x = along in (0, 1)
            piece = b * 2 + (1 if along >= SIZE // 2 else 0)
            v = shade[piece] + 0.06 * (grain(x, y * 4 % SIZE) - 0.5) + 0.04 * (fine(x, y) - 0.5)
            if seam_y or seam_x:
                v *= 0.62
            row.append(_grey(v))
        rows.append(row)
    return rows


def stone(rng):
    """Square slabs with grout, each slab its own shade."""
    noise = _value_noise(rng, 24)
    n = 4
    cell = SIZE // n
    shade = [[0.82 + 0.14 * rng.random() for _ in range(n)] for _ in range(n)]
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            gx, gy = x % cell, y % cell
            grout = gx < 2 or gy < 2
            v = 0.55 if grout else shade[y // cell][x // cell] + 0.08 * (noise(x, y) - 0.5)
            row.append(_grey(v))
        rows.append(row)
    return rows


def sand(rng):
    """Wind ripples and speckles."""
    noise = _value_noise(rng, 8)
    fine = _value_noise(rng, 64)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            ripple = math.sin((y + 10 * noise(x, y)) * 2 * math.pi * 6 / SIZE)
            v = 0.9 + 0.04 * ripple + 0.06 * (fine(x, y) - 0.5)
            row.append(_grey(v))
        rows.append(row)
    return rows


def ice(rng):
    """Packed snow with a few pale cracks."""
    noise = _value_noise(rng, 12)
    rows = [[0.93 + 0.06 * (noise(x, y) - 0.5) for x in range(SIZE)] for y in range(SIZE)]
    for _ in range(5):
        x, y = rng.random() * SIZE, rng.random() * SIZE
        angle = rng.random() * math.pi * 2
        for _ in range(70):
            angle += (rng.random() - 0.5) * 0.6
            x, y = (x + math.cos(angle)) % SIZE, (y + math.sin(angle)) % SIZE
            rows[int(y)][int(x)] *= 0.8
    return [[_grey(v) for v in row] for row in rows]


def basalt(rng):
    """Hexagon-like cells of dark rock with bright seams (lit by the tint)."""
    points = [(rng.random() * SIZE, rng.random() * SIZE) for _ in range(14)]
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            ds = []
            for px, py in points:
                dx = min(abs(x - px), SIZE - abs(x - px))
                dy = min(abs(y - py), SIZE - abs(y - py))
                ds.append(math.hypot(dx, dy))
            ds.sort()
            edge = ds[1] - ds[0]
            v = 0.62 + 0.2 * min(1.0, edge / 12) if edge > 1.5 else 1.0
            row.append(_grey(v))
        rows.append(row)
    return rows


def arrows(rng):
    """Two chevrons pointing along the texture's u, bright on a dark band,
    with soft edges; scrolled along u they run the way they point (on a
    cube's top face u runs along the object's z)."""
    noise = _value_noise(rng, 8)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            # Distance below the chevron's ridge, repeating twice per tile.
            u = abs(y - SIZE / 2) / (SIZE / 2)
            phase = ((SIZE - 1 - x) / (SIZE / 2) - 0.45 * u) % 1.0
            on = 0.12 < phase < 0.42 and u < 0.85
            v = 0.95 if on else 0.32
            row.append(_grey(v + 0.05 * (noise(x, y) - 0.5)))
        rows.append(row)
    return rows


def tiles(rng):
    """A bevelled tile: a light face with a darker rim, for floor blocks."""
    noise = _value_noise(rng, 8)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
            v = 0.72 + 0.2 * min(1.0, edge / 10)
            row.append(_grey(v + 0.06 * (noise(x, y) - 0.5)))
        rows.append(row)
    return rows


PATTERNS = {"checker": checker, "planks": planks, "stone": stone, "sand": sand, "ice": ice,
            "basalt": basalt, "arrows": arrows, "tiles": tiles}


def write_all(root):
    folder = os.path.join(root, "Textures", "Arena")
    os.makedirs(folder, exist_ok=True)
    for name, make in PATTERNS.items():
        _png(os.path.join(folder, name + ".png"), make(random.Random(name)), SIZE)
