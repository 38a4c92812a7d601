#!/usr/bin/env bash
# --practice in the real window under a virtual X server: after a walk, Backspace held long
# enough goes back to the first picture; F6 marks a moment and F7 after another walk returns to
# its picture; the recording, practice lines and all, replays to the window's last picture.
# Then with a controls file: D toggled walks from one tap to the next, and R bound to Backspace
# goes back as Backspace does. Last, the window closed while Backspace is still held: the
# recording ends where the window ended, its going back written.
# Usage: practice_test.sh PROGRAM REPLAY ASSETS
set -euo pipefail
program=$1 replay=$2 assets=$3
. "$(dirname "$0")/xvfb_lib.sh"
run_under_xvfb 1280x800 "$0" "$@"
make_scratch

cd "$assets"
: >"$work/empty.script"
"$replay" "$work/empty.script" --shot "$work/first.png" >/dev/null

start --practice --record "$work/practice.script"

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
# The final timeline: a plain script, no practice line, that ends in the same picture.
"$replay" "$work/practice.script" --final-timeline >"$work/final.script"
grep -q '^\(rewind\|savepoint\|return\)' "$work/final.script" && fail "a practice line in the final timeline"
"$replay" "$work/final.script" --shot "$work/final.png" >/dev/null
expect_same "$work/returned.png" "$work/final.png"

# A tap latches D and the next lets it go: the recording has the walk with its repeats, and one
# release at the second tap. R, bound to Backspace, then goes back to the first picture.
printf 'toggle D\nkey R = Backspace\n' >"$work/controls"
start --practice --controls "$work/controls" --record "$work/bound.script"
program_log=$work/err
xdotool key d
sleep 2
xdotool key d
sleep 0.5
import -window "$window" "$work/walked.png"
same_picture "$work/walked.png" "$work/first.png" && fail "a tap on the toggled D did not walk"
hold r 5
sleep 0.5
import -window "$window" "$work/bound_back.png"
expect_same "$work/bound_back.png" "$work/first.png"
close
[ ! -s "$work/err" ] || fail "warnings from the controls file"
presses=$(grep -c '^press D$' "$work/bound.script" || true)
[ "$presses" -gt 10 ] || fail "the latched D made $presses presses, no repeats"
[ "$(grep -c '^release D$' "$work/bound.script")" = 1 ] || fail "the latched D was not released once"
grep -q '^rewind [0-9]*$' "$work/bound.script" || fail "R bound to Backspace made no rewind line"
grep -q '^press 8$\|^press R$' "$work/bound.script" && fail "R or Backspace reached the form"
"$replay" "$work/bound.script" --shot "$work/bound_replayed.png" >/dev/null
expect_same "$work/bound_back.png" "$work/bound_replayed.png"

# Closed while going back: the recording's last line is the rewind, and it replays to the last
# picture the window showed (back at the start, where going back stops).
start --practice --record "$work/closed.script"
hold d 1
sleep 0.3
xdotool keydown BackSpace
sleep 3
import -window "$window" "$work/closing.png"
expect_same "$work/closing.png" "$work/first.png"
close
xdotool keyup BackSpace
tail -n 1 "$work/closed.script" | grep -q '^rewind [0-9]*$' || fail "closed while going back: no rewind line at the end"
"$replay" "$work/closed.script" --shot "$work/closed_replayed.png" >/dev/null
expect_same "$work/closing.png" "$work/closed_replayed.png"
