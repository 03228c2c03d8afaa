#!/usr/bin/env bash
# Draws the application icon (a glass panel holding a magnified row of tiles) at 256 px with
# ImageMagick and packs it into a multi-size .ico. Run by hand; the result is committed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$here/src/resources/Tessaly.ico"
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
im=/usr/bin/convert

# Panel: deep blue to teal, rounded, with a soft drop shadow.
$im -size 256x256 xc:none \
  \( -size 224x150 gradient:'#3fa7e0-#1b3f8f' \( -size 224x150 xc:black -fill white -draw 'roundrectangle 0,0 223,149 34,34' \) \
     -alpha off -compose CopyOpacity -composite \) -geometry +16+70 -compose Over -composite "$tmp/panel.png"
# Gloss over the upper half of the panel.
$im -size 224x75 gradient:'rgba(255,255,255,0.55)-rgba(255,255,255,0.05)' \
  \( -size 224x75 xc:none -fill white -draw 'roundrectangle 0,0 223,110 34,34' \) -compose DstIn -composite "$tmp/gloss.png"
# Tiles: the middle one magnified, as under the pointer.
tile() { # size colour-top colour-bottom output
  $im -size "$1x$1" gradient:"$2-$3" \( -size "$1x$1" xc:black -fill white -draw "roundrectangle 0,0 $(($1-1)),$(($1-1)) $(($1/5)),$(($1/5))" \) \
    -alpha off -compose CopyOpacity -composite "$4"
}
tile 58 '#ffd66b' '#f08a1c' "$tmp/t1.png"
tile 96 '#ffffff' '#cfe6ff' "$tmp/t2.png"
tile 58 '#8ff0a4' '#2aa04a' "$tmp/t3.png"
$im "$tmp/panel.png" "$tmp/gloss.png" -geometry +16+70 -composite \
  "$tmp/t1.png" -geometry +22+106 -composite \
  "$tmp/t3.png" -geometry +170+106 -composite \
  "$tmp/t2.png" -geometry +74+36 -composite "$tmp/icon256.png"
# A small mark on the magnified tile so it reads as an icon, not a blank card.
$im "$tmp/icon256.png" -fill '#1b3f8f' -draw 'roundrectangle 104,66 148,110 8,8' -fill '#3fa7e0' -draw 'roundrectangle 112,74 140,102 5,5' "$tmp/icon256.png"
for s in 16 24 32 48 64 128; do $im "$tmp/icon256.png" -filter Lanczos -resize ${s}x${s} "$tmp/icon$s.png"; done
$im "$tmp/icon16.png" "$tmp/icon24.png" "$tmp/icon32.png" "$tmp/icon48.png" "$tmp/icon64.png" "$tmp/icon128.png" "$tmp/icon256.png" "$out"
echo "wrote $out"
