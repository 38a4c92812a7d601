#!/usr/bin/env bash
# Watching a recording in the real window under a virtual X server, and taking it over: played
# back, paused, gone back, taken over with Enter, walked on and closed, the new recording
# replays to the window's last picture, and its first part is the old recording's first part
# (what the replay tool's --cut-at makes). And a session at --speed 50 ticks five times a second
# at most and records a script like any other, which replays to the window's last picture.
# Usage: watch_test.sh PROGRAM REPLAY ASSETS
set -euo pipefail
program=$1 replay=$2 assets=$3
. "$(dirname "$0")/xvfb_lib.sh"
run_under_xvfb 1280x800 "$0" "$@"
make_scratch
program_log=$work/err

cd "$assets"

# ticks SCRIPT: the script's events one a line, each tick alone ("tick 3" as three "tick"),
# comments and blank lines left out.
ticks() {
    awk '!/^#/ && NF { if ($1 == "tick") { n = NF > 1 ? $2 : 1; for (i = 0; i < n; ++i) print "tick" } else print }' "$1"
}

# The recording to watch: a walk right, then left.
start --record "$work/walk.script"
hold d 2
hold a 1
sleep 0.3
close
total=$(ticks "$work/walk.script" | grep -c '^tick$')
[ "$total" -gt 20 ] || fail "the walk recorded only $total ticks"

# Watched: paused after two seconds, gone back about ten ticks, taken over, walked on, closed.
start --playback "$work/walk.script" --record "$work/taken.script"
sleep 2
xdotool key space
sleep 0.3
hold Left 1  # about ten ticks back
sleep 0.2
xdotool key Return
sleep 0.2
hold d 1
sleep 0.5
import -window "$window" "$work/taken.png"
close
"$replay" "$work/taken.script" --shot "$work/taken_replayed.png" >/dev/null
expect_same "$work/taken.png" "$work/taken_replayed.png"

# The first part: the old recording cut where it was taken over, event for event.
ticks "$work/taken.script" >"$work/taken.events"
found=
for k in $(seq "$total" -1 1); do
    "$replay" "$work/walk.script" --cut-at "$k" >"$work/cut.script"
    ticks "$work/cut.script" >"$work/cut.events"
    if [ "$(head -n "$(wc -l <"$work/cut.events")" "$work/taken.events")" = "$(cat "$work/cut.events")" ]; then
        found=$k
        break
    fi
done
[ -n "$found" ] || fail "the new recording does not start with the old one's first part"
[ "$found" -lt "$total" ] || fail "the take-over kept the whole old recording ($found of $total ticks)"
grep -q '^press D$' <(tail -n +"$(($(wc -l <"$work/cut.events") + 1))" "$work/taken.events") ||
    fail "the walk after the take-over is not in the new recording"

# At half the pace: never more than five ticks a second (a busy machine may give fewer, never
# more), and a script like any other, replaying to the window's last picture.
began=$(date +%s%N)
start --speed 50 --record "$work/slow.script"
hold d 1.5
sleep 0.3
import -window "$window" "$work/slow.png"
close
elapsed_ms=$((($(date +%s%N) - began) / 1000000))
slow_ticks=$(ticks "$work/slow.script" | grep -c '^tick$' || true)
[ "$slow_ticks" -le $((elapsed_ms / 200 + 1)) ] ||
    fail "--speed 50 made $slow_ticks ticks in $elapsed_ms ms: more than five a second"
grep -q '^press D$' "$work/slow.script" || fail "--speed 50 recorded no walk"
"$replay" "$work/slow.script" --shot "$work/slow_replayed.png" >/dev/null
expect_same "$work/slow.png" "$work/slow_replayed.png"
