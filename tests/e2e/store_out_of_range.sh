#!/usr/bin/env bash
# Numbers a tool or an older build left in the store, outside the 32 bits the game counts in or
# stored as reals under integer keys, are played as their nearest value and nothing bought or
# earned is lost: money beyond the limit starts at the limit, the last level stays at the limit
# after a win, a real money or upgrade level is its rounded number.
#
#     bash tests/e2e/store_out_of_range.sh <path-to-tarvok> <source-dir>
set -euo pipefail

tarvok=${1:?path to the tarvok executable}
src=${2:?source directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="$work/profile"
db="$profile/settings.db"

"$tarvok" --headless --levels 5 --assets "$src/assets" --profile "$profile" >/dev/null 2>&1

# play SQL: sets the store with sqlite3 and plays one level; the report line goes to line.json.
play() {
    sqlite3 "$db" "$1"
    "$tarvok" --headless --levels 1 --assets "$src/assets" --profile "$profile" \
        >"$work/out.txt" 2>"$work/err.txt" || { tail -20 "$work/err.txt"; exit 1; }
    grep '^{' "$work/out.txt" >"$work/line.json" || { echo "no report line"; exit 1; }
}
value() { sqlite3 "$db" "SELECT value FROM settings WHERE key = '$1'"; }
check() {  # check PYTHON-EXPRESSION: true of the report line `l`
    python3 -c "import json,sys; l = json.load(open(sys.argv[1])); spent = sum(u['price'] for u in l['upgrades']); assert $1, (l['level_number'], l['money_start'], spent, l['money_end'], l['upgrades'])" \
        "$work/line.json"
}

# Beyond 32 bits: the money limit and the last level number.
play "UPDATE settings SET value = 5000000000 WHERE key = 'Money';
      INSERT OR REPLACE INTO settings VALUES ('LastLevel', 4294967301)"
check "l['level_number'] == 2147483647 and l['result'] == 'Win'"
check "l['money_start'] + spent == 2147483647"
[ "$(value LastLevel)" = 2147483647 ] || { echo "LastLevel $(value LastLevel)"; exit 1; }
money=$(value Money)
check "l['money_end'] == $money"
[ "$money" -gt 2000000000 ] || { echo "Money $money"; exit 1; }

# Just over the limit, and reals under integer keys.
play "UPDATE settings SET value = 2147483648 WHERE key = 'Money';
      UPDATE settings SET value = 5 WHERE key = 'LastLevel'"
check "l['level_number'] == 6 and l['money_start'] + spent == 2147483647"
play "UPDATE settings SET value = 150.7 WHERE key = 'Money';
      UPDATE settings SET value = 5 WHERE key = 'LastLevel';
      INSERT OR REPLACE INTO settings VALUES ('Bullet_Level', 5.0), ('Bullet', 27.0)"
check "l['level_number'] == 6 and l['money_start'] + spent == 151"
check "l['evolve_start'] == 27.0 and all(u['name'] != 'Bullet' or u['level'] > 5 for u in l['upgrades'])"
level=$(value Bullet_Level)
[ "${level%.0}" -ge 5 ] || { echo "Bullet_Level $level"; exit 1; }
[ "$(value Money)" -ge 151 ] || { echo "Money $(value Money)"; exit 1; }
echo "out-of-range store values: OK"
