#!/usr/bin/env bash
# With no display, tarvok says so and plays headless with the autopilot instead.
# Usage: no_display.sh <tarvok> <source-dir>
set -euo pipefail
tarvok="$1"
src="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.bash"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 \
    "$tarvok" --frames 20 --profile :memory: --assets "$src/assets" >"$out/stdout" 2>"$out/stderr" \
    || { cat "$out/stdout" "$out/stderr"; exit 1; }
grep -q "no display could be opened" "$out/stderr" || { echo "no notice on stderr:"; cat "$out/stderr"; exit 1; }
grep -q '"level":1' "$out/stdout" || { echo "no headless report:"; cat "$out/stdout"; exit 1; }
echo "no display: headless fallback reported"
