#!/usr/bin/env bash
# `tarvok balance` on two levels: every play reported, per-level figures, and a plot.
set -euo pipefail
tarvok="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$tarvok" balance --levels 2-3 --runs 3 --skill 0.5 --jobs 3 --assets "$src/assets" \
    --out "$work/out" 2>"$work/err.txt" || { cat "$work/err.txt"; exit 1; }
python3 - "$work/out" <<'PY'
import csv, json, os, sys
out = sys.argv[1]
plays = [json.loads(l) for l in open(os.path.join(out, "plays.jsonl"))]
assert len(plays) == 6, plays
assert [(p["level_number"], p["run"]) for p in plays] == [(2, 0), (2, 1), (2, 2), (3, 0), (3, 1), (3, 2)]
assert all(p["result"] == "Win" and p["skill"] == 0.5 for p in plays), plays
assert [p["seed"] for p in plays] == [1, 2, 3, 1, 2, 3]
# The stored level decides what is played: level 2 is the asset "Level 1".
assert {p["index"] for p in plays if p["level_number"] == 2} == {1}, plays
rows = list(csv.DictReader(open(os.path.join(out, "levels.csv"))))
assert [r["level"] for r in rows] == ["2", "3"], rows
assert all(r["plays"] == "3" and r["wins"] == "3" for r in rows), rows
for r in rows:
    assert float(r["distance_p10"]) <= float(r["distance_mean"]) <= float(r["distance_p90"]), r
png = os.path.join(out, "curve.png")
if os.path.exists(png):
    assert open(png, "rb").read(8) == b"\x89PNG\r\n\x1a\n"
else:
    import subprocess
    has = subprocess.run(["/usr/bin/python3", "-c", "import matplotlib"]).returncode == 0
    assert not has, "matplotlib is installed but no plot was drawn"
    print("balance: no matplotlib, no plot (skipped)")
print("balance: OK")
PY
