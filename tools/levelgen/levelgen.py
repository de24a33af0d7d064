#!/usr/bin/env python3
"""Writes the shipped level files assets/levels/Level 0.json ... Level 23.json.

Every level is written out below as a list of beats: one beat is one thing the player meets
on the track (a gate, a pair of gates, a wall of obstacles, a line of money, a speed zone, a
group of enemies, a sliding barrier, an empty stretch), laid out in order along the track at
its own length, followed by the finish. Nothing is drawn at random, so running the script
again rewrites the same files, and a level reads the way it plays.

The order of the levels is the difficulty curve. The early levels bring in one kind of object
each; the middle ones combine two or three of them; the late ones ask for all of it at once,
with a breather after each hard level. What a level asks for is mostly settled at its finish:
the capsules' hit points against the fire rate the track lets a player build up.

    python3 tools/levelgen/levelgen.py [output folder]

Template names are those registered by the game's track content. What a placed object's
parameters may hold comes from the level schema beside this script (`tarvok level schema`
writes it; a test fails when it and the game drift apart): each record is written with every
key of its kind in the schema's order, each value of the key's type, missing keys at their
defaults; a key, a template or an enumeration value the schema does not know is an error.
"""
import json
import pathlib
import sys
from dataclasses import dataclass, field

FIRERATE, RANGE, DAMAGE = 0, 1, 2
LEFT, MIDDLE, RIGHT = -1.5, 0.0, 1.5  # centres of gates; two stand side by side at LEFT, RIGHT
LANE_X = {-1: -2.0, 0: 0.0, 1: 2.0}  # obstacles, money and enemies stand in three lanes
START_Z = 22.0  # where the first beat begins, clear of the player's start
BEAT = 16.0  # the usual length of a beat


# ---------------------------------------------------------------------------------------------
# Level records, as the schema describes them

SCHEMA = json.loads((pathlib.Path(__file__).resolve().parent / "level_schema.json").read_text())
KIND_OF_TEMPLATE = {t: kind for kind in SCHEMA["kinds"] for t in kind["templates"]}
COMPONENTS = {"vec2": "xy", "vec3": "xyz", "quat": "xyzw", "color": "rgba"}


def typed(where, desc, value):
    """`value` as the schema's description `desc` of a key or list element says."""
    kind = desc["type"]
    if kind in ("float", "double"):
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise ValueError(f"{where}: expected a number, got {value!r}")
        return float(value)
    if kind in ("int", "enum"):
        if isinstance(value, bool) or int(value) != value:
            raise ValueError(f"{where}: expected an integer, got {value!r}")
        if kind == "enum" and "values" in desc and not 0 <= value < desc["values"]:
            raise ValueError(f"{where}: {value} is not one of the {desc['values']} values")
        return int(value)
    if kind == "bool":
        if not isinstance(value, bool):
            raise ValueError(f"{where}: expected true or false, got {value!r}")
        return value
    if kind == "string":
        return str(value)
    if kind in COMPONENTS:
        unknown = set(value) - set(COMPONENTS[kind])
        if unknown:
            raise ValueError(f"{where}: unknown keys {sorted(unknown)}")
        return {c: typed(f"{where}.{c}", {"type": "float"}, value[c])
                for c in COMPONENTS[kind] if c in value}
    if kind == "list":
        return [typed(f"{where}[{i}]", desc["element"], e) for i, e in enumerate(value)]
    if kind == "record":
        return keyed(where, desc["keys"], value, fill=False)
    raise ValueError(f"{where}: the schema's type {kind!r} is not known here")


def keyed(where, keys, given, fill):
    """A record of `keys` from `given`, in the schema's order; `fill` adds the defaults."""
    known = {k["key"] for k in keys}
    unknown = [k for k in given if k not in known]
    if unknown:
        raise ValueError(f"{where}: unknown keys {unknown}")
    out = {}
    for k in keys:
        if k["key"] in given:
            out[k["key"]] = typed(f"{where}.{k['key']}", k, given[k["key"]])
        elif fill:
            out[k["key"]] = typed(f"{where}.{k['key']}", k, k["default"])
    return out


