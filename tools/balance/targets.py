#!/usr/bin/env python3
"""The balance figures of several `tarvok balance` runs, as Markdown tables and one plot.

Usage: targets.py [--plot OUT.png] NAME=DIR ...

NAME is one of:
  skill0, skill05, skill1       runs on fresh profiles (`tarvok balance`) at skills 0, 0.5, 1
  campaign03, campaign1         campaigns (`tarvok balance --campaign`) at skills 0.3 and 1
  bought05, bought1             runs on fresh profiles at skills 0.5 and 1 with Fire Rate and
                                Bullet bought out (`--debug "Upgrades/Fire Rate Level=10"
                                --debug "Upgrades/Bullet Level=10"`)
Any may be left out; figures that need a missing run are left out too.

Figures:
  skill ratio of earnings / capsules   mean over all plays at skill 1 / at skill 0
  campaign income ratio                income of a campaign at skill 1 / at skill 0.3
                                        (income = earnings before the wheel + wheel bonus;
                                        campaigns of a run averaged)
  Spearman level vs median earnings     at skill 0.5
  largest level share of income         the largest share one level has of a campaign's
                                        income, over the campaigns of the run
  wheel share of income                 wheel bonuses / income over the campaign
  levels with a tier rise               at skill 0.5: levels where the tier rose inside the level
                                        in at least half the plays
  levels with a second gun slot         at skill 1: levels where any play reached two slots
  gate pairs kept                       of the pairs of gates met (the gate passed with each
                                        gate beside it), those whose order of value the shooting
                                        had not reversed by then
  upgrade maxed at level                in the campaign, the level whose start screen bought
                                        the upgrade's last level
  out of reach after level              in the campaign, levels after which the cheapest
                                        upgrade left cost more than the money plus what the
                                        level paid before the wheel (none left counts too)
"""
import csv
import json
import math
import os
import sys
from collections import defaultdict

NAMES = {"skill0": "skill 0", "skill05": "skill 0.5", "skill1": "skill 1",
         "campaign03": "campaign at skill 0.3", "campaign1": "campaign at skill 1",
         "bought05": "skill 0.5, Fire Rate and Bullet bought out",
         "bought1": "skill 1, Fire Rate and Bullet bought out"}


def percentile(values, p):
    values = sorted(values)
    if not values:
        return float("nan")
    pos = p * (len(values) - 1)
    lo = int(pos)
    hi = min(lo + 1, len(values) - 1)
    return values[lo] + (values[hi] - values[lo]) * (pos - lo)


def ranks(values):
    """Ranks from 1, ties given their mean rank."""
    order = sorted(range(len(values)), key=lambda i: values[i])
    out = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for k in range(i, j + 1):
            out[order[k]] = (i + j) / 2 + 1
        i = j + 1
    return out


def spearman(xs, ys):
    """Pearson correlation of the ranks; NaN when either side does not vary."""
    rx, ry = ranks(xs), ranks(ys)
    n = len(xs)
    if n < 2:
        return float("nan")
    mx, my = sum(rx) / n, sum(ry) / n
    sxy = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    sx = math.sqrt(sum((a - mx) ** 2 for a in rx))
    sy = math.sqrt(sum((b - my) ** 2 for b in ry))
    return sxy / (sx * sy) if sx and sy else float("nan")


def figures(play):
    """Earnings before the wheel, wheel bonus, tier rise, as levels.csv has them."""
    wheel = play.get("wheel") if isinstance(play.get("wheel"), dict) else {}
    bonus = wheel.get("bonus", 0)
    money = play.get("money_end", 0) - play.get("money_start", 0)
    rise = None
    if "tier" in play and "tier_start" in play:
        rise = play["tier"] - play["tier_start"]
    return money - bonus, bonus, rise


def read_plays(folder):
    path = os.path.join(folder, "plays.jsonl")
    plays = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            if line.strip():
                try:
                    plays.append(json.loads(line))
                except json.JSONDecodeError as e:
                    sys.exit(f"{path}:{n}: {e}")
    return plays


def by_level(plays):
    levels = defaultdict(list)
    for p in plays:
        levels[p.get("level_number", 0)].append(p)
    return dict(sorted(levels.items()))


