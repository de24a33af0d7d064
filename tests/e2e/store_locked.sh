#!/usr/bin/env bash
# Another process holds the store in a write transaction while levels are played: the levels
# play at their usual speed, one line says that the changes wait, and when the other process
# lets go (after the first level here) everything lands: afterwards the file holds the progress
# and money of every level, level 6 was played once, and the other process's write stays.
# Then a lock that outlasts a whole run: its changes wait beside the store, and the next run
# goes on from them and writes them.
#
#     bash tests/e2e/store_locked.sh <path-to-tarvok> <source-dir>
set -euo pipefail

tarvok=${1:?path to the tarvok executable}
src=${2:?source directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="$work/profile"
db="$profile/settings.db"

"$tarvok" --headless --levels 5 --assets "$src/assets" --profile "$profile" >/dev/null 2>&1

python3 - "$tarvok" "$src" "$profile" "$work" <<'PY'
import json, shutil, sqlite3, subprocess, sys, time
tarvok, src, profile, work = sys.argv[1:5]
# The same level without a lock, from a copy of the profile: what "its usual speed" is on this
# machine and build (a write that waited for the lock took two seconds, a dozen a level).
shutil.copytree(profile, f"{work}/unlocked")
start = time.monotonic()
subprocess.run([tarvok, "--headless", "--levels", "1", "--assets", f"{src}/assets",
                "--profile", f"{work}/unlocked"], capture_output=True, check=True, timeout=120)
usual = time.monotonic() - start
holder = sqlite3.connect(f"{profile}/settings.db", isolation_level=None, timeout=0)
holder.execute("BEGIN EXCLUSIVE")
holder.execute("INSERT OR REPLACE INTO settings VALUES ('held by another', 1)")
start = time.monotonic()
game = subprocess.Popen([tarvok, "--headless", "--levels", "4", "--assets", f"{src}/assets",
                         "--profile", profile], stdout=subprocess.PIPE,
                        stderr=open(f"{work}/err.txt", "w"), text=True)
lines, first_line_at = [], None
for text in game.stdout:
    if not text.startswith("{"):
        continue
    lines.append(json.loads(text))
    if first_line_at is None:
        first_line_at = time.monotonic() - start
        holder.execute("COMMIT")  # the other process lets go while the game plays on
        holder.close()
game.wait(timeout=120)
assert game.returncode == 0, game.returncode
errors = [l for l in open(f"{work}/err.txt") if "settings store" in l]
numbers = [l["level_number"] for l in lines]
assert numbers == [6, 7, 8, 9], numbers
assert first_line_at is not None and first_line_at < 2 * usual + 5.0, \
    f"the first level took {first_line_at:.1f} s under the lock, {usual:.1f} s without"
assert len([e for e in errors if "cannot be written now" in e]) == 1, errors
assert any("kept changes are written" in e for e in errors), errors
with open(f"{work}/report.json", "w") as out:
    json.dump(lines[-1], out)
PY

last=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["money_end"])' "$work/report.json")
stored=$(sqlite3 "$db" "SELECT value FROM settings WHERE key = 'LastLevel'")
[ "$stored" = 9 ] || { echo "stored LastLevel $stored, expected 9"; exit 1; }
money=$(sqlite3 "$db" "SELECT value FROM settings WHERE key = 'Money'")
[ "$money" = "$last" ] || { echo "stored Money $money, the last report says $last"; exit 1; }
theirs=$(sqlite3 "$db" "SELECT value FROM settings WHERE key = 'held by another'")
[ "$theirs" = 1 ] || { echo "the other process's write is gone"; exit 1; }

# The lock outlasts the run (the game waits a few seconds for it as it closes).
python3 - "$tarvok" "$src" "$profile" <<'PY'
import json, sqlite3, subprocess, sys
tarvok, src, profile = sys.argv[1:4]
def play(levels):
    run = subprocess.run([tarvok, "--headless", "--levels", str(levels), "--assets",
                          f"{src}/assets", "--profile", profile],
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr[-2000:]
    return run, [json.loads(l)["level_number"] for l in run.stdout.splitlines()
                 if l.startswith("{")]
holder = sqlite3.connect(f"{profile}/settings.db", isolation_level=None, timeout=0)
holder.execute("BEGIN EXCLUSIVE")
run, numbers = play(2)
holder.execute("COMMIT")
holder.close()
assert numbers == [10, 11], numbers
assert "written at the next start" in run.stderr, run.stderr[-2000:]
run, numbers = play(1)
assert numbers == [12], numbers
PY
stored=$(sqlite3 "$db" "SELECT value FROM settings WHERE key = 'LastLevel'")
[ "$stored" = 12 ] || { echo "stored LastLevel $stored, expected 12"; exit 1; }
left=$(ls -A "$profile")
[ "$left" = "settings.db" ] || { echo "left beside the store: $left"; exit 1; }
echo "locked store: OK"
