#!/usr/bin/env bash
# A store file that this user may not write, in a folder that it may: five levels are played,
# the file is made read-only, and three more levels are played by another user (by the same
# user when not run as root: the file's mode binds it too). The three levels go on from the
# stored progress and keep their money within the run, one error line says that the changes
# stay in memory, and afterwards the file holds what it held, with nothing left beside it.
#
#     bash tests/e2e/store_read_only.sh <path-to-tarvok> <source-dir>
set -euo pipefail

tarvok=${1:?path to the tarvok executable}
src=${2:?source directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="$work/profile"
db="$profile/settings.db"

"$tarvok" --headless --levels 5 --assets "$src/assets" --profile "$profile" >/dev/null 2>&1
before=$(sqlite3 "$db" "SELECT key, value FROM settings ORDER BY key")
sum=$(sha256sum "$db" | cut -d' ' -f1)

chmod 444 "$db"
chmod 777 "$profile"
chmod 755 "$work"
as_other=()
assets="$src/assets"
if [ "$(id -u)" = 0 ]; then
    as_other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    if ! "${as_other[@]}" test -x "$tarvok" -a -r "$assets/game.json"; then
        # The build tree is out of that user's reach: a copy is not.
        cp "$tarvok" "$work/tarvok" && cp -r "$assets" "$work/assets"
        chmod -R a+rX "$work/tarvok" "$work/assets"
        tarvok="$work/tarvok" assets="$work/assets"
    fi
fi
"${as_other[@]}" "$tarvok" --headless --levels 3 --assets "$assets" --profile "$profile" \
    >"$work/out.txt" 2>"$work/err.txt"

python3 - "$work/out.txt" "$work/err.txt" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
errors = [l for l in open(sys.argv[2]) if "settings store" in l]
assert [l["level_number"] for l in lines] == [6, 7, 8], [l["level_number"] for l in lines]
assert all(l["result"] == "Win" for l in lines), [l["result"] for l in lines]
# The money of each level and its wheel (money_end) is there at the next level's start, before
# its purchases: not lost at every write.
for prev, line in zip(lines, lines[1:]):
    spent = sum(u["price"] for u in line["upgrades"])
    assert line["money_start"] + spent == prev["money_end"], (prev["money_end"], line["money_start"], spent)
assert any(l["money_end"] > 0 for l in lines), "no money was earned: nothing shows"
assert len(errors) == 1, errors
assert "kept in memory" in errors[0], errors
PY

chmod 644 "$db"
after=$(sqlite3 "$db" "SELECT key, value FROM settings ORDER BY key")
[ "$after" = "$before" ] || { echo "the store changed: $before -> $after"; exit 1; }
[ "$(sha256sum "$db" | cut -d' ' -f1)" = "$sum" ] || { echo "the file changed"; exit 1; }
left=$(ls -A "$profile")
[ "$left" = "settings.db" ] || { echo "left beside the store: $left"; exit 1; }
echo "read-only store: OK"
