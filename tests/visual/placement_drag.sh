#!/usr/bin/env bash
# The placement stop in a window under Xvfb (or SDL's offscreen driver): on the second level of a
# fresh profile the autopilot steers to the stop and leaves the cards alone; a scripted mouse
# (sent as SDL events, the way a real mouse's come) drags the first parked card onto the
# weapon's empty grid cell. Screenshots of the stop with the tutorial's hand and after the drop;
# the report read back says the card is on the grid and the hand is still waiting for a swap.
# Usage: placement_drag.sh <tarvok> <source-dir> [folder to keep the screenshots in]
set -euo pipefail
tarvok="$1"
src="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.bash"
require_python
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
keep="${3:-}"

window_runner 120
common=(--steer-only --fps 30 --assets "$src/assets")
hint=500  # the player has stood at the stop for about two seconds: the hand is showing

# The first level won, so the next run plays the one with the first stop.
mkdir -p "$out/won"
"$tarvok" --headless --levels 1 "${common[@]}" --profile "$out/won" >/dev/null 2>&1
fresh() { rm -rf "$out/p"; cp -r "$out/won" "$out/p"; }

# Where the card and the cell are on the screen while the player stands at the stop.
fresh
"$tarvok" --headless --levels 1 --frames "$hint" --dump "${common[@]}" --profile "$out/p" \
    2>/dev/null | python3 "$here/placement_script.py" "$hint" >"$out/drag.txt"

fresh
"${run[@]}" "$tarvok" --screenshot "$out/hint.png" --frames "$hint" "${common[@]}" \
    --profile "$out/p" >"$out/hint.log" 2>&1 || { cat "$out/hint.log"; exit 1; }
fresh
"${run[@]}" "$tarvok" --screenshot "$out/dropped.png" --frames $((hint + 60)) "${common[@]}" \
    --input "$out/drag.txt" --profile "$out/p" >"$out/dropped.log" 2>&1 ||
    { cat "$out/dropped.log"; exit 1; }
[ -n "$keep" ] && cp "$out"/*.png "$keep"/

python3 - "$out" <<'PY'
import json, pathlib, sys
sys.path.insert(0, str(pathlib.Path(sys.argv[0]).parent))
out = pathlib.Path(sys.argv[1])
def line(name):
    # The screenshot's line, then the level's report line.
    merged = {}
    for l in (out / name).read_text().splitlines():
        if l.startswith("{"):
            merged.update(json.loads(l))
    if "second_area" not in merged:
        sys.exit(f"{name}: no report line")
    return merged
hint, dropped = line("hint.log"), line("dropped.log")
problems = []
for name, r in (("hint", hint), ("dropped", dropped)):
    if (r.get("width"), r.get("height")) != (540, 960):
        problems.append(f"{name}: {r.get('width')}x{r.get('height')}, not 540x960")
    if not r.get("second_area"):
        problems.append(f"{name}: the player is not at the stop")
if hint.get("tutorial") != "shown":
    problems.append(f"hint: tutorial {hint.get('tutorial')!r}")
if hint.get("cards_placed") != 0 or sum(hint.get("cards_on_grid", {}).values()) != 0:
    problems.append("hint: a card is on the grid before the drag")
if dropped.get("cards_placed") != 1 or sum(dropped.get("cards_on_grid", {}).values()) != 1:
    problems.append(f"dropped: cards_placed {dropped.get('cards_placed')}, on the grid "
                    f"{dropped.get('cards_on_grid')}")
if dropped.get("tutorial") != "shown":
    problems.append(f"dropped: tutorial {dropped.get('tutorial')!r} (a drop is no swap)")
if problems:
    sys.exit("\n".join(problems))
PY
python3 - "$out/hint.png" "$out/dropped.png" "$here" <<'PY'
import sys
sys.path.insert(0, sys.argv[3])
from png_check import read_png
a, b = read_png(sys.argv[1]), read_png(sys.argv[2])
w, h, pa = a
_, _, pb = b
changed = sum(pa(x, y) != pb(x, y) for y in range(0, h, 8) for x in range(0, w, 8))
if changed < 60:
    sys.exit(f"only {changed} sampled pixels differ between the hint and the drop")
print("a card dragged by mouse onto the grid cell in the window")
PY
