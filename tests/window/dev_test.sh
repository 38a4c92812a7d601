#!/usr/bin/env bash
# --dev in the real window under a virtual X server: a session paused at once and stepped with
# '.', recorded, replays to the window's picture; a bitmap replaced while the game runs shows
# without the world moving (the window equals the replay of the same moment with the new
# bitmap); a damaged one keeps the old picture and says why, and the next good one is taken; the
# block-map view (F3) equals the replay's --dev-view picture of the same moment. A bitmap broken
# many times over gives one box, closed by one Enter; the data folder replaced by a fresh copy is
# watched again; D held while a box opens and let go under it leaves the hero standing once the
# box is closed, and the recording replays to the window's picture.
# Usage: dev_test.sh PROGRAM REPLAY ASSETS
set -euo pipefail
program=$(realpath "$1") replay=$(realpath "$2") assets=$(realpath "$3")
. "$(dirname "$0")/xvfb_lib.sh"
run_under_xvfb 1280x800 "$0" "$@"
make_scratch
program_log=$work/out

cp -r "$assets" "$work/data"
shown=Part1_2.bmp  # the level picture, in view from the start
cp "$work/data/$shown" "$work/original.bmp"
convert "$work/original.bmp" -negate "BMP3:$work/negated.bmp"
head -c 200 "$work/original.bmp" >"$work/damaged.bmp"

"$program" --dev --data "$work/data" --record "$work/session.script" >"$work/out" 2>&1 &
pid=$!
window=$(find_window Game "$pid")
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" Pause
for _ in 1 2 3; do
    xdotool key --window "$window" period
    sleep 0.1
done
sleep 0.3

# The replay's picture of the recorded session so far, in the scratch data folder as it is now.
replay_shot() {
    cp "$work/session.script" "$work/now.script"
    (cd "$work/data" && "$replay" "$work/now.script" --shot "$1" "${@:2}" >/dev/null)
}

# wait_for_picture EXPECTED WHAT: polls the window until it shows EXPECTED (10 s at most).
wait_for_picture() {
    for _ in $(seq 50); do
        import -window "$window" "$work/window.png"
        same_picture "$work/window.png" "$1" && return 0
        sleep 0.2
    done
    fail "$2: the window still differs from the replay in $(pixels_differing "$work/window.png" "$1") pixels"
}

# Paused, then stepped: the session holds ticks and no key (Pause and '.' are the window's own).
grep -q '^tick' "$work/session.script" || fail "the stepped session recorded no tick"
grep -q '^press' "$work/session.script" && fail "a developer key reached the form: $(grep '^press' "$work/session.script")"
replay_shot "$work/stepped.png"
wait_for_picture "$work/stepped.png" "after Pause and three steps"
cp "$work/window.png" "$work/before.png"

# A new bitmap, moved in whole: the window shows it with the world where it was.
cp "$work/negated.bmp" "$work/data/.new.bmp" && mv "$work/data/.new.bmp" "$work/data/$shown"
replay_shot "$work/negated.png"
same_picture "$work/negated.png" "$work/before.png" && fail "the replaced bitmap changes nothing in the replay"
wait_for_picture "$work/negated.png" "after replacing $shown"

# A damaged one: the old picture stays, the reason is shown; Enter closes the box.
cp "$work/damaged.bmp" "$work/data/.new.bmp" && mv "$work/data/.new.bmp" "$work/data/$shown"
for _ in $(seq 50); do
    grep -q "$shown was not reloaded" "$work/out" && break
    sleep 0.2
done
grep -q "$shown was not reloaded" "$work/out" || fail "no message for the damaged $shown"
import -window "$window" "$work/window.png"
same_picture "$work/window.png" "$work/negated.png" && fail "no error box over the window for the damaged $shown"
xdotool key --window "$window" Return
wait_for_picture "$work/negated.png" "after the damaged $shown (the old picture must stay)"

