#!/usr/bin/env bash
# Full screen and back, several times, by F11 and by Alt+Enter, on a 1920x1080 virtual screen
# with or without a window manager: each time the window must show exactly the replay's picture,
# 1:1 in the window and twice the size, centred on black, over the whole screen.
# Usage: fullscreen_test.sh PROGRAM REPLAY ASSETS openbox|none
set -euo pipefail
program=$(realpath "$1") replay=$(realpath "$2") assets=$(realpath "$3") wm=$4
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

if [ -z "${WINDOW_TEST_INNER:-}" ]; then
    # A display number of our own choosing: several test runs may share the machine.
    exec env WINDOW_TEST_INNER=1 xvfb-run -a -n $((200 + RANDOM % 500)) -s "-screen 0 1920x1080x24" "$0" "$@"
fi

fail() { echo "$*" >&2; exit 1; }

if [ "$wm" = openbox ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
fi

cd "$assets"
: >"$work/empty.script"
"$replay" "$work/empty.script" --shot "$work/window_expected.png" >/dev/null
convert "$work/window_expected.png" -sample 200% -background black -gravity center -extent 1920x1080 \
    "$work/full_expected.png"

"$program" >"$work/out" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Game$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { cat "$work/out" >&2; fail "no window titled Game appeared"; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5

step=0
expect() {
    local expected=$1 diff
    step=$((step + 1))
    sleep 0.8
    import -window "$window" "$work/step$step.png"
    diff=$(compare -metric AE "$work/step$step.png" "$work/$expected.png" "$work/diff.png" 2>&1 || true)
    [ "$diff" = "0" ] || fail "step $step ($wm): the window differs from the $expected picture in $diff pixels" \
        "($(identify -format '%wx%h' "$work/step$step.png"))"
}

expect window_expected
for key in F11 F11 F11 alt+Return alt+Return F11; do
    xdotool key --window "$window" "$key"
    if [ "$(identify -format '%w' "$work/step$step.png")" = 835 ]; then expect full_expected; else expect window_expected; fi
done
echo "full screen and back six times ($wm): the replay's picture, 2x over the screen and 1:1 in the window"
