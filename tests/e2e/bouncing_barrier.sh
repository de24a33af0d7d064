#!/usr/bin/env bash
# Bouncing barriers, from the small levels beside this script: `level check` names the file,
# the object and the key of each bad barrier record; a headless run meets a row of still
# barriers across every lane (one knocks the runner back, then the way is open) and steps out
# of the way of barriers sliding across the track with room beside them.
#
#     bash tests/e2e/bouncing_barrier.sh <path-to-tarvok> <source-dir>
set -euo pipefail

tarvok=${1:?path to the tarvok executable}
src=${2:?source directory}
here="$src/tests/e2e/bouncing_barrier"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

set +e
"$tarvok" level check --assets "$src/assets" "$here/bad.json" >"$work/check.txt" 2>&1
rc=$?
set -e
[ "$rc" -eq 1 ] || { cat "$work/check.txt"; echo "level check should exit 1, got $rc" >&2; exit 1; }

cp -r "$src/assets" "$work/assets"
rm -f "$work/assets/levels/"*.json
cp "$here/wall.json" "$work/assets/levels/Level 0.json"
cp "$here/slide.json" "$work/assets/levels/Level 1.json"
"$tarvok" --headless --levels 2 --seed 7 --max-seconds 120 --assets "$work/assets" \
    --profile "$work/profile" >"$work/report.jsonl" 2>"$work/stderr.txt" || {
    echo "tarvok failed:" >&2
    tail -n 40 "$work/stderr.txt" >&2
    exit 1
}

python3 - "$work" "$here/bad.json" <<'PY'
import json, pathlib, sys

work, bad = pathlib.Path(sys.argv[1]), sys.argv[2]
check = (work / "check.txt").read_text()
problems = []
# Each bad record: the object's index and what the line must name.
expected = [
    (0, 'ParametersJSON of "BouncingBarrier": Speed: expected a number'),
    (1, 'ParametersJSON of "BouncingBarrier": speed: unknown key (the key is "Speed")'),
    (2, "BouncingBarrier: Speed -1 is not within 0 to 6"),
    (3, "BouncingBarrier: Speed 20 is not within 0 to 6"),
    (3, "Sweep 9 would carry it off the track"),
]
for index, text in expected:
    line = next((l for l in check.splitlines() if l.startswith(f"{bad}: object {index}: ")), "")
    if text not in line:
        problems.append(f"level check says nothing like {text!r} for object {index}")
if f"{bad}: object 4:" in check:
    problems.append("level check refuses a barrier at its bounds (object 4)")

lines = [json.loads(l) for l in (work / "report.jsonl").read_text().splitlines()
         if l.startswith("{")]
hits = [line.get("barrier_hits") for line in lines]
results = [line.get("result") for line in lines]
if results != ["Win", "Win"]:
    problems.append(f"results {results}: a barrier must never keep the runner from the finish")
if hits != [1, 0]:
    problems.append(f"barrier_hits {hits}: the row of still barriers is met once, the sliding "
                    "ones are dodged")
if problems:
    print(check, file=sys.stderr)
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print("bad barrier records named by level check; barriers met where they block, dodged where not")
PY
