#!/usr/bin/env python3
"""Draws the upgrade icons and the upgrade card backgrounds as PNG files.

    tools/icons/make_icons.py [assets-dir]     (default: the repository's assets/)

Everything is drawn from simple shapes with a little supersampling, so the files can be made
again on any machine with plain Python (no image library needed).
"""
import math
import os
import struct
import sys
import zlib

SIZE = 128
SAMPLES = 3  # per axis


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, layers):
    """layers: list of (inside(x, y) -> bool, (r, g, b, a)); x, y in 0..1 from the top left."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / width
                    y = (py + (sy + 0.5) / SAMPLES) / height
                    c = (0, 0, 0, 0)
                    for inside, color in layers:
                        if inside(x, y):
                            c = over(color, c)
                    for i in range(4):
                        acc[i] += c[i]
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if a <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(acc[i] / acc[3] * 255)) if i < 3 else int(round(a * 255))
                                 for i in range(4)))
        rows.append(row)
    return rows


def over(top, under):
    """`top` (straight colour) over `under` (premultiplied); the result is premultiplied, so
    that averaging the samples of a pixel is right."""
    ta = top[3]
    return tuple(top[i] * ta + under[i] * (1 - ta) for i in range(3)) + (ta + under[3] * (1 - ta),)


def rgb(hexcode, alpha=1.0):
    v = int(hexcode, 16)
    return ((v >> 16 & 255) / 255, (v >> 8 & 255) / 255, (v & 255) / 255, alpha)


# --- shapes (x, y in 0..1, y down) ---------------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        c = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                c = not c
        return c
    return inside


def thick_line(ax, ay, bx, by, w):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def badge(color):
    """The round plate every icon sits on."""
    return [(circle(0.5, 0.5, 0.47), rgb("1b2233")), (circle(0.5, 0.5, 0.43), color)]


# --- the icons -----------------------------------------------------------------------------------

def fire_rate():
    bolt = polygon([(0.56, 0.12), (0.28, 0.54), (0.47, 0.54), (0.40, 0.88), (0.72, 0.42),
                    (0.53, 0.42)])
    return badge(rgb("e8572f")) + [(bolt, rgb("ffe066"))]


def fire_range():
    return badge(rgb("2f7de8")) + [
        (ring(0.5, 0.5, 0.26, 0.33), rgb("ffffff")),
        (ring(0.5, 0.5, 0.10, 0.16), rgb("ffffff")),
        (thick_line(0.5, 0.10, 0.5, 0.90, 0.05), rgb("ffffff", 0.9)),
        (thick_line(0.10, 0.5, 0.90, 0.5, 0.05), rgb("ffffff", 0.9)),
        (circle(0.5, 0.5, 0.05), rgb("ff4d4d")),
    ]


def bullet():
    body = union(rounded_rect(0.38, 0.42, 0.62, 0.80, 0.02),
                 polygon([(0.38, 0.43), (0.62, 0.43), (0.50, 0.15)]),
                 circle(0.5, 0.36, 0.12))
    return badge(rgb("8a4fe0")) + [
        (body, rgb("ffc94d")),
        (rounded_rect(0.35, 0.74, 0.65, 0.84, 0.02), rgb("c98b2a")),
        (rounded_rect(0.43, 0.30, 0.47, 0.70, 0.02), rgb("ffffff", 0.45)),
    ]


def income():
    dollar = union(
        thick_line(0.5, 0.22, 0.5, 0.78, 0.06),
        thick_line(0.62, 0.36, 0.42, 0.34, 0.08),
        thick_line(0.40, 0.36, 0.40, 0.46, 0.08),
        thick_line(0.40, 0.48, 0.60, 0.52, 0.08),
        thick_line(0.60, 0.54, 0.60, 0.64, 0.08),
        thick_line(0.60, 0.66, 0.38, 0.64, 0.08),
    )
    return badge(rgb("2fa84f")) + [
        (circle(0.5, 0.5, 0.33), rgb("ffd23f")),
        (ring(0.5, 0.5, 0.28, 0.31), rgb("d9a520")),
        (dollar, rgb("b07d10")),
    ]


def card(fill, edge):
    return [(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.12), edge),
            (rounded_rect(0.035, 0.035, 0.965, 0.965, 0.10), fill),
            (rounded_rect(0.06, 0.06, 0.94, 0.40, 0.08), rgb("ffffff", 0.10))]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    icons = {"fire_rate": fire_rate(), "fire_range": fire_range(), "bullet": bullet(),
             "income": income()}
    for name, layers in icons.items():
        path = os.path.join(assets, "sprites", "upgrades", "icons", name + ".png")
        write_png(path, SIZE, SIZE, render(SIZE, SIZE, layers))
        print(path)
    for name, layers in {"card_bg": card(rgb("2a6fd6"), rgb("9cc8ff")),
                         "card_gray_bg": card(rgb("4a4e57"), rgb("7b808a"))}.items():
        path = os.path.join(assets, "sprites", "ui", name + ".png")
        write_png(path, 96, 120, render(96, 120, layers))
        print(path)


if __name__ == "__main__":
    main()
