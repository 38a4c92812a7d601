#!/usr/bin/env bash
# Runs the Windows build's programs under Wine, in a Wine of the build's own: its prefix and a
# home folder in DIR, so nothing is written to the user's home (no menu entries, no links to
# their folders) and no other Wine is disturbed. CTest runs every Windows program through it
# (CMAKE_CROSSCOMPILING_EMULATOR), the test lists too.
# Usage: wine.sh DIR run PROGRAM [ARG...]   runs PROGRAM, starting Wine first when it is not up
#                                           (again when it is up on another X display)
#        wine.sh DIR start                  starts Wine's server and readies the prefix
#        wine.sh DIR stop                   ends the server and every program still running
set -euo pipefail
dir=$1 action=$2
shift 2
mkdir -p "$dir/home" "$dir/prefix"
dir=$(cd "$dir" && pwd)  # Wine takes only an absolute prefix
export HOME=$dir/home WINEPREFIX=$dir/prefix
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DESKTOP_DIR
# No Mono or Gecko to install and no menu entries to make; Wine's own messages stay quiet.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEDEBUG=-all

# True when the prefix's server is up: its socket is there. Wine keeps it under /tmp, in
# .wine-UID or, in Debian's Wine, in a folder of a random name that the prefix records.
server_running() {
    local base=.wine-$(id -u) named
    # Read once, and a file being written meanwhile is no failure of the test that asked.
    named=$(cat "$WINEPREFIX/wineserver" 2>/dev/null || true)
    [ -n "$named" ] && base=$named
    [ -S "$(printf '/tmp/%s/server-%x-%x/socket' "$base" "$(stat -c %d "$WINEPREFIX")" \
        "$(stat -c %i "$WINEPREFIX")")" ]
}

# The server is started to stay up (-p) and the prefix made or booted before any program runs,
# each once, with their output in DIR/wine.log: Wine's services live as long as the server, and
# started by a test they would hold its output open, and CTest would wait for them. Neither
# keeps the lock, which would otherwise be held as long as they run.
# start DISPLAY: Wine's desktop, which every window of its programs goes through, draws on the X
# display it started with (none when DISPLAY is empty): a program for another display needs
# the server started again. DIR/display records the one it has.
start() {
    local display=$1
    exec 9>"$dir/lock"
    flock 9
    if [ -n "$display" ] && server_running && [ "$(cat "$dir/display" 2>/dev/null)" != "$display" ]; then
        wineserver -k 9>&- || true
        for _ in $(seq 100); do server_running || break; sleep 0.1; done
    fi
    if ! server_running; then
        echo "== $(date '+%F %T') starting on display '$display'" >>"$dir/wine.log"
        # The server runs in the prefix's folder; wineboot fills it in the first time.
        wineserver -p </dev/null >>"$dir/wine.log" 2>&1 9>&- || true
        local on_display=(-u DISPLAY)
        [ -n "$display" ] && on_display=(DISPLAY="$display")
        env -u WAYLAND_DISPLAY "${on_display[@]}" wine wineboot </dev/null >>"$dir/wine.log" 2>&1 9>&-
        echo "$display" >"$dir/display"
    fi
    exec 9>&-
}

case $action in
run)
    start "${DISPLAY:-}"
    exec wine "$@"
    ;;
start) start "" ;;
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
