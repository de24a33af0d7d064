#!/usr/bin/env python3
"""Writes the shipped level files assets/levels/Level 0.json, Level 1.json and so on.

Every level is written out below as a list of beats: one beat is one thing the player meets
on the track (a gate, a pair of gates, a wall of obstacles, a line of money, a speed zone, a
group of enemies, a sliding barrier, an empty stretch), laid out in order along the track at
its own length, followed by the finish. Nothing is drawn at random, so running the script
again rewrites the same files, and a level reads the way it plays.

The order of the levels is the difficulty curve. The early levels bring in one kind of object
each; the middle ones combine two or three of them; the late ones ask for all of it at once,
with a breather after each hard level; the last stretch asks for it faster and meaner, and it
is what the game replays once every level is done. What a level asks for is mostly settled at
its finish: the capsules' hit points against the fire rate the track lets a player build up.

What a level pays follows what the player does in it: bills picked up (worth more in later
levels), enemies shot down, and the capsules broken at the finish, each worth more the further
along it stands and the later the level. Every level has something to pick up, and bills laid
in a trail across the lanes pay the player who steers for them; a harder level has more of it.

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
class Trail:
    """Single bills, one after another `spacing` m apart, each in its own lane of `lanes`: a
    trail that weaves across the track pays the player who steers along it."""
    lanes: tuple
    spacing: float = 4.0

    @property
    def length(self):
        return max(BEAT, self.spacing * len(self.lanes) + 4.0)

    def objects(self, z, clamp):
        return [placed("Money", LANE_X[lane], z + self.spacing * i)
                for i, lane in enumerate(self.lanes)]


def Weave(lanes=(-1, 1, -1, 1, -1, 1)):
    """Bills from one side of the track to the other and back, 5 m apart: only a runner who
    steers hard and early catches them all."""
    return Trail(lanes, spacing=5.0)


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
    Level("First shots", notes="fire-rate gates only: every shot at one raises it, and the "
          "capsules it breaks at the finish pay for the first upgrade", finish_hp=4, rows=12,
          clamp=30, beats=[
              Gate(+6), Gate(+4, x=LEFT), Gate(+4, x=RIGHT), Gate(+8), Gap(),
          ]),
    Level("Cracked balls", notes="balls to shoot apart: their pieces raise the weapon, their "
          "cards wait at the stop to go on a grid cell", finish_hp=10, rows=12, clamp=30, beats=[
              Gate(+8), Ball(5), Ball(6, card=(BIGGER, 1), x=1.0), Cell(x=1.0),
              Ball(6, card=(DAMAGE_CARD, 2), x=-1.0), Gate(+6, x=LEFT), Ball(5), Cash(0, 3),
              together(Ball(6, x=-1.3), Ball(5, x=1.3)), Gate(+10),
          ]),
    Level("Pick a side", notes="gates side by side: only one can be taken, the other sinks; "
          "bills lie behind the better side", finish_hp=14, rows=12, clamp=30, beats=[
              Gate(+6), Pair(+10, +2), Cash(-1, 3), Pair(+3, +12), Cash(1, 3), Gap(),
              Pair(+14, +4),
          ]),
    Level("Red gates", notes="a negative gate takes fire rate away; shooting it turns it green",
          finish_hp=36, rows=12, clamp=30, beats=[
              Pair(+10, -4), Cash(-1, 3), Gate(-3, x=LEFT), Ball(6, card=(CRITICAL, 1)),
              Pair(-6, +12), Trail((1, 1, 0, 0)), Gate(+6, x=RIGHT), Pair(+14, -8),
          ]),
    Level("Standing guard", notes="enemies that wait: shoot them down or step round them; a "
          "kill pays", finish_hp=40, rows=13, clamp=32, beats=[
              Weave(),
              Pair(+12, +4), Foes(standing=((0, 3),)), Ball(6), Foes(standing=((-1, 4), (1, 4))),
              Ball(7, card=(RICOCHET, 1)), Cash(0, 3), Pair(-4, +14),
              Foes(standing=((0, 6), (1, 6))), Gate(+10),
          ]),
    Level("Money on the road", notes="bills to collect, and blocks that knock the runner back",
          finish_hp=60, rows=12, clamp=32, beats=[
              Weave(),
              Pair(+10, +3), Cash(0), Wall((0,)), Ball(6, card=(BIGGER, 1)), Cash(-1),
              Pair(-4, +12), Wall((-1, 1)), Foes(standing=((1, 4),)), Cash(1, 6), Gate(+8),
          ]),
    Level("Boarded up", notes="planks must be shot off before the value moves", finish_hp=110,
          rows=12, clamp=34, beats=[
              Weave(),
              Gate(+8), Pair(board(+20, 2), +6), Cash(0), Ball(7, card=(DOUBLE, 1)),
              Pair(+4, board(+22, 3)), Foes(standing=((0, 5),)), Trail((-1, 0, 1, 0)),
              Pair(board(+24, 4), -3),
          ]),
    Level("Breather: one more cell", notes="an easy run with a grid cell to pick up",
          finish_hp=70, rows=12, clamp=36, beats=[
              Weave(),
              Cell(x=RIGHT),
              Pair(+12, +6), Cell(), Cash(-1, 6), Gate(+10), Ball(6, card=(CRITICAL, 1)),
              Cell(x=LEFT), Pair(+8, +14),
          ]),
    Level("Fast and slow", notes="a speed zone leaves less time to shoot, a slow zone more",
          finish_hp=90, rows=13, clamp=36, beats=[
              Weave(),
              Pair(+12, +4), Zone(1.5), Pair(+6, +16), Ball(7, card=(BIGGER, 1)), Cash(1),
              Zone(0.6), Pair(board(+18, 2), +5), Foes(standing=((-1, 5),)), Gate(+8, x=LEFT),
              Zone(0.6, length=10),
          ]),
    Level("Runners", notes="enemies that charge when the player comes near", finish_hp=52,
          rows=13, clamp=38, beats=[
              Weave(),
              Pair(+14, +5), Foes(running=((0, 3),)), Cash(-1), Pair(board(+20, 3), +6),
              Foes(running=((-1, 3), (1, 3))), Ball(7, card=(BIGGER, 2)), Wall((0,)),
              Pair(+6, +16), Foes(standing=((0, 5),), running=((1, 4),)),
          ]),
    Level("Card gates", notes="run through a card gate and its card joins the weapon",
          finish_hp=72, rows=13, clamp=38, beats=[
              Weave(),
              Pair(+12, +4), CardGate(BIGGER, 1), Cash(1), Pair(+6, +14),
              together(CardGate(RANGE_CARD, 15, x=LEFT), Gate(+12, x=RIGHT)), Cell(),
              Foes(standing=((0, 5),)), CardGate(DOUBLE, 1, x=RIGHT),
          ]),
    Level("On the move", notes="gates and balls that slide across the track", finish_hp=60,
          rows=13, clamp=38, beats=[
              Weave(),
              Gate(+12, x=-2.0, sweep=4.0), Cash(0), Pair(+14, +4),
              Ball(7, card=(CRITICAL, 2), x=-1.5, sweep=3.0), Gate(+14, x=2.0, sweep=-4.0),
              Wall((-1,)), Gate(-6, x=-2.0, sweep=4.0), CardGate(BIGGER, 1, x=-1.5, sweep=3.0),
              Gate(+16, x=-1.5, sweep=3.0), Zone(0.6, length=10),
          ]),
    # --- Combinations --------------------------------------------------------------------------
    Level("Hard: gauntlet", notes="the first hard one: red gates, walls and runners together; "
          "bills between the walls for the runner who threads them", finish_hp=70, rows=12,
          clamp=40, beats=[
              Weave(),
              Pair(+8, -6), Wall((-1, 0)), Cash(1, 4), Foes(standing=((0, 6),), running=((1, 4),)),
              Pair(board(+20, 4), -8), Zone(1.5), Ball(9), Pair(-6, +12), Wall((0, 1), hp=3),
              Cash(-1, 4), Foes(running=((-1, 5), (0, 5))), Gate(-4, x=RIGHT, sweep=-3.0),
              Zone(1.3),
          ]),
    Level("Breather: open road", notes="a rest after the gauntlet", finish_hp=102, rows=12,
          clamp=40, beats=[
              Weave(),
              Cell(),
              Pair(+14, +6), Cash(0, 6), Ball(6, card=(BIGGER, 1)), Gate(+12, x=LEFT),
              Foes(standing=((1, 3),)), CardGate(RANGE_CARD, 10, x=RIGHT), Pair(+10, +16),
              Zone(0.6),
          ]),
    Level("Other kinds", notes="range and damage gates, and a card against a fire-rate gate",
          finish_hp=75, rows=13, clamp=40, beats=[
              Weave(),
              Pair(+12, rng_gate(+20)), Cash(1), Cash(-1, 4), Pair(dmg_gate(+20), +14), Wall((0,)),
              together(CardGate(RANGE_CARD, 12, x=LEFT), Gate(+14, x=RIGHT)),
              Pair(rng_gate(+10), dmg_gate(+10)), Ball(8, card=(BIGGER, 2)), Pair(+16, -6),
          ]),
    Level("Runaways", notes="balls and card gates that run off when the player comes near",
          finish_hp=110, rows=13, clamp=42, beats=[
              Weave(),
              Pair(+12, +4), Ball(8, card=(DOUBLE, 2), flee=14.0), Cash(-1),
              Foes(standing=((-1, 5), (1, 5))), CardGate(CRITICAL, 1, x=RIGHT, flee=10.0),
              Pair(-6, board(+22, 3)), Ball(9, card=(RICOCHET, 2), x=-1.0, flee=14.0),
              Wall((0,), hp=3), Trail((1, 0, -1, 0)), Pair(+8, -6),
          ]),
    Level("Plank yard", notes="boarded gates everywhere; the open side is the weak one",
          finish_hp=114, rows=13, clamp=44, beats=[
              Weave(),
              Pair(board(+22, 4), +4), Cash(1), Pair(+5, board(+24, 5)), Wall((-1,)),
              together(Gate(+14, x=-2.0, sweep=4.0), Foes(standing=((0, 5),))),
              Pair(board(+26, 6), -4), Foes(running=((0, 5),)), Ball(9, card=(CRITICAL, 2)),
              Cash(0, 4), Pair(-6, board(+28, 6)), Zone(1.3),
          ]),
    Level("Hard: the long road", notes="long and mean: everything so far, and fast; its bills "
          "lie between the walls", finish_hp=118, rows=13, clamp=44, beats=[
              Weave(),
              Pair(+8, -8), Wall((-1, 1), hp=3), Cash(0, 4),
              Foes(standing=((0, 8),), running=((1, 5),)), Gate(-8, x=-2.0, sweep=4.0),
              Pair(board(+20, 6), -6), Zone(1.5), Ball(10, flee=14.0), Trail((-1, 0, 1, 1)),
              Foes(running=((-1, 6), (0, 6), (1, 6))), Pair(rng_gate(+20), -4),
              Wall((0,), hp=3), Cash(1, 4), Pair(-10, +10), Zone(1.5),
          ]),
    Level("Breather: pay day", notes="money and friendly gates after the long road",
          finish_hp=85, rows=12, clamp=44, beats=[
              Weave(),
              Cell(x=LEFT),
              Pair(+14, +8), Cash(-1, 3), Cash(1, 3), Ball(7, card=(BIGGER, 2)), Gate(+12),
              Foes(standing=((0, 4),)), Cell(x=RIGHT), Pair(+10, +16), Zone(0.6),
          ]),
    # --- Everything at once ----------------------------------------------------------------------
    Level("Sliding doors", notes="moving pairs in fast zones: aim at gates that will not stay "
          "put", finish_hp=126, rows=13, clamp=46, beats=[
              Weave(),
              Zone(1.5), Pair(Gate(+12, sweep=1.0), Gate(-6, sweep=1.0)), Wall((0,)),
              Trail((-1, -1, 1, 1)), Gate(+14, x=2.0, sweep=-4.0),
              Foes(running=((-1, 5), (1, 5))), Pair(Gate(-8, sweep=1.0), board(+20, 5)),
              Zone(1.5), CardGate(RICOCHET, 2, x=-1.5, sweep=3.0), Cash(0, 4),
              Gate(-6, x=-2.0, sweep=4.0), Pair(dmg_gate(+20), +8), Zone(1.3),
          ]),
    Level("Hard: brutes", notes="enemies too strong to shoot down in time: go round them, and "
          "take the bills they guard", finish_hp=130, rows=13, clamp=46, beats=[
              Weave(),
              Pair(+8, -8), Foes(standing=((0, 40), (1, 6))), Cash(-1, 4),
              Pair(board(+22, 6), -6), Foes(standing=((-1, 40),), running=((1, 6),)),
              Wall((0, 1), hp=3), Cash(-1, 4), Zone(1.5), Ball(10, flee=14.0), Pair(-10, +8),
              Foes(standing=((1, 45),), running=((-1, 6), (0, 6))), Trail((0, -1, -1, 0)),
              Gate(-8, x=2.0, sweep=-4.0), Zone(1.5),
          ]),
    Level("Breather: slow lane", notes="slow zones to shoot in, after the brutes",
          finish_hp=93, rows=12, clamp=46, beats=[
              Weave(),
              Pair(+14, +6), Zone(0.6), Pair(board(+18, 2), +8), Ball(8, card=(DOUBLE, 2)),
              Cash(0, 6), Foes(standing=((-1, 4),)), CardGate(BIGGER, 1), Gate(+12, x=RIGHT),
              Zone(0.6),
          ]),
    Level("Minefield", notes="walls in every lane but one, and red gates on the way out; the "
          "bills lie in the open lane", finish_hp=137, rows=13, clamp=48, beats=[
              Weave(),
              Cell(x=RIGHT),
              Pair(-8, +10), Wall((-1, 0), hp=3), Cash(1, 4), Wall((0, 1), hp=3), Cash(-1, 4),
              Pair(board(+22, 6), -8), Ball(10, card=(BIGGER, 1), x=-1.0, sweep=2.0),
              Foes(running=((-1, 6), (1, 6))), Wall((-1, 1), hp=3), Cash(0, 4),
              Gate(-10, x=-2.0, sweep=4.0), Pair(rng_gate(+20), -6),
              CardGate(CRITICAL, 1, x=RIGHT, flee=10.0), Zone(1.5),
          ]),
    Level("Hard: the final run", notes="the hardest of the first road: all of it, fast, to the "
          "toughest finish", finish_hp=141, rows=13, clamp=50, beats=[
              Weave(),
              Pair(+6, -10), Wall((-1, 1), hp=3), Cash(0, 4),
              Foes(standing=((0, 45),), running=((1, 6),)),
              Pair(Gate(-8, sweep=1.0), board(+20, 7)), Zone(1.5), Trail((1, 0, -1, -1)),
              Ball(11, flee=14.0), Foes(running=((-1, 7), (0, 7), (1, 7))),
              Gate(-10, x=2.0, sweep=-4.0), Wall((0,), hp=3), Pair(dmg_gate(+20), -8),
              Foes(standing=((-1, 45),)), Cash(1, 4), CardGate(BIGGER, 1, x=LEFT, flee=10.0),
              Pair(-12, +8), Zone(1.5),
          ]),
    # --- The long road: what the game replays once every level is done ------------------------
    Level("Weaving coins", notes="bill trails that weave from lane to lane between walls: the "
          "money goes to the runner who steers for every one", finish_hp=40, rows=13, clamp=50,
          beats=[
              Weave(),
              Pair(+12, +4), Trail((-1, 0, 1, 0, -1)), Wall((0,)), Trail((1, 1, 0, -1, -1)),
              Pair(board(+22, 4), +6), Foes(standing=((0, 6),)), Trail((0, 1, 0, -1, 0)),
              Pair(+14, -8), Zone(0.6),
          ]),
    Level("Hard: crossfire", notes="runners from both sides while red gates sweep across: shoot "
          "the runners, dodge the red", finish_hp=45, rows=13, clamp=52, beats=[
              Weave(),
              Pair(+8, -10), Foes(running=((-1, 7), (1, 7))), Gate(-10, x=-2.0, sweep=4.0),
              Weave((-1, 1, -1, 1)), Foes(running=((-1, 8), (0, 8), (1, 8))),
              Pair(board(+24, 6), -8),
              Zone(1.3), Trail((1, 0, -1, 0)), Gate(-12, x=2.0, sweep=-4.0),
              Foes(standing=((0, 10),), running=((-1, 8), (1, 8))), Pair(-10, +12),
              Weave((1, -1, 1, -1)), Zone(1.5),
          ]),
    Level("Breather: the mint", notes="a rest with money in every lane and kind gates",
          finish_hp=82, rows=12, clamp=52, beats=[
              Weave(),
              Pair(+16, +8), Weave((-1, 1, -1, 1)), Weave((1, -1, 1, -1)),
              Gate(+12), Ball(8, card=(CRITICAL, 1)),
              Trail((0, -1, 0, 1)), Foes(standing=((0, 5),)), Pair(+12, +18), Zone(0.6),
          ]),
    Level("Three kinds", notes="fire-rate, range and damage gates against each other, some "
          "boarded: weigh what the weapon lacks", finish_hp=121, rows=13, clamp=52, beats=[
              Weave(),
              Pair(rng_gate(+20), +12), Weave((1, -1, 1, -1)), Pair(dmg_gate(+22), board(+24, 5)),
              Wall((0,), hp=3), Pair(rng_gate(+24, planks=5), -8), Trail((-1, 0, 1)),
              Foes(standing=((0, 8), (1, 8))), Pair(dmg_gate(+20, planks=4), +10),
              Ball(10, card=(CRITICAL, 2)), Weave((1, -1, 1, -1)),
              Pair(+16, -10), Weave((-1, 1, -1, 1)),
          ]),
    Level("Card hunt", notes="cards on the run: balls and card gates that flee, and a stop to "
          "place what was caught", finish_hp=220, rows=13, clamp=54, beats=[
              Weave(),
              Pair(+14, +4), Ball(10, card=(CRITICAL, 1), flee=14.0), Weave((-1, 1, -1, 1)),
              CardGate(RICOCHET, 1, x=LEFT, flee=10.0), Foes(running=((1, 7),)),
              Ball(11, card=(BIGGER, 1), x=1.0, flee=14.0), Trail((1, 0, -1, 0)),
              CardGate(RANGE_CARD, 10, x=RIGHT, flee=10.0), Pair(-8, board(+24, 5)),
              Foes(standing=((0, 9),)), Weave((-1, 1, -1, 1)), Pair(+12, -10),
          ]),
    Level("Hard: wall of brutes", notes="brutes behind walls: go round both, and take the bills "
          "that lie where they are not", finish_hp=127, rows=13, clamp=54, beats=[
              Weave(),
              Ball(10),
              Pair(+10, -10), Foes(standing=((0, 50),)), Weave((-1, 1, -1, 1)), Wall((1, 0), hp=4),
              Trail((-1, -1, 0, 1)), Foes(standing=((1, 55),), running=((-1, 8),)),
              Pair(board(+24, 7), -10), Wall((-1, 0), hp=4), Weave((1, -1, 1, -1)), Zone(1.5),
              Foes(standing=((-1, 55), (0, 55)), running=((1, 8),)), Pair(-12, +12),
              Weave((1, -1, 1, -1)), Zone(1.5),
          ]),
    Level("Breather: slow gold", notes="slow zones with bill trails to follow at leisure",
          finish_hp=90, rows=12, clamp=54, beats=[
              Weave(),
              Zone(0.6), Trail((-1, 0, 1, 1, 0)), Pair(+16, +8), Zone(0.6),
              Trail((1, 0, -1, -1, 0)), Ball(9, card=(BIGGER, 2)), Foes(standing=((1, 6),)),
              Pair(+10, +18), Zone(0.6),
          ]),
    Level("Moving targets", notes="sweeping gates and sliding balls in fast zones: aim ahead of "
          "what moves", finish_hp=180, rows=13, clamp=56, beats=[
              Weave(),
              Cell(),
              Zone(1.3), Gate(+16, x=-2.0, sweep=4.0), Weave((-1, 1, -1, 1)),
              Ball(11, card=(CRITICAL, 2), x=-1.5, sweep=3.0), Gate(-10, x=2.0, sweep=-4.0),
              Pair(Gate(+14, sweep=1.0), Gate(-10, sweep=1.0)), Trail((-1, 0, 1, 0)),
              Foes(running=((-1, 8), (1, 8))), CardGate(BIGGER, 1, x=-1.5, sweep=3.0),
              Gate(+18, x=-1.5, sweep=3.0), Weave((1, -1, 1, -1)), Zone(1.5),
          ]),
    Level("Hard: red alley", notes="red gates in every lane, the good side boarded up: shoot a "
          "way through", finish_hp=136, rows=13, clamp=56, beats=[
              Weave(),
              Ball(10),
              Pair(-10, board(+24, 6)), Gate(-8, x=MIDDLE), Weave((-1, 1, -1, 1)),
              Pair(board(+26, 7), -12), Foes(running=((0, 9),)), Trail((1, 1, 0, -1)),
              Pair(-12, board(+26, 7)), Wall((0,), hp=4), Gate(-10, x=-2.0, sweep=4.0),
              Foes(standing=((1, 10),), running=((-1, 9),)), Weave((-1, 1, -1, 1)),
              Pair(board(+28, 8), -14), Zone(1.5),
          ]),
    Level("Breather: easy street", notes="a straight road of friendly gates and bills",
          finish_hp=520, rows=12, clamp=56, beats=[
              Weave(),
              Cell(), Cell(x=LEFT), Cell(x=RIGHT),
              Pair(+18, +8), Cash(0, 6), Gate(+14), Ball(9, card=(BIGGER, 1)),
              Trail((-1, 0, 1, 0)), Foes(standing=((0, 6),)), CardGate(BIGGER, 1),
              Pair(+12, +20), Zone(0.6),
          ]),
    Level("Runner swarm", notes="wave after wave of runners: every one shot down pays",
          finish_hp=95, rows=13, clamp=58, beats=[
              Weave(),
              Pair(+16, +6), Foes(running=((-1, 8), (0, 8), (1, 8))), Weave((-1, 1, -1, 1)),
              Foes(running=((-1, 9), (1, 9))), Pair(board(+26, 6), -10),
              Foes(running=((0, 10),), standing=((-1, 8),)), Trail((1, 0, -1, 0)),
              Foes(running=((-1, 10), (0, 10), (1, 10))), Pair(-10, +14),
              Foes(running=((1, 10),), standing=((0, 10),)), Weave((-1, 1, -1, 1)), Zone(1.3),
          ]),
    Level("Hard: planks and brutes", notes="boarded gates guarded by brutes: shoot the planks, "
          "go round the brutes", finish_hp=145, rows=13, clamp=58, beats=[
              Weave(),
              Ball(11),
              Pair(board(+26, 7), -10), Foes(standing=((-1, 60),)), Weave((1, -1, 1, -1)),
              Pair(-12, board(+28, 8)), Foes(standing=((1, 60),), running=((0, 10),)),
              Wall((0,), hp=4), Trail((-1, -1, 0, 1)), Pair(board(+28, 8), -12), Zone(1.5),
              Foes(standing=((0, 65),), running=((-1, 10), (1, 10))), Weave((-1, 1, -1, 1)),
              Pair(-14, board(+30, 9)), Zone(1.5),
          ]),
    Level("Breather: coin rain", notes="bills on every side and cells to widen the weapon "
          "before the last stretch", finish_hp=360, rows=12, clamp=58, beats=[
              Weave(),
              Cell(), Cell(x=LEFT), Cell(x=RIGHT), Cell(),
              Pair(+18, +10), Weave((1, -1, 1, -1)), Ball(10, card=(BIGGER, 2)),
              Trail((-1, 0, 1, 0, -1)), Foes(standing=((0, 7),)), Pair(+14, +22), Zone(0.6),
          ]),
    Level("Speed trial", notes="fast zones end to end: bills and gates come quicker than ever",
          finish_hp=151, rows=13, clamp=60, beats=[
              Weave(),
              Ball(11),
              Zone(1.5), Pair(+16, -10), Trail((-1, 0, 1, 0)), Zone(1.5),
              Pair(board(+26, 6), -8), Foes(running=((-1, 10), (1, 10))), Zone(1.5),
              Trail((1, 0, -1, 0)), Gate(-12, x=2.0, sweep=-4.0), Weave((-1, 1, -1, 1)), Zone(1.5),
              Pair(dmg_gate(+24), +14), Foes(standing=((0, 12),)), Zone(1.5),
          ]),
    Level("Hard: the gauntlet returns", notes="the first gauntlet, grown up: walls, red gates "
          "and runners packed close", finish_hp=210, rows=13, clamp=60, beats=[
              Weave(),
              Pair(+10, -12), Wall((-1, 0), hp=4), Weave((1, -1, 1, -1)),
              Foes(standing=((0, 12),), running=((1, 10),)), Pair(board(+28, 8), -12),
              Zone(1.5), Ball(12, flee=14.0), Trail((0, -1, -1, 0)), Pair(-12, +14),
              Wall((0, 1), hp=4), Weave((-1, 1, -1, 1)), Foes(running=((-1, 11), (0, 11))),
              Gate(-12, x=RIGHT, sweep=-3.0), Foes(standing=((1, 70),)), Zone(1.5),
          ]),
    Level("Hard: the last stand", notes="the hardest of all: every kind of object, fast, to the "
          "toughest finish", finish_hp=230, rows=13, clamp=60, beats=[
              Weave(),
              Cell(),
              Pair(+8, -12), Wall((-1, 1), hp=4), Gap(),
              Foes(standing=((0, 70),), running=((1, 11),)),
              Pair(Gate(-10, sweep=1.0), board(+28, 9)), Zone(1.5), Trail((1, 0, -1, -1)),
              Ball(12, card=(CRITICAL, 1), flee=14.0), Foes(running=((-1, 12), (0, 12), (1, 12))),
              Gate(-12, x=2.0, sweep=-4.0), Wall((0,), hp=4), Pair(dmg_gate(+24), -10),
              Weave((-1, 1, -1, 1)), Foes(standing=((-1, 70),)),
              CardGate(BIGGER, 1, x=LEFT, flee=10.0),
              Pair(-14, +12), Zone(1.5),
          ]),
]


def main():
    usage = "usage: levelgen.py [OUTPUT_FOLDER]  (default: assets/levels; its Level *.json are replaced)"
    if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1].startswith("-")):
        # An option is not a folder: without this, "--help" became a folder of levels.
        asked = sys.argv[1:] in (["-h"], ["--help"])
        print(usage, file=sys.stdout if asked else sys.stderr)
        sys.exit(0 if asked else 2)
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