def parameters(template, params):
    """The parameters of a placed `template` as its kind's record (None: no parameters)."""
    kind = KIND_OF_TEMPLATE.get(template)
    if params is None:
        return ""
    if kind is None or kind["keys"] is None:
        raise ValueError(f"{template}: this template takes no parameters")
    return keyed(template, kind["keys"], params, fill=True)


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
        "ParametersJSON": parameters(template, params),
        "RootTransfrom": placement(float(x), 0.0, float(z)),
        "ChildTransfrom": placement(),
    }


def spline_point(x, y, z):
    p = {"x": float(x), "y": float(y), "z": float(z)}
    return {"position": p, "tangent": dict(p), "tangent2": dict(p)}


def gate_record(x, z, value, clamp, planks=0, kind=FIRERATE, sweep=0.0):
    """A multiplier gate; `sweep` > 0 slides it to and fro that far across the track."""
    path = [spline_point(0, 0, 0), spline_point(sweep, 0, 0)] if sweep else []
    return placed("MultiplierGate", x, z, {
        "Type": kind, "value": float(value), "valueClamp": float(clamp), "HP": planks,
        "CanMove": bool(sweep), "LoopDuration": 0.0, "SplinePoints": path,
    })


def finish_record(z, initial_hp, rows):
    return placed("Finish", 0.0, z, {
        "DistanceBetweenCapsules": 7.0, "Length": rows, "InitialPosition": 15,
        "InitialHP": initial_hp,
    })


BALL_HEIGHT = 1.2  # balls are placed by their centre, where their card lands
BIGGER, CRITICAL, DOUBLE, RICOCHET, RANGE_CARD, DAMAGE_CARD = range(6)  # card kinds


def path_points(sweep, flee):
    """A path across the track (`sweep` metres) or ahead along it (`flee` metres)."""
    if sweep:
        return [spline_point(0, 0, 0), spline_point(sweep, 0, 0)]
    if flee:
        return [spline_point(0, 0, 0), spline_point(0, 0, flee)]
    return []


def ball_record(x, z, value, card=None, sweep=0.0, flee=0.0, near=9.0):
    """A cracked ball; `card` is (kind, strength) or None for a ball without a card."""
    obj = placed("CrackedBall" if card else "CrackedBall Empty", x, z, {
        "value": float(value), "cardType": card[0] if card else 0,
        "cardValue": float(card[1]) if card else 0.0, "canMove": bool(sweep),
        "LoopDuration": 0.0, "SplinePoints": path_points(sweep, flee), "CanEscape": bool(flee),
        "PlayerDistance": float(near),
    })
    obj["RootTransfrom"]["LocalPosition"]["y"] = BALL_HEIGHT
    return obj


def card_gate_record(x, z, kind, strength, fill=4.0, sweep=0.0, flee=0.0, near=9.0):
    """A card gate holding a card of `kind` worth `strength`; shots fill its bar by `fill`."""
    return placed("CardGate", x, z, {
        "gateBarMultiplier": float(fill), "cardType": kind, "cardValue": float(strength),
        "canMove": bool(sweep), "LoopDuration": 0.0, "SplinePoints": path_points(sweep, flee),
        "CanEscape": bool(flee), "PlayerDistance": float(near),
    })


def bullet_catcher_record(z):
    return placed("BulletCatcher", 0.0, z)


def second_area_record(z):
    return placed("SecondArea", 0.0, z)


# ---------------------------------------------------------------------------------------------
# Beats. Each one knows its length and lays out its objects from the depth z where it begins;
# `clamp` is the level's bound on gate values.


