#!/usr/bin/env bash
# Draws the application icon (a glass panel holding a row of tiles, the middle one magnified as
# under the pointer) at every icon size with the art rasteriser in tools/art, so the small sizes
# are drawn for their grid instead of being shrunk, and packs them into a multi-size .ico with
# ImageMagick. Run by hand; the result is committed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$here/src/resources/Tessaly.ico"
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
im=/usr/bin/convert

python3 "$here/tools/art/pictures.py" "$tmp" >/dev/null
$im "$tmp/icon16.png" "$tmp/icon24.png" "$tmp/icon32.png" "$tmp/icon48.png" "$tmp/icon64.png" "$tmp/icon128.png" \
  "$tmp/icon256.png" "$out"
echo "wrote $out"
