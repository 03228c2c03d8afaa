#!/usr/bin/env bash
# Builds the parser fuzzer and runs it under Wine until it has run the given number of inputs (default
# 1000000) or the time budget ends, over every target with the checked-in seed corpus.
# usage: tools/fuzz.sh [INPUTS] [extra fuzz_parsers options, e.g. --seed 7 --targets store,drop]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TESSALY_BUILD:-$here/build}"
inputs="${1:-1000000}"
shift || true
"$here/tools/build.sh" >/dev/null
cmake --build "$build" --target fuzz_parsers -j"$(nproc)" >/dev/null
. "$here/tools/xvfb.sh"
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The shell and GDI+ calls the readers make want a display; the run gets a private one.
start_xvfb
trap stop_xvfb EXIT
mkdir -p "$build/fuzz"
cd "$build/out"
# Failing inputs are written to $build/fuzz; the exit status says what was found (0: nothing).
status=0
wine ./fuzz_parsers.exe --inputs "$inputs" --seconds 3600 --seed 1 \
  --corpus "Z:$here/tests/fuzz/corpus" --out "Z:$build/fuzz" "$@" 2>&1 | tr -d '\r' || status=$?
exit "$status"
