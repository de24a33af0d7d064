#!/usr/bin/env bash
# The loop between levels on a fresh profile: twenty headless levels, one run each (frame rates
# and seeds varying), in which the autopilot buys upgrades on the start screen and claims or
# declines the wheel after each win. After every run the settings store's money, upgrade levels
# and values must match what the report lines say, and every price and bonus must be the one the
# upgrade tables and the wheel's rule give.
#
#     bash tests/e2e/meta_loop.sh <path-to-tarvok> <source-dir>
set -euo pipefail

tarvok=${1:?path to the tarvok executable}
src=${2:?source directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$tarvok" "$src" "$work" <<'PY'
import json
import math
import pathlib
import sqlite3
import struct
import subprocess
import sys

tarvok, src, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
profile = work / "profile"
tables = {}
for f in sorted((src / "assets" / "upgrades").glob("*.json")):
    d = json.loads(f.read_text())
    tables[d["UpgradeName"]] = [(l["Price"], l["Value"]) for l in d["defaultUpgradeData"]]

def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]

def stored():
    con = sqlite3.connect(f"file:{profile / 'settings.db'}?mode=ro", uri=True)
    values = dict(con.execute("SELECT key, value FROM settings").fetchall())
    con.close()
    return values

problems = []
money = 0
levels = {name: 0 for name in tables}
choices = set()
bought = 0
for run in range(20):
    fps = (25, 30, 60, 120)[run % 4]
    out = subprocess.run(
        [tarvok, "--headless", "--levels", "1", "--fps", str(fps), "--seed", str(1000 + run),
         "--assets", str(src / "assets"), "--profile", str(profile)],
        capture_output=True, text=True, timeout=300)
    where = f"run {run + 1} (--fps {fps})"
    if out.returncode != 0:
        problems.append(f"{where}: exit {out.returncode}: {out.stderr[-2000:]}")
        break
    lines = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    if len(lines) != 1:
        problems.append(f"{where}: {len(lines)} report lines")
        break
    line = lines[0]
    if line.get("result") != "Win":
        problems.append(f"{where}: result {line.get('result')!r}")
    # Purchases: in order per upgrade, at the table's price, out of the money held.
    spent = 0
    for u in line.get("upgrades", []):
        name, level, price = u["name"], u["level"], u["price"]
        if name not in tables:
            problems.append(f"{where}: bought an unknown upgrade {name!r}")
            continue
        if level != levels[name] + 1:
            problems.append(f"{where}: {name} level {level} bought after level {levels[name]}")
        elif price != tables[name][level - 1][0]:
            problems.append(f"{where}: {name} level {level} cost {price}, the table says "
                            f"{tables[name][level - 1][0]}")
        levels[name] = level
        spent += price
        bought += 1
    if spent > money:
        problems.append(f"{where}: spent {spent} holding {money}")
    if line.get("money_start") != money - spent:
        problems.append(f"{where}: money_start {line.get('money_start')} after {money} - {spent}")
    # The wheel: the bonus is the truncated product of the earnings and the multiplier.
    wheel = line.get("wheel")
    if not wheel:
        problems.append(f"{where}: no wheel after the win")
        continue
    choices.add(wheel["choice"])
    income = tables["Income"][levels["Income"] - 1][1] if levels["Income"] else 1.0
    if not math.isclose(wheel["income"], f32(income), rel_tol=1e-6):
        problems.append(f"{where}: income {wheel['income']} with Income level {levels['Income']}")
    expected = math.trunc(f32(wheel["earnings"] * wheel["multiplier"])) \
        if wheel["choice"] == "claimed" else 0
    if wheel["bonus"] != expected:
        problems.append(f"{where}: bonus {wheel['bonus']}, expected {expected} for {wheel}")
    if line.get("money_end") != line["money_start"] + wheel["earnings"] + wheel["bonus"]:
        problems.append(f"{where}: money_end {line.get('money_end')} is not "
                        f"{line['money_start']} + {wheel['earnings']} + {wheel['bonus']}")
    money = line.get("money_end", money)

    # The store agrees with the reports so far.
    s = stored()
    if int(s.get("Money", 0)) != money:
        problems.append(f"{where}: stored Money {s.get('Money')}, reports say {money}")
    if int(s.get("LastLevel", 0)) != run + 1:
        problems.append(f"{where}: stored LastLevel {s.get('LastLevel')}")
    for name, level in levels.items():
        if int(s.get(name + "_Level", 0)) != level:
            problems.append(f"{where}: stored {name}_Level {s.get(name + '_Level')}, "
                            f"reports say {level}")
        value = s.get(name)
        if level == 0 and value is not None:
            problems.append(f"{where}: {name} stored {value} before any purchase")
        if level > 0 and (value is None or
                          not math.isclose(float(value), f32(tables[name][level - 1][1]),
                                           rel_tol=1e-6)):
            problems.append(f"{where}: stored {name} {value}, the table's level {level} value is "
                            f"{tables[name][level - 1][1]}")

if bought < 10:
    problems.append(f"only {bought} purchases in twenty levels")
if not all(levels.values()):
    problems.append(f"some upgrade was never bought: {levels}")
if choices != {"claimed", "declined"}:
    problems.append(f"the wheel was only ever {choices}")
if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"20 levels; {bought} purchases {levels}; wheel {sorted(choices)}; money {money}")
PY
