#!/usr/bin/env bash
# The movement kit's scene in a window under Xvfb (or SDL's offscreen driver where Xvfb is
# missing), played with synthetic mouse events: for each kind of joystick (switched with the
# scene's "Stick" button) the mouse drags the joystick, the character walks that way, and the
# screenshot shows the knob under the finger.
# Usage: kit_joystick.sh <tarvok> <source-dir> [folder to keep the screenshots in]
set -euo pipefail
tarvok="$1"
src="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.bash"
require_python
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
keep="${3:-}"

window_runner 60

# The window is 540 x 960: the canvas is at half its 1080 x 1920 units, the joystick's ring
# has a radius of 85 pixels and, when fixed, its centre at 270, 182 (origin bottom left).
stick_clicks() {  # presses of the "Stick" button, from frame 3 on
    local n="$1" f=3
    for ((i = 0; i < n; ++i)); do
        echo "$f mouse-move 336 852"
        echo "$((f + 1)) mouse-down 0"
        echo "$((f + 2)) mouse-up 0"
        f=$((f + 4))
    done
}

play() {  # name type clicks knob_x knob_y dx dz, then the drag's lines on stdin
    local name="$1" type="$2" clicks="$3"
    { stick_clicks "$clicks"; cat; } >"$out/$name.txt"
    "${run[@]}" "$tarvok" --scene kit --screenshot "$out/$name.png" --frames 60 \
        --profile :memory: --assets "$src/assets" --input "$out/$name.txt" \
        >"$out/$name.log" 2>&1 || { cat "$out/$name.log"; exit 1; }
    python3 "$here/kit_check.py" "$out/$name.png" "$out/$name.log" "$type" "$4" "$5" "$6" "$7" ||
        { cat "$out/$name.log"; exit 1; }
    if [[ -n "$keep" ]]; then cp "$out/$name.png" "$keep/"; fi
}

# Floating (the scene's kind): the ring appears where the mouse goes down; dragged a full
# radius up, the character walks away from the camera (+z).
play kit_floating Floating 0 150 285 0 1 <<'SCRIPT'
20 mouse-move 150 200
21 mouse-down 0
23 mouse-move 150 240
25 mouse-move 150 285
SCRIPT

# Dynamic: dragged three radii right, the ring follows the mouse, the knob stays under it, and
# the character walks right (+x).
play kit_dynamic Dynamic 1 375 150 1 0 <<'SCRIPT'
20 mouse-move 120 150
21 mouse-down 0
23 mouse-move 250 150
25 mouse-move 375 150
SCRIPT

# Fixed: taken on its ring only; dragged left and down, the character walks that way.
play kit_fixed Fixed 2 210 122 -0.5 -0.5 <<'SCRIPT'
20 mouse-move 270 182
21 mouse-down 0
23 mouse-move 240 152
25 mouse-move 210 122
SCRIPT