def mean(values):
    values = list(values)
    return sum(values) / len(values) if values else float("nan")


def ratio(a, b):
    return a / b if b else float("inf") if a else float("nan")


def fmt(v, digits=2):
    if isinstance(v, float):
        if math.isnan(v):
            return "n/a"
        if math.isinf(v):
            return "inf"
        return f"{v:.{digits}f}".rstrip("0").rstrip(".") if digits else f"{v:.0f}"
    return str(v)


def campaign_figures(plays, prices):
    """Per level (averaged over the runs): income parts, purchases; per run: maxed levels, and
    the levels after which no upgrade was affordable or within that level's earnings."""
    upgrade_levels = {name: len(table) for name, table in prices.items()}
    runs = defaultdict(list)
    for p in plays:
        runs[p.get("run", 0)].append(p)
    per_level = defaultdict(lambda: {"earnings": [], "bonus": [], "purchases": []})
    maxed = defaultdict(list)  # upgrade -> level per run
    out_of_reach = defaultdict(int)  # level -> runs after which nothing was within reach
    totals, largest, wheel_shares = [], [], []
    for run, ps in sorted(runs.items()):
        income = {}
        bonus_sum = 0
        bought = defaultdict(int)
        for p in sorted(ps, key=lambda p: p.get("level_number", 0)):
            e, b, _ = figures(p)
            lv = p.get("level_number", 0)
            income[lv] = e + b
            bonus_sum += b
            row = per_level[lv]
            row["earnings"].append(e)
            row["bonus"].append(b)
            row["purchases"].append(len(p.get("upgrades") or []))
            for u in p.get("upgrades") or []:
                bought[u.get("name")] = max(bought[u.get("name")], u.get("level", 0))
                if u.get("level", 0) >= upgrade_levels.get(u.get("name"), math.inf):
                    maxed[u["name"]].append(lv)
            # After the level: the cheapest level still to buy, against the money and what the
            # level paid before the wheel.
            left = [table[bought[name]] for name, table in prices.items()
                    if bought[name] < len(table)]
            if not left or min(left) - p.get("money_end", 0) > e:
                out_of_reach[lv] += 1
        total = sum(income.values())
        totals.append(total)
        top = max(income, key=income.get)
        largest.append((income[top] / total if total else float("nan"), top))
        wheel_shares.append(bonus_sum / total if total else float("nan"))
    return {"per_level": dict(sorted(per_level.items())), "maxed": maxed,
            "out_of_reach": dict(sorted(out_of_reach.items())),
            "income": mean(totals), "largest": max(largest) if largest else (float("nan"), 0),
            "wheel_share": mean(wheel_shares), "runs": len(runs)}


def upgrade_prices_of(assets):
    """Each upgrade's price table (the price of its level 1, 2, ...) from the assets."""
    prices = {}
    folder = os.path.join(assets, "upgrades")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                data = json.load(f)
            prices[data["UpgradeName"]] = [row["Price"] for row in data["defaultUpgradeData"]]
    return prices


