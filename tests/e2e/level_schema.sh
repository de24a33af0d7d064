#!/usr/bin/env bash
# The level schema is read from the kind registry, and what reads it follows: the copy beside
# the level generator is what `tarvok level schema` prints, the generator writes the shipped
# levels from it unchanged, and the fuzz dictionary holds every kind, template and key of it.
set -euo pipefail
tarvok="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$tarvok" --assets "$src/assets" level schema >"$work/schema.json"
if ! diff -u "$src/tools/levelgen/level_schema.json" "$work/schema.json"; then
    echo "tools/levelgen/level_schema.json is not what 'tarvok level schema' prints: write it again"
    exit 1
fi
python3 "$src/tools/levelgen/levelgen.py" "$work/levels" >/dev/null
if ! diff -r "$src/assets/levels" "$work/levels" >"$work/levels.diff"; then
    head -40 "$work/levels.diff"
    echo "the level generator no longer writes the shipped levels"
    exit 1
fi
python3 "$src/tools/levelgen/fuzz_dict.py" --check
echo "schema, level generator and fuzz dictionary agree"