@dataclass
class Gate:
    """One gate: `value` granted on passing, `planks` boarding it up, `sweep` metres of
    sliding across the track (0: it stands still)."""
    value: float
    x: float = MIDDLE
    planks: int = 0
    kind: int = FIRERATE
    sweep: float = 0.0
    length: float = BEAT

    def objects(self, z, clamp):
        return [gate_record(self.x, z, self.value, clamp, self.planks, self.kind, self.sweep)]


@dataclass
class Pair:
    """Two gates side by side: passing one sinks both. Each side is a value or a Gate (for a
    boarded or typed side); the x of a Gate side is ignored."""
    left: object
    right: object
    length: float = BEAT

    def objects(self, z, clamp):
        out = []
        for x, side in ((LEFT, self.left), (RIGHT, self.right)):
            g = side if isinstance(side, Gate) else Gate(side)
            out.append(gate_record(x, z, g.value, clamp, g.planks, g.kind, g.sweep))
        return out


@dataclass
class Wall:
    """Obstacles in the given lanes (-1, 0, 1), each taking `hp` bumps to break."""
    lanes: tuple
    hp: float = 2.0
    length: float = BEAT

    def objects(self, z, clamp):
        return [placed("Obstacle", LANE_X[lane], z, {"HP": float(self.hp)}) for lane in self.lanes]


@dataclass
class Cash:
    """A line of `count` bills down one lane, 2 m apart."""
    lane: int
    count: int = 4
    length: float = BEAT

    def objects(self, z, clamp):
        return [placed("Money", LANE_X[self.lane], z + 2.0 * i) for i in range(self.count)]


@dataclass
class Barrier:
    """A bouncing barrier: it slides `sweep` metres across the track from its lane and back,
    at `speed` metres a second, and knocks back a runner it meets. It cannot be shot down."""
    lane: int
    sweep: float = 4.0
    speed: float = 2.0
    length: float = BEAT

    def objects(self, z, clamp):
        return [placed("BouncingBarrier", LANE_X[self.lane], z,
                       {"Sweep": float(self.sweep), "Speed": float(self.speed)})]


@dataclass
class Zone:
    """A speed zone across the track: above 1 it hurries the player, below 1 it slows."""
    multiplier: float
    length: float = BEAT

    def objects(self, z, clamp):
        return [placed("SpeedModifier", 0.0, z, {"Multiplier": float(self.multiplier)})]


@dataclass
class Foes:
    """Enemies: `standing` wait in their lanes, `running` start at the player when it comes
    within 20 m (placed 6 m deeper so they meet it about where the standing ones are). Each
    entry is (lane, health)."""
    standing: tuple = ()
    running: tuple = ()
    length: float = BEAT

    def objects(self, z, clamp):
        out = [placed("Enemy", LANE_X[lane], z, {"Health": float(hp), "CanMove": False})
               for lane, hp in self.standing]
        out += [placed("Enemy", LANE_X[lane], z + 6.0, {"Health": float(hp), "CanMove": True})
                for lane, hp in self.running]
        return out


@dataclass
class Ball:
    """A cracked ball: shots knock pieces off it into the evolution bar, and once broken it
    drops its card, if it holds one (`card` = (kind, strength)). `sweep` slides it across the
    track; `flee` makes it run that far ahead when the player comes within `near` metres."""
    value: float
    card: tuple = None
    x: float = 0.0
    sweep: float = 0.0
    flee: float = 0.0
    near: float = 9.0
    length: float = BEAT

    def objects(self, z, clamp):
        return [ball_record(self.x, z, self.value, self.card, self.sweep, self.flee, self.near)]


@dataclass
class CardGate:
    """A card gate: running through it puts its card on a new grid cell of the weapon. `sweep`
    and `flee` as for a ball."""
    kind: int
    strength: float
    x: float = MIDDLE
    sweep: float = 0.0
    flee: float = 0.0
    near: float = 9.0
    length: float = BEAT

    def objects(self, z, clamp):
        return [card_gate_record(self.x, z, self.kind, self.strength, sweep=self.sweep,
                                 flee=self.flee, near=self.near)]


