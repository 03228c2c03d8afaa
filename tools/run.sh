#!/usr/bin/env bash
# Sets up (when needed), builds and starts Tessaly under Wine: on $DISPLAY, or on a virtual
# display when there is none (with a wallpaper and a compositing manager, so the groups show their real
# transparency). Leaves it running and saves a screenshot of the screen.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TESSALY_BUILD:-$here/build}"
"$here/tools/build.sh"
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${DISPLAY:-}" ]; then
  . "$here/tools/xvfb.sh"
  start_xvfb
  echo "No DISPLAY: started a virtual display $DISPLAY (Xvfb pid $XVFB_PID)."
fi
cd "$build/out"
nohup wine ./Tessaly.exe >/dev/null 2>&1 &
sleep 6
shot="$build/screenshots/run.png"
mkdir -p "$(dirname "$shot")"
import -window root "$shot" 2>/dev/null || true
echo "Tessaly is running under Wine on $DISPLAY (its icon is in the tray). Screenshot: $shot"
