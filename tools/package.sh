#!/usr/bin/env bash
# Builds the two programs and makes their packages in build-package/: the Debian package
# game-level_<version>_<arch>.deb and the install tree as game-level-<version>-Linux.tar.gz.
set -euo pipefail
cd "$(dirname "$0")/.."
# A build folder of its own, like ./play's: build/ stays ./check's.
BUILD_DIR=build-package
. tools/setup.sh

ensure_packages "${PACKAGE_PACKAGES[@]}"
build_targets game pedrow install_files
cd "$BUILD_DIR"
cpack
