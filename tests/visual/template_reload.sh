#!/usr/bin/env bash
# F5 in the window reads the templates from disk again and restarts the level: the player's
# carrier (chassis and deck), blue in the template file the game starts with, is red on screen
# once the file says red and the input script has pressed F5. The file is a pipe, so each of the game's reads of
# it (at start, at F5) is known to the test, which hands it the colour for that read.
# Usage: template_reload.sh <tarvok> <source-dir>
set -euo pipefail
tarvok="$1"
src="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.bash"
require_python
work="$(mktemp -d)"
writer=""
trap '[ -n "$writer" ] && kill "$writer" 2>/dev/null; rm -rf "$work"' EXIT

# The shipped assets, but templates/player.json is a pipe.
mkdir -p "$work/assets/templates"
for f in "$src"/assets/*; do
    [ "$(basename "$f")" = templates ] || ln -s "$f" "$work/assets/"
done
for f in "$src"/assets/templates/*.json; do
    [ "$(basename "$f")" = player.json ] || ln -s "$f" "$work/assets/templates/"
done
cp "$src/assets/templates/player.json" "$work/blue.json"
python3 - "$work/blue.json" "$work/red.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
player = next(t for t in doc["templates"] if t["name"] == "Player")
chassis = next(c for c in player["children"] if c["name"] == "Chassis")
deck = next(c for c in chassis["children"] if c["name"] == "Deck")
for part in (chassis, deck):
    part["components"][0]["fields"]["materials"][0]["color"] = {"r": 1, "g": 0, "b": 0, "a": 1}
json.dump(doc, open(sys.argv[2], "w"))
PY
echo "10 key F5" >"$work/f5.txt"
mkfifo "$work/assets/templates/player.json"

# Plays to frame 40 with F5 at frame 10; the pipe gives `first`, then `second`.
shot() {
    local first="$1" second="$2" png="$3"
    { cat "$first" >"$work/assets/templates/player.json"
      cat "$second" >"$work/assets/templates/player.json"; } &
    writer=$!
    window_runner 60 1280x1024x24
    "${run[@]}" "$tarvok" --screenshot "$png" --frames 40 --no-autopilot --profile :memory: \
        --assets "$work/assets" --input "$work/f5.txt" >"$work/log" 2>&1 ||
        { cat "$work/log"; exit 1; }
    # The game read the file twice: the writer is done.
    wait "$writer" || { echo "the game did not read the templates again at F5"; exit 1; }
    writer=""
}
shot "$work/blue.json" "$work/blue.json" "$work/same.png"
shot "$work/blue.json" "$work/red.json" "$work/changed.png"

python3 - "$here" "$work/same.png" "$work/changed.png" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from png_check import read_png

def reds(path):
    w, h, pixel = read_png(path)
    return sum(1 for y in range(h) for x in range(w)
               if (lambda p: p[0] > 140 and p[1] < 60 and p[2] < 60)(pixel(x, y)))

before, after = reds(sys.argv[2]), reds(sys.argv[3])
print(f"red pixels: {before} with the file unchanged, {after} after the change and F5")
if after < before + 2000:
    sys.exit("the carrier did not turn red after F5")
PY
