#!/usr/bin/env python3
"""Draws the game's sprite images into assets/sprites/ as PNG files.

    python3 tools/sprites/make_sprites.py [output folder]

Card icons and backgrounds (one per card kind), the card's stars, and the evolution bar's
pictures of every weapon tier (a dim background and the bright picture that fills over it).
Only the standard library is used: shapes are rasterised here with 4x4 samples per pixel, so
the output is the same on every machine.
"""
import math
import pathlib
import struct
import sys
import zlib

SS = 4  # samples per pixel along each axis


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, x, y, color, cover):
        if cover <= 0.0:
            return
        p = self.px[y * self.w + x]
        a = color[3] * cover
        out_a = a + p[3] * (1.0 - a)
        if out_a <= 0.0:
            return
        for i in range(3):
            p[i] = (color[i] * a + p[i] * p[3] * (1.0 - a)) / out_a
        p[3] = out_a

    def shape(self, inside, color, box=None):
        """Paints where inside(x, y) holds (x, y in pixels, y down); `box` bounds the work."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        step = 1.0 / SS
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if hits:
                    c = color(x, y) if callable(color) else color
                    self.blend(x, y, c, hits / (SS * SS))

    def circle(self, cx, cy, r, color):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color,
                   (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))

    def ring(self, cx, cy, r, width, color):
        lo, hi = (r - width / 2) ** 2, (r + width / 2) ** 2
        self.shape(lambda x, y: lo <= (x - cx) ** 2 + (y - cy) ** 2 <= hi, color,
                   (cx - r - width, cy - r - width, cx + r + width, cy + r + width))

    def polygon(self, pts, color):
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]

        def inside(x, y):
            n, c = len(pts), False
            j = n - 1
            for i in range(n):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        self.shape(inside, color, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1))

    def line(self, a, b, width, color):
        (ax, ay), (bx, by) = a, b
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1.0
        r2 = (width / 2) ** 2

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            px, py = ax + t * dx - x, ay + t * dy - y
            return px * px + py * py <= r2
        self.shape(inside, color, (min(ax, bx) - width, min(ay, by) - width,
                                   max(ax, bx) + width, max(ay, by) + width))

    def rounded_rect(self, x0, y0, x1, y1, r, color):
        def inside(x, y):
            if x < x0 or x > x1 or y < y0 or y > y1:
                return False
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self.shape(inside, color, (x0 - 1, y0 - 1, x1 + 1, y1 + 1))

    def write(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw += bytes(max(0, min(255, int(round(v * 255)))) for v in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        path.write_bytes(png)


def star_points(cx, cy, outer, inner, n=5, turn=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


WHITE = (1.0, 1.0, 1.0, 1.0)
INK = (0.08, 0.08, 0.12, 1.0)

# Card kinds in their order: a colour each, so a kind reads at a glance even before its icon.
KINDS = [
    ("bigger", (0.20, 0.72, 0.30, 1.0)),
    ("critical", (0.86, 0.18, 0.20, 1.0)),
    ("double", (0.18, 0.45, 0.90, 1.0)),
    ("ricochet", (0.58, 0.28, 0.85, 1.0)),
    ("range", (0.05, 0.70, 0.75, 1.0)),
    ("damage", (0.95, 0.50, 0.08, 1.0)),
]


def card_background(color):
    c = Canvas(96, 128)
    dark = mix(color, (0, 0, 0, 1), 0.45)
    c.rounded_rect(2, 2, 94, 126, 14, WHITE)
    c.rounded_rect(7, 7, 89, 121, 10, lambda x, y: mix(color, dark, y / 128.0))
    # A light band at the top where the name sits.
    c.rounded_rect(12, 12, 84, 30, 6, mix(color, WHITE, 0.35))
    return c


def icon(kind):
    c = Canvas(128, 128)
    c.circle(64, 64, 60, (0.0, 0.0, 0.0, 0.35))
    if kind == "bigger":
        c.circle(64, 64, 30, WHITE)
        for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            tip = (64 + sx * 54, 64 + sy * 54)
            c.polygon([tip, (tip[0] - sx * 22, tip[1]), (tip[0], tip[1] - sy * 22)], WHITE)
    elif kind == "critical":
        c.ring(64, 64, 36, 10, WHITE)
        for a, b in (((64, 8), (64, 40)), ((64, 88), (64, 120)), ((8, 64), (40, 64)),
                     ((88, 64), (120, 64))):
            c.line(a, b, 10, WHITE)
        c.circle(64, 64, 9, (1.0, 0.85, 0.2, 1.0))
    elif kind == "double":
        for cx in (40, 88):
            c.circle(cx, 70, 20, WHITE)
            c.polygon([(cx - 20, 70), (cx, 22), (cx + 20, 70)], WHITE)
    elif kind == "ricochet":
        pts = [(14, 100), (46, 40), (78, 96), (104, 40)]
        for a, b in zip(pts, pts[1:]):
            c.line(a, b, 12, WHITE)
        c.polygon([(116, 16), (88, 34), (114, 52)], WHITE)
    elif kind == "range":
        c.line((64, 118), (64, 40), 14, WHITE)
        c.polygon([(64, 6), (34, 48), (94, 48)], WHITE)
        for y in (92, 70):
            c.line((40, y), (88, y), 6, (1, 1, 1, 0.7))
    elif kind == "damage":
        c.polygon([(74, 6), (28, 72), (60, 72), (46, 122), (100, 50), (68, 50), (86, 6)], WHITE)
    return c


def star(on):
    c = Canvas(64, 64)
    pts = star_points(32, 34, 30, 13)
    if on:
        c.polygon(pts, (0.55, 0.35, 0.0, 1.0))
        c.polygon(star_points(32, 34, 25, 11), (1.0, 0.82, 0.15, 1.0))
    else:
        c.polygon(pts, (0.1, 0.1, 0.14, 0.85))
        c.polygon(star_points(32, 34, 24, 10.5), (0.35, 0.36, 0.42, 0.9))
    return c


# Weapon tiers in order, with the colour of their bullets.
TIERS = [
    ("spark", (0.95, 0.80, 0.20, 1.0)),
    ("flare", (1.00, 0.50, 0.10, 1.0)),
    ("bolt", (0.25, 0.65, 1.00, 1.0)),
    ("nova", (0.80, 0.30, 1.00, 1.0)),
]


def tier_emblem(c, name, cx, cy, color):
    if name == "spark":
        c.polygon(star_points(cx, cy, 30, 9, n=4, turn=0), color)
    elif name == "flare":
        c.polygon([(cx, cy - 32), (cx + 20, cy + 4), (cx + 12, cy + 28), (cx - 12, cy + 28),
                   (cx - 20, cy + 4)], color)
        c.circle(cx, cy + 14, 10, mix(color, WHITE, 0.6))
    elif name == "bolt":
        c.polygon([(cx + 8, cy - 32), (cx - 18, cy + 4), (cx, cy + 4), (cx - 10, cy + 32),
                   (cx + 20, cy - 6), (cx + 2, cy - 6), (cx + 14, cy - 32)], color)
    elif name == "nova":
        c.polygon(star_points(cx, cy, 32, 14, n=8), color)
        c.circle(cx, cy, 10, WHITE)


def tier_picture(name, color, bright):
    """The bar of a tier: a rounded strip in the tier's colour with its emblem at the left."""
    c = Canvas(512, 96)
    if bright:
        top, bottom = mix(color, WHITE, 0.35), mix(color, (0, 0, 0, 1), 0.25)
        c.rounded_rect(4, 8, 508, 88, 38, lambda x, y: mix(top, bottom, y / 96.0))
        c.rounded_rect(100, 18, 490, 34, 8, (1, 1, 1, 0.35))  # a shine along the top
        tier_emblem(c, name, 52, 48, WHITE)
    else:
        grey = mix(color, (0.12, 0.12, 0.16, 1.0), 0.8)
        c.rounded_rect(4, 8, 508, 88, 38, grey)
        c.rounded_rect(10, 14, 502, 82, 32, mix(grey, (0, 0, 0, 1), 0.35))
        tier_emblem(c, name, 52, 48, mix(color, (0.3, 0.3, 0.35, 1.0), 0.5))
    return c


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else (
        pathlib.Path(__file__).resolve().parents[2] / "assets" / "sprites")
    out.mkdir(parents=True, exist_ok=True)
    images = {}
    for kind, color in KINDS:
        images[f"card_bg_{kind}"] = card_background(color)
        images[f"card_icon_{kind}"] = icon(kind)
    images["star_on"] = star(True)
    images["star_off"] = star(False)
    for name, color in TIERS:
        images[f"tier_{name}_bg"] = tier_picture(name, color, False)
        images[f"tier_{name}_fg"] = tier_picture(name, color, True)
    for name, canvas in images.items():
        path = out / f"{name}.png"
        canvas.write(path)
        print(path)


if __name__ == "__main__":
    main()
