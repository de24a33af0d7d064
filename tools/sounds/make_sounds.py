#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/sounds/ (16-bit mono WAV, 22050 Hz).

Every sound is made here from oscillators, noise and envelopes, so the files are ours and
can be rebuilt at any time:  python3 tools/sounds/make_sounds.py [out-dir]
The output is the same on every run (a fixed noise seed).
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def env(t, attack, decay):
    """A percussive envelope: linear rise over `attack` s, exponential fall with time `decay`."""
    if t < attack:
        return t / attack if attack > 0 else 1.0
    return math.exp(-(t - attack) / decay)


def render(seconds, fn):
    n = int(seconds * RATE)
    return [fn(i / RATE, i) for i in range(n)]


def normalise(samples, peak=0.9):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def fade_tail(samples, seconds=0.01):
    n = min(len(samples), int(seconds * RATE))
    for k in range(n):
        samples[-1 - k] *= k / n
    return samples


def write(path, samples, peak=0.9):
    samples = fade_tail(normalise(samples, peak))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


class Noise:
    def __init__(self, seed):
        self.r = random.Random(seed)
        self.last = 0.0

    def white(self):
        return self.r.uniform(-1, 1)

    def low(self, k):
        """One-pole low-passed noise; k in (0, 1], smaller is darker."""
        self.last += k * (self.white() - self.last)
        return self.last


def sweep(f0, f1, seconds):
    """Phase of a sine gliding exponentially from f0 to f1 Hz over `seconds`."""
    ratio = f1 / f0
    def phase(t):
        t = min(t, seconds)
        k = math.log(ratio) / seconds
        return 2 * math.pi * f0 * (math.exp(k * t) - 1) / k if k else 2 * math.pi * f0 * t
    return phase


def shot():
    n = Noise(1)
    ph = sweep(1400, 500, 0.07)
    return render(0.08, lambda t, i: env(t, 0.002, 0.018) * (0.6 * math.sin(ph(t)) + 0.4 * n.low(0.5)))


def hit():
    n = Noise(2)
    return render(0.07, lambda t, i: env(t, 0.001, 0.012) * (n.low(0.8) + 0.5 * math.sin(2 * math.pi * 1800 * t)))


def gate():
    # A bright rising two-note chime.
    def f(t, i):
        a = env(t, 0.004, 0.12) * math.sin(2 * math.pi * 660 * t)
        b = env(t - 0.07, 0.004, 0.18) * math.sin(2 * math.pi * 990 * t) if t > 0.07 else 0.0
        return a + b + 0.3 * b * math.sin(2 * math.pi * 1980 * t)
    return render(0.4, f)


def coin():
    def f(t, i):
        tone = 1318 if t < 0.06 else 1760
        return env(t, 0.002, 0.09) * (math.sin(2 * math.pi * tone * t) + 0.25 * math.sin(2 * math.pi * 2 * tone * t))
    return render(0.3, f)


def bump():
    n = Noise(3)
    ph = sweep(140, 45, 0.25)
    return render(0.3, lambda t, i: env(t, 0.003, 0.07) * (math.sin(ph(t)) + 0.5 * n.low(0.08)))


def crack():
    # A capsule or a block breaking: a noise burst with a falling body.
    n = Noise(4)
    ph = sweep(420, 90, 0.2)
    return render(0.35, lambda t, i: env(t, 0.001, 0.06) * (0.8 * n.low(0.6) + 0.6 * math.sin(ph(t))))


def click():
    return render(0.05, lambda t, i: env(t, 0.0005, 0.008) * math.sin(2 * math.pi * 2200 * t))


def pick():
    ph = sweep(500, 900, 0.08)
    return render(0.1, lambda t, i: env(t, 0.002, 0.035) * math.sin(ph(t)))


def drop():
    ph = sweep(700, 300, 0.1)
    return render(0.12, lambda t, i: env(t, 0.002, 0.04) * math.sin(ph(t)))


def arpeggio(notes, step, tail):
    def f(t, i):
        s = 0.0
        for k, hz in enumerate(notes):
            t0 = k * step
            if t >= t0:
                a = env(t - t0, 0.005, tail)
                s += a * (math.sin(2 * math.pi * hz * t) + 0.3 * math.sin(2 * math.pi * 2 * hz * t))
        return s
    return f


def level_start():
    return render(0.6, arpeggio([523, 659, 784], 0.08, 0.2))


def level_win():
    return render(1.4, arpeggio([523, 659, 784, 1046, 1318], 0.09, 0.35))


def level_lose():
    return render(1.1, arpeggio([392, 330, 262, 196], 0.16, 0.25))


def music():
    """A 4-bar loop at 120 bpm: bass, soft chords and a hi-hat; ends where it starts."""
    bpm = 120
    beat = 60 / bpm
    bars = 4
    seconds = bars * 4 * beat
    n = Noise(5)
    # A-minor, F, C, G.
    roots = [110.0, 87.31, 130.81, 98.0]
    chords = [[220.0, 261.63, 329.63], [174.61, 220.0, 261.63], [261.63, 329.63, 392.0],
              [196.0, 246.94, 293.66]]
    def f(t, i):
        bar = int(t / (4 * beat)) % bars
        in_beat = t % beat
        eighth = t % (beat / 2)
        root = roots[bar]
        bass = env(in_beat, 0.005, 0.18) * math.sin(2 * math.pi * root * t)
        pad = sum(math.sin(2 * math.pi * hz * t) for hz in chords[bar]) / 3
        pad *= 0.25 * (0.7 + 0.3 * math.sin(2 * math.pi * t / (4 * beat)))
        hat = 0.12 * env(eighth, 0.001, 0.015) * n.white()
        kick = 0.8 * env(in_beat, 0.001, 0.05) * math.sin(2 * math.pi * (50 + 60 * math.exp(-in_beat * 40)) * in_beat) \
            if int(t / beat) % 2 == 0 else 0.0
        return 0.6 * bass + pad + hat + kick
    return render(seconds, f)


SOUNDS = {
    "shot": (shot, 0.5),
    "hit": (hit, 0.6),
    "gate": (gate, 0.8),
    "coin": (coin, 0.7),
    "bump": (bump, 0.9),
    "crack": (crack, 0.8),
    "click": (click, 0.6),
    "pick": (pick, 0.6),
    "drop": (drop, 0.6),
    "level_start": (level_start, 0.7),
    "level_win": (level_win, 0.8),
    "level_lose": (level_lose, 0.8),
    "music": (music, 0.5),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "sounds")
    os.makedirs(out, exist_ok=True)
    for name, (make, peak) in SOUNDS.items():
        write(os.path.join(out, name + ".wav"), make(), peak)
    print(f"{len(SOUNDS)} sounds in {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
