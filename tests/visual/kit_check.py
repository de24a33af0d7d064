#!/usr/bin/env python3
"""Checks a screenshot of the movement kit's scene and the report line printed with it
(standard library only).

    kit_check.py PNG LOG TYPE KNOB_X KNOB_Y DX DZ

Fails unless the picture is 540 x 960 and not blank, the joystick's knob (near white) is drawn
at KNOB_X, KNOB_Y (pixels, origin bottom left), and the report line says the joystick of kind
TYPE is held and the character has moved from its start (0, 0, -2) by at least DX along x and
DZ along z (a negative bound asks for a move the other way; 0 for no bound).
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_check import read_png  # noqa: E402


def main():
    png, log, kind = sys.argv[1], sys.argv[2], sys.argv[3]
    knob_x, knob_y, dx, dz = (float(a) for a in sys.argv[4:8])
    width, height, pixel = read_png(png)
    if (width, height) != (540, 960):
        sys.exit(f"{png}: {width}x{height}, expected 540x960")
    colours = {pixel(x, y) for x in range(0, width, 9) for y in range(0, height, 9)}
    if len(colours) < 40:
        sys.exit(f"{png}: looks blank ({len(colours)} colours)")
    # The knob: every pixel of a small square around its centre near white.
    cx, cy = int(round(knob_x)), int(round(height - knob_y))
    for x in range(cx - 6, cx + 7, 3):
        for y in range(cy - 6, cy + 7, 3):
            if min(pixel(x, y)) < 200:
                sys.exit(f"{png}: no knob at {knob_x},{knob_y} (pixel {x},{y} is {pixel(x, y)})")

    report = None
    with open(log) as f:
        for line in f:
            if line.startswith('{"scene":"kit"'):
                report = json.loads(line)
    if report is None:
        sys.exit(f"{log}: no report line of the kit scene")
    stick = report["joystick"]
    if stick["type"] != kind or not stick["pressed"]:
        sys.exit(f"{log}: joystick {stick}, expected a held {kind} one")
    x, _, z = report["position"]
    moved = (x - 0.0, z + 2.0)
    for got, bound, axis in ((moved[0], dx, "x"), (moved[1], dz, "z")):
        if (bound > 0 and got < bound) or (bound < 0 and got > bound):
            sys.exit(f"{log}: the character moved {got:.3f} along {axis}, expected {bound}")
    print(f"{png}: {kind} joystick, knob at {knob_x},{knob_y}, moved {moved}")


if __name__ == "__main__":
    main()
