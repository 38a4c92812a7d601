#!/usr/bin/env bash
# The Windows packages under Wine on a virtual X server: the zip holds the programs, their data
# folder, the player's guide and the licences, and unpacked anywhere (a folder named with spaces
# and characters beyond ASCII) the game starts from another folder and shows the replay's first
# picture, and takes such names with every option; a recording into a folder that takes no file
# is refused before the window, in a box; the installer, run silently, puts the programs and
# their Start-menu entries in place, the installed game shows the same picture, and the uninstaller
# leaves the Wine's drive and registry as it found them.
# Usage: package_test.sh WINDOWS_BUILD REPLAY ASSETS
set -euo pipefail
build=$1 replay=$2 assets=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../window/xvfb_lib.sh"
run_under_xvfb 1280x800 "$0" "$@"
make_scratch
program_log=$work/out
wine_sh="$here/../../windows/wine.sh"
# A Wine of the test's own, so that what the installer leaves behind is all there is to see.
wine_dir=$work/wine
trap '"$wine_sh" "$wine_dir" stop >/dev/null 2>&1 || true; cleanup_scratch' EXIT
run() { "$wine_sh" "$wine_dir" run "$@"; }

(cd "$build" && cpack --config CPackConfig.cmake >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    fail "cpack could not make the Windows packages"
}
zip=$(ls "$build"/package/*-windows-x64.zip)
installer=$(ls "$build"/package/*-windows-x64.exe)
top=$(basename "$zip" .zip)

# The zip's listing: exactly these files besides the bitmaps and the player's guide, and every
# bitmap in data/.
unzip -Z1 "$zip" | sort >"$work/listing"
for file in game.exe pedrow.exe LICENSE THIRD-PARTY.txt docs/playing.md docs/installing.md; do
    grep -qx "$top/$file" "$work/listing" || fail "the zip lacks $file"
done
(cd "$assets" && find . -name src -prune -o -type f -name '*.bmp' -print | sed "s|^\./|$top/data/|") | sort >"$work/bitmaps"
missing=$(comm -23 "$work/bitmaps" "$work/listing")
[ -z "$missing" ] || fail "the zip lacks bitmaps: $missing"
other=$(grep -v -e "/$" -e "^$top/data/.*\.bmp$" -e "^$top/docs/" "$work/listing" |
    grep -vx -e "$top/game.exe" -e "$top/pedrow.exe" -e "$top/LICENSE" -e "$top/THIRD-PARTY.txt" || true)
[ -z "$other" ] || fail "the zip holds more than it should: $other"

# first_picture EXE NAME: EXE (a Unix path) started from the scratch folder, where no bitmap is,
# shows the replay's first picture in its window; closed by keys, it ends with status 0.
: >"$work/empty.script"
(cd "$assets" && "$replay" "$work/empty.script" --shot "$work/replay.png" >/dev/null)
first_picture() {
    cd "$work"
    run "$1" >"$work/out" 2>&1 &
    pid=$!
    window=$(find_window Game "$pid")
    import -window "$window" "$work/$2.png"
    expect_same "$work/$2.png" "$work/replay.png"
    xdotool key --window "$window" alt+F4
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" = 0 ] || fail "$2: exit status $status after a close request"
}

# Where a player may well unpack it: a folder whose name has spaces, accents and other scripts.
elsewhere="$work/Mes Jeux été 游戏"
mkdir -p "$elsewhere"
(cd "$elsewhere" && unzip -q "$zip")
# Its docs/ folder: the player's guide with everything it links to, and nothing more.
"$here/../install/guide_check.sh" "$elsewhere/$top/docs" "$assets/../docs"
first_picture "$elsewhere/$top/game.exe" unpacked

# Every option naming such a file or folder, given relative to such a folder: the bitmaps from
# a data folder of the player's, Right walking by the controls file, a script played back and
# the session recorded. The recording is made under its own name and replays on Linux to the
# window's last picture.
mkdir -p "$elsewhere/données été"
(cd "$assets" && find . -name src -prune -o -type f -name '*.bmp' -print) | while read -r bitmap; do
    mkdir -p "$(dirname "$elsewhere/données été/$bitmap")"
    cp "$assets/$bitmap" "$elsewhere/données été/$bitmap"
done
printf 'key Right = D\n' >"$elsewhere/contrôles été"
printf 'tick 2\npress D\ntick 3\nrelease D\ntick 2\n' >"$elsewhere/départ été.script"
cd "$elsewhere"
run "$elsewhere/$top/game.exe" --data "données été" --controls "contrôles été" --playback "départ été.script" \
    --record "partie été.script" >"$work/out" 2>&1 &
pid=$!
window=$(find_window Game "$pid")
for _ in $(seq 100); do
    grep -q "to its end" "$work/out" && break
    sleep 0.2
done
grep -q "played départ été.script to its end" "$work/out" || fail "the script named beyond ASCII did not play to its end"
xdotool keydown --window "$window" Right
sleep 0.5
xdotool keyup --window "$window" Right
sleep 0.6
import -window "$window" "$work/options.png"
xdotool key --window "$window" alt+F4
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || fail "with every option named beyond ASCII: exit status $status after a close request"
recording="$elsewhere/partie été.script"
[ -f "$recording" ] || fail "no recording under its own name: $(ls "$elsewhere")"
[ "$(grep -c '^press D' "$recording")" -ge 2 ] || fail "Right did not walk by the controls file: $(cat "$recording")"
(cd "$assets" && "$replay" "$recording" --shot "$work/options_replay.png" >/dev/null) ||
    fail "the replay refused the recording"
expect_same "$work/options.png" "$work/options_replay.png"

# A recording into a folder Windows lets nobody write in: refused before the window, in a box
# that says why (the player of a windowed program sees no console), and nothing is left.
# Root writes anywhere whatever the modes say: there the folder is made immutable instead.
readonly_dir="$elsewhere/lecture seule"
mkdir "$readonly_dir"
chmod a-w "$readonly_dir"
[ "$(id -u)" != 0 ] || chattr +i "$readonly_dir" || fail "cannot make a folder root cannot write in (chattr +i)"
trap 'chattr -i "$readonly_dir" 2>/dev/null || true; "$wine_sh" "$wine_dir" stop >/dev/null 2>&1 || true; cleanup_scratch' EXIT
run "$elsewhere/$top/game.exe" --record "lecture seule/partie.script" >"$work/out" 2>&1 &
pid=$!
box=$(find_window Game "$pid")
grep -q "cannot write the recording lecture seule/partie.script: Permission denied" "$work/out" ||
    fail "the refusal does not say why"
# SDL's box under Wine is a small dialog; the game's window would be the level's size.
width=$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
[ "$width" -lt 600 ] || fail "a window of the game's size opened instead of a box ($width px wide)"
xdotool key --window "$box" Return
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 1 ] || fail "a refused recording: exit status $status, expected 1"
[ -z "$(ls -A "$readonly_dir")" ] || fail "the refused recording left a file"
[ "$(id -u)" != 0 ] || chattr -i "$readonly_dir"
chmod u+w "$readonly_dir"

# The installer, silent. Before it, what the drive holds, to compare after the uninstaller.
"$wine_sh" "$wine_dir" start
drive=$wine_dir/prefix/drive_c
# The whole drive but Windows' own folder and the temporary files; the Start menu's top
# folder itself is there before and after.
snapshot() {
    (cd "$drive" && find . \( -path ./windows -o -path './users/*/Temp' -o -path './users/*/AppData/Local/Temp' \) -prune -o -print) | sort
}
snapshot >"$work/before"
run "$installer" /S || fail "the installer failed"
installed="$drive/Program Files/Game"
for file in game.exe pedrow.exe data/Part1_2.bmp data/Part1.bmp LICENSE THIRD-PARTY.txt docs/playing.md Uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the installer did not install $file"
done
links=$(find "$drive" -path '*Start Menu/Programs/Game/*.lnk' | sort)
grep -q "/Game.lnk$" <<<"$links" || fail "no Start-menu entry for the game: $links"
grep -q "walking prototype.lnk$" <<<"$links" || fail "no Start-menu entry for the prototype: $links"
first_picture "$installed/game.exe" installed
# Windows' list of installed apps names it, for its uninstaller.
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Game'
run reg query "$uninstall_key" >/dev/null 2>&1 || fail "the installer did not register its uninstaller"

# The uninstaller copies itself out of the folder and runs from there: wait for the folder to go.
run "$installed/Uninstall.exe" /S || fail "the uninstaller failed"
for _ in $(seq 100); do
    [ -e "$installed" ] || break
    sleep 0.3
done
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | head -5)"
sleep 1
snapshot >"$work/after"
left=$(comm -13 "$work/before" "$work/after")
[ -z "$left" ] || fail "after the uninstaller the drive still holds: $left"
for key in "$uninstall_key" 'HKLM\Software\The game-level developers\Game'; do
    ! run reg query "$key" >/dev/null 2>&1 || fail "after the uninstaller the registry still holds $key"
done
echo "zip: $(wc -l <"$work/listing") entries with the player's guide, the game starts unpacked in a folder named beyond ASCII and takes such names with every option, a recording into a read-only folder is refused in a box; installer: programs, data, guide, Start-menu entries and its uninstaller registered, the game starts; uninstaller: nothing left on the drive or in the registry"
