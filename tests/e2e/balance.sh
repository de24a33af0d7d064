#!/usr/bin/env bash
# `tarvok balance` on two levels: every play reported, per-level figures, and a plot. Then, on
# three levels (two that pay, one whose weapon tier rises inside it) and an Income upgrade of
# one cheap level: the earnings before the wheel, tier rises, a campaign's money carried from
# level to level with its purchases and the level that maxed the upgrade, the target figures
# of tools/balance/targets.py, and debug options handed to every play.
set -euo pipefail
tarvok="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$tarvok" balance --levels 2-3 --runs 3 --skill 0.5 --jobs 3 --assets "$src/assets" \
    --out "$work/out" 2>"$work/err.txt" || { cat "$work/err.txt"; exit 1; }
python3 - "$work/out" <<'PY'
import csv, json, os, sys
out = sys.argv[1]
plays = [json.loads(l) for l in open(os.path.join(out, "plays.jsonl"))]
assert len(plays) == 6, plays
assert [(p["level_number"], p["run"]) for p in plays] == [(2, 0), (2, 1), (2, 2), (3, 0), (3, 1), (3, 2)]
assert all(p["result"] == "Win" and p["skill"] == 0.5 for p in plays), plays
assert [p["seed"] for p in plays] == [1, 2, 3, 1, 2, 3]
# The stored level decides what is played: level 2 is the asset "Level 1".
assert {p["index"] for p in plays if p["level_number"] == 2} == {1}, plays
rows = list(csv.DictReader(open(os.path.join(out, "levels.csv"))))
assert [r["level"] for r in rows] == ["2", "3"], rows
assert all(r["plays"] == "3" and r["wins"] == "3" for r in rows), rows
for r in rows:
    assert float(r["distance_p10"]) <= float(r["distance_mean"]) <= float(r["distance_p90"]), r
png = os.path.join(out, "curve.png")
if os.path.exists(png):
    assert open(png, "rb").read(8) == b"\x89PNG\r\n\x1a\n"
else:
    import subprocess
    has = subprocess.run(["/usr/bin/python3", "-c", "import matplotlib"]).returncode == 0
    assert not has, "matplotlib is installed but no plot was drawn"
    print("balance: no matplotlib, no plot (skipped)")
PY

# The small level set: shipped "Level 4" and "Level 5" pay, "Level 1" raises the tier.
cp -r "$src/assets" "$work/assets"
rm -f "$work/assets/levels/"*.json
cp "$src/assets/levels/Level 4.json" "$work/assets/levels/Level 0.json"
cp "$src/assets/levels/Level 5.json" "$work/assets/levels/Level 1.json"
cp "$src/assets/levels/Level 1.json" "$work/assets/levels/Level 2.json"
python3 - "$work/assets/upgrades/Income.json" <<'PY'
import json, sys
u = json.load(open(sys.argv[1]))
u["defaultUpgradeData"] = [{"Price": 1, "Value": 1.1}]
json.dump(u, open(sys.argv[1], "w"))
PY
"$tarvok" balance --levels 1-3 --runs 3 --skill 1 --jobs 3 --assets "$work/assets" \
    --out "$work/fresh" 2>"$work/err.txt" || { cat "$work/err.txt"; exit 1; }
"$tarvok" balance --levels 1-3 --campaign --runs 2 --skill 1 --jobs 2 --assets "$work/assets" \
    --out "$work/campaign" 2>"$work/err.txt" || { cat "$work/err.txt"; exit 1; }
grep -q "purchases: the autopilot's meta pilot" "$work/err.txt" || { cat "$work/err.txt"; exit 1; }
"$tarvok" balance --levels 1 --runs 2 --skill 1 --jobs 2 --assets "$work/assets" \
    --debug "Upgrades/Fire Rate Level=10" --debug "Upgrades/Bullet Level=10" \
    --out "$work/bought" 2>"$work/err.txt" || { cat "$work/err.txt"; exit 1; }
python3 - "$work" "$src/tools/balance/targets.py" <<'PY'
import csv, json, os, subprocess, sys
work, targets = sys.argv[1], sys.argv[2]

def plays(name):
    return [json.loads(l) for l in open(os.path.join(work, name, "plays.jsonl"))]

