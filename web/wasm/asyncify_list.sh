#!/usr/bin/env bash
# web/wasm/asyncify_list.sh [BUILD_DIR]: makes web/wasm/asyncify-only.txt again, for a build
# folder configured with the web build and the tests (build/ by default, as ./check leaves it).
# Run it when the test web.asyncify_list fails, or when the page breaks at a sleep after a
# change of code or flags: it links each program with Asyncify's advice and as the probe build
# (web/wasm/asyncify_probe.js), runs every page test on the probe and lists the functions the
# advice names and those seen on the stack at a sleep. Then build again and run the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:-build}
web="$BUILD_DIR/web-build"
probe="$web/asyncify-probe"
export NODE_PATH=/usr/share/nodejs

cmake --build "$BUILD_DIR" --target web game-replay pedrow-replay
cmake --build "$web" --target game-probe pedrow-probe -j 2
# The probe's site: the page's, with the probe's programs.
for file in index.html page.js page.css assets.data; do
    cp "$BUILD_DIR/web-site/$file" "$probe/"
done
ctest --test-dir "$BUILD_DIR" --show-only=json-v1 >"$probe/tests.json"
node web/wasm/asyncify_list.js probe --tests "$probe/tests.json" --site "$probe" --out "$probe/stacks.txt"
node web/wasm/asyncify_list.js merge --advice "$web/asyncify-advice/game.txt" "$web/asyncify-advice/pedrow.txt" \
    --stacks "$probe/stacks.txt" >web/wasm/asyncify-only.txt.new
mv web/wasm/asyncify-only.txt.new web/wasm/asyncify-only.txt
echo "web/wasm/asyncify-only.txt: $(wc -l <web/wasm/asyncify-only.txt) names"
