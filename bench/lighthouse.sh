#!/usr/bin/env bash
# bench/lighthouse.sh [BUILD_DIR] [--runs N] [--out DIR]: Lighthouse's scores and figures for the
# site in BUILD_DIR/web-site (build/ by default, as ./check leaves it; build-play/ after
# bench/run), both programs' pages, as a phone and as a desktop, with Lighthouse from the page's
# npm packages (web/package.json), installed in BUILD_DIR/web-npm/ if missing. How to read them:
# bench/RESULTS.md.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then build=$1; shift; fi
[ -f "$build/web-site/index.html" ] || { echo "no site in $build/web-site: build it first (./check, or bench/run)" >&2; exit 1; }
BUILD_DIR=$build
. tools/setup.sh
install_web_modules
# The bare SDL page beside them, when bench/run has built it.
bare=()
[ -f "$build/web-bare/index.html" ] && bare=(--bare "$build/web-bare")
NODE_PATH="$BUILD_DIR/web-npm/node_modules" node bench/lighthouse.js --site "$build/web-site" "${bare[@]}" "$@"
