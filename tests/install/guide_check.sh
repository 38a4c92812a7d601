#!/usr/bin/env bash
# The player's guide as a package installs it (cmake/player_guide.cmake): docs/playing.md and
# docs/installing.md as in the source tree, the controls presets, and every file and section
# the guide links to, and nothing else: no README, no developers' guide, no picture it does not
# show. Used by the Linux install test and the Windows packages' test.
# Usage: guide_check.sh INSTALLED_DOCS SOURCE_DOCS
set -euo pipefail
installed=$1 source=$2

fail() {
    echo "FAIL: the installed guide in $installed: $*" >&2
    exit 1
}

# The anchors GitHub gives a Markdown file's headings: lower case, spaces to hyphens, other
# punctuation dropped.
anchors() {
    sed -n 's/^#\{1,6\} \(.*\)$/\1/p' "$1" | tr 'A-Z' 'a-z' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}

[ -d "$installed" ] || fail "no such folder"
for page in playing.md installing.md; do
    [ -f "$installed/$page" ] || fail "no $page"
    cmp -s "$installed/$page" "$source/$page" || fail "$page differs from the source tree's"
done
diff -r "$source/controls" "$installed/controls" >/dev/null || fail "the controls presets differ from docs/controls/"

# Every link of every page resolves: its file or folder is there, and its section too.
reached=("$installed/playing.md" "$installed/installing.md" "$installed/controls")
for page in "$installed"/*.md; do
    name=$(basename "$page")
    while IFS= read -r link; do
        case "$link" in "" | *:*) continue ;; esac
        target=${link%%#*}
        section=
        [[ $link == *"#"* ]] && section=${link#*#}
        file=$page
        if [ -n "$target" ]; then
            file=$installed/${target%/}
            [ -e "$file" ] || fail "$name links to $target, which is not installed"
            reached+=("$file")
        fi
        if [ -n "$section" ]; then
            anchors "$file" | grep -qx -- "$section" || fail "$name links to $link, which has no such section"
        fi
    done < <(grep -o '](\([^)]*\))' "$page" | sed 's/^](\(.*\))$/\1/')
done

# Nothing but the pages, the presets and what the pages link to.
while IFS= read -r -d '' file; do
    found=
    for r in "${reached[@]}"; do
        if [ "$file" = "$r" ] || [[ $file == "$r"/* ]]; then
            found=1
            break
        fi
    done
    [ -n "$found" ] || fail "it holds ${file#"$installed"/}, which the guide does not link to"
done < <(find "$installed" -type f -print0)
echo "player's guide: $(find "$installed" -type f | wc -l) files, every link resolves"
