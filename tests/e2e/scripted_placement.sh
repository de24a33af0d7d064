#!/usr/bin/env bash
# Level 2 played from an input script alone, the way a new player meets the first placement
# stop: the steering (the autopilot's, recorded once and played back as mouse input) brings the
# player to the stop; then the script follows what the screen shows, read from scene dumps:
# the hand's drag from the first card to the empty cell, then the swap the hand shows next
# (with its caption), then the Continue button, and the level is won. Played headless, and in a
# window under Xvfb (or SDL's offscreen driver), where a screenshot after the first placement
# shows the swap hint and its caption.
#
#     bash tests/e2e/scripted_placement.sh <path-to-tarvok> <source-dir> [folder for the PNG]
set -euo pipefail
tarvok=${1:?path to the tarvok executable}
src=${2:?source directory}
keep=${3:-}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../visual/lib.bash"
require_python
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
follow=(python3 "$here/follow_hint.py")
common=(--levels 1 --fps 30 --assets "$src/assets")
stop=500           # the player has stood at the stop for about two seconds: the hand shows
swap=$((stop + 60))
leave=$((swap + 60))

fresh() { rm -rf "$work/p"; cp -r "$work/won" "$work/p"; }
headless() { "$tarvok" --headless "${common[@]}" --profile "$work/p" "$@"; }

# The first level won, so the next run plays the second, with the first stop.
mkdir -p "$work/won"
"$tarvok" --headless "${common[@]}" --profile "$work/won" >/dev/null 2>&1
fresh
headless --steer-only --frames "$stop" --record "$work/steer.rec" >/dev/null 2>&1
"${follow[@]}" steer "$work/steer.rec" >"$work/script.txt"

# Each step reads the screen where the script so far leaves it.
step() {  # step <frames> <what> [args]
    fresh
    headless --frames "$1" --dump --input "$work/script.txt" >"$work/dump.txt" 2>"$work/err.txt" ||
        { cat "$work/err.txt"; exit 1; }
    "${follow[@]}" "${@:2}" <"$work/dump.txt" >>"$work/script.txt" 2>>"$work/hints.jsonl"
}
step "$stop" drag "$stop"
step "$swap" drag "$swap"
step "$leave" press CompleteButton "$leave"

fresh
headless --input "$work/script.txt" >"$work/headless.jsonl" 2>"$work/err.txt" ||
    { cat "$work/err.txt"; exit 1; }
level_after() {
    python3 -c 'import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute(
    "select value from settings where key = '"'"'LastLevel'"'"'").fetchone()
print(row[0] if row else 0)' "$work/p/settings.db"
}
[ "$(level_after)" = 2 ] || { echo "headless: the stored level is $(level_after), not 2"; exit 1; }

# In the window: the same script, once to the finish and once to just after the first drop.
window_runner 300
fresh
"${run[@]}" "$tarvok" --screenshot "$work/end.png" --frames 1500 "${common[@]}" \
    --input "$work/script.txt" --profile "$work/p" >"$work/window.log" 2>&1 ||
    { cat "$work/window.log"; exit 1; }
[ "$(level_after)" = 2 ] || { echo "window: the stored level is $(level_after), not 2"; exit 1; }
fresh
"${run[@]}" "$tarvok" --screenshot "$work/swap.png" --frames "$swap" "${common[@]}" \
    --input "$work/script.txt" --profile "$work/p" >"$work/swap.log" 2>&1 ||
    { cat "$work/swap.log"; exit 1; }
[ -n "$keep" ] && cp "$work/swap.png" "$work/end.png" "$keep"/

python3 - "$work" "$here/../visual" <<'PY'
import json, pathlib, sys
work = pathlib.Path(sys.argv[1])
sys.path.insert(0, sys.argv[2])
from png_check import read_png
problems = []
hints = [json.loads(l) for l in (work / "hints.jsonl").read_text().splitlines() if l.startswith("{")]
want = [{"from": "parked", "to": "empty", "caption": False},
        {"from": "parked", "to": "occupied", "caption": True}]
if hints != want:
    problems.append(f"the hand showed {hints}, wanted {want}")
report = [json.loads(l) for l in (work / "headless.jsonl").read_text().splitlines()
          if l.startswith("{")][-1]
for key, value in (("result", "Win"), ("tutorial", "finished"), ("swaps", 1)):
    if report.get(key) != value:
        problems.append(f"headless: {key} {report.get(key)!r}, wanted {value!r}")
if report.get("cards_placed", 0) < 1:
    problems.append(f"headless: cards_placed {report.get('cards_placed')!r}")
# The screenshot after the first placement: the caption's light text on its dark band at the
# bottom, where Continue will be.
w, h, px = read_png(str(work / "swap.png"))
band = [px(x, y) for y in range(h - 170, h - 115) for x in range(40, w - 40, 2)]
text = sum(r > 200 and g > 180 and b < 170 for r, g, b, *_ in band)
if text < 80:
    problems.append(f"swap.png: {text} caption pixels in the bottom band")
if problems:
    sys.exit("\n".join(problems))
print("Level 2 played from a script: hand, swap hint, Continue, won (headless and window)")
PY
