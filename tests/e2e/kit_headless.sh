#!/usr/bin/env bash
# The movement kit's scene headless, played through the input script as a user would: the
# buttons switch the movement type, die and revive, and spawn and remove crowd members; a
# swipe stays within its clamp and the joystick walks the character, at several frame rates;
# --dump prints the scene; an unknown --debug command fails the run.
# Usage: kit_headless.sh <tarvok> <source-dir>
set -euo pipefail
tarvok="$1"
src="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
command -v python3 >/dev/null || { echo "python3 is needed to read the report" >&2; exit 1; }

# The headless screen is 540 x 960 (origin bottom left); the buttons' centres on it:
# Swipe 70,915  Walk 203,915  Die 70,852  Spawn 70,789  Despawn 203,789.
click() { echo "$1 mouse-move $2 $3"; echo "$(($1 + 1)) mouse-down 0"; echo "$(($1 + 2)) mouse-up 0"; }

kit() {  # name fps frames check, the script on stdin
    cat >"$out/$1.txt"
    "$tarvok" --headless --scene kit --assets "$src/assets" --profile :memory: --fps "$2" \
        --frames "$3" --input "$out/$1.txt" >"$out/$1.log" 2>&1 || { cat "$out/$1.log"; exit 1; }
    python3 -c "
import json, sys
r = next(json.loads(l) for l in open(sys.argv[1]) if l.startswith('{\"scene\":\"kit\"'))
ok = eval(sys.argv[2])
if not ok: sys.exit('$1 at $2 fps: %s is false for %s' % (sys.argv[2], r))
" "$out/$1.log" "$4"
}

for fps in 25 60 120; do
    # Swipe: a flick far off the screen stops at the clamp (6), only x moves.
    { click 3 70 915; echo "10 finger-down 1 300 500"; echo "11 finger-move 1 400 500"
      echo "12 finger-move 1 90000 500"; echo "14 finger-up 1 90000 500"; } |
        kit swipe "$fps" 30 "r['state'] == 'MoveWithSwipe' and r['position'] == [6.0, 0.0, -2.0]"
    # Walk with the floating joystick held a full radius up for one second from frame 12.
    n=$((fps + 11))
    { echo "10 finger-down 1 270 200"; echo "12 finger-move 1 270 285"; } |
        kit walk "$fps" "$n" "r['joystick']['pressed'] and r['joystick']['vertical'] == 1.0 \
and abs(r['position'][2] - 2.0) < 0.1 and r['position'][0] == 0.0 and r['facing'] == 0.0"
done

# Die (rag doll), revive, die again: dead with the rag doll shown and the joystick off.
{ click 3 70 852; click 10 70 852; click 17 70 852; } |
    kit death 60 40 "r['dead'] and r['ragdoll_active'] and not r['joystick']['active']"
# Two more members, then nine removals: the crowd is empty and the last press only logs.
{ click 3 70 789; click 7 70 789; for i in $(seq 0 8); do click $((11 + 4 * i)) 203 789; done; } |
    kit crowd 60 60 "r['crowd']['members'] == 0"
grep -q "GameOver" "$out/crowd.log" || { cat "$out/crowd.log"; exit 1; }

"$tarvok" --headless --scene kit --assets "$src/assets" --profile :memory: --frames 3 --dump \
    >"$out/dump.log"
python3 -c "
import json, sys
text = open(sys.argv[1]).read().split('\n', 1)[1]
scene = json.dumps(json.loads(text))
for name in ('PlayerMovementController', 'VariableJoystick', 'CrowdController', 'Ragdoll'):
    if name not in scene: sys.exit('the dump has no ' + name)
" "$out/dump.log"
# A --debug command the kit's console does not know is told and fails the run, as in the game
# scene, instead of being dropped.
if "$tarvok" --headless --scene kit --assets "$src/assets" --profile :memory: --frames 3 \
    --debug "Nope/Nothing=1" >"$out/debug.log" 2>&1; then
    echo "an unknown --debug command passed in the kit" >&2; cat "$out/debug.log"; exit 1
fi
grep -q 'error: --debug "Nope/Nothing=1"' "$out/debug.log" || { cat "$out/debug.log"; exit 1; }
echo "kit headless: swipe, walk, death and crowd as scripted"
