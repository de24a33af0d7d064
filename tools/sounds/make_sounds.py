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


def hz(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


def song(bpm, progression, bars, seed, lead_harmonics, drums, arp_from_bar):
    """A loop of `bars` bars at `bpm`: bass, pad, an arpeggio from bar `arp_from_bar`, a lead
    whose phrases are drawn per bar (so the loop does not repeat inside itself) and drums.
    `progression` holds one chord per bar (semitones from A4, root first), cycled. Every voice
    starts and stops on the beat grid with short ramps, so the end joins the start."""
    beat = 60 / bpm
    bar_len = 4 * beat
    r = random.Random(seed)
    n = Noise(seed)
    # The lead: per bar, eight eighths, each a chord tone or a rest.
    lead = []
    for bar in range(bars):
        chord = progression[bar % len(progression)]
        density = 0.35 if bar < bars // 2 else 0.6
        notes = []
        for k in range(8):
            if r.random() < density or k == 0 and bar % 4 == 0:
                notes.append(chord[r.randrange(len(chord))] + 12 * r.choice([0, 0, 1]))
            else:
                notes.append(None)
        lead.append(notes)

    def ramp(pos, length, edge=0.01):
        return min(1.0, pos / edge, (length - pos) / edge) if length > 0 else 0.0

    def f(t, i):
        bar = min(int(t / bar_len), bars - 1)
        pos = t - bar * bar_len
        chord = progression[bar % len(progression)]
        in_beat = t % beat
        eighth = beat / 2
        in_eighth = t % eighth
        step = int(pos / eighth) % 8
        root = hz(chord[0] - 24)
        bass = env(in_beat, 0.005, 0.2) * ramp(in_beat, beat) * math.sin(2 * math.pi * root * in_beat)
        pad = sum(math.sin(2 * math.pi * hz(c - 12) * pos) for c in chord) / len(chord)
        pad *= 0.22 * ramp(pos, bar_len, 0.06) * (0.75 + 0.25 * math.sin(math.pi * pos / bar_len))
        s = 0.55 * bass + pad
        if bar >= arp_from_bar:
            sixteenth = beat / 4
            k = int(pos / sixteenth)
            note = chord[k % len(chord)] + (12 if (k // len(chord)) % 2 else 0)
            p = pos - k * sixteenth
            s += 0.12 * env(p, 0.002, 0.06) * ramp(p, sixteenth, 0.003) * math.sin(2 * math.pi * hz(note) * p)
        note = lead[bar][step]
        if note is not None:
            fr = hz(note)
            tone = sum(a * math.sin(2 * math.pi * fr * (h + 1) * in_eighth)
                       for h, a in enumerate(lead_harmonics))
            s += 0.3 * env(in_eighth, 0.004, 0.12) * ramp(in_eighth, eighth, 0.004) * tone
        beat_no = int(pos / beat)
        if drums == "kit":
            if beat_no % 2 == 0:
                s += 0.7 * env(in_beat, 0.001, 0.05) * math.sin(
                    2 * math.pi * (50 + 60 * math.exp(-in_beat * 40)) * in_beat)
            else:
                s += 0.3 * env(in_beat, 0.001, 0.04) * n.low(0.7)
            s += 0.08 * env(in_eighth, 0.001, 0.012) * n.white()
        elif drums == "hands":
            pattern = [1.0, 0, 0.5, 0.7, 0, 0.5, 0.8, 0.4]
            a = pattern[step]
            if a:
                s += 0.45 * a * env(in_eighth, 0.001, 0.03) * (
                    math.sin(2 * math.pi * (180 if step % 4 == 0 else 260) * in_eighth) + 0.4 * n.low(0.3))
        elif drums == "pulse":
            s += 0.6 * env(in_beat, 0.001, 0.06) * math.sin(
                2 * math.pi * (45 + 70 * math.exp(-in_beat * 35)) * in_beat)
            s += 0.07 * env(t % (beat / 4), 0.001, 0.008) * n.white()
        return s

    return render(bars * bar_len, f)


def music_lagoon():
    """Bright and easy, C major at 112 bpm, 16 bars (about 34 s)."""
    c, am, f, g, em, dm = [3, 7, 10], [0, 3, 7], [-4, 0, 3], [-2, 2, 5], [-5, -2, 2], [-7, -4, 0]
    return song(112, [c, am, f, g, c, em, dm, g], 16, 11, [1.0, 0.3], "kit", 8)


def music_dunes():
    """Warm and dry, D minor with a flat second at 96 bpm, 12 bars (30 s)."""
    dm, eb, c, bb = [-7, -4, 0], [-6, -2, 1], [3, 7, 10], [1, 5, 8]
    return song(96, [dm, eb, dm, c, bb, c, dm, eb, c, bb, eb, dm], 12, 12, [1.0, 0.5, 0.35, 0.2],
                "hands", 6)


def music_night():
    """Driving arpeggios, A minor at 124 bpm, 16 bars (about 31 s)."""
    am, f, c, g, e = [0, 3, 7], [-4, 0, 3], [3, 7, 10], [-2, 2, 5], [-5, -1, 2]
    return song(124, [am, f, c, g, am, g, f, e], 16, 13, [1.0, 0.0, 0.3], "pulse", 0)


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
    "music_lagoon": (music_lagoon, 0.5),
    "music_dunes": (music_dunes, 0.5),
    "music_night": (music_night, 0.5),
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
