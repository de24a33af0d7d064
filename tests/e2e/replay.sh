#!/usr/bin/env bash
# A level steered by a synthetic finger is recorded and replayed: every state hash matches.
# One input event changed in the file makes the replay fail, naming the first hash frame
# after that event. A recording of the autopilot at a low skill replays too.
set -euo pipefail
tarvok="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A thumb that goes down, sweeps right, then left, then back to the middle and lifts.
python3 - >"$work/input.txt" <<'PY'
print("5 finger-down 3 270 300")
x = 270.0
f = 6
for step, n in ((6.0, 40), (-5.0, 70), (4.0, 30)):
    for _ in range(n):
        x += step
        print(f"{f} finger-move 3 {x} 300")
        f += 1
print(f"{f} finger-up 3 {x} 300")
PY

"$tarvok" --headless --assets "$src/assets" --profile "$work/p" --levels 1 --input "$work/input.txt" \
    --max-seconds 12 --record "$work/run.rec" >/dev/null 2>"$work/rec.err"
grep -q '^#!tarvok-replay {' "$work/run.rec"
hashes=$(grep -c ' hash ' "$work/run.rec")
[ "$hashes" -ge 10 ] || { echo "only $hashes hashes recorded"; exit 1; }

"$tarvok" --replay "$work/run.rec" --assets "$src/assets" >/dev/null 2>"$work/ok.err" || {
    cat "$work/ok.err"; echo "an unchanged recording did not replay"; exit 1; }
grep -q "all hashes match" "$work/ok.err"

# Move one event of the sweep far to the right: the player runs elsewhere from then on.
line=$(grep -n ' finger-move 3 ' "$work/run.rec" | sed -n 20p | cut -d: -f1)
frame=$(sed -n "${line}p" "$work/run.rec" | cut -d' ' -f1)
awk -v n="$line" 'NR==n{$4=$4+400} {print}' "$work/run.rec" >"$work/changed.rec"
expect=$(( (frame + 59) / 60 * 60 ))
set +e
"$tarvok" --replay "$work/changed.rec" --assets "$src/assets" >/dev/null 2>"$work/bad.err"
code=$?
set -e
cat "$work/bad.err"
[ "$code" -eq 1 ] || { echo "a changed recording exited $code"; exit 1; }
grep -q "first differs at frame $expect\$" "$work/bad.err" || {
    echo "expected the first difference at frame $expect (event at frame $frame)"; exit 1; }

# The autopilot at skill 0.5 over two levels, on a profile with progress.
"$tarvok" --headless --assets "$src/assets" --profile "$work/p" --levels 2 --skill 0.5 --seed 9 \
    --record "$work/pilot.rec" >/dev/null 2>&1
"$tarvok" --replay "$work/pilot.rec" --assets "$src/assets" >/dev/null 2>"$work/pilot.err" || {
    cat "$work/pilot.err"; echo "the autopilot's recording did not replay"; exit 1; }
echo "replay: OK"