@dataclass
class Cell:
    """A grid cell floating on the track: the weapon that touches it gains a cell."""
    x: float = MIDDLE
    length: float = BEAT

    def objects(self, z, clamp):
        return [placed("CollectibleGrid", self.x, z)]


@dataclass
class Stop:
    """The placement stop: the run pauses while the cards collected so far are dragged onto
    the weapon's grid cells."""
    length: float = 24.0

    def objects(self, z, clamp):
        return [second_area_record(z)]


@dataclass
class Gap:
    """An empty stretch of track."""
    length: float = 8.0

    def objects(self, z, clamp):
        return []


@dataclass
class Together:
    """Several beats at the same depth (a gate behind which enemies wait, say); as long as the
    longest of them."""
    beats: tuple

    @property
    def length(self):
        return max(b.length for b in self.beats)

    def objects(self, z, clamp):
        return [o for b in self.beats for o in b.objects(z, clamp)]


def together(*beats):
    return Together(beats)


# ---------------------------------------------------------------------------------------------
# Levels


@dataclass
class Level:
    """One level: what it is for, the beats in track order, the finish (hit points of the
    first row of capsules, number of rows) and the bound on gate values."""
    name: str
    beats: list
    finish_hp: int
    rows: int = 14
    clamp: float = 40.0
    notes: str = ""
    run_up: float = 10.0  # empty track between the last beat and the finish line

    def beats_in_order(self):
        """The beats as laid out: a level whose balls hold cards stops for placement right
        after the last of them, so the cards wait in their slots when the player arrives, and
        has a grid cell to pick up before it."""
        def holds_card(beat):
            inner = beat.beats if isinstance(beat, Together) else (beat,)
            return any(isinstance(b, Ball) and b.card for b in inner)
        carded = [i for i, beat in enumerate(self.beats) if holds_card(beat)]
        if not carded:
            return list(self.beats)
        before, after = self.beats[:carded[-1] + 1], self.beats[carded[-1] + 1:]
        # The cards need a cell: without one picked up on the way, one floats before the stop.
        if not any(isinstance(b, Cell) for b in before):
            before.append(Cell())
        return before + [Stop()] + after

    def build(self):
        objects = []
        z = START_Z
        for beat in self.beats_in_order():
            objects.extend(beat.objects(z, self.clamp))
            z += beat.length
        finish_z = z + self.run_up
        objects.append(finish_record(finish_z, self.finish_hp, self.rows))
        # Behind the last row of capsules (15 m in, 7 m apart), where stray bullets end.
        objects.append(bullet_catcher_record(finish_z + 15.0 + 7.0 * self.rows + 10.0))
        return {"levelObjects": objects}


def board(value, planks, kind=FIRERATE):
    """A gate boarded up with planks: the side to shoot open."""
    return Gate(value, planks=planks, kind=kind)


def rng_gate(value, planks=0):
    return Gate(value, kind=RANGE, planks=planks)


def dmg_gate(value, planks=0):
    return Gate(value, kind=DAMAGE, planks=planks)


