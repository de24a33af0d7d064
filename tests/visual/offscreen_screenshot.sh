#!/usr/bin/env bash
# The same screenshot with no display at all: SDL's offscreen driver renders it.
# Usage: offscreen_screenshot.sh <tarvok> <source-dir>
set -euo pipefail
tarvok="$1"
src="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.bash"
require_python
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen timeout 60 \
    "$tarvok" --screenshot "$out/game.png" --frames 5 --profile :memory: --assets "$src/assets" \
    >"$out/log" 2>&1 || { cat "$out/log"; exit 1; }
python3 "$here/png_check.py" "$out/game.png" 540 960
