#!/usr/bin/env bash
# A gamepad plugged into the running game, in the real window under a virtual X server: a virtual
# game controller made inside the game's process (virtual_pad.cpp, by LD_PRELOAD) after the
# first picture. Holding its d-pad right walks the hero, and the session, recorded, replays to
# the window's picture; the left stick holds D from past the press threshold until it is back
# under the release threshold, resting in between without a release; pulling the pad out, or the
# window losing the focus, while the d-pad is held releases D, and the pad walks again once
# plugged in again or back in the focus.
# Usage: pad_test.sh PROGRAM REPLAY ASSETS VIRTUAL_PAD_LIBRARY
# With PAD_TEST_PICTURES set to a folder, the window's picture after the d-pad walk and the
# replay's are kept there as pad-walked.png and pad-replayed.png.
set -euo pipefail
program=$(realpath "$1") replay=$(realpath "$2") assets=$(realpath "$3") pad_library=$(realpath "$4")
. "$(dirname "$0")/xvfb_lib.sh"
run_under_xvfb 1280x800 "$0" "$@"
make_scratch
program_log=$work/err

cd "$assets"
# No controls file of the player's: the default layout (d-pad and left stick right = D).
mkdir -p "$work/config"
export XDG_CONFIG_HOME=$work/config

# start NAME: the game with the pad library, recording to $work/NAME.script, its window focused
# (SDL passes a pad's presses only to a program with the focus). Commands for the pad go to
# $work/NAME.pad, the pad's log of what it applied to $work/NAME.pad.log.
start() {
    session=$work/$1
    : >"$work/err" && : >"$session.pad" && : >"$session.pad.log"
    env LD_PRELOAD="$pad_library" VIRTUAL_PAD_COMMANDS="$session.pad" VIRTUAL_PAD_LOG="$session.pad.log" \
        "$program" --record "$session.script" 2>"$work/err" &
    pid=$!
    window=$(find_window Game "$pid")
    xdotool windowfocus --sync "$window"
    wait_for_ticks 5
}


# pad COMMAND...: hands the pad one command and waits until the game's process has applied it.
pad() {
    local count
    count=$(($(wc -l <"$session.pad.log") + 1))
    echo "$*" >>"$session.pad"
    for _ in $(seq 100); do
        [ "$(wc -l <"$session.pad.log")" -ge "$count" ] && break
        sleep 0.1
    done
    local said
    said=$(sed -n "${count}p" "$session.pad.log")
    [ "$said" = "$*: ok" ] || fail "the pad did not take '$*': ${said:-no answer}"
}

# ticks: how many ticks the recording holds so far.
ticks() {
    if [ -f "$session.script" ]; then
        awk '$1 == "tick" { n += ($2 == "" ? 1 : $2) } END { print n + 0 }' "$session.script"
    else
        echo 0  # made with the first event
    fi
}

# wait_for_ticks N: until N more ticks have passed (a tick goes in the recording once the form
# has had it, so every event before it has been handled).
wait_for_ticks() {
    local until=$(($(ticks) + $1))
    for _ in $(seq 200); do
        [ "$(ticks)" -ge "$until" ] && return 0
        sleep 0.05
    done
    fail "the game stopped ticking"
}

# count LINE: how many lines of the recording are exactly LINE.
count() {
    grep -cx "$1" "$session.script" || true
}

# wait_for_count LINE N: until the recording holds N lines LINE.
wait_for_count() {
    for _ in $(seq 100); do
        [ "$(count "$1")" -ge "$2" ] && return 0
        sleep 0.05
    done
    fail "the recording never got $2 '$1' (it has $(count "$1"))"
}

# d_events: the recording's presses and releases of D, in order, on one line.
d_events() {
    grep -x 'press D\|release D' "$session.script" | tr '\n' ' ' | sed 's/ $//'
}

# expect_walk WHAT: D pressed once, repeated while held, released once: "press D" twice or more,
# then one "release D" at the end, and no other key.
expect_walk() {
    local events presses
    events=$(d_events)
    presses=$(count 'press D')
    [[ "$events" =~ ^(press\ D\ )+release\ D$ ]] || fail "$1: D was not one hold: $events"
    [ "$presses" -ge 2 ] || fail "$1: D held by the pad did not repeat"
    local others
    others=$(grep -E '^(press|release) ' "$session.script" | grep -vx 'press D\|release D' || true)
    [ -z "$others" ] || fail "$1: other keys reached the form: $others"
}

