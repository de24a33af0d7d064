#!/usr/bin/env bash
# Cards on a full weapon in a window under Xvfb (or SDL's offscreen driver), at 540x960: a
# level of twelve card gates in a row (its own in cell_labels/) fills three gun slots of two
# cells, and every card on a cell shows one short label of its own, apart from its
# neighbours'. The scene dump of a headless run at the same frame says where each label is.
# Usage: cell_labels.sh <tarvok> <source-dir> [folder to keep the screenshot in]
set -euo pipefail
tarvok="$1"
src="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.bash"
require_python
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
keep="${3:-}"

cp -r "$src/assets" "$out/assets"
cp "$here/cell_labels/Level 0.json" "$out/assets/levels/Level 0.json"
frame=1000  # the twelfth gate is passed and its card has landed; the finish is ahead
common=(--frames "$frame" --assets "$out/assets" --debug "Set Level/TutorialFinished=true")

"$tarvok" --headless --dump "${common[@]}" --profile "$out/p1" >"$out/dump.txt" 2>/dev/null
window_runner 120
"${run[@]}" "$tarvok" --screenshot "$out/cells.png" --autopilot "${common[@]}" \
    --profile "$out/p2" >"$out/shot.log" 2>&1 || { cat "$out/shot.log"; exit 1; }
[ -n "$keep" ] && cp "$out/cells.png" "$keep"/
grep -q '"width":540,"height":960' "$out/shot.log" || { cat "$out/shot.log"; exit 1; }
grep -q '"cards_on_grid":{"Bigger":1,"Critical":1,"Double":1,"Ricochet":1,"Range":1,"Damage":1}' \
    "$out/shot.log" || { cat "$out/shot.log"; echo "the weapon is not full of cards"; exit 1; }
python3 "$here/cell_labels_check.py" "$out/cells.png" "$out/dump.txt"
