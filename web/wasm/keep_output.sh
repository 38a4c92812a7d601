#!/bin/sh
# web/wasm/keep_output.sh FILE COMMAND...: runs COMMAND (a link, launched so by web/wasm/CMakeLists.txt)
# and keeps what it printed in FILE; a failing command's output is shown and its status kept.
out=$1
shift
if "$@" >"$out.part"; then
    mv "$out.part" "$out"
else
    status=$?
    cat "$out.part"
    exit "$status"
fi
