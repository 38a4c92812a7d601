#!/usr/bin/env bash
# bench/lighthouse.sh [BUILD_DIR] [--runs N] [--out DIR]: Lighthouse's scores and figures for the
# site in BUILD_DIR/web-site (build/ by default, as ./check and bench/run leave it), both programs'
# pages, as a phone and as a desktop, with Lighthouse from npm at the version locked in
# bench/lighthouse/. How to read them: bench/RESULTS.md.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then build=$1; shift; fi
[ -f "$build/web-site/index.html" ] || { echo "no site in $build/web-site: build it first (./check, or bench/run)" >&2; exit 1; }
if [ ! -d bench/lighthouse/node_modules/lighthouse ]; then
    (cd bench/lighthouse && npm ci --no-audit --no-fund --loglevel=error)
fi
node bench/lighthouse/run.js --site "$build/web-site" "$@"
