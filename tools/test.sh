#!/usr/bin/env bash
# Sets up (when needed), builds and runs every test: unit tests and end-to-end runs under Wine.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TESSALY_BUILD:-$here/build}"
"$here/tools/build.sh"
cmake --build "$build" --target unit_tests -j"$(nproc)" >/dev/null
# The release packages, which the release tests install, upgrade, uninstall and unpack.
"$here/tools/package.sh" >/dev/null

. "$here/tools/xvfb.sh"
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Tests always get a display of their own, so nothing on the user's screen interferes.
start_xvfb
# One wineserver for the whole run spares each test its start-up.
export TESSALY_WINE_PERSISTENT=1
wineserver -p 2>/dev/null || true
# Wine's own background processes start with the first program; start them here, away from
# ctest's output pipes, or ctest waits for them to close.
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
cleanup() { wineserver -k 2>/dev/null || true; stop_xvfb; }
trap cleanup EXIT
cd "$build"
ctest --output-on-failure "$@" && exit 0
# Tests that drive Wine's windows meet the emulator's timing now and then. A failed test runs once
# more on its own and the run passes only if it passes then; the first failure stays in the log above,
# so that a test failing now and then is seen and mended, not hidden.
echo "== the failed tests once more:"
ctest --output-on-failure --rerun-failed
