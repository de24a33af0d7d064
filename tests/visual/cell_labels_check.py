#!/usr/bin/env python3
"""Checks that the cards on a weapon's grid cells each show one label of their own on the
screen: as many separate patches of the cell label's colour as there are cell labels in the
scene, each around the screen point of exactly one label, no two of them overlapping.

    cell_labels_check.py SCREENSHOT.png DUMP

DUMP is `tarvok --headless --dump` taken at the screenshot's frame (the same run, frame for
frame).
"""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from png_check import read_png  # noqa: E402

# The cell label's colour, (1, 0.95, 0.5); glyph cores are drawn in it exactly.
COLOUR = (255, 242, 128)


def labels_and_camera(dump_text):
    scene = json.loads(dump_text[dump_text.index("\n{"):])
    labels, cameras = [], []

    def walk(o):
        if o["name"] == "Cell Label" and o.get("activeInHierarchy"):
            labels.append(o["position"])
        if o["name"] == "Main Camera":
            cameras.append(o)
        for c in o.get("children", []):
            walk(c)

    for o in scene["objects"]:
        walk(o)
    if not cameras:
        sys.exit("no camera in the dump")
    return labels, cameras[0]


def projector(camera, width, height):
    fov = next(c["fields"]["fieldOfView"] for c in camera["components"] if c["type"] == "Camera")
    p, r = camera["position"], camera["rotation"]
    pitch, yaw = math.radians(r["x"]), math.radians(r["y"])
    fwd = (math.cos(pitch) * math.sin(yaw), -math.sin(pitch), math.cos(pitch) * math.cos(yaw))
    up = (math.sin(pitch) * math.sin(yaw), math.cos(pitch), math.sin(pitch) * math.cos(yaw))
    right = (math.cos(yaw), 0.0, -math.sin(yaw))
    t = math.tan(math.radians(fov) / 2)

    def screen(q):
        d = (q["x"] - p["x"], q["y"] - p["y"], q["z"] - p["z"])
        dot = lambda a: sum(x * y for x, y in zip(a, d))
        z = dot(fwd)
        # Image rows run downwards.
        return (width * (0.5 + 0.5 * dot(right) / (z * t * width / height)),
                height * (0.5 - 0.5 * dot(up) / (z * t)))

    return screen


def patches(pixel, box, width, height):
    """Patches of the label colour inside `box`; a label's glyphs, a pixel or two apart, join."""
    x0, y0, x1, y1 = box
    on = set()
    for y in range(max(0, y0), min(height, y1)):
        for x in range(max(0, x0), min(width, x1)):
            r, g, b = pixel(x, y)[:3]
            if r >= 245 and abs(g - COLOUR[1]) <= 8 and abs(b - COLOUR[2]) <= 12:
                on.add((x, y))
    seen, found = set(), []
    for start in on:
        if start in seen:
            continue
        stack, patch = [start], []
        seen.add(start)
        while stack:
            x, y = stack.pop()
            patch.append((x, y))
            for dx in range(-6, 7):
                for dy in (-1, 0, 1):
                    n = (x + dx, y + dy)
                    if n in on and n not in seen:
                        seen.add(n)
                        stack.append(n)
        xs, ys = [q[0] for q in patch], [q[1] for q in patch]
        if len(patch) >= 4:  # a stray pixel of the colour is no label
            found.append((min(xs), min(ys), max(xs), max(ys)))
    return found


def main():
    width, height, pixel = read_png(sys.argv[1])
    labels, camera = labels_and_camera(pathlib.Path(sys.argv[2]).read_text())
    if len(labels) < 2:
        sys.exit(f"{len(labels)} cell labels in the scene: nothing to tell apart")
    screen = projector(camera, width, height)
    points = [screen(q) for q in labels]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    box = (int(min(xs)) - 40, int(min(ys)) - 20, int(max(xs)) + 40, int(max(ys)) + 20)
    found = patches(pixel, box, width, height)
    problems = []
    if len(found) != len(labels):
        problems.append(f"{len(found)} label patches on the screen for {len(labels)} cards on "
                        f"cells")
    for f in found:
        inside = [p for p in points if f[0] - 2 <= p[0] <= f[2] + 2 and f[1] - 2 <= p[1] <= f[3] + 2]
        if len(inside) != 1:
            problems.append(f"the patch {f} lies over {len(inside)} cell labels")
    for i, a in enumerate(found):
        for b in found[i + 1:]:
            if a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]:
                problems.append(f"the patches {a} and {b} overlap")
    if problems:
        sys.exit("\n".join(problems))
    print(f"{len(labels)} cards on the weapon's cells, each with a label of its own")


if __name__ == "__main__":
    main()
