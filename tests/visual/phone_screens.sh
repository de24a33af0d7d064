#!/usr/bin/env bash
# The screens a player reads, at three phone sizes under Xvfb (or SDL's offscreen driver):
# the shop on the start screen, the settings slid out, a run among gates and enemies, a gate's
# value rising as it is passed, a level without balls, and the placement stop with the
# tutorial's hand. Each picture is checked for
# its size and for not being blank; pass a folder to keep them and look at them.
# Usage: phone_screens.sh <tarvok> <source-dir> [folder to keep the screenshots in]
set -euo pipefail
tarvok="$1"
src="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.bash"
require_python
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
keep="${3:-}"

window_runner 600 1200x2400x24
assets=(--assets "$src/assets")
"$tarvok" --headless --levels 1 "${assets[@]}" --profile "$out/played" >/dev/null 2>&1

shot() {  # <name> <size> <profile to copy or ""> <tarvok options...>
    local name="$1" size="$2" from="$3"
    shift 3
    rm -rf "$out/p"
    if [[ -n "$from" ]]; then cp -r "$from" "$out/p"; fi
    "${run[@]}" "$tarvok" --screenshot "$out/$name-$size.png" --window-size "${size%x*}" "${size#*x}" \
        --profile "$out/p" "${assets[@]}" "$@" >"$out/$name-$size.log" 2>&1 ||
        { cat "$out/$name-$size.log"; exit 1; }
    python3 - "$here" "$out/$name-$size.png" "${size%x*}" "${size#*x}" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from png_check import read_png
w, h, px = read_png(sys.argv[2])
if (w, h) != (int(sys.argv[3]), int(sys.argv[4])):
    sys.exit(f"{sys.argv[2]}: {w}x{h}")
colours = {px(x, y) for y in range(0, h, 7) for x in range(0, w, 7)}
if len(colours) < 40:
    sys.exit(f"{sys.argv[2]}: {len(colours)} colours, blank")
PY
}

for size in 540x960 540x1170 1080x2340; do
    w="${size%x*}" h="${size#*x}"
    # The canvas keeps its 1080 x 1920 layout inside the screen; the settings button sits at
    # (95, 95) canvas units from the top left corner.
    scale=$(python3 -c "print(min($w / 1080, $h / 1920))")
    python3 - "$scale" "$h" >"$out/settings.txt" <<'PY'
import sys
s, h = float(sys.argv[1]), float(sys.argv[2])
x, y = 95 * s, h - 95 * s
print(f"3 mouse-move {x:.1f} {y:.1f}\n4 mouse-down 0\n6 mouse-up 0")
PY
    upgrades=(--debug "Upgrades/Money=400" --debug "Upgrades/Fire Range Level=3"
        --debug "Upgrades/Income Level=2" --debug "Upgrades/Bullet Level=10")
    shot shop "$size" "$out/played" --frames 10 --no-autopilot "${upgrades[@]}"
    shot settings "$size" "$out/played" --frames 40 --no-autopilot --input "$out/settings.txt"
    # The fifth level: gates and enemies ahead, a ball to shoot.
    shot run "$size" "" --frames 260 --autopilot --debug "Set Level/LastLevel=4" \
        --debug "Set Level/TutorialFinished=true"
    # The first level: a gate just passed, its value rising beside the player.
    shot gate "$size" "" --frames 205 --autopilot --debug "Set Level/TutorialFinished=true"
    # The third level has no balls: no evolution bar.
    shot noballs "$size" "" --frames 200 --autopilot --debug "Set Level/LastLevel=2" \
        --debug "Set Level/TutorialFinished=true"
    # The second level's stop, the tutorial's hand showing.
    shot stop "$size" "$out/played" --frames 500 --fps 30 --steer-only
done
[[ -n "$keep" ]] && cp "$out"/*.png "$keep"/
echo "phone screens taken"
