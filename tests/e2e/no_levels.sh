#!/usr/bin/env bash
# No level to play (no folder, an empty one, nothing named as a level, nothing readable): the
# game names the folder and what it found, and a headless run fails at once instead of playing
# empty levels until they time out.
set -euo pipefail
tarvok="$1"
src="$2"
work="$(mktemp -d)"
trap 'chmod -R u+rwX "$work"; rm -rf "$work"' EXIT
mkdir "$work/assets"
cp -r "$src/assets/." "$work/assets/"
levels="$work/assets/levels"

expect_no_levels() {
    local what="$1"
    set +e
    timeout 120 "$tarvok" --headless --assets "$work/assets" --profile "$work/profile" \
        --levels 3 >"$work/out.txt" 2>"$work/err.txt"
    local rc=$?
    set -e
    cat "$work/err.txt"
    [ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] || { echo "$what: expected a failure, got exit $rc"; exit 1; }
    grep -qF "no levels to play: $levels $what" "$work/err.txt" ||
        { echo "$what: the folder and what it holds are not named"; exit 1; }
    ! grep -q '"result"' "$work/out.txt" || { echo "$what: levels were played"; exit 1; }
}

rm -rf "$levels"
expect_no_levels "does not exist"
mkdir "$levels"
expect_no_levels "is empty"
echo "{}" >"$levels/notes.json"
expect_no_levels "holds 1 entry but no \"Level N.json\" file"
# Unreadable level files: a folder where a file should be (root reads any file), and a file
# without read permission when not root.
mkdir "$levels/Level 0.json"
if [ "$(id -u)" -ne 0 ]; then
    cp "$src/assets/levels/Level 1.json" "$levels/Level 1.json"
    chmod 000 "$levels/Level 1.json"
    expect_no_levels "holds 2 level files, none of them readable"
else
    expect_no_levels "holds 1 level file, none of them readable"
fi
# Level files that read but hold no level: each level ends on an empty track and the run,
# having built none, fails.
rm -rf "$levels"
mkdir "$levels"
echo '{"levelObjects": [ not json' >"$levels/Level 0.json"
echo 'not json either' >"$levels/Level 1.json"
set +e
timeout 120 "$tarvok" --headless --assets "$work/assets" --profile "$work/profile" \
    --levels 2 >"$work/out.txt" 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" -eq 3 ] || { cat "$work/err.txt"; echo "no level built: expected exit 3, got $rc"; exit 1; }
grep -qF "no level could be built" "$work/err.txt" ||
    { echo "no level built: not said"; exit 1; }
echo "no levels: OK"
