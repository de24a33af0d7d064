#!/usr/bin/env bash
# `tarvok edit` refuses, with exit 1 and a line naming the file, what it could not edit without
# losing something: a file that is missing (without --new), one whose objects it would drop
# on saving (an unknown template), --new over a file that exists; and without a display it
# says so instead of editing in a window nobody sees. None of them writes a file.
set -euo pipefail
tarvok="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
files="$src/tests/editor/files"
cp "$files/unknown_template.json" "$work/level.json"

refused() {  # <expected message> <edit arguments...>
    local told="$1"
    shift
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
        "$tarvok" edit "$@" --assets "$src/assets" >"$work/out.txt" 2>"$work/err.txt"
    local rc=$?
    set -e
    [ "$rc" -eq 1 ] || { cat "$work/out.txt" "$work/err.txt"; echo "edit $*: exit $rc, not 1"; exit 1; }
    grep -qF -- "$told" "$work/err.txt" || { cat "$work/err.txt"; echo "edit $*: not told: $told"; exit 1; }
}
refused "error: $work/missing.json: cannot be read (no such file; --new makes one)" "$work/missing.json"
refused "error: $work/level.json: object 1: unknown template \"Windmill\"" "$work/level.json"
refused "error: $work/level.json: already exists; open it without --new" --new "$work/level.json"
refused "error: the level editor needs a display" --new "$work/new.json"
[ ! -e "$work/missing.json" ] && [ ! -e "$work/new.json" ]
cmp "$work/level.json" "$files/unknown_template.json"
echo "editor_refusals: OK"
