#!/usr/bin/env python3
"""Checks a screenshot of the game scene (standard library only).

    png_check.py FILE WIDTH HEIGHT

Fails unless the picture has the given size, is not blank (many distinct colours), shows
bright HUD text in the level text's place at the top centre, and shows the track (bottom
centre) in a colour clearly apart from the sky (top corners).
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("only 8-bit RGB or RGBA without interlacing is read here")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        prev = line
    pixel = lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])
    return width, height, pixel


def mean(pixels):
    n = max(len(pixels), 1)
    return tuple(sum(p[i] for p in pixels) / n for i in range(3))


def distance(a, b):
    return sum((a[i] - b[i]) ** 2 for i in range(3)) ** 0.5


def main():
    path, want_w, want_h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    w, h, pixel = read_png(path)
    problems = []
    if (w, h) != (want_w, want_h):
        problems.append(f"size {w}x{h}, expected {want_w}x{want_h}")
    colours = {pixel(x, y) for y in range(0, h, 3) for x in range(0, w, 3)}
    if len(colours) < 40:
        problems.append(f"only {len(colours)} distinct colours: blank or nearly so")
    # The level text: top centre, about 3% to 10% of the height, the middle third of the width.
    text = [pixel(x, y) for y in range(int(h * 0.03), int(h * 0.10)) for x in range(w // 3, 2 * w // 3)]
    bright = sum(1 for p in text if min(p) > 215)
    if bright < 60:
        problems.append(f"the level text's place has {bright} bright pixels: no HUD text")
    sky = mean([pixel(x, y) for y in range(int(h * 0.12), int(h * 0.16)) for x in range(0, w // 12)])
    text_mean = mean(text)
    if distance(text_mean, sky) < 8:
        problems.append("the level text's place looks like the background")
    track = mean([pixel(x, y) for y in range(int(h * 0.85), int(h * 0.95)) for x in range(w // 3, 2 * w // 3)])
    if distance(track, sky) < 40:
        problems.append(f"no track: bottom centre {track} is the sky's colour {sky}")
    if problems:
        for p in problems:
            print(f"{path}: {p}")
        return 1
    print(f"{path}: {w}x{h}, {len(colours)} colours, {bright} text pixels, track {tuple(round(c) for c in track)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
