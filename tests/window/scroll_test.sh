#!/usr/bin/env bash
# pedrow's scroll bars in the real window: from the first frame the window shows the replay's
# picture, bars included; an arrow click shifts the whole client area by one step, the wheel
# scrolls the vertical bar to its end, and a thumb dragged to the right end stops there.
# Usage: scroll_test.sh PROGRAM REPLAY ASSETS
set -euo pipefail
program=$(realpath "$1") replay=$(realpath "$2") assets=$(realpath "$3")
. "$(dirname "$0")/xvfb_lib.sh"
run_under_xvfb 1280x800 "$0" "$@"
make_scratch
program_log=$work/out

crop() { convert "$1" -crop "$2" +repage "$3"; }

cd "$assets"
: >"$work/empty.script"
"$replay" "$work/empty.script" --shot "$work/replay.png" >/dev/null
"$program" >"$work/out" 2>&1 &
window=$(find_window Game $!)
shot() { sleep 0.4; import -window "$window" "$1"; }
click() { xdotool mousemove --window "$window" "$1" "$2" click "$3"; }

shot "$work/start.png"
same_picture "$work/start.png" "$work/replay.png" || fail "the window's first frame differs from the replay's picture"

# Client area 818 x 463 beside and above the 17-pixel bars of an 835 x 480 form.
click 809 471 1  # the horizontal bar's right arrow: 8 pixels
shot "$work/arrow.png"
crop "$work/start.png" 810x463+8+0 "$work/a.png"
crop "$work/arrow.png" 810x463+0+0 "$work/b.png"
same_picture "$work/a.png" "$work/b.png" || fail "the right arrow did not shift the picture 8 pixels left"

click 400 200 5  # the wheel, one notch down: the vertical bar, 24 pixels asked, 17 possible
shot "$work/wheel.png"
crop "$work/arrow.png" 818x446+0+17 "$work/a.png"
crop "$work/wheel.png" 818x446+0+0 "$work/b.png"
same_picture "$work/a.png" "$work/b.png" || fail "the wheel did not scroll the picture 17 pixels up"

# Drag the horizontal thumb far right: the level's right end reaches the client's edge.
xdotool mousemove --window "$window" 30 471 mousedown 1 mousemove --window "$window" 1200 471 mouseup 1
shot "$work/dragged.png"
same_picture "$work/dragged.png" "$work/wheel.png" && fail "dragging the thumb changed nothing"
click 809 471 1
shot "$work/end.png"
same_picture "$work/end.png" "$work/dragged.png" || fail "the right arrow scrolled past the end"
echo "pedrow's scroll bars: the replay's first frame, arrow, wheel and thumb drag as expected"
