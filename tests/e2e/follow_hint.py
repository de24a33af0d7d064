#!/usr/bin/env python3
"""Writes the next lines of an input script from a scene dump (tarvok --dump), as a player
would act on what the screen shows. All input is the mouse, which a window plays as well.

    follow_hint.py steer RECORDING          the finger events of a recording, as mouse events
    follow_hint.py drag FRAME < dump        drag the card the tutorial's hand points out onto
                                            the target it glides to, starting after FRAME
    follow_hint.py press NAME FRAME < dump  tap the HUD element NAME after FRAME

`drag` also prints one JSON line on stderr: what the hand showed (from a parked card or a
card on a cell, onto an empty or an occupied cell) and whether the swap caption was shown.
"""
import json
import math
import sys

WIDTH, HEIGHT = 540.0, 960.0
HOVER = 0.5  # how far above a card or cell the hand hovers...
TOWARD = 0.8  # ...and how far nearer the camera


def load_dump():
    text = sys.stdin.read()
    return json.loads(text[text.index("\n{"):])


def walk(objects, visit, parent=None, path=""):
    for o in objects:
        here = f"{path}/{o['name']}"
        visit(o, parent, here)
        walk(o.get("children", []), visit, o, here)


def types(o):
    return [c["type"] for c in o.get("components", [])] if o else []


def projector(scene):
    cameras = []
    walk(scene["objects"], lambda o, p, path: cameras.append(o) if path == "/Main Camera" else None)
    camera = cameras[0]
    fov = next(c["fields"]["fieldOfView"] for c in camera["components"] if c["type"] == "Camera")
    p, r = camera["position"], camera["rotation"]
    # Euler angles in degrees; the game's views turn about X and Y only.
    pitch, yaw = math.radians(r["x"]), math.radians(r["y"])
    fwd = (math.cos(pitch) * math.sin(yaw), -math.sin(pitch), math.cos(pitch) * math.cos(yaw))
    up = (math.sin(pitch) * math.sin(yaw), math.cos(pitch), math.sin(pitch) * math.cos(yaw))
    right = (math.cos(yaw), 0.0, -math.sin(yaw))
    t = math.tan(math.radians(fov) / 2)

    def screen(q):
        d = (q[0] - p["x"], q[1] - p["y"], q[2] - p["z"])
        dot = lambda a: sum(x * y for x, y in zip(a, d))
        z = dot(fwd)
        return (WIDTH * (0.5 + 0.5 * dot(right) / (z * t * WIDTH / HEIGHT)),
                HEIGHT * (0.5 + 0.5 * dot(up) / (z * t)))

    screen.camera = (p["x"], p["y"], p["z"])
    return screen


def vec(o):
    q = o["position"]
    return (q["x"], q["y"], q["z"])


def segment_distance(p, a, b):
    ab = [y - x for x, y in zip(a, b)]
    ap = [y - x for x, y in zip(a, p)]
    n = sum(x * x for x in ab) or 1e-9
    u = max(0.0, min(1.0, sum(x * y for x, y in zip(ab, ap)) / n))
    return math.dist(p, [x + u * y for x, y in zip(a, ab)])


