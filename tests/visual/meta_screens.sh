#!/usr/bin/env bash
# The screens between levels in a window under Xvfb (or SDL's offscreen driver): the start
# screen's upgrade row with one affordable upgrade, two unaffordable and one maxed out, and the
# bonus wheel on the win panel a moment after the first level is won. Set TARVOK_SHOTS to a
# folder to keep the pictures.
# Usage: meta_screens.sh <tarvok> <source-dir>
set -euo pipefail
tarvok="$1"
src="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.bash"
require_python
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

window_runner 240

# A profile that has played one level, so the upgrades are on sale.
"$tarvok" --headless --levels 1 --profile "$out/played" --assets "$src/assets" >/dev/null
"${run[@]}" "$tarvok" --screenshot "$out/upgrades.png" --frames 10 --no-autopilot \
    --profile "$out/played" --assets "$src/assets" \
    --debug "Upgrades/Money=55" --debug "Upgrades/Fire Range Level=3" \
    --debug "Upgrades/Income Level=2" --debug "Upgrades/Bullet Level=10" \
    >"$out/log" 2>&1 || { cat "$out/log"; exit 1; }

# The wheel: as many frames as the first level takes, the 0.7 s hold on the winning moment,
# and a second of the wheel turning with its earnings counted up (the autopilot lets the wheel
# turn at least 1.5 s before it chooses).
frames=$("$tarvok" --headless --levels 1 --fps 30 --profile "$out/fresh1" --assets "$src/assets" |
    python3 -c 'import json, sys; print(json.loads(sys.stdin.readline())["frames"])')
"${run[@]}" "$tarvok" --screenshot "$out/wheel.png" --frames $((frames + 21 + 30)) --fps 30 \
    --profile "$out/fresh2" --assets "$src/assets" >>"$out/log" 2>&1 || { cat "$out/log"; exit 1; }

if [[ -n "${TARVOK_SHOTS:-}" ]]; then
    mkdir -p "$TARVOK_SHOTS"
    cp "$out/upgrades.png" "$out/wheel.png" "$TARVOK_SHOTS/"
fi

python3 - "$here" "$out" <<'PY'
import math
import sys

sys.path.insert(0, sys.argv[1])
from png_check import mean, read_png

out = sys.argv[2]
problems = []

# Four cards across the row, 236 canvas units wide (118 pixels) and 18 apart, centred.
w, h, px = read_png(f"{out}/upgrades.png")
if (w, h) != (540, 960):
    problems.append(f"upgrades.png is {w}x{h}")
else:
    looks = []
    for i in range(4):
        x = int(w / 2 + (i - 1.5) * 127)
        r, g, b = mean([px(xx, yy) for yy in range(480, 500) for xx in range(x - 40, x + 40)])
        looks.append("bright" if b > r + 60 else "grey" if max(r, g, b) - min(r, g, b) < 40 else
                     f"({r:.0f},{g:.0f},{b:.0f})")
    if looks != ["bright", "grey", "grey", "grey"]:
        problems.append(f"upgrade backgrounds {looks}: expected the first affordable only")

w, h, px = read_png(f"{out}/wheel.png")
if (w, h) != (540, 960):
    problems.append(f"wheel.png is {w}x{h}")
else:
    families = set()
    for a in range(0, 360, 5):
        x = int(w / 2 + 100 * math.cos(math.radians(a)))
        y = int(500 + 100 * math.sin(math.radians(a)))
        families.add(tuple(c // 64 for c in px(x, y)))
    if len(families) < 4:
        problems.append(f"the wheel's disc shows {len(families)} colours")
    r, g, b = mean([px(xx, yy) for yy in range(780, 820) for xx in range(160, 380)])
    if not (g > r + 60 and g > b + 40):
        problems.append(f"no green claim button under the wheel ({r:.0f},{g:.0f},{b:.0f})")
if problems:
    print("\n".join(problems))
    sys.exit(1)
print("upgrade row and wheel as expected")
PY
