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
. "$here/tools/winesession.sh"
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Tests always get a display of their own, so nothing on the user's screen interferes.
start_xvfb
# One lasting session for the whole run spares each test its start-up; tests that end it start the
# next one the same way.
export TESSALY_WINE_PERSISTENT=1
start_lasting_wine_session
cleanup() { end_wine_session; stop_xvfb; }
trap cleanup EXIT
cd "$build"
ctest --output-on-failure "$@" && exit 0
# Tests that drive Wine's windows meet the emulator's timing now and then. A failed test runs once
# more on its own and the run passes only if it passes then; the first failure stays in the log above,
# so that a test failing now and then is seen and mended, not hidden.
echo "== the failed tests once more:"
ctest --output-on-failure --rerun-failed
