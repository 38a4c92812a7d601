# tools/setup.sh: what ./play, ./check and bench/run need before CMake: Debian packages, the
# sources they fetch, npm modules and the Windows build's libraries. Sourced, not run.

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
# The page's size benchmark reads the wasm's code with WABT (bench/wasm_sizes.js).
WEB_BENCH_PACKAGES=(wabt)
if ! command -v npm >/dev/null; then WEB_TEST_PACKAGES+=(npm); fi
# The Windows build: the 64-bit mingw-w64 cross compiler with its zlib, Wine to run what it
# builds, NSIS for the installer, GoogleTest's source and dpkg-source for SDL2's and libpng's,
# unzip for the zip's test. Installed without the packages they recommend, which would bring in
# some hundred more.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 nsis googletest dpkg-dev unzip)

# ensure_packages [--no-install-recommends] PACKAGE...: installs those of the programs' own
# packages and of the named ones that are missing; with the option, without what they recommend.
ensure_packages() {
    local missing=() apt_options=()
    if [ "${1:-}" = --no-install-recommends ]; then
        apt_options+=("$1")
        shift
    fi
    for p in "${GAME_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        DEBIAN_FRONTEND=noninteractive apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${apt_options[@]}" "${missing[@]}"
    else
        echo "These Debian packages are missing. Install them, then run this again:"
        echo "  sudo apt-get install ${apt_options[*]}${apt_options[*]:+ }${missing[*]}"
        exit 1
    fi
}

# The build folder whose sources and packages these fetch: build/ unless the caller sets
# BUILD_DIR (./play and bench/run use build-play/). The folders themselves are configured by the
# presets of CMakePresets.json.
BUILD_DIR=${BUILD_DIR:-build}

