#!/usr/bin/env python3
"""Reads a scene dump (tarvok --dump) taken while the player stands at a placement stop and
writes an input script that drags the first parked card onto the first empty grid cell with the
mouse: over the card, press, slide in 12 frames, rest 15, release.

    placement_script.py FRAME < dump > script
"""
import json
import math
import sys

WIDTH, HEIGHT = 540.0, 960.0


def main():
    start = int(sys.argv[1])
    text = sys.stdin.read()
    scene = json.loads(text[text.index("\n{"):])
    cards, cells, cameras = [], [], []

    def walk(o, parent_types):
        types = [c["type"] for c in o.get("components", [])]
        if "CardSM" in types and "SnapArea" in parent_types:
            cards.append(o["position"])
        if "SnapArea" in types and o.get("activeInHierarchy") and not o.get("children"):
            if o["name"] == "Snap Area":
                cells.append(o["position"])
        if o["name"] == "Main Camera":
            cameras.append(o)
        for c in o.get("children", []):
            walk(c, types)

    for o in scene["objects"]:
        walk(o, [])
    if not cards or not cells or not cameras:
        sys.exit("no parked card, no empty grid cell or no camera in the dump")
    camera = cameras[0]
    fov = next(c["fields"]["fieldOfView"] for c in camera["components"] if c["type"] == "Camera")
    p, r = camera["position"], camera["rotation"]
    # Euler angles in degrees, Z then X then Y; this view turns about X and Y only.
    pitch, yaw = math.radians(r["x"]), math.radians(r["y"])
    fwd = (math.cos(pitch) * math.sin(yaw), -math.sin(pitch), math.cos(pitch) * math.cos(yaw))
    up = (math.sin(pitch) * math.sin(yaw), math.cos(pitch), math.sin(pitch) * math.cos(yaw))
    right = (math.cos(yaw), 0.0, -math.sin(yaw))
    t = math.tan(math.radians(fov) / 2)

    def screen(q):
        d = (q["x"] - p["x"], q["y"] - p["y"], q["z"] - p["z"])
        dot = lambda a: sum(x * y for x, y in zip(a, d))
        z = dot(fwd)
        return (WIDTH * (0.5 + 0.5 * dot(right) / (z * t * WIDTH / HEIGHT)),
                HEIGHT * (0.5 + 0.5 * dot(up) / (z * t)))

    (x0, y0), (x1, y1) = screen(cards[0]), screen(cells[0])
    f = start + 1
    print(f"{f} mouse-move {x0:.1f} {y0:.1f}")
    print(f"{f + 1} mouse-down 0")
    for i in range(1, 13):
        u = i / 12
        print(f"{f + 1 + i} mouse-move {x0 + (x1 - x0) * u:.1f} {y0 + (y1 - y0) * u:.1f}")
    print(f"{f + 28} mouse-up 0")


if __name__ == "__main__":
    main()
