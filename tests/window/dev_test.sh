#!/usr/bin/env bash
# --dev in the real window under a virtual X server: a session paused at once and stepped with
# '.', recorded, replays to the window's picture; a bitmap replaced while the game runs shows
# without the world moving (the window equals the replay of the same moment with the new
# bitmap); a damaged one keeps the old picture and says why, and the next good one is taken; the
# block-map view (F3) equals the replay's --dev-view picture of the same moment.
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

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "exit status $status after a close request"
echo "stepped session, live reload (new, damaged, good again) and the block-map view match the replay"