# build_targets [-DOPTION=VALUE...] TARGET...: builds just the named targets, for the tools that
# rewrite committed files (in build/) and for tools/package.sh (in its own folder). A new folder
# is configured by the preset play, ./play's: no warnings as errors, no tests or benchmarks, so
# only the programs' own packages are needed; options given (-DGAME_WINDOWS=ON) are set on it.
# A folder configured before keeps the rest of its settings (CMake configures it again itself
# when a list changed): ./check's build/ keeps its flags, and the documentation test's copy of
# the tree builds the build/ it links to.
build_targets() {
    local options=() targets=()
    for arg in "$@"; do
        case "$arg" in -D*) options+=("$arg") ;; *) targets+=("$arg") ;; esac
    done
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        cmake --preset play -B "$BUILD_DIR" "${options[@]}" >/dev/null
    elif [ ${#options[@]} -gt 0 ]; then
        cmake -S . -B "$BUILD_DIR" "${options[@]}" >/dev/null
    fi
    cmake --build "$BUILD_DIR" -j "$(nproc)" --target "${targets[@]}"
}

# fetch_debian_source SOURCE=VERSION|SOURCE/SUITE DIR: a Debian source package, unpacked into
# DIR/src once (again when the version asked for changes, which also drops DIR's builds); DIR's
# src.version says which (the VERSION alone when one was given). Apt reads our own deb-src list
# with lists of its own in the build folder, so the system's sources and lists stay as they are.
fetch_debian_source() {
    local wanted=$1 dir=$2 apt_dir="$BUILD_DIR/debian-src"
    local stamp=${wanted#*=}
    [ -d "$dir/src" ] && [ "$(cat "$dir/src.version" 2>/dev/null)" = "$stamp" ] && return 0
    echo "Fetching $wanted from Debian's sources"
    rm -rf "$dir/src" "$dir/download" "$dir/build" "$dir/install" "$dir/stamp"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$dir/download"
    local apt_options=(-q -o "Dir::Etc::SourceList=/dev/null"
        -o "Dir::Etc::SourceParts=$PWD/tools/apt" -o "Dir::State::Lists=$PWD/$apt_dir/lists"
        -o "Dir::Cache=$PWD/$apt_dir/cache")
    apt-get "${apt_options[@]}" update >/dev/null
    (cd "$dir/download" && apt-get "${apt_options[@]}" source --download-only "$wanted" >/dev/null)
    dpkg-source -x "$dir"/download/*.dsc "$dir/src" >/dev/null
    echo "$stamp" >"$dir/src.version"
}

# SDL2's source for the browser build: the SDL2 the desktop build uses, in web-sdl/src.
fetch_sdl_source() {
    fetch_debian_source "libsdl2=$(dpkg-query -W -f='${source:Version}' libsdl2-dev)" "$BUILD_DIR/web-sdl"
}

# The Windows build's libraries, built static by the mingw-w64 toolchain into one prefix,
# windows-deps/prefix of the build folder, where the Windows configuration (windows/) finds
# them: SDL2 from the source of the SDL2 the desktop build uses, libpng from bookworm's source
# (the desktop's exact version may be gone from the archive), and GoogleTest from Debian's
# /usr/src/googletest. Each is built once; again when its source or options change.
WINDOWS_DEPS_DIR=windows-deps
WINDOWS_TOOLCHAIN=cmake/mingw-w64-x86_64.cmake
# What the programs do not use stays out of SDL: quicker to build, less to link. The joystick
# stays in, for gamepads.
WINDOWS_SDL2_OPTIONS=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_JOYSTICK=ON)
WINDOWS_PNG_OPTIONS=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    -DZLIB_USE_STATIC_LIBS=ON)
WINDOWS_GTEST_OPTIONS=(-DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON)

# windows_cmake_build NAME SOURCE VERSION OPTION...: configures, builds and installs one
# library into the prefix, unless this version was built with the same options and toolchain.
windows_cmake_build() {
    local name=$1 source=$2 version=$3
    shift 3
    local deps="$BUILD_DIR/$WINDOWS_DEPS_DIR"
    local dir="$deps/$name" stamp
    stamp="$version $* $(sha1sum <"$WINDOWS_TOOLCHAIN")"
    [ "$(cat "$dir/built" 2>/dev/null)" = "$stamp" ] && return 0
    echo "Building $name for Windows"
    rm -rf "$dir/build"
    mkdir -p "$dir"
    cmake -S "$source" -B "$dir/build" -DCMAKE_TOOLCHAIN_FILE="$PWD/$WINDOWS_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PWD/$deps/prefix" "$@" >"$dir/build.log" 2>&1 &&
        cmake --build "$dir/build" -j "$(nproc)" >>"$dir/build.log" 2>&1 &&
        cmake --install "$dir/build" >>"$dir/build.log" 2>&1 || {
        tail -n 40 "$dir/build.log"
        echo "Building $name for Windows failed: see $dir/build.log"
        return 1
    }
    echo "$stamp" >"$dir/built"
}

# The cross compiler, Wine and NSIS, then the libraries: all the Windows build needs first.
# Called by ./check, ./play windows and tools/package.sh.
prepare_windows_build() {
    ensure_packages --no-install-recommends "${WINDOWS_PACKAGES[@]}"
    build_windows_deps
}

build_windows_deps() {
    local deps="$BUILD_DIR/$WINDOWS_DEPS_DIR"
    fetch_debian_source "libsdl2=$(dpkg-query -W -f='${source:Version}' libsdl2-dev)" "$deps/sdl2"
    fetch_debian_source libpng1.6/bookworm "$deps/libpng"
    windows_cmake_build sdl2 "$deps/sdl2/src" "$(cat "$deps/sdl2/src.version")" "${WINDOWS_SDL2_OPTIONS[@]}"
    windows_cmake_build libpng "$deps/libpng/src" "$(cat "$deps/libpng/src.version")" "${WINDOWS_PNG_OPTIONS[@]}"
    windows_cmake_build googletest /usr/src/googletest "$(dpkg-query -W -f='${Version}' googletest)" \
        "${WINDOWS_GTEST_OPTIONS[@]}"
}

# The page's npm packages (web/package.json: the browser tests' driver, axe-core and pngjs,
# and Lighthouse for bench/lighthouse.sh), exactly as locked, in the build folder's web-npm/.
install_web_modules() {
    local dir="$BUILD_DIR/web-npm"
    cmp -s web/package-lock.json "$dir/package-lock.json" && [ -d "$dir/node_modules" ] && return 0
    mkdir -p "$dir"
    cp web/package.json web/package-lock.json "$dir/"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
}