LEVELS = [
    # --- One thing at a time -----------------------------------------------------------------
    Level("First shots", notes="fire-rate gates only: every shot at one raises it", finish_hp=4,
          rows=12, clamp=30, beats=[
              Gate(+6), Gate(+4, x=LEFT), Gate(+4, x=RIGHT), Gate(+8), Gap(),
          ]),
    Level("Cracked balls", notes="balls to shoot apart: their pieces raise the weapon, their "
          "cards wait at the stop to go on a grid cell", finish_hp=5, rows=12, clamp=30, beats=[
              Gate(+8), Ball(5), Ball(6, card=(BIGGER, 1), x=1.0), Cell(x=1.0),
              Ball(6, card=(DAMAGE_CARD, 2), x=-1.0), Gate(+6, x=LEFT), Ball(5),
              together(Ball(6, x=-1.3), Ball(5, x=1.3)), Gate(+10),
          ]),
    Level("Pick a side", notes="gates side by side: only one can be taken, the other sinks",
          finish_hp=7, rows=12, clamp=30, beats=[
              Gate(+6), Pair(+10, +2), Pair(+3, +12), Gap(), Pair(+14, +4),
          ]),
    Level("Red gates", notes="a negative gate takes fire rate away; shooting it turns it green",
          finish_hp=9, rows=12, clamp=30, beats=[
              Pair(+10, -4), Gate(-3, x=LEFT), Ball(6, card=(CRITICAL, 1)), Pair(-6, +12),
              Gate(+6, x=RIGHT), Pair(+14, -8),
          ]),
    Level("Standing guard", notes="enemies that wait: shoot them down or step round them",
          finish_hp=10, rows=13, clamp=32, beats=[
              Pair(+12, +4), Foes(standing=((0, 3),)), Ball(6), Foes(standing=((-1, 4), (1, 4))),
              Ball(7, card=(RICOCHET, 1)), Pair(-4, +14), Foes(standing=((0, 6), (1, 6))),
              Gate(+10),
          ]),
    Level("Money on the road", notes="bills to collect, and blocks that knock the runner back",
          finish_hp=10, rows=12, clamp=32, beats=[
              Pair(+10, +3), Cash(0), Wall((0,)), Ball(6, card=(BIGGER, 1)), Cash(-1),
              Pair(-4, +12), Wall((-1, 1)), Foes(standing=((1, 4),)), Cash(1, 6), Gate(+8),
          ]),
    Level("Boarded up", notes="planks must be shot off before the value moves", finish_hp=11,
          rows=12, clamp=34, beats=[
              Gate(+8), Pair(board(+20, 2), +6), Cash(0), Ball(7, card=(DOUBLE, 1)),
              Pair(+4, board(+22, 3)), Foes(standing=((0, 5),)), Pair(board(+24, 4), -3),
          ]),
    Level("Breather: one more cell", notes="an easy run with a grid cell to pick up",
          finish_hp=9, rows=12, clamp=36, beats=[
              Pair(+12, +6), Cell(), Cash(-1, 6), Gate(+10), Ball(6, card=(CRITICAL, 1)),
              Cell(x=LEFT), Pair(+8, +14),
          ]),
    Level("Fast and slow", notes="a speed zone leaves less time to shoot, a slow zone more",
          finish_hp=12, rows=13, clamp=36, beats=[
              Pair(+12, +4), Zone(1.5), Pair(+6, +16), Ball(7, card=(BIGGER, 1)), Cash(1),
              Zone(0.6), Pair(board(+18, 2), +5), Foes(standing=((-1, 5),)), Gate(+8, x=LEFT),
              Zone(0.6, length=10),
          ]),
    Level("Runners", notes="enemies that charge when the player comes near", finish_hp=13,
          rows=13, clamp=38, beats=[
              Pair(+14, +5), Foes(running=((0, 3),)), Cash(-1), Pair(board(+20, 3), +6),
              Foes(running=((-1, 3), (1, 3))), Ball(7, card=(BIGGER, 2)), Wall((0,)),
              Pair(+6, +16), Foes(standing=((0, 5),), running=((1, 4),)),
          ]),
    Level("Card gates", notes="run through a card gate and its card joins the weapon",
          finish_hp=18, rows=13, clamp=38, beats=[
              Pair(+12, +4), CardGate(BIGGER, 1), Cash(1), Pair(+6, +14),
              together(CardGate(RANGE_CARD, 15, x=LEFT), Gate(+12, x=RIGHT)), Cell(),
              Foes(standing=((0, 5),)), CardGate(DOUBLE, 1, x=RIGHT),
          ]),
    Level("On the move", notes="gates and balls that slide across the track", finish_hp=15,
          rows=13, clamp=38, beats=[
              Gate(+12, x=-2.0, sweep=4.0), Cash(0), Pair(+14, +4),
              Ball(7, card=(CRITICAL, 2), x=-1.5, sweep=3.0), Gate(+14, x=2.0, sweep=-4.0),
              Wall((-1,)), Gate(-6, x=-2.0, sweep=4.0), CardGate(BIGGER, 1, x=-1.5, sweep=3.0),
              Gate(+16, x=-1.5, sweep=3.0), Zone(0.6, length=10),
          ]),
    # --- Combinations --------------------------------------------------------------------------
    Level("Hard: gauntlet", notes="the first hard one: red gates, walls and runners together",
          finish_hp=26, rows=14, clamp=40, beats=[
              Pair(+8, -6), Wall((-1, 0)), Foes(standing=((0, 6),), running=((1, 4),)),
              Pair(board(+20, 4), -8), Zone(1.5), Ball(9), Pair(-6, +12), Wall((0, 1), hp=3),
              Foes(running=((-1, 5), (0, 5))), Gate(-4, x=RIGHT, sweep=-3.0), Zone(1.3),
          ]),
    Level("Breather: open road", notes="a rest after the gauntlet", finish_hp=20, rows=13,
          clamp=40, beats=[
              Pair(+14, +6), Cash(0, 6), Ball(6, card=(DOUBLE, 1)), Gate(+12, x=LEFT),
              Foes(standing=((1, 3),)), CardGate(DAMAGE_CARD, 2, x=RIGHT), Pair(+10, +16),
              Zone(0.6),
          ]),
    Level("Other kinds", notes="range and damage gates, and a card against a fire-rate gate",
          finish_hp=16, rows=13, clamp=40, beats=[
              Pair(+12, rng_gate(+20)), Cash(1), Pair(dmg_gate(+20), +14), Wall((0,)),
              together(CardGate(RANGE_CARD, 12, x=LEFT), Gate(+14, x=RIGHT)),
              Pair(rng_gate(+10), dmg_gate(+10)), Ball(8, card=(BIGGER, 2)), Pair(+16, -6),
          ]),
    Level("Runaways", notes="balls and card gates that run off when the player comes near",
          finish_hp=30, rows=14, clamp=42, beats=[
              Pair(+12, +4), Ball(8, card=(DOUBLE, 2), flee=14.0), Cash(-1),
              Foes(standing=((-1, 5), (1, 5))), CardGate(CRITICAL, 1, x=RIGHT, flee=10.0),
              Pair(-6, board(+22, 3)), Ball(9, card=(RICOCHET, 2), x=-1.0, flee=14.0),
              Wall((0,), hp=3), Pair(+8, -6),
          ]),
    Level("Plank yard", notes="boarded gates everywhere; the open side is the weak one",
          finish_hp=30, rows=14, clamp=44, beats=[
              Pair(board(+22, 4), +4), Cash(1), Pair(+5, board(+24, 5)), Wall((-1,)),
              together(Gate(+14, x=-2.0, sweep=4.0), Foes(standing=((0, 5),))),
              Pair(board(+26, 6), -4), Foes(running=((0, 5),)), Ball(9, card=(CRITICAL, 2)),
              Pair(-6, board(+28, 6)), Zone(1.3),
          ]),
    Level("Hard: the long road", notes="long and mean: everything so far, and fast", finish_hp=36,
          rows=15, clamp=44, beats=[
              Pair(+8, -8), Wall((-1, 1), hp=3), Foes(standing=((0, 8),), running=((1, 5),)),
              Gate(-8, x=-2.0, sweep=4.0), Pair(board(+20, 6), -6), Zone(1.5),
              Ball(10, flee=14.0), Foes(running=((-1, 6), (0, 6), (1, 6))),
              Pair(rng_gate(+20), -4), Wall((0,), hp=3), Pair(-10, +10), Zone(1.5),
          ]),
    Level("Breather: pay day", notes="money and friendly gates after the long road",
          finish_hp=16, rows=14, clamp=44, beats=[
              Pair(+14, +8), Cash(-1, 6), Cash(1, 6), Ball(7, card=(BIGGER, 2)), Gate(+12),
              Foes(standing=((0, 4),)), Cell(x=RIGHT), Pair(+10, +16), Zone(0.6),
          ]),
    # --- Everything at once ----------------------------------------------------------------------
    Level("Sliding doors", notes="moving pairs in fast zones: aim at gates that will not stay "
          "put", finish_hp=36, rows=15, clamp=46, beats=[
              Zone(1.5), Pair(Gate(+12, sweep=1.0), Gate(-6, sweep=1.0)), Wall((0,)),
              Gate(+14, x=2.0, sweep=-4.0), Foes(running=((-1, 5), (1, 5))),
              Pair(Gate(-8, sweep=1.0), board(+20, 5)), Zone(1.5),
              CardGate(RICOCHET, 2, x=-1.5, sweep=3.0), Gate(-6, x=-2.0, sweep=4.0),
              Pair(dmg_gate(+20), +8), Zone(1.3),
          ]),
    Level("Hard: brutes", notes="enemies too strong to shoot down in time: go round them",
          finish_hp=50, rows=15, clamp=46, beats=[
              Pair(+8, -8), Foes(standing=((0, 40), (1, 6))), Pair(board(+22, 6), -6),
              Foes(standing=((-1, 40),), running=((1, 6),)), Wall((0, 1), hp=3), Zone(1.5),
              Ball(10, flee=14.0), Pair(-10, +8),
              Foes(standing=((1, 45),), running=((-1, 6), (0, 6))),
              Gate(-8, x=2.0, sweep=-4.0), Zone(1.5),
          ]),
    Level("Breather: slow lane", notes="slow zones to shoot in, after the brutes",
          finish_hp=16, rows=14, clamp=46, beats=[
              Pair(+14, +6), Zone(0.6), Pair(board(+18, 2), +8), Ball(8, card=(DOUBLE, 2)),
              Cash(0, 6), Foes(standing=((-1, 4),)), CardGate(BIGGER, 1), Gate(+12, x=RIGHT),
              Zone(0.6),
          ]),
    Level("Minefield", notes="walls in every lane but one, and red gates on the way out",
          finish_hp=34, rows=15, clamp=48, beats=[
              Pair(-8, +10), Wall((-1, 0), hp=3), Wall((0, 1), hp=3), Pair(board(+22, 6), -8),
              Ball(10, card=(BIGGER, 1), x=-1.0, sweep=2.0), Foes(running=((-1, 6), (1, 6))),
              Wall((-1, 1), hp=3), Gate(-10, x=-2.0, sweep=4.0), Pair(rng_gate(+20), -6),
              CardGate(CRITICAL, 1, x=RIGHT, flee=10.0), Zone(1.5),
          ]),
    Level("Hard: the final run", notes="the hardest: all of it, fast, to the toughest finish",
          finish_hp=60, rows=16, clamp=50, beats=[
              Pair(+6, -10), Wall((-1, 1), hp=3), Foes(standing=((0, 45),), running=((1, 6),)),
              Pair(Gate(-8, sweep=1.0), board(+20, 7)), Zone(1.5),
              Ball(11, flee=14.0), Foes(running=((-1, 7), (0, 7), (1, 7))),
              Gate(-10, x=2.0, sweep=-4.0), Wall((0,), hp=3), Pair(dmg_gate(+20), -8),
              Foes(standing=((-1, 45),)), CardGate(BIGGER, 1, x=LEFT, flee=10.0),
              Pair(-12, +8), Zone(1.5),
          ]),
]


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else (
        pathlib.Path(__file__).resolve().parents[2] / "assets" / "levels")
    out.mkdir(parents=True, exist_ok=True)
    for stale in out.glob("Level *.json"):
        stale.unlink()
    for n, level in enumerate(LEVELS):
        path = out / f"Level {n}.json"
        path.write_text(json.dumps(level.build(), indent=4) + "\n")
        print(path)


if __name__ == "__main__":
    main()
