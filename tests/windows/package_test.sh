#!/usr/bin/env bash
# The Windows packages under Wine on a virtual X server: the zip holds the programs, their data
# folder, the player's guide and the licences, and unpacked anywhere the game starts from another
# folder and shows the replay's first picture; the installer, run silently, puts the programs and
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

mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && unzip -q "$zip")
# Its docs/ folder: the player's guide with everything it links to, and nothing more.
"$here/../install/guide_check.sh" "$work/elsewhere/$top/docs" "$assets/../docs"
first_picture "$work/elsewhere/$top/game.exe" unpacked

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
echo "zip: $(wc -l <"$work/listing") entries with the player's guide, the game starts unpacked elsewhere; installer: programs, data, guide, Start-menu entries and its uninstaller registered, the game starts; uninstaller: nothing left on the drive or in the registry"