def rows(name, file):
    return list(csv.DictReader(open(os.path.join(work, name, file))))

# Fresh profiles: the earnings before the wheel are the wheel's own "earnings".
fresh = plays("fresh")
levels = {int(r["level"]): r for r in rows("fresh", "levels.csv")}
for lv, r in levels.items():
    wheel = [p["wheel"]["earnings"] for p in fresh if p["level_number"] == lv]
    assert len(wheel) == 3 and float(r["earnings_mean"]) == sum(wheel) / 3, (r, wheel)
    assert float(r["earnings_p10"]) <= float(r["earnings_median"]) <= float(r["earnings_p90"])
    assert r["gun_slots_median"] == "1" and r["second_gun_slot_plays"] == "0", r
assert float(levels[1]["earnings_median"]) > 0 and float(levels[2]["earnings_median"]) > 0
for lv, r in levels.items():
    rose = sum(p["tier"] > p["tier_start"] for p in fresh if p["level_number"] == lv)
    assert r["tier_rise_plays"] == str(rose), (r, rose)
assert levels[3]["tier_rise_plays"] == "3", levels
assert float(levels[3]["tier_rise_mean"]) >= 1

# Campaigns: every level of each run reported on one profile; the money goes on from one level
# to the next less what the start screen spent.
camp = rows("campaign", "campaign.csv")
assert [(r["run"], r["level"]) for r in camp] == [(str(k), str(lv)) for k in (0, 1)
                                                  for lv in (1, 2, 3)], camp
for a, b in zip(camp, camp[1:]):
    if a["run"] != b["run"]:
        continue
    assert int(a["money_end"]) - int(b["spent"]) == int(b["money_start"]), (a, b)
    assert int(a["money_end"]) == int(a["money_start"]) + int(a["income"]), a
for r in camp:
    assert r["result"] == "Win", r
    if r["level"] == "1":
        assert r["money_start"] == "0" and r["purchases"] == "0", r
    # Level 1 paid; the one level of Income is bought, and maxed, on level 2's start screen.
    assert ("Income 1" in r["bought"].split(";")) == (r["level"] == "2"), r
    assert ("Income" in r["maxed"].split(";")) == (r["level"] == "2"), r
    assert int(r["purchases"]) == len(r["bought"].split(";")) if r["bought"] else True, r

out = subprocess.run([sys.executable, targets, "--assets", os.path.join(work, "assets"),
                      "skill1=" + os.path.join(work, "fresh"),
                      "skill0=" + os.path.join(work, "fresh"),
                      "campaign1=" + os.path.join(work, "campaign"),
                      "campaign03=" + os.path.join(work, "campaign")],
                     check=True, capture_output=True, text=True).stdout
income = sum(int(r["income"]) for r in camp) / 2
for figure in ["| mean earnings before the wheel, skill 1 / skill 0 | ",
               "| campaign income, skill 1 / skill 0.3 | ",
               f"| campaign at skill 1: income (mean of 2) | {income:.0f} |",
               "| campaign at skill 1: upgrades maxed (earliest over the runs) | Income at level 2",
               "| levels where a second gun slot is reached at skill 1 | 0: - |"]:
    assert figure in out, (figure, out)
# After level 1 nothing is bought yet and the Income upgrade costs 1: it is within reach.
reach = [l for l in out.splitlines()
         if l.startswith("| campaign at skill 1: levels after which no upgrade was affordable")]
assert len(reach) == 1, out
listed = reach[0].split("|")[2].strip()
assert listed == "none" or not listed.startswith("1 ("), reach
# The debug options reach every play: each starts with Bullet bought out, and meets gate pairs.
bullet = json.load(open(os.path.join(work, "assets", "upgrades", "Bullet.json")))
bought = plays("bought")
assert len(bought) == 2, bought
for p in bought:
    assert p["evolve_start"] == bullet["defaultUpgradeData"][-1]["Value"], p
    assert p["gate_pairs"] > 0 and 0 <= p["gate_pairs_flipped"] <= p["gate_pairs"], p
out = subprocess.run([sys.executable, targets, "bought1=" + os.path.join(work, "bought")],
                     check=True, capture_output=True, text=True).stdout
assert "| skill 1, Fire Rate and Bullet bought out: gate pairs kept" in out, out
print("balance: OK")
PY
