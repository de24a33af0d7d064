#!/usr/bin/env bash
# The level editor under Xvfb builds a small level from an empty file with a scripted mouse:
# three gates, a ball and a finish from the palette, a gate dragged, the drag undone and
# redone, the gate's value raised in the inspector, a save confirmed in its second step. The
# file equals the expected one byte for byte, passes `level check`, and the autopilot wins it.
# Usage: editor_build.sh <tarvok> <source-dir> [folder to keep the screenshot in]
set -euo pipefail
tarvok="$1"
src="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.bash"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
keep="${3:-}"
window_runner 120 1280x800x24
script="$here/editor_build/build.txt"

# Halfway, just after the undo: the drag is what a redo would do again.
"${run[@]}" "$tarvok" edit --new "$out/half.json" --assets "$src/assets" --input "$script" \
    --frames 126 >"$out/half.log" 2>&1 || { cat "$out/half.log"; exit 1; }
grep -q '"redo":"Move MultiplierGate"' "$out/half.log" ||
    { echo "the undo did not take the drag back:"; cat "$out/half.log"; exit 1; }
[ ! -e "$out/half.json" ] || { echo "a file was written before the save"; exit 1; }

"${run[@]}" "$tarvok" edit --new "$out/built.json" --assets "$src/assets" --input "$script" \
    --frames 170 --screenshot "$out/editor_built.png" >"$out/built.log" 2>&1 ||
    { cat "$out/built.log"; exit 1; }
[ -n "$keep" ] && cp "$out/editor_built.png" "$keep"/
grep -q '"modified":false' "$out/built.log" || { cat "$out/built.log"; exit 1; }
cmp "$out/built.json" "$here/editor_build/expected.json" ||
    { diff "$out/built.json" "$here/editor_build/expected.json" | head -40; exit 1; }
"$tarvok" level check --assets "$src/assets" "$out/built.json"

# The autopilot plays it as the first level of a fresh profile.
mkdir -p "$out/assets/levels"
for f in "$src"/assets/*; do
    [ "$(basename "$f")" = levels ] || ln -s "$f" "$out/assets/"
done
cp "$out/built.json" "$out/assets/levels/Level 0.json"
"$tarvok" --headless --levels 1 --assets "$out/assets" --profile "$out/profile" >"$out/play.log" 2>&1
grep -q '"result":"Win"' "$out/play.log" || { echo "the autopilot did not win:"; cat "$out/play.log"; exit 1; }
echo "editor_build: OK"
