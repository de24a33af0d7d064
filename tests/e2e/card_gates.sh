#!/usr/bin/env bash
# On a fresh profile, the shipped levels headless at two frame rates: in every level with card
# gates the cards the player took are all on the weapon's grid cells at the end, one per gate
# passed (besides the cards placed at a placement stop), and the weapon has at least that many cells; at least three levels hand out cards.
#
#     bash tests/e2e/card_gates.sh <path-to-tarvok> <source-dir>
set -euo pipefail

tarvok=${1:?path to the tarvok executable}
src=${2:?source directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

levels=$(ls "$src/assets/levels" | grep -c '^Level [0-9]*\.json$')
for fps in 30 120; do
    "$tarvok" --headless --levels "$levels" --fps "$fps" --assets "$src/assets" \
        --profile "$work/profile-$fps" >"$work/report-$fps.jsonl" 2>"$work/stderr-$fps.txt" || {
        echo "tarvok failed at --fps $fps:" >&2
        tail -n 40 "$work/stderr-$fps.txt" >&2
        exit 1
    }
done

python3 - "$work" "$src" "$levels" <<'PY'
import json
import pathlib
import sys

work, src, count = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), int(sys.argv[3])
gates = []
for n in range(count):
    level = json.loads((src / "assets" / "levels" / f"Level {n}.json").read_text())
    gates.append(sum(1 for o in level["levelObjects"] if o.get("Object") == "CardGate"))
problems = []
for fps in (30, 120):
    lines = [json.loads(l) for l in (work / f"report-{fps}.jsonl").read_text().splitlines()
             if l.startswith("{")]
    if len(lines) != count:
        problems.append(f"fps {fps}: expected {count} report lines, got {len(lines)}")
    handing = 0
    for i, line in enumerate(lines):
        where = f"fps {fps}, level {line.get('level')}"
        passed = line.get("card_gates_passed")
        on_grid = line.get("cards_on_grid")
        if passed is None or not isinstance(on_grid, dict):
            problems.append(f"{where}: no card_gates_passed or cards_on_grid in the report")
            continue
        if line.get("result") != "Win":
            problems.append(f"{where}: result {line.get('result')!r}")
        if passed > gates[i]:
            problems.append(f"{where}: {passed} card gates passed of {gates[i]}")
        # Cards placed at a placement stop join the gate cards on the grid.
        placed = line.get("cards_placed", 0)
        if gates[i] and not passed <= sum(on_grid.values()) <= passed + placed:
            problems.append(f"{where}: cards on the grid {on_grid} after {passed} gates passed"
                            f" and {placed} cards placed")
        if line.get("grid_cells", 0) < passed:
            problems.append(f"{where}: {line.get('grid_cells')} grid cells for {passed} cards")
        handing += passed > 0
    if handing < 3:
        problems.append(f"fps {fps}: cards handed out in {handing} levels, not 3")

if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print("card gates hand their cards onto the grid at --fps 30 and 120")
PY