# The next good write is taken.
cp "$work/original.bmp" "$work/data/.new.bmp" && mv "$work/data/.new.bmp" "$work/data/$shown"
wait_for_picture "$work/stepped.png" "after putting $shown back"

# F3: the block map and the status line, as the replay draws them for the same moment; two
# more steps so the marks of the last tick's reads are there too.
xdotool key --window "$window" period
xdotool key --window "$window" period
xdotool key --window "$window" F3
sleep 0.3
replay_shot "$work/view.png" --dev-view
same_picture "$work/view.png" "$work/stepped.png" && fail "--dev-view changes nothing in the replay"
wait_for_picture "$work/view.png" "the block-map view"

xdotool key --window "$window" F3

# put_in FILE: FILE moved in whole as the shown bitmap.
put_in() { cp "$1" "$work/data/.new.bmp" && mv "$work/data/.new.bmp" "$work/data/$shown"; }

# wait_for_log COUNT PATTERN: waits (10 s at most) until the output holds COUNT lines matching PATTERN.
wait_for_log() {
    for _ in $(seq 50); do
        [ "$(grep -c "$2" "$work/out")" -ge "$1" ] && return 0
        sleep 0.2
    done
    fail "no \"$2\" in the output (wanted $1 such lines)"
}

# Written half-way over and over, then written with a reason of its own: once that last reason is
# out, every write before it has been seen. One Enter closes the one box.
for _ in $(seq 40); do
    cp "$work/damaged.bmp" "$work/data/$shown"
    sleep 0.02
done
{ head -c 14 "$work/original.bmp"; printf '\007\000\000\000'; head -c 30 "$work/original.bmp" | tail -c 12; } >"$work/odd.bmp"
cp "$work/odd.bmp" "$work/data/$shown"
wait_for_log 1 "$shown was not reloaded: .*unknown header size 7"
put_in "$work/original.bmp"
xdotool key --window "$window" Return
replay_shot "$work/now.png"
wait_for_picture "$work/now.png" "one Enter after $shown was broken 41 times (a box still open?)"

# The data folder moved away and a fresh copy put in its place: watched again, and a change to
# the copy shows.
mv "$work/data" "$work/data.gone"
cp -r "$work/data.gone" "$work/data"
wait_for_log 1 "watching .*/data again"
put_in "$work/negated.bmp"
replay_shot "$work/now.png"
wait_for_picture "$work/now.png" "after replacing $shown in the fresh copy of the data"
put_in "$work/original.bmp"

# D held, the game running; a broken bitmap opens a box; D let go under it, the box closed: the
# form heard the release, so the hero stands, and the recording replays to the window's picture.
xdotool key --window "$window" Pause
xdotool keydown --window "$window" d
sleep 0.3
before=$(grep -c "was not reloaded" "$work/out" || true)
cp "$work/damaged.bmp" "$work/data/$shown"
wait_for_log $((before + 1)) "was not reloaded"
xdotool keyup --window "$window" d
sleep 0.3
xdotool key --window "$window" Return
sleep 0.5
xdotool key --window "$window" Pause
put_in "$work/original.bmp"
sleep 0.3
last_d=$(grep -E '^(press|release) D$' "$work/session.script" | tail -1)
[ "$last_d" = "release D" ] || fail "the release of D under the box never reached the form (last: $last_d)"
cp "$work/session.script" "$work/now.script"
xs=$(cd "$work/data" && "$replay" "$work/now.script" | grep '"event":"tick"' | tail -5 | grep -o '"heroX":[-0-9]*' | sort -u)
[ -n "$xs" ] || fail "the replay of the session printed no ticks"
[ "$(echo "$xs" | wc -l)" = 1 ] || fail "the hero walks on after D was let go: ${xs//$'\n'/ }"
replay_shot "$work/now.png"
wait_for_picture "$work/now.png" "after D was let go under a box"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "exit status $status after a close request"
echo "stepped session, live reload (new, damaged, good again, broken over and over, folder replaced)," \
    "the block-map view and a key let go under a box match the replay"
