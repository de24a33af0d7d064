#!/usr/bin/env bash
# The shipped levels at frame rates from 25 to 120 per second: the autopilot wins each one, and
# no run is left to the time limit. Every level is played at 30 and at 120 frames per second;
# 25, 35 and 60 take a third of the levels each, in turn, so every level meets three frame
# rates and the whole stays quick with many levels. The runs go side by side.
#
#     bash tests/e2e/every_frame_rate.sh <path-to-tarvok> <source-dir>
set -euo pipefail

tarvok=${1:?path to the tarvok executable}
src=${2:?source directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

levels=$(find "$src/assets/levels" -maxdepth 1 -name 'Level *.json' | wc -l)
[ "$levels" -gt 0 ] || { echo "no shipped levels in $src/assets/levels" >&2; exit 1; }
third=$(((levels + 2) / 3))

# name fps first-level count
runs=("30 30 1 $levels" "120 120 1 $levels")
i=0
for fps in 25 35 60; do
    first=$((i * third + 1))
    count=$((levels - first + 1 < third ? levels - first + 1 : third))
    [ "$count" -gt 0 ] && runs+=("$fps $fps $first $count")
    i=$((i + 1))
done

pids=()
for run in "${runs[@]}"; do
    read -r name fps first count <<<"$run"
    echo "$first $count" >"$work/plan-$name"
    "$tarvok" --headless --levels "$count" --fps "$fps" --max-seconds 120 \
        --debug "Set Level/LastLevel=$((first - 1))" \
        --assets "$src/assets" --profile "$work/profile-$name" \
        >"$work/report-$name.jsonl" 2>"$work/stderr-$name.txt" &
    pids+=("$!:$name")
done
failed=0
for entry in "${pids[@]}"; do
    if ! wait "${entry%%:*}"; then
        echo "tarvok failed at --fps ${entry##*:}:" >&2
        tail -n 40 "$work/stderr-${entry##*:}.txt" >&2
        failed=1
    fi
done
[ "$failed" -eq 0 ] || exit 1

python3 - "$work" <<'PY'
import json
import pathlib
import sys

work = pathlib.Path(sys.argv[1])
problems = []
played = {}
for plan in sorted(work.glob("plan-*")):
    fps = plan.name.split("-", 1)[1]
    first, count = map(int, plan.read_text().split())
    lines = [json.loads(l) for l in (work / f"report-{fps}.jsonl").read_text().splitlines()
             if l.startswith("{")]
    if len(lines) != count:
        problems.append(f"--fps {fps}: {len(lines)} report lines for {count} levels")
    numbers = [line.get("level_number") for line in lines]
    if numbers != list(range(first, first + count)):
        problems.append(f"--fps {fps}: played levels {numbers}, not {first} to {first + count - 1}")
    for line in lines:
        played.setdefault(line.get("level_number"), []).append(fps)
        if line.get("result") != "Win":
            problems.append(f"--fps {fps}: level {line.get('level_number')} "
                            f"(\"Level {line.get('index')}\") ended {line.get('result')!r} "
                            f"at distance {line.get('distance')}")
if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"{len(played)} levels won, each at three frame rates out of 25, 30, 35, 60 and 120")
PY
