#!/usr/bin/env bash
# The real window under a virtual X server: it shows the very picture the headless replay
# draws, keys reach the game, and a close request ends the program with status 0.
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

# Hold D for a few ticks: the hero walks, so the picture changes.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool keydown --window "$window" d
sleep 0.6
xdotool keyup --window "$window" d
sleep 0.3
import -window "$window" "$work/walked.png"
moved=$(compare -metric AE "$work/walked.png" "$work/replay.png" "$work/diff2.png" 2>&1 || true)
if [ "$moved" = "0" ]; then
    echo "holding D changed nothing on screen" >&2
    exit 1
fi

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
if [ "$status" != 0 ]; then
    echo "exit status $status after a close request" >&2
    cat "$work/out" >&2
    exit 1
fi
echo "window matches the replay picture; keys move the hero; exit 0"
