#!/usr/bin/env bash
# Keys in the real window under a virtual X server: the codes the form receives for named keys
# and under French and Russian layouts, the repeat rule with the server's own auto-repeat, and
# pedrow's hero stopped by a Shift tap or keypad + while D is held.
# Usage: keys_window_test.sh PROBE PEDROW ASSETS
set -euo pipefail
probe=$(realpath "$1") pedrow=$(realpath "$2") assets=$(realpath "$3")
. "$(dirname "$0")/xvfb_lib.sh"
run_under_xvfb 1280x800 "$0" "$@"
make_scratch

: >"$work/log"
"$probe" >>"$work/log" 2>&1 &  # appending, so the test can empty the log between steps
probe_pid=$!
window=$(find_window Probe "$probe_pid")
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3

# Press KEY (an X key name or key code) and expect the form to log CODE for it.
expect_code() {
    local key=$1 code=$2 label=$3
    : >"$work/log"
    xdotool key --window "$window" "$key"
    sleep 0.15
    grep -aqx "down $code" "$work/log" || fail "$label: expected key-down $code, got: $(grep -av tick "$work/log" | tr '\n' ' ')"
    grep -aqx "up $code" "$work/log" || fail "$label: expected key-up $code"
}

# Named keys that used to vanish. 191 is the key code X gives F13.
expect_code KP_Add 107 "keypad +"
expect_code Scroll_Lock 145 "Scroll Lock"
expect_code Print 44 "Print Screen"
expect_code Menu 93 "Menu"
expect_code Super_L 91 "left Windows key"
expect_code XF86AudioMute 173 "volume mute"
expect_code XF86Back 166 "browser back"
expect_code 191 124 "F13"
expect_code KP_Home 36 "keypad 7 without Num Lock"
# Without --dev the developer keys are the form's like any other.
for key in "F3 114" "F5 116" "Pause 19" "period 190"; do expect_code ${key% *} ${key#* } "$key without --dev"; done

# Letters by their Latin label on AZERTY; by their US place on a Cyrillic layout. Key codes
# 24 38 25 52 40 are the US Q A W Z D places.
setxkbmap -layout fr
expect_code 24 65 "AZERTY A (US Q place)"
expect_code 38 81 "AZERTY Q (US A place)"
expect_code 25 90 "AZERTY Z (US W place)"
expect_code 52 87 "AZERTY W (US Z place)"
setxkbmap -layout ru
keymap=$(xmodmap -pke)
if grep -qE '^keycode +40 = Cyrillic_ve' <<<"$keymap"; then
    expect_code 40 68 "Russian key in the US D place"
    expect_code 25 87 "Russian key in the US W place"
    expect_code 38 65 "Russian key in the US A place"
else
    echo "note: this X server kept its key map under 'setxkbmap -layout ru'; Russian part skipped"
fi
setxkbmap -layout us

# Auto-repeat: D held past the server's repeat delay repeats; after a Shift tap, it never
# repeats again although it is still held.
: >"$work/log"
xdotool keydown --window "$window" d
sleep 1.3
xdotool keydown --window "$window" Shift_L
sleep 0.05
xdotool keyup --window "$window" Shift_L
sleep 1.0
xdotool keyup --window "$window" d
sleep 0.15
events=$(grep -av tick "$work/log")
before=$(sed -n '/^down 16$/q;p' <<<"$events" | grep -cx "down 68" || true)
after=$(sed -n '/^up 16$/,$p' <<<"$events" | grep -cx "down 68" || true)
[ "$before" -ge 3 ] || fail "holding D gave $before key-downs: the server's auto-repeat did not reach the form"
[ "$after" -eq 0 ] || fail "D went on repeating after the Shift tap: $after more key-downs"
grep -qx "up 68" <<<"$events" || fail "no key-up for D"
echo "probe: named keys, layouts and repeats as expected ($before key-downs of D before the Shift tap)"

kill "$probe_pid"
wait "$probe_pid" 2>/dev/null || true

# pedrow: holding D walks; a Shift tap, or keypad +, stops the hero for good while D is held.
cd "$assets"
program_log=$work/pedrow.out
"$pedrow" >"$work/pedrow.out" 2>&1 &
game=$(find_window Game $!)
xdotool windowfocus --sync "$game" 2>/dev/null || true
sleep 0.5
still_after_tap() {
    local tap=$1
    import -window "$game" "$work/start.png"
    xdotool keydown --window "$game" d
    sleep 1.3
    xdotool key --window "$game" "$tap"
    sleep 0.3
    import -window "$game" "$work/a.png"
    sleep 0.8
    import -window "$game" "$work/b.png"
    xdotool keyup --window "$game" d
    sleep 0.2
    local moved
    moved=$(pixels_differing "$work/a.png" "$work/b.png")
    same_picture "$work/start.png" "$work/a.png" && fail "pedrow: holding D did not move the hero"
    [ "$moved" = "0" ] || fail "pedrow: the hero walked on after the $tap tap ($moved pixels changed)"
}
still_after_tap Shift_L
still_after_tap KP_Add
echo "pedrow: a Shift tap and keypad + stop the walk while D is held"