def main(argv):
    plot = None
    assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    runs = {}
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--plot" and args:
            plot = args.pop(0)
        elif a == "--assets" and args:
            assets = args.pop(0)
        elif "=" in a and a.split("=", 1)[0] in NAMES:
            name, folder = a.split("=", 1)
            runs[name] = read_plays(folder)
        else:
            sys.exit(__doc__)
    if not runs:
        sys.exit(__doc__)
    out = []
    summary = []

    # Per level at each skill: earnings before the wheel, capsules, tier rises, gun slots.
    skills = [n for n in ("skill0", "skill05", "skill1") if n in runs]
    if skills:
        levels = sorted({lv for n in skills for lv in by_level(runs[n])})
        head = ["level"]
        for n in skills:
            s = NAMES[n].replace("skill ", "")
            head += [f"earnings p10/med/p90 @{s}", f"capsules @{s}", f"tier rises @{s}",
                     f"gun slots max @{s}"]
        out.append("| " + " | ".join(head) + " |")
        out.append("|" + "---|" * len(head))
        for lv in levels:
            row = [str(lv)]
            for n in skills:
                ps = by_level(runs[n]).get(lv, [])
                e = [figures(p)[0] for p in ps]
                rises = [figures(p)[2] for p in ps]
                row.append("/".join(fmt(percentile(e, q), 0) for q in (0.1, 0.5, 0.9)))
                row.append(fmt(mean(p.get("capsules_broken", 0) for p in ps)))
                row.append(f"{sum(1 for r in rises if r and r > 0)}/{len(ps)}")
                row.append(str(max((p.get("gun_slots", 0) for p in ps), default=0)))
            out.append("| " + " | ".join(row) + " |")
        out.append("")

    if "skill0" in runs and "skill1" in runs:
        e0 = mean(figures(p)[0] for p in runs["skill0"])
        e1 = mean(figures(p)[0] for p in runs["skill1"])
        c0 = mean(p.get("capsules_broken", 0) for p in runs["skill0"])
        c1 = mean(p.get("capsules_broken", 0) for p in runs["skill1"])
        summary.append(("mean earnings before the wheel, skill 1 / skill 0",
                        f"{fmt(e1)} / {fmt(e0)} = {fmt(ratio(e1, e0))}"))
        summary.append(("mean capsules broken, skill 1 / skill 0",
                        f"{fmt(c1)} / {fmt(c0)} = {fmt(ratio(c1, c0))}"))
    if "skill05" in runs:
        levels = by_level(runs["skill05"])
        xs = list(levels)
        ys = [percentile([figures(p)[0] for p in ps], 0.5) for ps in levels.values()]
        summary.append(("Spearman correlation, level number vs median earnings at skill 0.5",
                        fmt(spearman(xs, ys))))
        paying = sum(1 for y in ys if y > 0)
        summary.append(("levels whose median earnings at skill 0.5 are above 0",
                        f"{paying} of {len(xs)}"))
        rising = [lv for lv, ps in levels.items()
                  if 2 * sum(1 for p in ps if (figures(p)[2] or 0) > 0) >= len(ps)]
        summary.append(("levels with a tier rise inside the level at skill 0.5 (half the plays)",
                        f"{len(rising)} of {len(levels)}: {', '.join(map(str, rising)) or '-'}"))
    if "skill1" in runs:
        levels = by_level(runs["skill1"])
        two = [lv for lv, ps in levels.items() if any(p.get("gun_slots", 0) >= 2 for p in ps)]
        summary.append(("levels where a second gun slot is reached at skill 1",
                        f"{len(two)}: {', '.join(map(str, two)) or '-'}"))

    for n in ("bought05", "bought1"):
        if n not in runs:
            continue
        levels = by_level(runs[n])
        rising = [lv for lv, ps in levels.items()
                  if 2 * sum(1 for p in ps if (figures(p)[2] or 0) > 0) >= len(ps)]
        summary.append((f"{NAMES[n]}: levels with a tier rise inside the level (half the plays)",
                        f"{len(rising)} of {len(levels)}"))
    for n in ("skill0", "skill05", "skill1", "bought05", "bought1"):
        ps = [p for p in runs.get(n, []) if "gate_pairs" in p]
        met = sum(p["gate_pairs"] for p in ps)
        if not met:
            continue
        flipped = sum(p["gate_pairs_flipped"] for p in ps)
        summary.append((f"{NAMES[n]}: gate pairs kept (met - reversed) / met",
                        f"({met} - {flipped}) / {met} = {100 * (met - flipped) / met:.1f} %"))

    prices = upgrade_prices_of(assets)
    camps = {n: campaign_figures(runs[n], prices)
             for n in ("campaign03", "campaign1") if n in runs}
    if camps:
        head = ["level"]
        for n in camps:
            s = NAMES[n].replace("campaign at skill ", "")
            head += [f"earnings @{s}", f"wheel bonus @{s}", f"purchases @{s}"]
        levels = sorted({lv for c in camps.values() for lv in c["per_level"]})
        out.append("Campaign, per level (mean over the campaigns of a run):")
        out.append("")
        out.append("| " + " | ".join(head) + " |")
        out.append("|" + "---|" * len(head))
        for lv in levels:
            row = [str(lv)]
            for c in camps.values():
                r = c["per_level"].get(lv)
                row += [fmt(mean(r["earnings"]), 0), fmt(mean(r["bonus"]), 0),
                        fmt(mean(r["purchases"]), 1)] if r else ["", "", ""]
            out.append("| " + " | ".join(row) + " |")
        out.append("")
        for n, c in camps.items():
            summary.append((f"{NAMES[n]}: income (mean of {c['runs']})", fmt(c["income"], 0)))
            summary.append((f"{NAMES[n]}: largest single-level share of income",
                            f"{100 * c['largest'][0]:.1f} % (level {c['largest'][1]})"))
            summary.append((f"{NAMES[n]}: wheel share of income",
                            f"{100 * c['wheel_share']:.1f} %"))
            maxed = ", ".join(f"{u} at level {min(lv)}" for u, lv in sorted(c["maxed"].items()))
            summary.append((f"{NAMES[n]}: upgrades maxed (earliest over the runs)",
                            maxed or "none"))
            reach = ", ".join(f"{lv} ({k} of {c['runs']})" for lv, k in c["out_of_reach"].items())
            summary.append((f"{NAMES[n]}: levels after which no upgrade was affordable or "
                            "within the level's earnings", reach or "none"))
        if len(camps) == 2:
            a, b = camps["campaign1"]["income"], camps["campaign03"]["income"]
            summary.append(("campaign income, skill 1 / skill 0.3",
                            f"{fmt(a, 0)} / {fmt(b, 0)} = {fmt(ratio(a, b))}"))

    print("| figure | value |")
    print("|---|---|")
    for k, v in summary:
        print(f"| {k} | {v} |")
    print()
    print("\n".join(out))

    if plot:
        draw(plot, runs, camps)


