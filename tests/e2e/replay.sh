#!/usr/bin/env bash
# A level steered by a synthetic finger is recorded and replayed: every state hash matches.
# One input event changed in the file makes the replay fail, naming the first hash frame
# after that event. A recording of the autopilot at a low skill replays too. A recording cut
# short, stripped of its hashes, with a header out of its limits or one that ends the replay
# early never passes; options the recording holds are refused beside --replay; and a recording
# that cannot be written refuses the run before it plays.
set -euo pipefail
tarvok="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 "$src/tests/e2e/finger_sweep.py" >"$work/input.txt"

"$tarvok" --headless --assets "$src/assets" --profile "$work/p" --levels 1 --input "$work/input.txt" \
    --max-seconds 12 --record "$work/run.rec" >/dev/null 2>"$work/rec.err"
grep -q '^#!tarvok-replay {' "$work/run.rec"
hashes=$(grep -c ' hash ' "$work/run.rec")
[ "$hashes" -ge 10 ] || { echo "only $hashes hashes recorded"; exit 1; }

"$tarvok" --replay "$work/run.rec" --assets "$src/assets" >/dev/null 2>"$work/ok.err" || {
    cat "$work/ok.err"; echo "an unchanged recording did not replay"; exit 1; }
grep -q "all $hashes hashes match" "$work/ok.err"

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

# refused CODE MESSAGE ARGS...: the command exits CODE and says MESSAGE on stderr.
refused() {
    local code="$1" message="$2"
    shift 2
    set +e
    "$tarvok" "$@" >/dev/null 2>"$work/refused.err"
    local got=$?
    set -e
    if [ "$got" -ne "$code" ] || ! grep -qF -- "$message" "$work/refused.err"; then
        cat "$work/refused.err"
        echo "expected exit $code and \"$message\" from: $*"
        exit 1
    fi
}
lines=$(wc -l <"$work/run.rec")
head -n $((lines / 2)) "$work/run.rec" >"$work/half.rec"
grep -v ' hash ' "$work/run.rec" >"$work/nohash.rec"
sed '1s/"levels":1,/"levels":1000000000,/' "$work/run.rec" >"$work/levels.rec"
sed '1s/"fps":60.0,/"fps":30,/' "$work/run.rec" >"$work/fps.rec"
refused 2 "no end marker: the recording was cut short" --replay "$work/half.rec" --assets "$src/assets"
refused 2 "the end marker counts $hashes hashes but the file holds 0" --replay "$work/nohash.rec" \
    --assets "$src/assets"
refused 2 '"levels" must be a whole number from 1 to 100000 (it is 1000000000)' \
    --replay "$work/levels.rec" --assets "$src/assets"
refused 2 "the header's fps (30) differs from the 60 fps the run was recorded at" \
    --replay "$work/fps.rec" --assets "$src/assets"
for option in "--fps 30" "--seed 4" "--levels 3"; do
    # shellcheck disable=SC2086
    refused 2 "${option% *} cannot be given with --replay" --replay "$work/run.rec" \
        --assets "$src/assets" $option
done

# Two levels recorded, one replayed: the hashes of the second were never checked.
sed '1s/"levels":2,/"levels":1,/' "$work/pilot.rec" >"$work/short.rec"
refused 1 "recorded hashes were checked" --replay "$work/short.rec" --assets "$src/assets"

# A recording that cannot be written: refused at once, nothing played, nothing stored.
start=$SECONDS
refused 2 "cannot write the recording" --headless --assets "$src/assets" --profile "$work/p2" \
    --levels 3 --record /nonexistent/x.rec
[ ! -e "$work/p2/settings.db" ] || { echo "the refused run wrote the store"; exit 1; }
[ $((SECONDS - start)) -lt 20 ] || { echo "the refused run played first"; exit 1; }
echo "replay: OK"
