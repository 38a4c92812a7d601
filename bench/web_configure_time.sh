#!/usr/bin/env bash
# Times the browser build's SDL2 (the sdl2_wasm target) from nothing: its configure step, its
# build step and the whole target, once with every configure check run through emcc and once
# with the checks' answers given (web/sdl/configure-answers.cmake). Results: bench/RESULTS.md.
# Usage: bench/web_configure_time.sh [checks|answers]...   (both, in that order, by default)
# Builds in build-web-bench/ (BUILD_DIR to change it), with SDL's source fetched there.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-web-bench}
. tools/setup.sh

modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(checks answers)
for mode in "${modes[@]}"; do
    case "$mode" in checks | answers) ;; *) echo "usage: $0 [checks|answers]..." >&2; exit 2 ;; esac
done

ensure_packages "${WEB_PACKAGES[@]}"
fetch_sdl_source

# seconds COMMAND...: runs COMMAND, its output to $log, and prints the wall time it took.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >>"$log" 2>&1 || { tail -20 "$log" >&2; echo "failed: $* (output: $log)" >&2; exit 1; }
    end=$(date +%s.%N)
    echo "$start $end" | awk '{ printf "%.1f", $2 - $1 }'
}

load() { cut -d ' ' -f 1-3 /proc/loadavg; }

# Emscripten builds its system libraries (libc and the rest) into its cache the first time a
# link needs them, unless the cache is frozen: Debian's package ships them prebuilt.
if [ "$(em-config FROZEN_CACHE)" = True ]; then
    frozen="frozen: prebuilt by the package, none built on first use"
else
    frozen="not frozen: libraries missing from it are built by the first link that needs them"
fi
echo "Emscripten $(emcc -dumpversion), its system libraries in $(em-config CACHE) ($frozen)"
echo "SDL2 $(cat "$BUILD_DIR/web-sdl/src.version"), $(nproc) build jobs, load average at the start: $(load)"
printf '%-14s %10s %10s %10s %10s\n' "SDL's checks" configure build install "whole (s)"
for mode in "${modes[@]}"; do
    answers=$([ "$mode" = answers ] && echo ON || echo OFF)
    log=$PWD/$BUILD_DIR/web-configure-time-$mode.log
    : >"$log"
    # ./play's configuration (the preset play) in this folder, with the browser build.
    cmake --preset play -B "$BUILD_DIR" -DGAME_WEB=ON -DGAME_WEB_SDL_ANSWERS="$answers" >/dev/null
    # SDL from nothing: no build folder, stamps or install of an earlier run.
    rm -rf "$BUILD_DIR/web-sdl/build" "$BUILD_DIR/web-sdl/stamp" "$BUILD_DIR/web-sdl/install"
    configure_s=$(seconds cmake --build "$BUILD_DIR" --target sdl2_wasm-configure)
    build_s=$(seconds cmake --build "$BUILD_DIR" --target sdl2_wasm-build)
    install_s=$(seconds cmake --build "$BUILD_DIR" --target sdl2_wasm)
    whole_s=$(echo "$configure_s $build_s $install_s" | awk '{ printf "%.1f", $1 + $2 + $3 }')
    printf '%-14s %10s %10s %10s %10s\n' "$([ "$mode" = answers ] && echo answered || echo run)" \
        "$configure_s" "$build_s" "$install_s" "$whole_s"
done
echo "Load average at the end: $(load)"
