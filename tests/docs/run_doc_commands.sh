#!/usr/bin/env bash
# Runs every shell example of README.md and docs/*.md as written, so that none goes stale.
#
# The rule, also stated in docs/development.md ("The documentation's commands"):
#   - every fenced block opened with ```sh runs; other fences (```text, ```json, none) never do;
#   - a block runs as one bash script with `set -euo pipefail`, from the top of a scratch copy of
#     the checkout whose build/ is the build under test; the blocks of one file run in order in
#     the same copy, so a block may use what an earlier one made;
#   - a block that needs a display, installs system packages, runs forever or runs this test
#     again is skipped when the line right above its fence reads
#       <!-- docs-test: skip (REASON) -->
#   - a block that only repeats the work of another test (regenerating the assets, rewriting the
#     expected traces, running ctest inside ctest) is skipped the same way, its reason naming
#     that test: <!-- docs-test: skip (covered by TEST_NAME) -->
#   - each block has 5 minutes.
# Usage: run_doc_commands.sh SOURCE_ROOT BUILD_DIR
set -euo pipefail
root=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A copy of the tree as committed plus any work in progress, without build folders.
copy_tree() {
    local dest=$1
    mkdir -p "$dest"
    if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        (cd "$root" && git ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' f; do if [ -e "$f" ]; then printf '%s\0' "$f"; fi; done |
            xargs -0 cp --parents -t "$dest")
        # A repository of its own, so that commands that show a diff have one to show.
        (cd "$dest" && git init -q && git add -A &&
            git -c user.name=docs -c user.email=docs@localhost commit -qm "tree under test")
    else
        (cd "$root" && tar --exclude='./build' --exclude='./build-*' -cf - .) | (cd "$dest" && tar -xf -)
    fi
    ln -s "$build" "$dest/build"
}

# Prints, for each runnable block of a Markdown file, "LINE" then the block's lines, then a
# line holding only "\x00END".
extract_blocks() {
    awk '
        /^```/ && !inblock {
            inblock = 1
            info = substr($0, 4); gsub(/[ \t]+$/, "", info)
            run = (info == "sh") && previous !~ /^<!-- docs-test: skip/
            if (run) print "@@BLOCK " NR
            previous = $0
            next
        }
        /^```/ && inblock { inblock = 0; if (run) print "@@END"; previous = $0; next }
        inblock && run { print }
        { previous = $0 }
    ' "$1"
}

failures=0
ran=0
for doc in "$root"/README.md "$root"/docs/*.md; do
    rel=${doc#"$root"/}
    tree="$scratch/$(echo "$rel" | tr '/.' '__')"
    copy_tree "$tree"
    block="" line=""
    while IFS= read -r text; do
        case "$text" in
            "@@BLOCK "*) line=${text#@@BLOCK }; block="" ;;
            "@@END")
                ran=$((ran + 1))
                out="$scratch/out"
                if (cd "$tree" && HOME="$scratch" timeout 300 bash -c "set -euo pipefail
$block") >"$out" 2>&1; then
                    echo "ok    $rel:$line"
                else
                    status=$?
                    failures=$((failures + 1))
                    echo "FAIL  $rel:$line (exit $status):"
                    sed 's/^/      | /' <<<"$block"
                    echo "      output:"
                    tail -n 20 "$out" | sed 's/^/      > /'
                fi
                ;;
            *) block+="$text"$'\n' ;;
        esac
    done < <(extract_blocks "$doc")
done
echo "$ran documented block(s) run, $failures failed"
[ "$failures" -eq 0 ]
