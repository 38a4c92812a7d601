#!/usr/bin/env bash
# The real window under a virtual X server: it shows the very picture the headless replay
# draws, at start and at rest after a walk (and, in the level, a climb), keys reach the game,
# and a close request ends the program with status 0.
# Usage: window_test.sh PROGRAM REPLAY ASSETS [START_DIR]
# The program starts in START_DIR (default ASSETS) and finds its bitmaps itself; the replay
# always runs in ASSETS.
set -euo pipefail
program=$1 replay=$2 assets=$3 start=${4:-$3}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

if [ -z "${WINDOW_TEST_INNER:-}" ]; then
    exec env WINDOW_TEST_INNER=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

cd "$start"
"$program" >"$work/out" 2>&1 &
pid=$!
cd "$assets"
# SDL may replace its first window while it sets up the renderer, so a search can meet a
# window that is going away: search again until one is shown, then take the one shown last.
window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Game$' 2>/dev/null | tail -1) || true
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "no window captioned Game appeared" >&2; cat "$work/out" >&2; exit 1; }
sleep 0.5
window=$(xdotool search --onlyvisible --name '^Game$' | tail -1)
import -window "$window" "$work/window.png"
: >"$work/empty.script"
"$replay" "$work/empty.script" --shot "$work/replay.png" >/dev/null
diff=$(compare -metric AE "$work/window.png" "$work/replay.png" "$work/diff.png" 2>&1 || true)
if [ "$diff" != "0" ]; then
    echo "window and replay pictures differ in $diff pixels" >&2
    exit 1
fi

# True when the picture equals one of the others, pixel for pixel.
matches_any() {
    local picture=$1 shot
    shift
    for shot in "$@"; do
        [ "$(compare -metric AE "$picture" "$shot" null: 2>&1 || true)" = "0" ] && return 0
    done
    return 1
}

# The replay's picture at rest after each script that `script_for N` prints, N = FIRST..LAST:
# the window's ticks follow the wall clock, so how many fell within a key hold is not exact.
rest_shots() {
    local name=$1 first=$2 last=$3 n
    for n in $(seq "$first" "$last"); do
        script_for "$n" >"$work/$name-$n.script"
        "$replay" "$work/$name-$n.script" --shot "$work/$name-$n.png" >/dev/null
        echo "$work/$name-$n.png"
    done
}

# Hold D for a few ticks: the hero walks, so the picture changes; once he stands again the
# window shows what the replay shows after that many ticks of walking.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool keydown --window "$window" d
sleep 0.45
xdotool keyup --window "$window" d
sleep 0.6
import -window "$window" "$work/walked.png"
moved=$(compare -metric AE "$work/walked.png" "$work/replay.png" "$work/diff2.png" 2>&1 || true)
if [ "$moved" = "0" ]; then
    echo "holding D changed nothing on screen" >&2
    exit 1
fi
script_for() { printf 'press D\ntick %s\nrelease D\ntick 3\n' "$1"; }
mapfile -t walks < <(rest_shots walk 1 12)
if ! matches_any "$work/walked.png" "${walks[@]}"; then
    echo "after a walk the window matches no replay picture of 1 to 12 ticks of walking" >&2
    exit 1
fi

# The level only: walk to the crate, climb onto it with E, and stand on top.
if [ "$(basename "$program")" = game ]; then
    xdotool keydown --window "$window" d
    sleep 2
    xdotool keyup --window "$window" d
    xdotool keydown --window "$window" e
    sleep 0.7
    xdotool keyup --window "$window" e
    sleep 0.6
    import -window "$window" "$work/climbed.png"
    script_for() { printf 'press D\ntick 20\nrelease D\npress E\ntick %s\nrelease E\ntick 3\n' "$1"; }
    mapfile -t climbs < <(rest_shots climb 1 12)
    if ! matches_any "$work/climbed.png" "${climbs[@]}"; then
        echo "after a climb the window matches no replay picture of the same climb" >&2
        exit 1
    fi
    if matches_any "$work/climbed.png" "$work/walked.png"; then
        echo "the climb changed nothing on screen" >&2
        exit 1
    fi
fi

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
if [ "$status" != 0 ]; then
    echo "exit status $status after a close request" >&2
    cat "$work/out" >&2
    exit 1
fi
echo "window matches the replay pictures at start, after a walk and a climb; exit 0"
