#!/usr/bin/env bash
# The installed game: what `cmake --install` lays out, and how the installed commands behave
# when started from / as a player would start them.
# Usage: installed_test.sh tree BUILD SOURCE VERSION
#        installed_test.sh command-line BUILD SOURCE VERSION COMMAND
#        installed_test.sh window BUILD SOURCE VERSION COMMAND REPLAY
#        installed_test.sh menu-quoting BUILD SOURCE VERSION
set -euo pipefail
mode=$1 build=$2 source=$3 version=$4 command=${5:-} replay=${6:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
P=$work/P
cmake --install "$build" --prefix "$P" >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# run NAME CMD...: runs CMD from / with no display, keeping its status, stdout and stderr.
run() {
    local name=$1
    shift
    status=0
    (cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@") \
        >"$work/$name.out" 2>"$work/$name.err" || status=$?
    out=$(cat "$work/$name.out")
    err=$(cat "$work/$name.err")
}

expect_status() {
    [ "$status" = "$1" ] || fail "$2: exit status $status, expected $1; stderr: $err"
}

case $mode in
tree)
    for cmd in game-level game-pedrow; do
        [ -x "$P/games/$cmd" ] || fail "no command games/$cmd"
        [ -f "$P/share/man/man6/$cmd.6.gz" ] || fail "no manual page for $cmd"
        if command -v man >/dev/null; then
            warnings=$(MANWIDTH=80 man --warnings -l "$P/share/man/man6/$cmd.6.gz" 2>&1 >/dev/null)
            [ -z "$warnings" ] || fail "manual page of $cmd: $warnings"
        fi
    done
    [ ! -e "$P/games/game" ] && [ ! -e "$P/games/pedrow" ] || fail "a bare build name was installed"
    # Every bitmap, byte for byte and in its sub-folder; none of the text sources.
    diff -r --exclude=src "$source/assets" "$P/share/game-level" || fail "installed bitmaps differ"
    [ ! -e "$P/share/game-level/src" ] || fail "asset sources installed"
    # The player's guide and what it links to, not the developers' README.
    [ ! -e "$P/share/doc/game-level/README.md" ] || fail "the developers' README was installed"
    "$(dirname "$0")/guide_check.sh" "$P/share/doc/game-level/docs" "$source/docs"

    desktop=("$P"/share/applications/*.desktop)
    [ ${#desktop[@]} = 2 ] || fail "expected 2 desktop entries, found ${desktop[*]}"
    desktop-file-validate "${desktop[@]}" || fail "desktop-file-validate"
    appstreamcli validate --no-net "$P"/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"

    # The icon at 32, 64 and 128 pixels, each the 32 pixel one enlarged by a whole step.
    icons=$P/share/icons/hicolor
    for size in 32 64 128; do
        icon=$icons/${size}x$size/apps/game-level.png
        [ "$(identify -format '%w %h' "$icon")" = "$size $size" ] || fail "$icon is not $size pixels"
        convert "$icon" -sample 32x32 "$work/down.png"
        diff=$(compare -metric AE "$work/down.png" "$icons/32x32/apps/game-level.png" null: 2>&1 || true)
        [ "$diff" = 0 ] || fail "$icon is not the 32 pixel icon enlarged ($diff pixels differ)"
    done

    # A DESTDIR staging tree holds the same layout under the prefix, and its command finds the
    # staged bitmaps: it gets as far as the missing display.
    DESTDIR=$work/stage cmake --install "$build" --prefix /usr >/dev/null
    [ -x "$work/stage/usr/games/game-level" ] || fail "DESTDIR install has no usr/games/game-level"
    run staged "$work/stage/usr/games/game-level"
    expect_status 1 "staged program"
    [[ $err == *"Cannot open the game window"* ]] || fail "staged program did not reach the window: $err"

    echo "installed tree:"
    (cd "$work" && find P | sort)
    ;;

command-line)
    run help "$P/games/$command" --help
    expect_status 0 "--help"
    [[ $out == "Usage: $command [OPTION]..."* ]] || fail "--help printed: $out"
    [ -z "$err" ] || fail "--help wrote to stderr: $err"

    run version "$P/games/$command" --version
    expect_status 0 "--version"
    [ "$out" = "$command $version" ] || fail "--version printed: $out"

    run bad "$P/games/$command" --bogus
    expect_status 2 "an unknown option"
    [ -z "$out" ] || fail "an unknown option wrote to stdout: $out"
    [ "$(sed -n 1p "$work/bad.err")" = "$command: unrecognized option '--bogus'" ] || fail "unknown option: $err"
    [ "$(sed -n 2p "$work/bad.err")" = "Usage: $command [OPTION]..." ] || fail "no usage after the error: $err"

    mkdir "$work/empty"
    run empty "$P/games/$command" --data "$work/empty"
    expect_status 1 "--data with no bitmaps"
    [[ $err == *"$work/empty (given with --data)"* ]] || fail "--data folder not named: $err"

    # The command alone, away from any data folder: every folder tried is named.
    mkdir -p "$work/lone/games"
    cp "$P/games/$command" "$work/lone/games/"
    run lone "$work/lone/games/$command"
    expect_status 1 "a command with no data folder"
    for line in "  / (the working directory)" "  $work/lone/share/game-level (the installed data folder)" \
        "Name the folder that holds them with --data DIR, or start $command in it."; do
        [[ $err == *"$line"* ]] || fail "no data folder: missing '$line' in: $err"
    done
    echo "with no data folder the player sees:"
    cat "$work/lone.err"

    # A folder with some of the bitmaps: the form names the first missing file, as ever.
    mkdir "$work/partial"
    cp "$P/share/game-level"/Part1.bmp "$P/share/game-level"/Part1_2.bmp "$work/partial/"
    run partial "$P/games/$command" --data "$work/partial"
    [[ $err == *"Game: Cannot open file "* ]] || fail "partial folder: $err"
    [[ $err != *"cannot find the game's bitmaps"* ]] || fail "partial folder taken for no folder: $err"
    ;;

menu-quoting)
    # A prefix with spaces and the characters the menu's Exec quoting escapes: each entry is
    # valid, and its Exec, unquoted as a menu does, is the installed command, which runs.
    Q="$work/My Games \$HOME \`x\` \"q\" 100%"
    cmake --install "$build" --prefix "$Q" >/dev/null
    for cmd in game-level game-pedrow; do
        entry="$Q/share/applications/$cmd.desktop"
        desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
        exec_line=$(sed -n 's/^Exec=//p' "$entry")
        # The value as a string (\\ is one backslash), then one argument in double quotes
        # (\" \` \$ \\ are the characters themselves), then %% as one %.
        value=${exec_line//\\\\/$'\x01'}
        [[ $value == \"*\" ]] || fail "Exec not quoted: $exec_line"
        value=${value:1:${#value}-2}
        arg=
        for ((i = 0; i < ${#value}; ++i)); do
            c=${value:i:1}
            if [ "$c" = $'\x01' ]; then
                arg+=${value:i+1:1}
                ((++i))
            else
                arg+=$c
            fi
        done
        arg=${arg//%%/%}
        [ "$arg" = "$Q/games/$cmd" ] || fail "Exec names '$arg', not '$Q/games/$cmd' ($exec_line)"
        run quoted "$arg" --version
        expect_status 0 "the menu's command --version"
    done
    echo "menu entry in a prefix with spaces:"
    grep '^Exec=' "$Q/share/applications/game-level.desktop"
    ;;

window)
    # Started from / with nothing but its installed files to go by.
    "$source/tests/window/window_test.sh" "$P/games/$command" "$replay" "$source/assets" /
    ;;

*)
    fail "unknown mode $mode"
    ;;
esac
