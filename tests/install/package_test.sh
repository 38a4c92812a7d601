#!/usr/bin/env bash
# The packages: CPack makes the .deb and the .tar.gz from the install tree, the .deb holds the
# player's guide, its dependencies come from the binaries, and lintian finds no error in it.
# Usage: package_test.sh BUILD
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    exit 1
}
deb=$(ls "$work"/*.deb)
tgz=$(ls "$work"/*.tar.gz)
tar -tzf "$tgz" | grep -q '/usr/games/game-level$' || { echo "FAIL: no usr/games/game-level in $tgz" >&2; exit 1; }

# The player's guide goes with the package; the developers' README does not.
dpkg-deb -c "$deb" >"$work/contents"
grep -q '/usr/share/doc/game-level/docs/playing\.md$' "$work/contents" ||
    { echo "FAIL: no player's guide in $deb" >&2; exit 1; }
! grep -q '/usr/share/doc/game-level/README\.md$' "$work/contents" ||
    { echo "FAIL: the developers' README is in $deb" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libsdl2; do
    [[ $depends == *"$lib"* ]] || { echo "FAIL: Depends lacks $lib" >&2; exit 1; }
done

# Errors fail the test; warnings and notes are shown.
lintian --fail-on error --display-info "$deb"
echo "lintian: no errors"
