#!/usr/bin/env bash
# Every shipped level, at frame rates from 25 to 120 per second: the autopilot wins each one,
# and no run is left to the time limit.
#
#     bash tests/e2e/every_frame_rate.sh <path-to-tarvok> <source-dir>
set -euo pipefail

tarvok=${1:?path to the tarvok executable}
src=${2:?source directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

levels=$(find "$src/assets/levels" -maxdepth 1 -name 'Level *.json' | wc -l)
[ "$levels" -gt 0 ] || { echo "no shipped levels in $src/assets/levels" >&2; exit 1; }

for fps in 25 30 35 60 120; do
    "$tarvok" --headless --levels "$levels" --fps "$fps" --max-seconds 120 \
        --assets "$src/assets" --profile "$work/profile-$fps" \
        >"$work/report-$fps.jsonl" 2>"$work/stderr-$fps.txt" || {
        echo "tarvok failed at --fps $fps:" >&2
        tail -n 40 "$work/stderr-$fps.txt" >&2
        exit 1
    }
done

python3 - "$work" "$levels" <<'PY'
import json
import pathlib
import sys

work, levels = pathlib.Path(sys.argv[1]), int(sys.argv[2])
problems = []
for fps in (25, 30, 35, 60, 120):
    lines = [json.loads(l) for l in (work / f"report-{fps}.jsonl").read_text().splitlines()
             if l.startswith("{")]
    if len(lines) != levels:
        problems.append(f"--fps {fps}: {len(lines)} report lines for {levels} levels")
    for line in lines:
        if line.get("result") != "Win":
            problems.append(f"--fps {fps}: level {line.get('level')} (\"Level {line.get('index')}\")"
                            f" ended {line.get('result')!r} at distance {line.get('distance')}")
if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"{levels} levels won at 25, 30, 35, 60 and 120 frames per second")
PY
