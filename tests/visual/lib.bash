# Shared by the visual tests: runs tarvok with what a screenshot needs.
# The GL driver and the session bus library keep a few allocations until exit; a sanitizer
# build would report them as leaks of ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# python3 reads the PNG; without it the checks cannot run.
require_python() {
    if ! command -v python3 >/dev/null; then
        echo "visual test: python3 is needed to read the screenshot" >&2
        exit 1
    fi
}

# Sets `run` to the command prefix that opens a window: under Xvfb with the given screen, or
# through SDL's offscreen driver where Xvfb is missing. Usage: window_runner <seconds> [screen]
window_runner() {
    run=(timeout "$1")
    if command -v xvfb-run >/dev/null; then
        run+=(xvfb-run -a -s "-screen 0 ${2:-720x1280x24}")
    else
        echo "xvfb-run is missing: using SDL's offscreen driver"
        export SDL_VIDEODRIVER=offscreen
    fi
}
