#!/usr/bin/env python3
"""Writes the level files assets/levels/Level 0.json ... Level 7.json.

Each level is a straight track: sections of gates (single, side by side, boarded, negative),
obstacles, money, speed zones and enemies (standing, or running at the player) every few
metres, then the finish with a bullet catcher behind it. From the second level on, cracked balls
(standing, moving across the track, running away, with and without cards) and collectible grids
join them, more of them in later levels, so that their pieces raise the weapon's tier within a
level; from the third level on, card gates stand beside multiplier gates or each other, some
moving or running away. The levels get longer and harder in order: more negative and boarded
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


BALL_HEIGHT = 1.2  # balls are placed by their centre, where their card lands
CARD_KINDS = 6


def spline_point(x, y, z):
    p = {"x": x, "y": y, "z": z}
    return {"position": p, "tangent": dict(p), "tangent2": dict(p)}


def ball(x, z, value, card=None, path=None, can_move=False, escape=False, distance=6.0):
    """A cracked ball; `card` is (kind, value) or None; `path` a list of local points."""
    points = [spline_point(*p) for p in (path or [])]
    record = {
        "value": value, "cardType": card[0] if card else 0, "cardValue": card[1] if card else 0,
        "canMove": can_move, "LoopDuration": 0.0, "SplinePoints": points,
        "CanEscape": escape, "PlayerDistance": distance,
    }
    template = "CrackedBall" if card else "CrackedBall Empty"
    obj = placed(template, x, z, record)
    obj["RootTransfrom"]["LocalPosition"]["y"] = BALL_HEIGHT
    return obj


def collectible_grid(x, z):
    return placed("CollectibleGrid", x, z)


def bullet_catcher(z):
    return placed("BulletCatcher", 0.0, z)


def ball_section(kind, n, rng, z):
    """The objects of one ball section at depth z on level n."""
    value = 4 + n + rng.randint(0, 2)
    card = (rng.randrange(CARD_KINDS), rng.randint(1, 3))
    if kind == "ball":
        return [ball(rng.choice((-1.0, 0.0, 1.0)), z, value, card)]
    if kind == "balls":
        return [ball(-1.3, z, value, card), ball(1.3, z + 3.0, value - 1)]
    if kind == "moving":
        return [ball(-1.5, z, value, card, path=[(0, 0, 0), (3, 0, 0)], can_move=True)]
    if kind == "escape":
        return [ball(0.0, z + 6.0, value - 1, card, path=[(0, 0, 0), (0, 0, 14)], escape=True,
                     distance=9.0)]
    if kind == "grid":
        return [collectible_grid(rng.choice((-1.0, 0.0, 1.0)), z)]
    raise ValueError(kind)


# Ball sections per level (level 0 has none): later levels break enough balls in one run for
# the weapon to reach its next tier.
BALL_SECTIONS = {
    1: ["ball", "grid"],
    2: ["balls", "moving"],
    3: ["balls", "escape", "grid"],
    4: ["balls", "moving", "ball", "grid"],
    5: ["balls", "balls", "escape", "ball"],
    6: ["balls", "moving", "balls", "grid", "ball"],
    7: ["balls", "balls", "escape", "moving", "ball", "grid"],
}


def card_gate(x, z, kind, value, multiplier=4.0, path=None, can_move=False, escape=False,
              distance=9.0):
    """A card gate holding a card of `kind` (0 to 5) worth `value`."""
    return placed("CardGate", x, z, {
        "gateBarMultiplier": multiplier, "cardType": kind, "cardValue": value,
        "canMove": can_move, "LoopDuration": 0.0,
        "SplinePoints": [spline_point(*p) for p in (path or [])],
        "CanEscape": escape, "PlayerDistance": distance,
    })


RANGE_CARD, DAMAGE_CARD = 4, 5


def card_value(kind, rng):
    """A starting value that means something for the kind: range cards add value / 50 s."""
    if kind == RANGE_CARD:
        return float(rng.randint(10, 20))
    if kind == DAMAGE_CARD:
        return float(rng.randint(1, 3))
    return float(rng.randint(1, 2))


def card_section(kind, n, rng, z, clamp):
    """The objects of one card-gate section at depth z on level n."""
    a, b = rng.sample(range(CARD_KINDS), 2)
    if kind == "card":
        return [card_gate(rng.choice((-1.5, 0.0, 1.5)), z, a, card_value(a, rng))]
    if kind == "card_pair":  # two cards side by side: one of them can be taken
        return [card_gate(LANES[0], z, a, card_value(a, rng)),
                card_gate(LANES[1], z, b, card_value(b, rng))]
    if kind == "card_mult":  # a card or a fire-rate gate
        left = rng.random() < 0.5
        return [card_gate(LANES[0] if left else LANES[1], z, a, card_value(a, rng)),
                gate(LANES[1] if left else LANES[0], z, rng.randint(6, 12) + 2 * n, clamp)]
    if kind == "card_moving":
        return [card_gate(-1.5, z, a, card_value(a, rng), path=[(0, 0, 0), (3, 0, 0)],
                          can_move=True)]
    if kind == "card_escape":
        return [card_gate(rng.choice((-1.5, 1.5)), z + 4.0, a, card_value(a, rng),
                          path=[(0, 0, 0), (0, 0, 10)], escape=True)]
    raise ValueError(kind)


# Card-gate sections per level, drawn from their own random stream so that the rest of a level
# stays as it was.
CARD_SECTIONS = {
    2: ["card_mult"],
    3: ["card_pair"],
    4: ["card", "card_escape"],
    5: ["card_moving", "card_mult"],
    6: ["card_pair"],
    7: ["card_escape", "card_mult"],
}
CARD_SECTION_KINDS = ("card", "card_pair", "card_mult", "card_moving", "card_escape")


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
    balls = BALL_SECTIONS.get(n, [])
    kinds[2:2] = balls  # early in the level, so that the tier changes while there is play left
    cards = CARD_SECTIONS.get(n, [])
    kinds[2 + len(balls):2 + len(balls)] = cards
    card_rng = random.Random(2000 + n)
    while z + len(kinds) * 16 < length + 16 * (len(balls) + len(cards)):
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
        elif kind in CARD_SECTION_KINDS:
            objects.extend(card_section(kind, n, card_rng, z, clamp))
        elif kind in ("ball", "balls", "moving", "escape", "grid"):
            objects.extend(ball_section(kind, n, rng, z))
        elif kind == "enemies":
            objects.extend(enemies(rng, n, d, z))
        elif kind == "speed":
            objects.append(speed_zone(z, rng.choice((1.5, 1.3, 0.7) if n >= 3 else (1.5, 1.3))))
        z += 16.0
    finish_z = max(z, length) + 10.0
    rows = 12 + n
    objects.append(finish(finish_z, 5 + 5 * n, rows))
    # Behind the last row of capsules (15 units in, 7 apart).
    objects.append(bullet_catcher(finish_z + 15.0 + 7.0 * rows + 10.0))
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
