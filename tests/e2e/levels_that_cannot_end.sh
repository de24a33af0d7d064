#!/usr/bin/env bash
# Levels that would never end: one that cannot be read, a finish with no rows, speed zones
# that stop the player or turn it back, no finish at all, an empty track. `level check` names
# each problem with its object's index in the file; the game, given them anyway, ends every
# run and moves on to the next level.
#
#     bash tests/e2e/levels_that_cannot_end.sh <path-to-tarvok> <source-dir>
set -euo pipefail

tarvok=${1:?path to the tarvok executable}
src=${2:?source directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r "$src/assets" "$work/assets"
rm -f "$work/assets/levels/"*.json
python3 - "$src/assets/levels" "$work/assets/levels" <<'PY'
import copy, json, pathlib, sys

# The first shipped level with a speed zone, in the order the game plays them.
shipped = sorted(pathlib.Path(sys.argv[1]).glob("Level *.json"),
                 key=lambda p: int(p.stem.split()[1]))
base = next(level for level in (json.loads(p.read_text()) for p in shipped)
            if {"Finish", "SpeedModifier"} <= {o["Object"] for o in level["levelObjects"]})
out = pathlib.Path(sys.argv[2])

def with_params(kind, key, value):
    level = copy.deepcopy(base)
    for o in level["levelObjects"]:
        if o["Object"] == kind:
            o["ParametersJSON"][key] = value
    return level

(out / "Level 0.json").write_text('{"levelObjects": [ not json')
levels = [
    with_params("Finish", "Length", 0),
    with_params("Finish", "Length", -3),
    with_params("SpeedModifier", "Multiplier", 0),
    with_params("SpeedModifier", "Multiplier", -1),
    {"levelObjects": [o for o in base["levelObjects"] if o["Object"] != "Finish"]},
    {"levelObjects": []},
]
for i, level in enumerate(levels, start=1):
    (out / f"Level {i}.json").write_text(json.dumps(level))
# Where each level's problem lies, for the check below.
index = {k: next(i for i, o in enumerate(base["levelObjects"]) if o["Object"] == k)
         for k in ("Finish", "SpeedModifier")}
(out.parent / "index.json").write_text(json.dumps(index))
PY

set +e
"$tarvok" level check --assets "$work/assets" "$work/assets/levels/"*.json >"$work/check.txt" 2>&1
rc=$?
set -e
[ "$rc" -eq 1 ] || { cat "$work/check.txt"; echo "level check should exit 1, got $rc" >&2; exit 1; }

"$tarvok" --headless --levels 7 --max-seconds 200 --assets "$work/assets" \
    --profile "$work/profile" >"$work/report.jsonl" 2>"$work/stderr.txt" || {
    echo "tarvok failed:" >&2
    tail -n 40 "$work/stderr.txt" >&2
    exit 1
}

python3 - "$work" <<'PY'
import json, pathlib, sqlite3, sys

work = pathlib.Path(sys.argv[1])
index = json.loads((work / "assets" / "index.json").read_text())
check = (work / "check.txt").read_text()
problems = []
levels = work / "assets" / "levels"
expected = [
    ("Level 0.json", "parse error"),
    ("Level 1.json", f"object {index['Finish']}: Finish: Length 0"),
    ("Level 2.json", f"object {index['Finish']}: Finish: Length -3"),
    ("Level 3.json", f"object {index['SpeedModifier']}: SpeedModifier: Multiplier 0 "),
    ("Level 4.json", f"object {index['SpeedModifier']}: SpeedModifier: Multiplier -1 "),
    ("Level 5.json", "no active Finish"),
    ("Level 6.json", "no active Finish"),
]
for name, text in expected:
    if f"{levels / name}: {text}" not in check:
        problems.append(f"level check says nothing like {text!r} for {name}")
if ": OK" in check:
    problems.append("level check passes a level that cannot end")

lines = [json.loads(l) for l in (work / "report.jsonl").read_text().splitlines()
         if l.startswith("{")]
if len(lines) != 7:
    problems.append(f"expected 7 report lines, got {len(lines)}")
for line in lines:
    if line.get("result") != "Win":
        problems.append(f"Level {line.get('index')}: result {line.get('result')!r} after "
                        f"{line.get('seconds')} s, not 'Win'")
con = sqlite3.connect(f"file:{work / 'profile' / 'settings.db'}?mode=ro", uri=True)
last = dict(con.execute("SELECT key, value FROM settings").fetchall()).get("LastLevel")
con.close()
if last is None or float(last) != 7:
    problems.append(f"stored LastLevel {last!r}: progress should pass every level")
if problems:
    print(check, file=sys.stderr)
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print("7 levels that could not end: each reported by level check, each run ended")
PY
