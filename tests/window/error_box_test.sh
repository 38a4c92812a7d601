#!/usr/bin/env bash
# An exception in a key or timer handler while the game runs: the error box shows in the window,
# ticks go on while it is open, keys go to the box and not to the form, and OK (Enter, Escape)
# closes it. Usage: error_box_test.sh PROBE
set -euo pipefail
probe=$(realpath "$1")
. "$(dirname "$0")/xvfb_lib.sh"
run_under_xvfb 1280x800 "$0" "$@"
make_scratch
program_log=$work/err

: >"$work/log"
"$probe" >>"$work/log" 2>"$work/err" &
window=$(find_window Probe $!)
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5
import -window "$window" "$work/plain.png"

ticks() { grep -ac '^tick' "$work/log" || true; }

# Throw from the handler named by $1 (the key that makes it throw), then check the open box.
check_box() {
    local trigger=$1 message=$2 closer=$3
    xdotool key --window "$window" "$trigger"
    sleep 0.4
    grep -aq "Game: $message" "$work/err" || fail "no report of '$message' on the console"
    import -window "$window" "$work/box.png"
    same_picture "$work/box.png" "$work/plain.png" && fail "$message: no error box in the window"
    local before after
    before=$(ticks)
    xdotool key --window "$window" d a
    sleep 1.0
    after=$(ticks)
    [ $((after - before)) -ge 7 ] || fail "$message: only $((after - before)) ticks in a second with the box open"
    if grep -aqE '^(down|up) (68|65)$' "$work/log"; then fail "$message: keys reached the form behind the box"; fi
    xdotool key --window "$window" "$closer"
    sleep 0.4
    import -window "$window" "$work/closed.png"
    same_picture "$work/closed.png" "$work/plain.png" || fail "$message: $closer did not close the box"
    : >"$work/log"
    xdotool key --window "$window" d
    sleep 0.2
    grep -aqx 'down 68' "$work/log" || fail "$message: keys do not reach the form after the box closed"
    : >"$work/log"
}

check_box x "Probe key trouble" Return
check_box t "Probe tick trouble" Escape
echo "error boxes from a key and a tick handler: ticks went on, keys went to the box, the form got them back"
