#!/usr/bin/env bash
# The game's sound through SDL's file-writing audio driver: a level played with "Sound" on is
# heard (music and effects), switching it off keeps the run silent, and a profile saved with
# it off starts silent. Also: without any audio device the game says nothing
# alarming. Usage: sound_output.sh <tarvok> <source-dir>
set -euo pipefail
tarvok="$1"
src="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.bash"
require_python
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# play <name> <profile> [tarvok options...]: frames of a level, the mixed output in $out/<name>.raw.
# The window plays at its own pace (about four seconds for 240 frames), because the disk driver
# writes sound as real time passes: a screenshot run goes as fast as the machine can, and on a
# fast one it was over before half a second of sound was written.
play() {
    local name="$1" profile="$2"
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE="$out/$name.raw" timeout 90 \
        "$tarvok" --frames 240 --autopilot --profile "$profile" \
        --assets "$src/assets" "$@" >"$out/$name.log" 2>&1 || { cat "$out/$name.log"; exit 1; }
}

mkdir -p "$out/on" "$out/off"
play on "$out/on"
play switched "$out/off" --debug "Settings/Sound=false"
play stored "$out/off"

python3 - "$out" <<'PY'
import array, os, sys
out = sys.argv[1]
RATE = 44100 * 2  # stereo 16-bit samples per second

def samples(name):
    a = array.array("h")
    with open(os.path.join(out, name + ".raw"), "rb") as f:
        a.frombytes(f.read())
    return a

def loud(a, start=0):
    """Share of 10 ms windows from sample `start` whose peak is clearly above silence."""
    win = RATE // 100
    windows = [a[i:i + win] for i in range(start, len(a) - win + 1, win)]
    if not windows:
        return 0.0
    return sum(1 for w in windows if max(abs(x) for x in w) > 300) / len(windows)

failed = []
on = samples("on")
if len(on) < RATE // 2:
    failed.append(f"sound on: only {len(on) / RATE:.2f} s of output")
elif loud(on) < 0.5:
    failed.append(f"sound on: only {loud(on):.0%} of the output is heard")
switched = samples("switched")
# The switch is written before the level starts: nothing is heard from the start.
if len(switched) < RATE // 4:
    failed.append("switched off: too little output to judge")
elif max((abs(x) for x in switched), default=0) != 0:
    last = max(i for i, x in enumerate(switched) if x != 0)
    failed.append(f"switched off: sound until {last / RATE:.2f} s of {len(switched) / RATE:.2f} s")
stored = samples("stored")
if len(stored) < RATE // 4 or max((abs(x) for x in stored), default=0) != 0:
    failed.append("stored off: the run was not silent from its start")
for f in failed:
    print("sound test:", f)
sys.exit(1 if failed else 0)
PY

# The machine's own audio (none here): at most one calm line, nothing from the sound libraries.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen \
    timeout 60 "$tarvok" --screenshot "$out/none.png" --frames 5 --profile :memory: \
    --assets "$src/assets" >"$out/none.log" 2>&1 || { cat "$out/none.log"; exit 1; }
if grep -v -e '^{"screenshot"' -e 'playing silent' "$out/none.log" | grep -qi -e alsa -e error -e sound; then
    echo "sound test: alarming output without a device:"
    cat "$out/none.log"
    exit 1
fi
