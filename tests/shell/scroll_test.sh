#!/usr/bin/env bash
# pedrow's scroll bars in the real window: from the first frame the window shows the replay's
# picture, bars included; an arrow click shifts the whole client area by one step, the wheel
# scrolls the vertical bar to its end, and a thumb dragged to the right end stops there.
# Usage: scroll_test.sh PROGRAM REPLAY ASSETS
set -euo pipefail
program=$(realpath "$1") replay=$(realpath "$2") assets=$(realpath "$3")
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

if [ -z "${WINDOW_TEST_INNER:-}" ]; then
    # A display number of our own choosing: several test runs may share the machine.
    exec env WINDOW_TEST_INNER=1 xvfb-run -a -n $((200 + RANDOM % 500)) -s "-screen 0 1280x800x24" "$0" "$@"
fi

fail() { echo "$*" >&2; exit 1; }
same() { [ "$(compare -metric AE "$1" "$2" "$work/d.png" 2>&1 || true)" = 0 ]; }
crop() { convert "$1" -crop "$2" +repage "$3"; }

cd "$assets"
: >"$work/empty.script"
"$replay" "$work/empty.script" --shot "$work/replay.png" >/dev/null
"$program" >"$work/out" 2>&1 &
pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Game$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { cat "$work/out" >&2; fail "no window titled Game appeared"; }
sleep 0.5
shot() { sleep 0.4; import -window "$window" "$1"; }
click() { xdotool mousemove --window "$window" "$1" "$2" click "$3"; }

shot "$work/start.png"
same "$work/start.png" "$work/replay.png" || fail "the window's first frame differs from the replay's picture"

# Client area 818 x 463 beside and above the 17-pixel bars of an 835 x 480 form.
click 809 471 1  # the horizontal bar's right arrow: 8 pixels
shot "$work/arrow.png"
crop "$work/start.png" 810x463+8+0 "$work/a.png"
crop "$work/arrow.png" 810x463+0+0 "$work/b.png"
same "$work/a.png" "$work/b.png" || fail "the right arrow did not shift the picture 8 pixels left"

click 400 200 5  # the wheel, one notch down: the vertical bar, 24 pixels asked, 17 possible
shot "$work/wheel.png"
crop "$work/arrow.png" 818x446+0+17 "$work/a.png"
crop "$work/wheel.png" 818x446+0+0 "$work/b.png"
same "$work/a.png" "$work/b.png" || fail "the wheel did not scroll the picture 17 pixels up"

# Drag the horizontal thumb far right: the level's right end reaches the client's edge.
xdotool mousemove --window "$window" 30 471 mousedown 1 mousemove --window "$window" 1200 471 mouseup 1
shot "$work/dragged.png"
same "$work/dragged.png" "$work/wheel.png" && fail "dragging the thumb changed nothing"
click 809 471 1
shot "$work/end.png"
same "$work/end.png" "$work/dragged.png" || fail "the right arrow scrolled past the end"
echo "pedrow's scroll bars: the replay's first frame, arrow, wheel and thumb drag as expected"
