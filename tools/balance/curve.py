#!/usr/bin/env python3
"""Draws the difficulty curve of a `tarvok balance` run.

Usage: curve.py PLAYS.jsonl OUT.png

One panel per figure (wins, capsules broken, distance, money earned, earnings before the
wheel, seconds, tier, tier rise inside the level, cards placed), each with the median per level and a band from the 10th to the 90th percentile.
"""
import json
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def percentile(values, p):
    values = sorted(values)
    if not values:
        return float("nan")
    pos = p * (len(values) - 1)
    lo = int(pos)
    hi = min(lo + 1, len(values) - 1)
    return values[lo] + (values[hi] - values[lo]) * (pos - lo)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    plays = defaultdict(list)
    with open(sys.argv[1], encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line:
                continue
            try:
                play = json.loads(line)
            except json.JSONDecodeError as e:
                sys.exit(f"{sys.argv[1]}:{n}: {e}")
            plays[play.get("level_number", 0)].append(play)
    levels = sorted(plays)
    if not levels:
        sys.exit(f"{sys.argv[1]}: no plays")

    def money(p):
        if "money_end" in p and "money_start" in p:
            return p["money_end"] - p["money_start"]
        return None

    def earnings(p):
        m = money(p)
        wheel = p.get("wheel")
        return m - wheel.get("bonus", 0) if m is not None and isinstance(wheel, dict) else m

    def tier_rise(p):
        if "tier" in p and "tier_start" in p:
            return p["tier"] - p["tier_start"]
        return None

    figures = [
        ("capsules broken", lambda p: p.get("capsules_broken")),
        ("distance", lambda p: p.get("distance")),
        ("money earned", money),
        ("earnings\n(no wheel)", earnings),
        ("seconds", lambda p: p.get("seconds")),
        ("tier", lambda p: p.get("tier")),
        ("tier rise", tier_rise),
        ("cards placed", lambda p: p.get("cards_placed")),
    ]
    fig, axes = plt.subplots(len(figures) + 1, 1, figsize=(9, 2.1 * (len(figures) + 1)),
                             sharex=True)
    wins = [100.0 * sum(p.get("result") == "Win" for p in plays[lv]) / len(plays[lv])
            for lv in levels]
    axes[0].bar(levels, wins, color="#4caf50")
    axes[0].set_ylabel("wins %")
    axes[0].set_ylim(0, 105)
    runs = max(len(v) for v in plays.values())
    skills = sorted({p.get("skill") for v in plays.values() for p in v if "skill" in p})
    title = f"{runs} plays per level"
    if skills:
        title += ", skill " + ", ".join(f"{s:g}" for s in skills)
    axes[0].set_title(title)
    for ax, (name, read) in zip(axes[1:], figures):
        med, lo, hi, xs = [], [], [], []
        for lv in levels:
            values = [v for v in (read(p) for p in plays[lv]) if isinstance(v, (int, float))]
            if not values:
                continue
            xs.append(lv)
            med.append(percentile(values, 0.5))
            lo.append(percentile(values, 0.1))
            hi.append(percentile(values, 0.9))
        if xs:
            ax.fill_between(xs, lo, hi, color="#90caf9", alpha=0.6, label="10th-90th")
            ax.plot(xs, med, marker="o", color="#1565c0", label="median")
        ax.set_ylabel(name)
        ax.grid(alpha=0.3)
    axes[1].legend(loc="upper right", fontsize="small")
    axes[-1].set_xlabel("level")
    axes[-1].set_xticks(levels)
    fig.tight_layout()
    fig.savefig(sys.argv[2], dpi=90)


if __name__ == "__main__":
    main()