def drag(frame):
    scene = load_dump()
    hands, parked, cells, caption = [], [], [], []

    def visit(o, parent, path):
        if path == "/Finger" and o.get("activeInHierarchy"):
            hands.append(o)
        if path == "/HUD/SwapCaption":
            caption.append(bool(o.get("activeInHierarchy")))
        if "CardSM" in types(o) and "SnapArea" in types(parent) and parent["name"] == "Slot":
            parked.append(o)
        if o["name"] == "Snap Area" and "SnapArea" in types(o) and o.get("activeInHierarchy"):
            cards = [c for c in o.get("children", []) if "CardSM" in types(c)]
            cells.append((o, cards[0] if cards else None))

    walk(scene["objects"], visit)
    if not hands:
        sys.exit("follow_hint: no hand on the screen")
    hand = vec(hands[0])
    screen = projector(scene)

    def above(o):
        # Above it, drawn back along the ray to the camera (the same point on the screen).
        q = (vec(o)[0], vec(o)[1] + HOVER, vec(o)[2])
        d = [c - x for c, x in zip(screen.camera, q)]
        n = math.sqrt(sum(x * x for x in d)) or 1.0
        return tuple(x + TOWARD * y / n for x, y in zip(q, d))

    # The hand glides between a card and the drop target it shows: the pair whose glide it is on.
    moves = [(c, "parked", s, "occupied" if card else "empty")
             for c in parked for s, card in cells]
    moves += [(card, "cell", s, "occupied" if other else "empty")
              for s0, card in cells if card for s, other in cells if s is not s0]
    if not moves:
        sys.exit("follow_hint: no card and no cell to point at")
    card, source, target, kind = min(
        moves, key=lambda m: segment_distance(hand, above(m[0]), above(m[2])))
    (x0, y0), (x1, y1) = screen(vec(card)), screen(vec(target))
    f = frame + 1
    print(f"{f} mouse-move {x0:.1f} {y0:.1f}")
    print(f"{f + 1} mouse-down 0")
    for i in range(1, 13):
        u = i / 12
        print(f"{f + 1 + i} mouse-move {x0 + (x1 - x0) * u:.1f} {y0 + (y1 - y0) * u:.1f}")
    print(f"{f + 28} mouse-up 0")
    print(json.dumps({"from": source, "to": kind, "caption": bool(caption and caption[0])}),
          file=sys.stderr)


def press(name, frame):
    scene = load_dump()
    found = []

    def visit(o, parent, path):
        if path == f"/HUD/{name}" and o.get("activeInHierarchy"):
            found.append(o)
        if path == "/HUD":
            found.insert(0, o)

    walk(scene["objects"], visit)
    if len(found) < 2:
        sys.exit(f"follow_hint: no {name} on the screen")
    canvas = next(c["fields"] for c in found[0]["components"] if c["type"] == "Canvas")
    rect = next(c["fields"] for c in found[1]["components"] if c["type"] == "RectNode")
    # An element anchored at one point of the canvas, scaled from its reference size.
    ref = canvas["referenceResolution"]
    scale = min(WIDTH / ref["x"], HEIGHT / ref["y"])
    cw, ch = WIDTH / scale, HEIGHT / scale
    ax = rect["anchorMin"]["x"] * cw + rect["anchoredPosition"]["x"]
    ay = rect["anchorMin"]["y"] * ch + rect["anchoredPosition"]["y"]
    cx = ax + (0.5 - rect["pivot"]["x"]) * rect["sizeDelta"]["x"]
    cy = ay + (0.5 - rect["pivot"]["y"]) * rect["sizeDelta"]["y"]
    x, y = cx * scale, cy * scale
    print(f"{frame + 1} mouse-move {x:.1f} {y:.1f}")
    print(f"{frame + 2} mouse-down 0")
    print(f"{frame + 4} mouse-up 0")


def steer(recording):
    # The recording's finger becomes the mouse (which drives the first finger, as on a phone).
    for line in open(recording):
        parts = line.split()
        if len(parts) < 2 or line.startswith("#") or parts[1] not in (
                "finger-down", "finger-move", "finger-up"):
            continue
        frame, kind, x, y = parts[0], parts[1], parts[3], parts[4]
        print(f"{frame} mouse-move {x} {y}")
        if kind == "finger-down":
            print(f"{frame} mouse-down 0")
        if kind == "finger-up":
            print(f"{frame} mouse-up 0")


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "steer":
        steer(sys.argv[2])
    elif what == "drag":
        drag(int(sys.argv[2]))
    elif what == "press":
        press(sys.argv[2], int(sys.argv[3]))
    else:
        sys.exit(f"follow_hint: unknown step {what}")
