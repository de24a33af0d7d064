#!/usr/bin/env bash
# A level with two placement stops, ten balls and cards at both, on a fresh profile: the
# autopilot, playing through the input a user has, places cards at each stop (the tutorial's
# swap at the first), leaves both and wins, at several frame rates.
#
#     bash tests/e2e/two_stops.sh <path-to-tarvok> <source-dir>
set -euo pipefail
tarvok=${1:?path to the tarvok executable}
src=${2:?source directory}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r "$src/assets" "$work/assets"
rm -f "$work/assets/levels/"*.json
cp "$here/two_stops/Level 0.json" "$work/assets/levels/"
for fps in 25 60 120; do
    "$tarvok" --headless --levels 1 --fps "$fps" --assets "$work/assets" \
        --profile "$work/p-$fps" >"$work/report-$fps.jsonl" 2>"$work/err.txt" ||
        { tail -n 40 "$work/err.txt"; exit 1; }
done
python3 - "$work" <<'PY'
import json, pathlib, sys
work = pathlib.Path(sys.argv[1])
problems = []
for fps in (25, 60, 120):
    line = json.loads((work / f"report-{fps}.jsonl").read_text().splitlines()[-1])
    where = f"fps {fps}"
    if line.get("result") != "Win":
        problems.append(f"{where}: result {line.get('result')!r}")
    if line.get("balls_broken") != 10:
        problems.append(f"{where}: {line.get('balls_broken')} of 10 balls broken")
    if line.get("tutorial") != "finished":
        problems.append(f"{where}: tutorial {line.get('tutorial')!r}")
    # At least one card placed at each stop.
    if line.get("cards_placed", 0) < 2:
        problems.append(f"{where}: cards_placed {line.get('cards_placed')!r}")
if problems:
    sys.exit("\n".join(problems))
print("two placement stops played through")
PY
