#!/usr/bin/env bash
# The real window under a virtual X server: it shows the very picture the headless replay
# draws, at start and at rest after a walk (and, in the level, a climb), keys reach the game,
# a close request ends the program with status 0, and the session it recorded replays to the
# picture it showed last.
# Usage: window_test.sh PROGRAM REPLAY ASSETS [START_DIR]
# The program starts in START_DIR (default ASSETS) and finds its bitmaps itself; the replay
# always runs in ASSETS. With CLOSE_KEYS set (alt+F4 for the Windows build under Wine, where a
# signal ends a program with 143), the close request is those keys instead of SIGTERM.
set -euo pipefail
program=$1 replay=$2 assets=$3 start=${4:-$3}
. "$(dirname "$0")/xvfb_lib.sh"
run_under_xvfb 1280x800 "$0" "$@"
make_scratch
program_log=$work/out

cd "$start"
"$program" --record "$work/session.script" >"$work/out" 2>&1 &
pid=$!
cd "$assets"
window=$(find_window Game "$pid")
import -window "$window" "$work/window.png"
: >"$work/empty.script"
"$replay" "$work/empty.script" --shot "$work/replay.png" >/dev/null
diff=$(pixels_differing "$work/window.png" "$work/replay.png")
[ "$diff" = 0 ] || fail "window and replay pictures differ in $diff pixels"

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
cp "$work/walked.png" "$work/last.png"
same_picture "$work/walked.png" "$work/replay.png" && fail "holding D changed nothing on screen"
script_for() { printf 'press D\ntick %s\nrelease D\ntick 3\n' "$1"; }
mapfile -t walks < <(rest_shots walk 1 12)
matches_any "$work/walked.png" "${walks[@]}" ||
    fail "after a walk the window matches no replay picture of 1 to 12 ticks of walking"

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
    cp "$work/climbed.png" "$work/last.png"
    script_for() { printf 'press D\ntick 20\nrelease D\npress E\ntick %s\nrelease E\ntick 3\n' "$1"; }
    mapfile -t climbs < <(rest_shots climb 1 12)
    matches_any "$work/climbed.png" "${climbs[@]}" ||
        fail "after a climb the window matches no replay picture of the same climb"
    same_picture "$work/climbed.png" "$work/walked.png" && fail "the climb changed nothing on screen"
fi

if [ -n "${CLOSE_KEYS:-}" ]; then
    xdotool key --window "$window" "$CLOSE_KEYS"
else
    kill -TERM "$pid"
fi
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "exit status $status after a close request"

# The session the window recorded, played by the headless replay, ends in the window's picture.
"$replay" "$work/session.script" --shot "$work/recorded.png" >/dev/null ||
    fail "the replay refused the window's recording"
expect_same "$work/recorded.png" "$work/last.png"
echo "window matches the replay pictures at start, after a walk and a climb; exit 0; its recording replays to its picture"
