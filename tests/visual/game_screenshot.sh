#!/usr/bin/env bash
# A screenshot of the game scene in a window under Xvfb (or SDL's offscreen driver where Xvfb
# is missing): the window's size, not blank, the HUD's level text and the track.
# Usage: game_screenshot.sh <tarvok> <source-dir>
set -euo pipefail
tarvok="$1"
src="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.bash"
require_python
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

window_runner 60 1280x1024x24
"${run[@]}" "$tarvok" --screenshot "$out/game.png" --frames 30 --profile :memory: \
    --assets "$src/assets" >"$out/log" 2>&1 || { cat "$out/log"; exit 1; }
grep -q '"width":540,"height":960' "$out/log" || { cat "$out/log"; exit 1; }
python3 "$here/png_check.py" "$out/game.png" 540 960
