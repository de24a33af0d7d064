#!/usr/bin/env bash
# `tarvok level check` run from outside the project finds the assets as the game does (beside
# the executable, else in the working folder) and says OK only when nothing is wrong: with
# broken assets it names their problems and calls no level OK; with none it says where it
# looked.
set -euo pipefail
tarvok="$(realpath "$1")"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
level="$src/assets/levels/Level 2.json"
cd "$work"

# The build tree's executable: its assets lie beside it.
"$tarvok" level check "$level" >out.txt 2>err.txt || { cat out.txt err.txt; exit 1; }
grep -q ": OK" out.txt || { cat out.txt; echo "no OK beside the executable's assets"; exit 1; }
[ ! -s err.txt ] || { cat err.txt; echo "asset errors beside the executable's assets"; exit 1; }

# A copy on its own, in a folder whose assets are empty: problems, no OK.
mkdir alone assets
cp "$tarvok" alone/tarvok
set +e
alone/tarvok level check "$level" >out.txt 2>err.txt
rc=$?
set -e
[ "$rc" -eq 1 ] || { cat out.txt err.txt; echo "broken assets: exit $rc, not 1"; exit 1; }
! grep -q ": OK" out.txt || { cat out.txt; echo "OK printed over broken assets"; exit 1; }
grep -q "not checked: the assets in $work/assets have" out.txt || { cat out.txt; exit 1; }
grep -q "error:" err.txt || { echo "the asset problems are not named"; exit 1; }

# The same working folder with --assets: found, OK.
alone/tarvok level check --assets "$src/assets" "$level" | grep -q ": OK"

# No assets anywhere.
rmdir assets
set +e
alone/tarvok level check "$level" >out.txt 2>err.txt
rc=$?
set -e
[ "$rc" -eq 2 ] || { cat out.txt err.txt; echo "no assets: exit $rc, not 2"; exit 1; }
grep -q "no assets folder (looked in $work/alone/assets $work/assets)" err.txt ||
    { cat err.txt; exit 1; }
echo "level check finds the assets from anywhere and says OK only over sound ones"