# settle_and_compare: once every step has settled, the window's picture equals the replay's of
# the whole recording, as $work/window.png and $work/replayed.png; the replay's trace goes to
# $work/trace.jsonl.
settle_and_compare() {
    sleep 1.2  # every fall and frame settled: the picture no longer changes
    import -window "$window" "$work/window.png"
    close
    "$replay" "$session.script" --shot "$work/replayed.png" >"$work/trace.jsonl" || fail "the recording does not replay"
    expect_same "$work/window.png" "$work/replayed.png"
}

# hero_x: where the replay's trace leaves the hero.
hero_x() {
    tail -1 "$work/trace.jsonl" | sed -n 's/.*"heroX":\([-0-9]*\).*/\1/p'
}

# expect_no_more_presses WHY: after a release, twenty ticks bring no new press of D. Sets
# $released to the presses counted so far.
expect_no_more_presses() {
    released=$(count 'press D')
    wait_for_ticks 20
    [ "$(count 'press D')" = "$released" ] || fail "$1"
}

# walk_again WHAT: a new press of the d-pad walks again after D came up: the recording then
# holds two walks, and it replays to the window.
walk_again() {
    pad press dpright
    wait_for_count 'press D' $((released + 1))
    pad release dpright
    wait_for_count 'release D' 2
    settle_and_compare
    [[ "$(d_events)" =~ ^(press\ D\ )+release\ D\ (press\ D\ )+release\ D$ ]] || fail "$1: $(d_events)"
}

# 1. The d-pad: plugged in after the first picture, held right for a while, let go. The hero
#    walked, and the recording replays to the window's picture.
start dpad
import -window "$window" "$work/first.png"
pad attach
wait_for_ticks 3
[ "$(d_events)" = "" ] || fail "plugging the pad in pressed D: $(d_events)"
pad press dpright
wait_for_count 'press D' 1
sleep 1.4
pad release dpright
wait_for_count 'release D' 1
settle_and_compare
expect_walk "d-pad right"
start_x=$(head -1 "$work/trace.jsonl" | sed -n 's/.*"heroX":\([-0-9]*\).*/\1/p')
[ "$(hero_x)" -gt "$start_x" ] || fail "the hero did not walk right: x $start_x, then $(hero_x)"
same_picture "$work/window.png" "$work/first.png" && fail "the window after the walk equals the first picture"
if [ -n "${PAD_TEST_PICTURES:-}" ]; then
    mkdir -p "$PAD_TEST_PICTURES"
    cp "$work/window.png" "$PAD_TEST_PICTURES/pad-walked.png"
    cp "$work/replayed.png" "$PAD_TEST_PICTURES/pad-replayed.png"
fi

# 2. The left stick: under the press threshold from rest it presses nothing; past it, D; back
#    to a value between the two thresholds, D stays held and goes on repeating; only back at
#    rest is D released.
start stick
pad attach
pad axis leftx 14000
wait_for_ticks 5
[ "$(d_events)" = "" ] || fail "the stick under the press threshold pressed D"
pad axis leftx 20000
wait_for_count 'press D' 3  # the first press, then repeats
pad axis leftx 14000
held=$(count 'press D')
for _ in $(seq 100); do
    [ "$(count 'release D')" = 0 ] || fail "the stick resting between the thresholds released D: $(d_events)"
    [ "$(count 'press D')" -ge $((held + 3)) ] && break
    sleep 0.05
done
[ "$(count 'press D')" -ge $((held + 3)) ] || fail "D stopped repeating with the stick between the thresholds"
pad axis leftx 0
wait_for_count 'release D' 1
settle_and_compare
expect_walk "the stick right"
[ "$(hero_x)" -gt "$start_x" ] || fail "the stick did not walk the hero right: x $start_x, then $(hero_x)"

# 3. Pulled out while the d-pad is held: D comes up, and nothing repeats it after. Plugged in
#    again, the new pad walks again.
start unplug
pad attach
pad press dpright
wait_for_count 'press D' 2
pad detach
wait_for_count 'release D' 1
expect_no_more_presses "D went on repeating after the pad was pulled out"
[[ "$(d_events)" =~ ^(press\ D\ )+release\ D$ ]] || fail "pulling the pad out: $(d_events)"
pad attach
walk_again "the pad plugged in again"

# 4. The window losing the focus while the d-pad is held: D comes up although the button is
#    still down (SDL tells of no release then), and nothing repeats it after; once the window
#    has the focus back, a new press walks again.
start focus
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
pad attach
pad press dpright
wait_for_count 'press D' 2
xdotool windowfocus --sync "$root"
wait_for_count 'release D' 1
expect_no_more_presses "D went on repeating after the window lost the focus"
pad release dpright
xdotool windowfocus --sync "$window"
walk_again "focus lost and back"

echo "the pad's d-pad and stick walk the hero; pulling it out or leaving the window releases D; the recordings replay to the window"
