#!/usr/bin/env bash
# makensis for CPack's installer: the 64-bit Unicode stubs (windows/nsisconf.nsh, which NSIS reads
# from NSISCONFDIR before the script), since a 32-bit installer doesn't start on a Wine or
# Windows without 32-bit support.
set -euo pipefail
NSISCONFDIR="$(cd "$(dirname "$0")" && pwd)" exec makensis "$@"
