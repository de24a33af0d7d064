#!/usr/bin/env bash
# Three levels won through the debug option on a fresh profile, then a broken level checked.
set -euo pipefail
tarvok="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$tarvok" --headless --assets "$src/assets" --profile "$work/profile" --levels 3 \
    --max-seconds 5 --debug "Level Manager/FinishGame" >"$work/out.txt" 2>"$work/err.txt"
cat "$work/out.txt"
python3 - "$work/out.txt" "$work/profile/settings.db" <<'PY'
import json, sqlite3, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
assert [l["level"] for l in lines] == [1, 2, 3], lines
assert all(l["result"] == "Win" for l in lines), lines
for l in lines:
    kinds = [e["event"] for e in l["analytics"]]
    assert kinds == ["level_started", "level_completed"], l
    assert all(e["level"] == l["level"] for e in l["analytics"]), l
db = sqlite3.connect(sys.argv[2])
last = db.execute("select value from settings where key = 'LastLevel'").fetchone()[0]
assert last == 3, last
print("level flow: OK")
PY

# A level with an unknown template and a wrong parameter type.
cat >"$work/Level 9.json" <<'JSON'
{"levelObjects": [
    {"Object": "Environment"},
    {"Object": "NoSuchThing", "ActiveSelf": true}
]}
JSON
set +e
"$tarvok" level check --assets "$src/assets" "$work/Level 9.json" >"$work/check.txt" 2>&1
rc=$?
set -e
cat "$work/check.txt"
[ "$rc" -eq 1 ] || { echo "level check should exit 1, got $rc"; exit 1; }
grep -q "Level 9.json: object 1: unknown template \"NoSuchThing\"" "$work/check.txt"
"$tarvok" level check --assets "$src/assets" "$src/assets/levels/Level 0.json" | grep -q ": OK"
echo "level check: OK"
