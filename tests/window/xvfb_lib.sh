# tests/window/xvfb_lib.sh: what the real-window tests share: their own virtual X server, a scratch
# folder cleaned up at exit, the search for a window by its caption and picture comparisons.
# Sourced, not run, by each test after `set -euo pipefail`:
#   . "$(dirname "$0")/xvfb_lib.sh"
#   run_under_xvfb 1280x800 "$0" "$@"   # from here on, under the virtual X server
#   make_scratch                        # $work, removed at exit with every program left running
# shellcheck shell=bash

# run_under_xvfb WIDTHxHEIGHT SCRIPT ARGS...: on the first run, runs the script again under a
# virtual X server of that size in place of this shell; in that second run, returns at once.
# Nothing that needs cleaning up may be made before: the first shell never reaches its EXIT trap.
run_under_xvfb() {
    local size=$1
    shift
    [ -n "${XVFB_TEST_INNER:-}" ] && return 0
    # A display number of our own choosing: several test runs may share the machine.
    # -noreset: the server would otherwise reset as its last client leaves, and a program
    # started right after a short-lived client (xwininfo, xdotool) would be turned away.
    exec env XVFB_TEST_INNER=1 xvfb-run -a -n $((200 + RANDOM % 500)) -s "-screen 0 ${size}x24 -noreset" "$@"
}

# make_scratch: a fresh folder as $work. At exit, whatever the test started in the background and
# is still running is killed, and the folder removed.
make_scratch() {
    work=$(mktemp -d)
    trap cleanup_scratch EXIT
}

cleanup_scratch() {
    local p
    for p in $(jobs -p); do
        kill -KILL "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$work"
}

# The file a test names in $program_log (the program's output) is shown with every failure.
program_log=

# fail MESSAGE...: says why on stderr, with the program's output if any, and ends the test.
fail() {
    echo "$*" >&2
    if [ -n "$program_log" ] && [ -s "$program_log" ]; then sed 's/^/  program: /' "$program_log" >&2; fi
    exit 1
}

# close: the close request to the program started as $pid; it must end with status 0.
close() {
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" = 0 ] || fail "exit status $status after a close request"
}

# start ARGS...: $program in the background with ARGS, its stderr in $work/err, its window
# (captioned Game) focused; $pid and $window name them.
start() {
    : >"$work/err"
    "$program" "$@" 2>"$work/err" &
    pid=$!
    window=$(find_window Game "$pid") || fail "no window from $(basename "$program") $*"
    xdotool windowfocus --sync "$window"
    sleep 0.2
}

# hold KEY SECONDS: pressed, held (the keyboard repeats it), released.
hold() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# find_window CAPTION [PID]: prints the id of the shown window captioned exactly CAPTION (of the
# process PID, if given), waiting up to 20 s for it. SDL may replace its first window while it
# sets up the renderer, so a search can meet a window that is going away: search again until one
# is shown, then take the one shown last, once things have settled.
find_window() {
    local caption=$1 id='' search=(xdotool search --onlyvisible)
    [ -n "${2:-}" ] && search+=(--pid "$2")
    search+=(--name "^$caption\$")
    for _ in $(seq 100); do
        id=$("${search[@]}" 2>/dev/null | tail -1) || true
        [ -n "$id" ] && break
        sleep 0.2
    done
    [ -n "$id" ] || fail "no window captioned $caption appeared"
    sleep 0.5
    id=$("${search[@]}" 2>/dev/null | tail -1) || true
    [ -n "$id" ] || fail "the window captioned $caption went away"
    echo "$id"
}

# pixels_differing A B: how many pixels of the two pictures differ (compare's complaint instead
# when their sizes differ).
pixels_differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

# same_picture A B: true when the two pictures are identical, pixel for pixel.
same_picture() {
    [ "$(pixels_differing "$1" "$2")" = 0 ]
}

# expect_same A B: fails the test unless the two pictures are identical.
expect_same() {
    local diff
    diff=$(pixels_differing "$1" "$2")
    [ "$diff" = 0 ] || fail "$(basename "$1") and $(basename "$2") differ in $diff pixels"
}

# matches_any PICTURE OTHERS...: true when the picture equals one of the others.
matches_any() {
    local picture=$1 other
    shift
    for other in "$@"; do
        same_picture "$picture" "$other" && return 0
    done
    return 1
}
