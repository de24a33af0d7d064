#!/usr/bin/env bash
# On a fresh profile, every shipped level one after the other, headless at two frame rates: the
# first level with a placement stop reaches it, places at least one card on the weapon, swaps
# (which ends the tutorial, stored as "TutorialFinished" = 1) and still wins; every later stop
# shows no tutorial; at least four levels have a stop and the first comes within three levels.
#
#     bash tests/e2e/placement.sh <path-to-tarvok> <source-dir>
set -euo pipefail

tarvok=${1:?path to the tarvok executable}
src=${2:?source directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

levels=$(ls "$src/assets/levels" | grep -c '^Level [0-9]*\.json$')
for fps in 30 120; do
    profile="$work/profile-$fps"
    mkdir -p "$profile"
    for ((n = 0; n < levels; n++)); do
        "$tarvok" --headless --levels 1 --fps "$fps" --assets "$src/assets" --profile "$profile" \
            >>"$work/report-$fps.jsonl" 2>"$work/stderr.txt" || {
            echo "tarvok failed at --fps $fps, level $n:" >&2
            tail -n 40 "$work/stderr.txt" >&2
            exit 1
        }
        python3 - "$profile/settings.db" >>"$work/finished-$fps.txt" <<'PY'
import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute(
    "select value from settings where key = 'TutorialFinished'").fetchone()
print(row[0] if row else 0)
PY
    done
done

python3 - "$work" "$src" "$levels" <<'PY'
import json
import pathlib
import sys

work, src, count = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), int(sys.argv[3])
stops = []
for n in range(count):
    level = json.loads((src / "assets" / "levels" / f"Level {n}.json").read_text())
    stops.append(any(o.get("Object") == "SecondArea" for o in level["levelObjects"]))
problems = []
if sum(stops) < 4:
    problems.append(f"{sum(stops)} levels with a placement stop, not 4")
if True not in stops[:3]:
    problems.append("no placement stop within the first three levels")
for fps in (30, 120):
    lines = [json.loads(l) for l in (work / f"report-{fps}.jsonl").read_text().splitlines()
             if l.startswith("{")]
    finished = [int(v) for v in (work / f"finished-{fps}.txt").read_text().split()]
    if len(lines) != count:
        problems.append(f"fps {fps}: expected {count} report lines, got {len(lines)}")
        continue
    first = None
    for i, line in enumerate(lines):
        where = f"fps {fps}, level {i}"
        if line.get("result") != "Win":
            problems.append(f"{where}: result {line.get('result')!r}")
        if line.get("second_area") != stops[i]:
            problems.append(f"{where}: second_area {line.get('second_area')!r}")
        if not stops[i]:
            continue
        if first is None:
            first = i
            for key, least in (("cards_placed", 1), ("swaps", 1)):
                if line.get(key, 0) < least:
                    problems.append(f"{where}: {key} {line.get(key)!r}, wanted {least} or more")
            if line.get("tutorial") != "finished":
                problems.append(f"{where}: tutorial {line.get('tutorial')!r} at the first stop")
            if finished[i] != 1:
                problems.append(f"{where}: TutorialFinished {finished[i]} after the first stop")
        elif line.get("tutorial") != "not shown":
            problems.append(f"{where}: tutorial {line.get('tutorial')!r} after it was finished")
        if line.get("cards_in_slots", 0) < 1:
            problems.append(f"{where}: no card waited in the slots")

if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print("placement stops: the tutorial at the first, every level won at --fps 30 and 120")
PY
