#!/usr/bin/env bash
# Builds the two programs and makes their packages in build-package/: the Debian package
# game-level_<version>_<arch>.deb and the install tree as game-level-<version>-Linux.tar.gz;
# then the Windows build's zip and installer beside them, game-level-<version>-windows-x64.zip
# and .exe.
set -euo pipefail
cd "$(dirname "$0")/.."
# A build folder of its own, like ./play's: build/ stays ./check's.
BUILD_DIR=build-package
. tools/setup.sh

ensure_packages "${PACKAGE_PACKAGES[@]}"
prepare_windows_build
build_targets -DGAME_WINDOWS=ON game pedrow install_files windows_packages
cp "$BUILD_DIR"/windows-build/package/*-windows-x64.{zip,exe} "$BUILD_DIR/"
cd "$BUILD_DIR"
cpack