def draw(path, runs, camps):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, axes = plt.subplots(4, 1, figsize=(10, 12), sharex=True)
    colors = {"skill0": "#e53935", "skill05": "#fb8c00", "skill1": "#1e88e5"}
    for n in ("skill0", "skill05", "skill1"):
        if n not in runs:
            continue
        levels = by_level(runs[n])
        xs = list(levels)
        e = [[figures(p)[0] for p in ps] for ps in levels.values()]
        med = [percentile(v, 0.5) for v in e]
        axes[0].fill_between(xs, [percentile(v, 0.1) for v in e],
                             [percentile(v, 0.9) for v in e], color=colors[n], alpha=0.15)
        axes[0].plot(xs, med, marker="o", color=colors[n], label=NAMES[n])
        axes[1].plot(xs, [mean(p.get("capsules_broken", 0) for p in ps)
                          for ps in levels.values()], marker="o", color=colors[n],
                     label=NAMES[n])
        axes[2].plot(xs, [sum(1 for p in ps if (figures(p)[2] or 0) > 0) / len(ps)
                          for ps in levels.values()], marker="o", color=colors[n],
                     label=NAMES[n])
    axes[0].set_ylabel("earnings before\nthe wheel (median)")
    axes[0].set_yscale("symlog", linthresh=10)
    axes[1].set_ylabel("capsules broken\n(mean)")
    axes[2].set_ylabel("plays with a tier\nrise in the level")
    for n, c in camps.items():
        xs = list(c["per_level"])
        e = [mean(r["earnings"]) for r in c["per_level"].values()]
        b = [mean(r["bonus"]) for r in c["per_level"].values()]
        style = "-" if n == "campaign1" else "--"
        axes[3].plot(xs, e, style, marker="o", color="#43a047", label=f"{NAMES[n]}: earnings")
        axes[3].plot(xs, b, style, marker="x", color="#8e24aa", label=f"{NAMES[n]}: wheel bonus")
    axes[3].set_ylabel("campaign income\nper level")
    for ax in axes:
        ax.grid(alpha=0.3)
        if ax.get_legend_handles_labels()[0]:
            ax.legend(fontsize="small", loc="upper left")
    axes[-1].set_xlabel("level")
    fig.tight_layout()
    fig.savefig(path, dpi=80)


if __name__ == "__main__":
    main(sys.argv[1:])
