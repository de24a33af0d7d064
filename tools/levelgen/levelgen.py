#!/usr/bin/env python3
"""Writes the level files assets/levels/Level 0.json ... Level 7.json.

Each level is a straight track: sections of gates (single, side by side, boarded, negative),
obstacles, money, speed zones and enemies (standing, or running at the player) every few
metres, then the finish. The levels get longer and harder in order: more negative and boarded
gates, more obstacles, more and tougher enemies, tougher capsules.

    python3 tools/levelgen/levelgen.py [output folder]

The output is deterministic (a fixed seed per level), so running it again rewrites the same
files. Template names are those registered by the game's track content.
"""
import json
import pathlib
import random
import sys

LANES = (-1.5, 1.5)  # centres of two gates standing side by side
FIRERATE, RANGE = 0, 1


def placement(x=0.0, y=0.0, z=0.0):
    return {
        "LocalPosition": {"x": x, "y": y, "z": z},
        "LocalRotation": {"x": 0.0, "y": 0.0, "z": 0.0, "w": 1.0},
        "LocalScale": {"x": 1.0, "y": 1.0, "z": 1.0},
    }


def placed(template, x, z, params=None):
    return {
        "Object": template,
        "ActiveSelf": True,
        "ParametersJSON": params if params is not None else "",
        "RootTransfrom": placement(x, 0.0, z),
        "ChildTransfrom": placement(),
    }


def gate(x, z, value, clamp, planks=0, kind=FIRERATE):
    return placed("MultiplierGate", x, z, {
        "Type": kind, "value": value, "valueClamp": clamp, "HP": planks,
        "CanMove": False, "LoopDuration": 0.0, "SplinePoints": [],
    })


def obstacle(x, z, hp=2.0):
    return placed("Obstacle", x, z, {"HP": hp})


def money(x, z):
    return placed("Money", x, z)


def enemy(x, z, health, can_move=False):
    return placed("Enemy", x, z, {"Health": health, "CanMove": can_move})


def enemies(rng, n, d, z):
    """One to three enemies across the track: some run at the player, and from level 3 on a
    brute may stand among them that the weapon cannot shoot down in time."""
    out = []
    count = 1 + (1 if rng.random() < 0.3 + 0.5 * d else 0) + (1 if rng.random() < d - 0.4 else 0)
    brute = n >= 3 and rng.random() < 0.5 * d
    for i, x in enumerate(rng.sample([-2.0, 0.0, 2.0], count)):
        if brute and i == 0:
            out.append(enemy(x, z, 30.0 + 5.0 * n))
        elif rng.random() < 0.3 + 0.4 * d:
            out.append(enemy(x, z + 6.0, 2.0 + n // 2, True))
        else:
            out.append(enemy(x, z, 3.0 + n))
    return out


def speed_zone(z, multiplier):
    return placed("SpeedModifier", 0.0, z, {"Multiplier": multiplier})


def finish(z, initial_hp, rows):
    return placed("Finish", 0.0, z, {
        "DistanceBetweenCapsules": 7.0, "Length": rows, "InitialPosition": 15,
        "InitialHP": initial_hp,
    })


def level(n):
    """Level n (0-based): difficulty d grows from 0 to 1 over the eight levels."""
    rng = random.Random(1000 + n)
    d = n / 7.0
    length = 110 + 20 * n
    clamp = 30.0 + 10.0 * n
    objects = []
    z = 22.0
    # Every level holds each kind of section at least once (a negative gate among them); the
    # first is a gate pair, so every level starts with a choice. The rest is drawn at random,
    # with more boarded gates and obstacles as the levels get harder.
    must = ["money", "negative", "obstacles", "boarded", "speed", "pair"]
    if n >= 1:
        must.append("enemies")
    rng.shuffle(must)
    kinds = ["pair"] + must
    while z + len(kinds) * 16 < length:
        kinds.append(rng.choices(
            ["pair", "single", "boarded", "obstacles", "money", "speed", "enemies"],
            weights=[3, 2, 1 + 3 * d, 1 + 4 * d, 2, 1, 3 * d])[0])
    negative = 0.2 + 0.4 * d
    for kind in kinds:
        if kind == "pair":
            good = rng.randint(6, 14) + 2 * n
            bad = -rng.randint(4, 8 + 2 * n) if rng.random() < negative else rng.randint(1, 5)
            left_good = rng.random() < 0.5
            objects.append(gate(LANES[0], z, good if left_good else bad, clamp))
            objects.append(gate(LANES[1], z, bad if left_good else good, clamp))
        elif kind == "negative":
            objects.append(gate(rng.choice((-1.5, 0.0, 1.5)), z, -rng.randint(3, 6 + 2 * n), clamp))
        elif kind == "single":
            value = -rng.randint(3, 10 + n) if rng.random() < negative else rng.randint(4, 12)
            side = rng.choice((-1.5, 0.0, 1.5))
            objects.append(gate(side, z, value, clamp, kind=RANGE if rng.random() < 0.2 else FIRERATE))
        elif kind == "boarded":
            planks = min(8, 1 + n + rng.randint(0, 2))
            objects.append(gate(rng.choice(LANES), z, rng.randint(10, 20) + 2 * n, clamp, planks))
        elif kind == "obstacles":
            count = 1 + (1 if rng.random() < d else 0)
            for x in rng.sample([-2.0, 0.0, 2.0], count):
                objects.append(obstacle(x, z, 2.0 if n < 4 else 3.0))
        elif kind == "money":
            x = rng.choice((-2.0, 0.0, 2.0))
            for i in range(4):
                objects.append(money(x, z + 2.0 * i))
        elif kind == "enemies":
            objects.extend(enemies(rng, n, d, z))
        elif kind == "speed":
            objects.append(speed_zone(z, rng.choice((1.5, 1.3, 0.7) if n >= 3 else (1.5, 1.3))))
        z += 16.0
    objects.append(finish(max(z, length) + 10.0, 5 + 5 * n, 12 + n))
    return {"levelObjects": objects}


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else (
        pathlib.Path(__file__).resolve().parents[2] / "assets" / "levels")
    out.mkdir(parents=True, exist_ok=True)
    for n in range(8):
        path = out / f"Level {n}.json"
        path.write_text(json.dumps(level(n), indent=4) + "\n")
        print(path)


if __name__ == "__main__":
    main()
