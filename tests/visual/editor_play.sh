#!/usr/bin/env bash
# Play from here under Xvfb: a level of gates, bills and a ball (editor_play/level.json, a copy
# of an early shipped level, kept here so the shipped levels may change) in the editor; a click
# on empty track past its first gates puts the cursor at z 45, "Play from here" plays from
# there with the autopilot as a fresh start; the run ends with its report line and the editor
# is back, showing it.
# Usage: editor_play.sh <tarvok> <source-dir> [folder to keep the screenshots in]
set -euo pipefail
tarvok="$1"
src="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.bash"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
keep="${3:-}"
window_runner 240 1280x800x24
cp "$here/editor_play/level.json" "$out/level.json"
common=(edit "$out/level.json" --assets "$src/assets" --input "$here/editor_play/play.txt" --fps 30)

# While playing (the picture; the frames run out there), and after the run.
"${run[@]}" "$tarvok" "${common[@]}" --frames 200 --screenshot "$out/editor_playing.png" \
    >"$out/playing.log" 2>&1 || { cat "$out/playing.log"; exit 1; }
"${run[@]}" "$tarvok" "${common[@]}" --frames 1500 --screenshot "$out/editor_played.png" \
    >"$out/played.log" 2>&1 || { cat "$out/played.log"; exit 1; }
[ -n "$keep" ] && cp "$out"/*.png "$keep"/
cmp "$out/level.json" "$here/editor_play/level.json"  # playing writes nothing

python3 - "$out" <<'PY'
import json, pathlib, sys
out = pathlib.Path(sys.argv[1])
def lines(name):
    return [json.loads(l) for l in (out / name).read_text().splitlines() if l.startswith("{")]
problems = []
# Cut off at frame 200, still in play: the run says it was stopped, the editor is back.
cut = [l for l in lines("playing.log") if "from_z" in l]
if len(cut) != 1 or cut[0]["result"] != "Stopped" or lines("playing.log")[-1].get("objects") != 17:
    problems.append(f"the cut-off run: {cut}")
text = (out / "played.log").read_text()
if "Playing from z 45 as a fresh start" not in text:
    problems.append("the start was not said")
runs = [l for l in lines("played.log") if "from_z" in l]
if len(runs) != 1:
    problems.append(f"{len(runs)} report lines")
else:
    r = runs[0]
    if r["from_z"] != 45.0 or r["start"] != "fresh" or r["result"] != "Win":
        problems.append(f"report line: {r}")
    # A fresh start at z 45: the run is counted from there (a whole run of the level goes
    # some 180 units to its capsules).
    if not 100 < r["distance"] < 160:
        problems.append(f"distance {r['distance']}")
end = lines("played.log")[-1]
if end.get("editor") is None or end.get("objects") != 17:
    problems.append(f"not back in the editor: {end}")
if problems:
    sys.exit("editor_play: " + "; ".join(problems))
print("editor_play: OK")
PY
