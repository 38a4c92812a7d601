#!/usr/bin/env bash
# Runs the Windows build's programs under Wine, in a Wine of the build's own: its prefix and a
# home folder in DIR, so nothing is written to the user's home (no menu entries, no links to
# their folders) and no other Wine is disturbed. CTest runs every Windows program through it
# (CMAKE_CROSSCOMPILING_EMULATOR), the test lists too.
# Usage: wine.sh DIR run PROGRAM [ARG...]   runs PROGRAM, starting Wine first when it is not up
#        wine.sh DIR start                  starts Wine's server and readies the prefix
#        wine.sh DIR stop                   ends the server and every program still running
set -euo pipefail
dir=$1 action=$2
shift 2
mkdir -p "$dir/home" "$dir/prefix"
export HOME=$dir/home WINEPREFIX=$dir/prefix
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DESKTOP_DIR
# No Mono or Gecko to install and no menu entries to make; Wine's own messages stay quiet.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEDEBUG=-all

# True when the prefix's server is up: its socket is there. Wine keeps it under /tmp, in
# .wine-UID or, in Debian's Wine, in a folder of a random name that the prefix records.
server_running() {
    local base=.wine-$(id -u)
    [ -f "$WINEPREFIX/wineserver" ] && base=$(cat "$WINEPREFIX/wineserver")
    [ -S "$(printf '/tmp/%s/server-%x-%x/socket' "$base" "$(stat -c %d "$WINEPREFIX")" \
        "$(stat -c %i "$WINEPREFIX")")" ]
}

# The server is started to stay up (-p) and the prefix made or booted before any program runs,
# each once, with their output in DIR/wine.log: Wine's services live as long as the server, and
# started by a test they would hold its output open, and CTest would wait for them. Neither
# keeps the lock, which would otherwise be held as long as they run.
start() {
    exec 9>"$dir/lock"
    flock 9
    if ! server_running; then
        echo "== $(date '+%F %T') starting" >>"$dir/wine.log"
        # The server runs in the prefix's folder; wineboot fills it in the first time.
        wineserver -p </dev/null >>"$dir/wine.log" 2>&1 9>&- || true
        env -u DISPLAY -u WAYLAND_DISPLAY wine wineboot </dev/null >>"$dir/wine.log" 2>&1 9>&-
    fi
    exec 9>&-
}

case $action in
run)
    start
    exec wine "$@"
    ;;
start) start ;;
stop)
    exec 9>"$dir/lock"
    flock 9
    if server_running; then wineserver -k || true; fi
    ;;
*)
    echo "wine.sh: unknown action '$action'" >&2
    exit 2
    ;;
esac
