#!/usr/bin/env bash
# Keeps web/sdl/configure-answers.cmake, the answers SDL2's configure checks get from
# Emscripten, equal to what a real configure finds.
#
# The browser build hands SDL's configure these answers (cmake -C) instead of letting it try
# some 160 compiles and links through emcc one after the other, which take most of the first
# build's time. The answers belong to one SDL source and one Emscripten; with another, write
# them again.
#
#   configure-answers.sh write [SDL_SOURCE]
#       Configures SDL (web/sdl/options.cmake, no answers) and writes the file from its cache.
#       SDL_SOURCE: SDL2's unpacked source, build/web-sdl/src by default.
#   configure-answers.sh check SDL_SOURCE WORK_DIR
#       Configures SDL in WORK_DIR without the answers, then with them: every kept answer must
#       be what the checks found, and the configure given the answers must run no check and
#       come out the same (SDL_config.h, compile and link lines, cache). The CTest case
#       web.sdl_configure_answers runs this. It is skipped when a check that passed with the
#       same SDL source, Emscripten and files of web/sdl/ is recorded, in WORK_DIR/passed or in
#       web/sdl/configure-answers.checked (committed: a fresh clone need not check again).
#   configure-answers.sh compare ANSWERS CMAKE_CACHE [SDL_SOURCE]
#       Only the comparison of a kept file with a configure's CMakeCache.txt: prints each
#       entry that differs and how to write the file again; exits 1 if any differs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
answers_file=$here/configure-answers.cmake
options_file=$here/options.cmake
checked_file=$here/configure-answers.checked

fail() { echo "configure-answers: $*" >&2; exit 1; }

# configure_sdl SOURCE BINARY_DIR [-C ANSWERS]: SDL's configure as web/CMakeLists.txt runs it,
# into a fresh BINARY_DIR, its output in BINARY_DIR.log.
configure_sdl() {
    local source=$1 dir=$2
    shift 2
    rm -rf "$dir"
    if ! NODE_PATH=/usr/share/nodejs emcmake cmake -C "$options_file" "$@" -S "$source" -B "$dir" \
        -DCMAKE_INSTALL_PREFIX="$dir/install" >"$dir.log" 2>&1; then
        tail -20 "$dir.log" >&2
        fail "SDL's configure failed (whole output: $dir.log)"
    fi
}

# check_results CMAKE_CACHE: NAME<tab>VALUE<tab>HELP of every check's result in a configure's
# cache, by name. CMake's check modules keep each result as an INTERNAL entry described
# "Have include ...", "Have symbol ...", "Have library ..." or "Test ...".
check_results() {
    awk '/^\/\// { help = (help == "" ? "" : help " ") substr($0, 3); next }
         /^[A-Za-z0-9_]+:INTERNAL=/ && help ~ /^(Have|Test) / {
             i = index($0, ":INTERNAL="); printf "%s\t%s\t%s\n", substr($0, 1, i - 1), substr($0, i + 10), help }
         { help = "" }' "$1" | LC_ALL=C sort
}

# kept_answers ANSWERS: NAME<tab>VALUE of every answer in a kept file, by name.
kept_answers() {
    sed -n 's/^set(\([A-Za-z0-9_]*\) "\([^"]*\)" CACHE INTERNAL .*/\1\t\2/p' "$1" | LC_ALL=C sort
}

