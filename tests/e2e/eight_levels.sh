#!/usr/bin/env bash
# On a fresh profile, eight levels in a row headless: the autopilot wins every one and shoots
# down enemies on the way, and the money and "LastLevel" in the settings store match the
# report lines.
#
#     bash tests/e2e/eight_levels.sh <path-to-tarvok> <source-dir>
set -euo pipefail

tarvok=${1:?path to the tarvok executable}
src=${2:?source directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tarvok" --headless --levels 8 --assets "$src/assets" --profile "$work/profile" \
    >"$work/report.jsonl" 2>"$work/stderr.txt" || {
    echo "tarvok failed:" >&2
    tail -n 40 "$work/stderr.txt" >&2
    exit 1
}

python3 - "$work" <<'PY'
import json
import pathlib
import sqlite3
import sys

work = pathlib.Path(sys.argv[1])
lines = [json.loads(l) for l in (work / "report.jsonl").read_text().splitlines()
         if l.startswith("{")]
problems = []
if len(lines) != 8:
    problems.append(f"expected 8 report lines, got {len(lines)}")
money = 0
best = 0.0
kills = 0
for i, line in enumerate(lines):
    where = f"level {line.get('level', i + 1)}"
    if line.get("result") != "Win":
        problems.append(f"{where}: result {line.get('result')!r}, not 'Win'")
    # The start screen's purchases come out of the last level's money.
    spent = sum(u.get("price", 0) for u in line.get("upgrades", []))
    if line.get("money_start") != money - spent:
        problems.append(f"{where}: money_start {line.get('money_start')} after {money} - {spent}")
    money = line.get("money_end", money)
    if line.get("money_end", 0) < line.get("money_start", 0):
        problems.append(f"{where}: money fell")
    for key in ("hits", "capsules_broken", "high_score", "enemies_killed", "enemy_topples"):
        if key not in line:
            problems.append(f"{where}: no {key!r} in the report")
    # Each kill pays 5 + MoneyPerEnemy (10 in the shipped configuration) on top of pickups.
    killed = line.get("enemies_killed", 0)
    kills += killed
    if line.get("money_end", 0) - line.get("money_start", 0) < 15 * killed:
        problems.append(f"{where}: {killed} kills but only "
                        f"{line.get('money_end', 0) - line.get('money_start', 0)} money earned")
    if line.get("hits", 1) <= 0:
        problems.append(f"{where}: no projectile hit anything")
    score = float(line.get("high_score", best))
    if score < best:
        problems.append(f"{where}: high_score fell from {best} to {score}")
    best = score
    # The level's analytics hold its completion ("level_completed").
    analytics = [str(e.get("event", "")).lower() for e in line.get("analytics", [])]
    if "analytics" in line and not any("complet" in a for a in analytics):
        problems.append(f"{where}: no level completion among {analytics}")

db = work / "profile" / "settings.db"
if not db.exists():
    problems.append(f"no settings store at {db}")
else:
    con = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    stored = dict(con.execute("SELECT key, value FROM settings").fetchall())
    con.close()
    def num(key):
        v = stored.get(key)
        return None if v is None else float(v)
    if num("LastLevel") != 8:
        problems.append(f"stored LastLevel {stored.get('LastLevel')!r}, expected 8")
    if num("Money") != money:
        problems.append(f"stored Money {stored.get('Money')!r}, the reports end at {money}")
    if lines and "high_score" in lines[-1] and abs((num("HighScore") or 0.0) - best) > 1e-3:
        problems.append(f"stored HighScore {stored.get('HighScore')!r}, the reports end at {best}")

if kills == 0:
    problems.append("the autopilot killed no enemy in eight levels")

if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"8 levels won; money {money}; {kills} enemies killed; high score {best:.1f}")
PY
