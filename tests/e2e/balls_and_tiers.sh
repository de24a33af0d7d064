#!/usr/bin/env bash
# On a fresh profile, the first eight levels headless at two frame rates: cracked balls break and
# their pieces credit evolution currency in at least four levels, the weapon reaches a tier above
# the first at least once, and the level-end currency is what the credited pieces brought on top
# of the bought bullet upgrade the level started from.
#
#     bash tests/e2e/balls_and_tiers.sh <path-to-tarvok> <source-dir>
set -euo pipefail

tarvok=${1:?path to the tarvok executable}
src=${2:?source directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for fps in 25 60; do
    "$tarvok" --headless --levels 8 --fps "$fps" --seed 3 --assets "$src/assets" \
        --profile "$work/profile-$fps" >"$work/report-$fps.jsonl" 2>"$work/stderr-$fps.txt" || {
        echo "tarvok failed at --fps $fps:" >&2
        tail -n 40 "$work/stderr-$fps.txt" >&2
        exit 1
    }
done

python3 - "$work" <<'PY'
import json
import pathlib
import sys

work = pathlib.Path(sys.argv[1])
problems = []
for fps in (25, 60):
    lines = [json.loads(l) for l in (work / f"report-{fps}.jsonl").read_text().splitlines()
             if l.startswith("{")]
    if len(lines) != 8:
        problems.append(f"fps {fps}: expected 8 report lines, got {len(lines)}")
    shooting = 0
    top_tier = 0
    for line in lines:
        where = f"fps {fps}, level {line.get('level')}"
        for key in ("balls_broken", "cards_dropped", "pieces_credited", "evolve_currency"):
            if key not in line:
                problems.append(f"{where}: no {key!r} in the report")
        if line.get("balls_broken", 0) > 0 and line.get("pieces_credited", 0) > 0:
            shooting += 1
        if line.get("cards_dropped", 0) > line.get("balls_broken", 0):
            problems.append(f"{where}: more cards dropped than balls broken")
        top_tier = max(top_tier, line.get("tier", 0))
        # Each credited piece brings 0.3; the currency's last 0.25 s glide may still be under way.
        credited = 0.3 * line.get("pieces_credited", 0) + float(line.get("evolve_start", 0.0))
        currency = float(line.get("evolve_currency", 0.0))
        if currency > credited + 1e-3 or currency < credited - 1.5:
            problems.append(f"{where}: evolve_currency {currency} after {credited:.1f} credited")
    if shooting < 4:
        problems.append(f"fps {fps}: balls broken and pieces credited in {shooting} levels, not 4")
    if top_tier < 1:
        problems.append(f"fps {fps}: the weapon never left its first tier")

if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print("balls, pieces and tiers as expected at --fps 25 and 60")
PY
