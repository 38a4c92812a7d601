#!/usr/bin/env bash
# Recording, playback and the screenshot key in the real window under a virtual X server: a
# session played with real key events and recorded replays to the very picture the window showed
# before it was closed; a committed scenario played in the window ends in the picture of its
# --shot, with the player's keys shut out until it ends; a recording cut off by a kill replays to
# its last tick; F12 writes the picture into the pictures folder and never reaches the form.
# Usage: session_test.sh PROGRAM REPLAY ASSETS SCENARIO
#   game: the full session (hold, several keys at once, a climb, then a kill after a playback);
#   pedrow: the same with walking only.
set -euo pipefail
program=$1 replay=$2 assets=$3 scenario=$4
name=$(basename "$program")
. "$(dirname "$0")/xvfb_lib.sh"
run_under_xvfb 1280x800 "$0" "$@"
make_scratch
program_log=$work/err

cd "$assets"
mkdir -p "$work/config" "$work/pictures"
echo "XDG_PICTURES_DIR=\"$work/pictures\"" >"$work/config/user-dirs.dirs"
export XDG_CONFIG_HOME=$work/config


# wait_for TEXT: until the program has said TEXT on stderr.
wait_for() {
    for _ in $(seq 300); do
        grep -q "$1" "$work/err" && return 0
        sleep 0.1
    done
    fail "the program never said '$1'"
}

# screenshot: F12, and the file it wrote, as $shot.
screenshot() {
    local before
    before=$(grep -c "Screenshot saved" "$work/err" || true)
    xdotool key F12
    for _ in $(seq 50); do
        [ "$(grep -c "Screenshot saved" "$work/err" || true)" -gt "$before" ] && break
        sleep 0.1
    done
    shot=$(grep "Screenshot saved: " "$work/err" | tail -1 | sed 's/^Screenshot saved: //')
    [ -f "$shot" ] || fail "F12 wrote no picture"
    case "$shot" in "$work/pictures/"*) ;; *) fail "F12 wrote $shot, not into the pictures folder" ;; esac
    [ "$(identify -format '%wx%h' "$shot")" = 835x480 ] || fail "the screenshot is not 835x480"
}

# 1. A recorded session with real keys, closed after a screenshot: the replay of the recording
#    ends in that picture. (game: a hold into the crate's wall, the climb onto it, several keys
#    at once on top; pedrow: a walk with a second key pressed and released while it goes on.)
start --record "$work/played.script"
hold d 1.4
if [ "$name" = game ]; then
    hold e 0.6
    xdotool keydown d
    sleep 0.3
    xdotool keydown a keydown s
    sleep 0.3
    xdotool keyup s keyup a keyup d
else
    xdotool keydown d
    sleep 0.5
    xdotool keydown a
    sleep 0.3
    xdotool keyup a
    sleep 0.3
    xdotool keyup d
fi
sleep 1.2  # every fall and frame settled: the picture no longer changes
screenshot
import -window "$window" "$work/window.png"
first_shot=$shot
screenshot  # a second one in the same second gets a name of its own
[ "$shot" != "$first_shot" ] || fail "a second screenshot overwrote the first"
close

head -1 "$work/played.script" | grep -q "^# [^ ]*${name}[^ ]* [0-9][^ ]*, recorded " ||
    fail "no header naming $name and its version: $(head -1 "$work/played.script")"
grep -q '^press 123$\|^release 123$' "$work/played.script" && fail "F12 reached the form"
grep -A1 '^press D$' "$work/played.script" | grep -q '^press D$' || fail "no auto-repeat of a held key was recorded"
"$replay" "$work/played.script" --shot "$work/played.png" >"$work/played.jsonl"
expect_same "$work/window.png" "$work/played.png"
expect_same "$first_shot" "$work/played.png"
if [ "$name" = game ]; then
    grep -q '"heroState":4' "$work/played.jsonl" || fail "the session has no climb"
fi

# 2. The committed scenario played in the window, recorded, with the player's keys pressed while
#    it plays: it ends in the picture of its --shot, and the recording starts with exactly the
#    scenario. Then the keyboard is the player's: in game a real F kills the enemy.
"$replay" "$scenario" --shot "$work/scenario.png" >"$work/scenario.jsonl"
start --playback "$scenario" --record "$work/continued.script"
for key in w d a s q; do
    xdotool key "$key"
    sleep 0.2
done
wait_for "to its end"
sleep 0.3
import -window "$window" "$work/played_back.png"
expect_same "$work/played_back.png" "$work/scenario.png"
if [ "$name" = game ]; then
    hold f 0.8
else
    hold d 0.5
fi
sleep 1.2
import -window "$window" "$work/after.png"
close
"$replay" "$work/continued.script" --shot "$work/continued.png" >"$work/continued.jsonl"
head -n "$(wc -l <"$work/scenario.jsonl")" "$work/continued.jsonl" | cmp -s - "$work/scenario.jsonl" ||
    fail "the recording of a playback does not start with the scenario"
expect_same "$work/after.png" "$work/continued.png"
if [ "$name" = game ]; then
    tail -1 "$work/continued.jsonl" | grep -q '"mercState":1' || fail "F after the playback did not kill"
fi

# 3. A recording cut off by a kill: it replays to its last tick, here the picture the window
#    showed while the hero stood still before the kill.
start --record "$work/cut.script"
hold d 0.8
sleep 1.2
import -window "$window" "$work/before_kill.png"
sleep 0.35
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
[ "$(tail -c1 "$work/cut.script" | od -An -c | tr -d ' ')" = '\n' ] || fail "the cut recording ends in a broken line"
"$replay" "$work/cut.script" --shot "$work/cut.png" >"$work/cut.jsonl" || fail "the cut recording does not replay"
expect_same "$work/before_kill.png" "$work/cut.png"

echo "recorded sessions replay to the window's picture; playback ends in the scenario's picture; F12 writes it"
