#!/usr/bin/env bash
# Full screen and back, several times, by F11 and by Alt+Enter, on a 1920x1080 virtual screen
# with or without a window manager: each time the window must show exactly the replay's picture,
# 1:1 in the window and twice the size, centred on black, over the whole screen.
# Usage: fullscreen_test.sh PROGRAM REPLAY ASSETS openbox|none
set -euo pipefail
program=$(realpath "$1") replay=$(realpath "$2") assets=$(realpath "$3") wm=$4
. "$(dirname "$0")/xvfb_lib.sh"
run_under_xvfb 1920x1080 "$0" "$@"
make_scratch
program_log=$work/out

if [ "$wm" = openbox ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
fi

cd "$assets"
: >"$work/empty.script"
"$replay" "$work/empty.script" --shot "$work/window_expected.png" >/dev/null
convert "$work/window_expected.png" -sample 200% -background black -gravity center -extent 1920x1080 \
    "$work/full_expected.png"

"$program" >"$work/out" 2>&1 &
window=$(find_window Game $!)
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5

step=0
expect() {
    local expected=$1 diff
    step=$((step + 1))
    sleep 0.8
    import -window "$window" "$work/step$step.png"
    diff=$(pixels_differing "$work/step$step.png" "$work/$expected.png")
    [ "$diff" = "0" ] || fail "step $step ($wm): the window differs from the $expected picture in $diff pixels" \
        "($(identify -format '%wx%h' "$work/step$step.png"))"
}

expect window_expected
for key in F11 F11 F11 alt+Return alt+Return F11; do
    xdotool key --window "$window" "$key"
    if [ "$(identify -format '%w' "$work/step$step.png")" = 835 ]; then expect full_expected; else expect window_expected; fi
done
echo "full screen and back six times ($wm): the replay's picture, 2x over the screen and 1:1 in the window"
