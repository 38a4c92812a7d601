#!/usr/bin/env bash
# web/sdl/configure-answers.sh's comparison, on a small kept file and configure caches made
# here: equal answers pass (an empty answer too, and entries that are not check results are
# left alone); a changed, a new and a vanished check are each named with both values, and the
# way to write the file again is given. Then the check's record: a check that passed with the
# same SDL, Emscripten and files stands, a changed file makes it run again.
# Usage: sdl_answers_test.sh
set -euo pipefail
script=$(cd "$(dirname "$0")/../sdl" && pwd)/configure-answers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

cat >"$work/answers.cmake" <<'EOF'
# Answers to SDL2's configure checks for the browser, loaded (cmake -C) by web/CMakeLists.txt.
# Found by SDL2 2.0.0-1, Emscripten 1.0.0.
# Written by web/sdl/configure-answers.sh write; the test web.sdl_configure_answers
# compares them with a real configure.
set(HAVE_MATH_H "1" CACHE INTERNAL "Have include math.h")
set(HAVE__STRREV "" CACHE INTERNAL "Have symbol _strrev")
set(HAVE_GCC_WALL "1" CACHE INTERNAL "Test HAVE_GCC_WALL")
set(STDC_HEADERS "1" CACHE INTERNAL "Have include stddef.h;stdarg.h")
EOF

# cache ENTRIES...: a configure's CMakeCache.txt holding the given check results
# (NAME:INTERNAL=VALUE, each described as CMake's check modules describe it), beside entries
# that are no check's result.
cache() {
    {
        printf '# This is the CMakeCache file.\n\n'
        printf '//Value Computed by CMake\nCMAKE_CACHEFILE_DIR:INTERNAL=/somewhere\n\n'
        printf '//Have a pixel format option, not a check\nSDL_HAVE_OPTION:BOOL=ON\n\n'
        printf '//Details about finding Git\nFIND_PACKAGE_MESSAGE_DETAILS_Git:INTERNAL=[/usr/bin/git][v2]\n\n'
        printf '//ADVANCED property for variable: SDL_HAVE_OPTION\nSDL_HAVE_OPTION-ADVANCED:INTERNAL=1\n\n'
        local entry help
        for entry in "$@"; do
            case "$entry" in
                STDC_HEADERS:*) help="Have include stddef.h;stdarg.h" ;;
                HAVE_GCC_*) help="Test ${entry%%:*}" ;;
                *) help="Have symbol ${entry%%:*}" ;;
            esac
            printf '//%s\n%s\n\n' "$help" "$entry"
        done
    } >"$work/CMakeCache.txt"
}
same=(HAVE_MATH_H:INTERNAL=1 HAVE__STRREV:INTERNAL= HAVE_GCC_WALL:INTERNAL=1 STDC_HEADERS:INTERNAL=1)

# Each case: its name | the configure's entries | what the comparison must print, one line of
# it per '+' (none: it must pass).
cases=(
    "equal answers pass|${same[*]}|"
    "an answer found otherwise|HAVE_MATH_H:INTERNAL=1 HAVE__STRREV:INTERNAL=1 HAVE_GCC_WALL:INTERNAL= STDC_HEADERS:INTERNAL=1|  HAVE_GCC_WALL: kept as \"1\"; the configure found \"\"+  HAVE__STRREV: kept as \"\"; the configure found \"1\""
    "a check the file lacks|${same[*]} HAVE_WCSLCPY:INTERNAL=|  HAVE_WCSLCPY: not kept; the configure found \"\""
    "a check the configure no longer makes|HAVE_MATH_H:INTERNAL=1 HAVE_GCC_WALL:INTERNAL=1 STDC_HEADERS:INTERNAL=1|  HAVE__STRREV: kept as \"\"; the configure has no such check"
)

for case in "${cases[@]}"; do
    IFS='|' read -r name entries expected <<<"$case"
    read -ra entries <<<"$entries"
    cache "${entries[@]}"
    status=0
    output=$("$script" compare "$work/answers.cmake" "$work/CMakeCache.txt" /path/to/sdl 2>&1) || status=$?
    problems=()
    if [ -z "$expected" ]; then
        [ $status -eq 0 ] || problems+=("exit status $status")
        [ -z "$output" ] || problems+=("printed something")
    else
        [ $status -eq 1 ] || problems+=("exit status $status, not 1")
        IFS='+' read -ra lines <<<"$expected"
        for line in "${lines[@]}"; do
            grep -qxF -- "$line" <<<"$output" || problems+=("no line '$line'")
        done
        # Only the differing entries are listed.
        listed=$(grep -c '^  [A-Z_]*: ' <<<"$output" || true)
        [ "$listed" -eq ${#lines[@]} ] || problems+=("$listed entries listed, not ${#lines[@]}")
        grep -qF "The file was written from SDL2 2.0.0-1, Emscripten 1.0.0." <<<"$output" ||
            problems+=("no word of the versions the file was written from")
        grep -qxF "  $script write /path/to/sdl" <<<"$output" || problems+=("no command to write the file again")
    fi
    if [ ${#problems[@]} -gt 0 ]; then
        echo "FAIL: $name: $(IFS=';'; echo "${problems[*]}")"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
done

# The check itself is skipped while a check that passed with the same SDL, Emscripten and files
# is recorded, and runs again once one of them changes. On a copy of web/sdl/ and an SDL source
# that is only a changelog: a check that runs fails at its configure.
copy="$work/sdl"
mkdir -p "$copy" "$work/source/debian"
cp "$(dirname "$script")"/* "$copy/"
rm -f "$copy/configure-answers.checked"
printf 'libsdl2 (2.0.0-1) unstable; urgency=medium\n\n  * Test.\n\n -- Test <test@example.org>  Thu, 01 Jan 2026 00:00:00 +0000\n' \
    >"$work/source/debian/changelog"
{
    echo "SDL2 2.0.0-1, Emscripten $(emcc -dumpversion)"
    (cd "$copy" && sha1sum configure-answers.cmake options.cmake ./*.patch)
} >"$copy/configure-answers.checked"
check() { "$copy/configure-answers.sh" check "$work/source" "$work/check" 2>&1; }
if output=$(check) && grep -qF "was checked with the same SDL, Emscripten and files" <<<"$output"; then
    echo "ok: a recorded check stands"
else
    echo "FAIL: a recorded check was not taken"; echo "$output" | sed 's/^/    /'; failures=$((failures + 1))
fi
echo "# changed" >>"$copy/options.cmake"
if output=$(check); then
    echo "FAIL: a check with a changed file passed without running"; echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
elif grep -qF "SDL's configure failed" <<<"$output"; then
    echo "ok: a changed file checks again"
else
    echo "FAIL: a changed file: $output"; failures=$((failures + 1))
fi
[ $failures -eq 0 ]
