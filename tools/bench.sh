#!/usr/bin/env bash
# Builds and runs the benchmarks under Wine (on a private virtual display) and prints their figures.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TESSALY_BUILD:-$here/build}"
"$here/tools/build.sh" >/dev/null
cmake --build "$build" --target render_bench -j"$(nproc)" >/dev/null
. "$here/tools/xvfb.sh"
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
start_xvfb
trap stop_xvfb EXIT
cd "$build/out"
wine ./render_bench.exe 2>/dev/null | tr -d '\r'
