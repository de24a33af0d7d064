#!/usr/bin/env bash
# The editor's views under Xvfb, on a small level with problems: a click on the first row of
# the problems list selects the object it names (the inspector shows the record and its
# problem), a box dragged on the track selects what lies inside it, and the runner view shows
# the selection from the runner's camera.
# Usage: editor_views.sh <tarvok> <source-dir> [folder to keep the screenshots in]
set -euo pipefail
tarvok="$1"
src="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.bash"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
keep="${3:-}"
window_runner 120 1280x800x24
cp "$here/editor_views/problems.json" "$out/level.json"
common=(edit "$out/level.json" --assets "$src/assets" --input "$here/editor_views/views.txt")

"${run[@]}" "$tarvok" "${common[@]}" --frames 30 --screenshot "$out/editor_problems.png" \
    >"$out/problems.log" 2>&1 || { cat "$out/problems.log"; exit 1; }
"${run[@]}" "$tarvok" "${common[@]}" --frames 80 --screenshot "$out/editor_runner.png" \
    >"$out/runner.log" 2>&1 || { cat "$out/runner.log"; exit 1; }
[ -n "$keep" ] && cp "$out"/*.png "$keep"/
cmp "$out/level.json" "$here/editor_views/problems.json"  # looking writes nothing

check() {  # <log> <what the editor's last line must hold>
    grep -q "$2" "$1" || { echo "$1: expected $2 in:"; tail -1 "$1"; exit 1; }
}
check "$out/problems.log" '"problems":2,'
check "$out/problems.log" '"selection":\[1\],'
check "$out/problems.log" '"view":"top"'
check "$out/runner.log" '"selection":\[1,2\],'
check "$out/runner.log" '"view":"runner"'
echo "editor_views: OK"

# A path point dragged by its handle: the saved file differs from the level (moving.json, a
# copy of an early shipped level with sliding gates, kept here so the shipped levels may
# change) in that point's position alone, every other byte as it was.
cp "$here/editor_views/moving.json" "$out/moving.json"
"${run[@]}" "$tarvok" edit "$out/moving.json" --assets "$src/assets" \
    --input "$here/editor_views/handles.txt" --frames 60 >"$out/handles.log" 2>&1 ||
    { cat "$out/handles.log"; exit 1; }
check "$out/handles.log" '"undo":"Move a path point"'
check "$out/handles.log" '"modified":false'
python3 - "$here/editor_views/moving.json" "$out/moving.json" <<'PY'
import json, sys
old, new = (open(f).read() for f in sys.argv[1:3])
changed = [(a, b) for a, b in zip(old.splitlines(), new.splitlines()) if a != b]
point = json.loads(new)["levelObjects"][0]["ParametersJSON"]["SplinePoints"][1]["position"]
if len(old.splitlines()) != len(new.splitlines()) or len(changed) != 2 or \
        point != {"x": 5.0, "y": 0.0, "z": 2.0}:
    sys.exit(f"editor_views: the handle's save changed {changed}; the point is {point}")
PY
echo "editor_views: handles OK"

# Clear asks first; confirmed, it removes every object as one edit, which Undo brings back.
"${run[@]}" "$tarvok" edit "$out/level.json" --assets "$src/assets" \
    --input "$here/editor_views/clear.txt" --frames 25 >"$out/cleared.log" 2>&1 ||
    { cat "$out/cleared.log"; exit 1; }
check "$out/cleared.log" '"objects":0,'
"${run[@]}" "$tarvok" edit "$out/level.json" --assets "$src/assets" \
    --input "$here/editor_views/clear.txt" --frames 40 >"$out/undone.log" 2>&1 ||
    { cat "$out/undone.log"; exit 1; }
check "$out/undone.log" '"objects":3,'
check "$out/undone.log" '"redo":"Clear the level"'
cmp "$out/level.json" "$here/editor_views/problems.json"  # nothing saved
echo "editor_views: clear OK"