# stamp SOURCE: what a check's outcome depends on: SDL's and Emscripten's versions and the
# files the browser build configures SDL with.
stamp() {
    versions "$1"
    (cd "$here" && sha1sum configure-answers.cmake options.cmake ./*.patch)
}

# versions SOURCE: which SDL source and Emscripten the answers come from.
versions() {
    local sdl
    sdl=$(dpkg-parsechangelog -l "$1/debian/changelog" -S Version 2>/dev/null) || sdl="unknown version"
    echo "SDL2 $sdl, Emscripten $(emcc -dumpversion)"
}

# compare ANSWERS CMAKE_CACHE [SOURCE]
compare() {
    local answers=$1 cache=$2 source=${3:-} differences
    differences=$(awk -F '\t' '
        FILENAME == ARGV[1] { kept[$1] = $2; next }
        { found[$1] = $2 }
        END {
            for (name in kept)
                if (!(name in found))
                    printf "  %s: kept as \"%s\"; the configure has no such check\n", name, kept[name]
            for (name in found)
                if (!(name in kept))
                    printf "  %s: not kept; the configure found \"%s\"\n", name, found[name]
                else if (kept[name] != found[name])
                    printf "  %s: kept as \"%s\"; the configure found \"%s\"\n", name, kept[name], found[name]
        }' <(kept_answers "$answers") <(check_results "$cache") | LC_ALL=C sort)
    [ -z "$differences" ] && return 0
    {
        echo "$answers does not match SDL's configure ($cache):"
        echo "$differences"
        sed -n 's/^# Found by \(.*\)\.$/The file was written from \1./p' "$answers"
        if [ -d "$source" ]; then echo "This configure: $(versions "$source")."; fi
        echo "Write it again from this SDL and Emscripten, then review and commit the change:"
        echo "  $here/configure-answers.sh write ${source:-SDL_SOURCE}"
    } >&2
    return 1
}

# write_answers CMAKE_CACHE SOURCE: the kept file, from a configure's cache.
write_answers() {
    local cache=$1 source=$2 results
    results=$(check_results "$cache")
    [ -n "$results" ] || fail "no check results in $cache"
    if grep -q '["\\]' <<<"$results"; then fail "a check result holds a quote or backslash"; fi
    {
        echo "# Answers to SDL2's configure checks for the browser, loaded (cmake -C) by web/CMakeLists.txt."
        echo "# Found by $(versions "$source")."
        echo "# Written by web/sdl/configure-answers.sh write; the test web.sdl_configure_answers"
        echo "# compares them with a real configure."
        awk -F '\t' '{ printf "set(%s \"%s\" CACHE INTERNAL \"%s\")\n", $1, $2, $3 }' <<<"$results"
    } >"$answers_file"
    echo "Wrote $(wc -l <<<"$results") answers to $answers_file ($(versions "$source"))"
}

# same_effect PROBED ANSWERED: the two configures generated the same SDL: configuration
# header, compile and link lines, pkg-config file, cache. Paths of the two folders are
# made alike before comparing.
same_effect() {
    local probed=$1 answered=$2 file differ=0
    local files=(CMakeCache.txt sdl2.pc sdl2-config)
    while IFS= read -r file; do files+=("$file"); done < <(cd "$probed" &&
        find include-config-* CMakeFiles -name SDL_config.h -o -name flags.make -o -name link.txt | sort)
    [[ " ${files[*]} " == *"/SDL_config.h "* && " ${files[*]} " == *"/flags.make "* ]] ||
        fail "SDL's configure left no SDL_config.h or compile lines in $probed"
    for file in "${files[@]}"; do
        if ! diff -u --label "$file (checks run)" --label "$file (answers given)" \
            <(sed "s#$probed#BUILD#g" "$probed/$file") <(sed "s#$answered#BUILD#g" "$answered/$file") >&2; then
            differ=1
        fi
    done
    [ $differ -eq 0 ] || fail "SDL configured with the answers differs from SDL configured with its checks run (above)"
}

mode=${1:-}
case "$mode" in
    write)
        source=$(cd "${2:-$root/build/web-sdl/src}" && pwd)
        work=$(mktemp -d)
        trap 'rm -rf "$work"' EXIT
        echo "Configuring SDL from $source with every check run (several minutes)"
        configure_sdl "$source" "$work/probed"
        write_answers "$work/probed/CMakeCache.txt" "$source"
        ;;
    check)
        [ $# -eq 3 ] || fail "usage: configure-answers.sh check SDL_SOURCE WORK_DIR"
        source=$(cd "$2" && pwd)
        mkdir -p "$3"
        work=$(cd "$3" && pwd)
        # The outcome depends only on SDL's source, Emscripten and the files of web/sdl/: a
        # check that passed with the same ones, recorded in the tree or in WORK_DIR, stands.
        current=$(stamp "$source")
        for passed in "$checked_file" "$work/passed"; do
            if [ -f "$passed" ] && [ "$(cat "$passed")" = "$current" ]; then
                echo "Every answer in $answers_file was checked with the same SDL, Emscripten and" \
                    "files ($(versions "$source")): $passed"
                exit 0
            fi
        done
        rm -f "$work/passed"
        configure_sdl "$source" "$work/probed"
        compare "$answers_file" "$work/probed/CMakeCache.txt" "$source"
        configure_sdl "$source" "$work/answered" -C "$answers_file"
        # What CMake's check modules print as they try a compile.
        if grep -E -- '-- (Looking for|Performing Test|Check size of|Checking prototype) ' \
            "$work/answered.log" >&2; then
            fail "SDL's configure still ran the checks above with the answers given"
        fi
        same_effect "$work/probed" "$work/answered"
        echo "Every answer in $answers_file is what SDL's configure finds ($(versions "$source"))"
        echo "$current" >"$work/passed"
        echo "To skip this check until SDL, Emscripten or web/sdl/ change: cp $work/passed $checked_file"
        ;;
    compare)
        [ $# -ge 3 ] || fail "usage: configure-answers.sh compare ANSWERS CMAKE_CACHE [SDL_SOURCE]"
        compare "${@:2}"
        ;;
    *)
        fail "usage: configure-answers.sh write [SDL_SOURCE] | check SDL_SOURCE WORK_DIR" \
            "| compare ANSWERS CMAKE_CACHE [SDL_SOURCE]"
        ;;
esac
