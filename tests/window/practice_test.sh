#!/usr/bin/env bash
# --practice in the real window under a virtual X server: after a walk, Backspace held long
# enough goes back to the first picture; F6 marks a moment and F7 after another walk returns to
# its picture; the recording, practice lines and all, replays to the window's last picture.
# Usage: practice_test.sh PROGRAM REPLAY ASSETS
set -euo pipefail
program=$1 replay=$2 assets=$3
name=$(basename "$program")
. "$(dirname "$0")/xvfb_lib.sh"
run_under_xvfb 1280x800 "$0" "$@"
make_scratch

cd "$assets"
: >"$work/empty.script"
"$replay" "$work/empty.script" --shot "$work/first.png" >/dev/null

"$program" --practice --record "$work/practice.script" 2>"$work/err" &
pid=$!
window=$(find_window Game "$pid") || fail "no window from $name"
xdotool windowfocus --sync "$window"
sleep 0.2

# hold KEY SECONDS: pressed, held, released.
hold() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

hold d 2
sleep 0.5
hold BackSpace 4.5  # about 25 ticks of walking and 5 of standing back, with time to spare
sleep 0.5
import -window "$window" "$work/back.png"
expect_same "$work/back.png" "$work/first.png"

xdotool key F6
sleep 0.3
import -window "$window" "$work/marked.png"
hold d 1
sleep 0.5
xdotool key F7
sleep 0.5
import -window "$window" "$work/returned.png"
expect_same "$work/returned.png" "$work/marked.png"
close

grep -q '^rewind [0-9]*$' "$work/practice.script" || fail "no rewind line in the recording"
grep -q '^savepoint$' "$work/practice.script" || fail "no savepoint line in the recording"
grep -q '^return$' "$work/practice.script" || fail "no return line in the recording"
grep -q '^press 8$\|^press 117$\|^press 118$' "$work/practice.script" && fail "a practice key reached the form"
"$replay" "$work/practice.script" --shot "$work/replayed.png" >/dev/null
expect_same "$work/returned.png" "$work/replayed.png"
