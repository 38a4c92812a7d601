# tools/setup.sh: shared set-up for ./play and ./check: Debian packages, configure, build.
# Sourced, not run.

# What the programs need to build: ./play installs these alone.
GAME_PACKAGES=(cmake g++ make pkg-config libsdl2-dev libpng-dev)
# Making the .deb: CPack reads the binaries' library needs with dpkg-shlibdeps and file.
PACKAGE_PACKAGES=(dpkg-dev file)
# Only the tests drive the real window, on a virtual X server (with and without a window
# manager, under other keyboard layouts), and check the installed files
# and the .deb with the desktop's, AppStream's and Debian's own validators.
# The tests and benchmarks need GoogleTest, Google Benchmark and Xlib (the first-frame probe).
TEST_PACKAGES=(libgtest-dev libbenchmark-dev libx11-dev xvfb xauth xdotool imagemagick desktop-file-utils appstream lintian man-db
    x11-xkb-utils x11-utils x11-xserver-utils openbox "${PACKAGE_PACKAGES[@]}")
# The sanitizer build and its fuzz targets: clang with its runtimes (libFuzzer among them).
SANITIZER_PACKAGES=(clang-14 libclang-rt-14-dev)
# The browser build: Emscripten (its optimizer needs acorn), dpkg-source for SDL2's source and
# brotli for the site's compressed copies.
WEB_PACKAGES=(emscripten node-acorn dpkg-dev brotli)
# The browser tests drive Debian's Chromium with a driver from npm.
WEB_TEST_PACKAGES=(chromium)
if ! command -v npm >/dev/null; then WEB_TEST_PACKAGES+=(npm); fi

ensure_packages() {
    local missing=()
    for p in "${GAME_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        DEBIAN_FRONTEND=noninteractive apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    else
        echo "These Debian packages are missing. Install them, then run this again:"
        echo "  sudo apt-get install ${missing[*]}"
        exit 1
    fi
}

# The build folder: build/ unless the caller sets BUILD_DIR (./play uses its own).
BUILD_DIR=${BUILD_DIR:-build}

# configure [CMAKE_OPTIONS...]
configure() {
    cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# Everything, the tests and the benchmarks too (./check).
build_all() {
    configure -DGAME_TESTS=ON -DGAME_BENCH=ON "$@"
    cmake --build "$BUILD_DIR" -j "$(nproc)"
}

# build_targets [-DOPTION=VALUE...] TARGET...: builds just the named targets: for a quick start
# of one program, or the tools that rewrite committed files. A new build folder never treats
# warnings as errors and leaves the tests and benchmarks out, so only the programs' own packages
# are needed; options given (-DGAME_BENCH=ON) are set on it. A folder configured before keeps
# the rest of its settings (CMake configures it again itself when a list changed): ./check's
# build/ keeps its flags, and the documentation test's copy of the tree builds the build/ it
# links to.
build_targets() {
    local options=() targets=()
    for arg in "$@"; do
        case "$arg" in -D*) options+=("$arg") ;; *) targets+=("$arg") ;; esac
    done
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        configure -DGAME_WERROR=OFF -DGAME_TESTS=OFF -DGAME_BENCH=OFF "${options[@]}"
    elif [ ${#options[@]} -gt 0 ]; then
        configure "${options[@]}"
    fi
    cmake --build "$BUILD_DIR" -j "$(nproc)" --target "${targets[@]}"
}

# The second configuration, in build-asan: clang with the address and undefined-behaviour
# sanitizers, the tests and the fuzz targets.
build_sanitized() {
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
        -DGAME_SANITIZE=ON -DGAME_TESTS=ON "$@" >/dev/null
    cmake --build build-asan -j "$(nproc)"
}

# SDL2's source for the browser build: Debian's source package of the SDL2 the desktop build
# uses, unpacked into the build folder's web-sdl/src once. Apt reads our own deb-src list with
# lists of its own, so the system's sources and lists stay as they are.
fetch_sdl_source() {
    local version dir="$BUILD_DIR/web-sdl"
    version=$(dpkg-query -W -f='${source:Version}' libsdl2-dev)
    [ -f "$dir/src/CMakeLists.txt" ] && [ "$(cat "$dir/src.version" 2>/dev/null)" = "$version" ] && return 0
    echo "Fetching SDL2 $version's source from Debian"
    rm -rf "$dir/src" "$dir/download" "$dir/build" "$dir/install" "$dir/stamp"
    mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial" "$dir/download"
    local apt_options=(-q -o "Dir::Etc::SourceList=/dev/null"
        -o "Dir::Etc::SourceParts=$PWD/tools/apt" -o "Dir::State::Lists=$PWD/$dir/apt/lists"
        -o "Dir::Cache=$PWD/$dir/apt/cache")
    apt-get "${apt_options[@]}" update >/dev/null
    (cd "$dir/download" && apt-get "${apt_options[@]}" source --download-only "libsdl2=$version" >/dev/null)
    dpkg-source -x "$dir/download/libsdl2_${version#*:}.dsc" "$dir/src" >/dev/null
    echo "$version" >"$dir/src.version"
}

# The browser tests' npm packages, exactly as locked, in the build folder's web-npm/.
install_web_test_modules() {
    local dir="$BUILD_DIR/web-npm"
    cmp -s web/test/package-lock.json "$dir/package-lock.json" && [ -d "$dir/node_modules" ] && return 0
    mkdir -p "$dir"
    cp web/test/package.json web/test/package-lock.json "$dir/"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
}
