#!/usr/bin/env bash
# The same named line group at 96, 144 and 192 DPI (Wine's LogPixels): the group window grows with the
# DPI, its picture at 192 DPI has the detail of icons drawn large rather than small ones stretched, the
# hint grows too, and after a save the store and settings.ini still hold 96-DPI units. At 192 DPI an
# opened stack's cells are twice their size. Screenshots of each DPI, of the stack and of the settings
# window at 192 DPI are left for a person to look at.
# All along a hostile skin is installed (a background whose header says 40000 x 40000): the gallery's
# previews and a second group wearing it start and show at every DPI, its picture refused. That group
# also holds items whose icon and target are on a network share: they start at once with the generic
# picture.
. "$(dirname "$0")/lib.sh"

# The DPI lives in the prefix's registry, which every other test shares: it is put back, and the Wine
# session that read it ended, whatever happens here.
DESKTOP_KEY='HKCU\Control Panel\Desktop'
FONTS_KEY='HKCC\Software\Fonts'
reg_value() { # key
  { wine reg query "$1" /v LogPixels 2>/dev/null || true; } | tr -d '\r' | awk '$1 == "LogPixels" { print $3 }'
}
SAVED_DESKTOP=$(reg_value "$DESKTOP_KEY")
SAVED_FONTS=$(reg_value "$FONTS_KEY")
restore_value() { # key saved
  if [ -n "$2" ]; then
    wine reg add "$1" /v LogPixels /t REG_DWORD /d $(($2)) /f >/dev/null 2>&1 || true
  else
    wine reg delete "$1" /v LogPixels /f >/dev/null 2>&1 || true
  fi
}
HOSTILE="$OUT/styles/line/ZZ Hostile"
cleanup() {
  rm -rf "$HOSTILE"
  end_wine_session
  restore_value "$DESKTOP_KEY" "$SAVED_DESKTOP"
  restore_value "$FONTS_KEY" "$SAVED_FONTS"
  wineserver -w 2>/dev/null || true
  rm -rf "$WORK"
  stop_xvfb 2>/dev/null || true
}
trap cleanup EXIT

# Sets the DPI Wine gives programs; it is read when a Wine session starts.
set_dpi() { # dpi
  tessaly_end
  end_wine_session
  wine reg add "$DESKTOP_KEY" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 || fail "cannot set LogPixels"
  wine reg add "$FONTS_KEY" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 || true
  new_wine_session
}

# Ends Tessaly through its own request (the tray menu's rows change with the DPI), which saves everything.
tessaly_end() {
  tessaly_running || return 0
  (cd "$OUT" && wine ./Tessaly.exe /exit </dev/null >/dev/null 2>&1) || true
  wait_until 40 '! tessaly_running' || fail "Tessaly did not end on /exit"
}

# The largest visible untitled window (the group; hints and stack cells are smaller): sets GX GY GW GH.
the_group() {
  read -r _ GX GY GW GH _ < <(untitled_windows | awk '{ print $0, $4 * $5 }' | sort -k6 -n -r | head -1)
}

settings_value() { # key
  tr -d '\r' < "$WORK/settings.ini" 2>/dev/null | awk -F= -v k="$1" '$1 == k { print $2 }'
}
stored_icon_size() {
  tr -d '\r' < "$STORE" | sed -n 's/.*<item_icon_size mode="[^"]*" size="\([0-9]*\)".*/\1/p' | head -1
}

# The picture's detail: the mean strength of its edges (grey Laplacian), in ten-thousandths of the range.
detail() { # png
  /usr/bin/convert "$1" -colorspace gray -define convolve:scale='!' -morphology Convolve Laplacian:0 \
    -format '%[fx:int(mean * 10000)]' info:
}

# A PNG whose header asks for 40000 x 40000 pixels (6.4 GB decoded), and a style naming it.
mkdir -p "$HOSTILE"
python3 - "$HOSTILE/background.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 40000, 40000, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"\0" * 160001 * 4)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
printf '[background]\r\nimage=background.png\r\nleft_width=10\r\nright_width=10\r\ntop_height=10\r\nbottom_height=10\r\n' \
  > "$HOSTILE/style.ini"

fresh_work_folder
mkdir -p "$WORK/groups"
{
  printf '<version>2.00</version>\r\n'
  NAME="Sharp Tools" group 300 260 \
    "$(link 'C:\windows\notepad.exe' 'Notepad')" \
    "$(link 'C:\windows\regedit.exe' 'Registry Editor')" \
    "$(link 'C:\windows\winhlp32.exe' 'Help')" \
    "$(link 'C:\windows\win.ini' 'Settings file')" \
    "$(link 'C:\windows' 'Windows folder')" \
    "$(printf '<item type="stack"><caption>Tools</caption><layout>-1</layout><items>\r\n')" \
    "$(link 'C:\windows\notepad.exe' 'Text editor')" \
    "$(link 'C:\windows\regedit.exe' 'Registry')" \
    "$(link 'C:\windows' 'Windows')" \
    "$(printf '</items></item>\r\n')"
  # 10.255.255.1 answers nobody: a lookup there would wait for its time-out.
  NAME="Hostile" group 300 520 \
    "$(printf '<item type="link"><path>C:\\windows\\notepad.exe</path><caption>Far icon</caption><icon_source source="\\\\10.255.255.1\\share\\i.ico" icon_index="0" /></item>\r\n')" \
    "$(link '\\10.255.255.1\share\tool.exe' 'Far tool')" |
    sed 's|<style mode="-1" />|<style mode="0" name="ZZ Hostile" />|'
} > "$STORE"

declare -A W H HINT_H
for dpi in 96 144 192; do
  note "at $dpi DPI"
  set_dpi "$dpi"
  started=$SECONDS
  tessaly_start
  wait_until 30 'tessaly_running && [ "$(group_windows | wc -l)" -ge 2 ]' ||
    fail "not both groups (one in the hostile skin) at $dpi DPI: $(group_windows)"
  [ $((SECONDS - started)) -le 15 ] || fail "the groups took $((SECONDS - started)) s to show at $dpi DPI"
  sleep 2
  xdotool mousemove 5 700; sleep 1
  read -r _ HX HY HW HH < <(group_windows | awk '$3 > 400' | head -1)
  import -window root -crop "${HW}x${HH}+${HX}+${HY}" +repage "$SHOTS/dpi_${dpi}_hostile_group.png"
  the_group
  note "group at $GX $GY, $GW x $GH"
  W[$dpi]=$GW H[$dpi]=$GH
  screenshot "dpi_${dpi}" >/dev/null
  import -window root -crop "${GW}x${GH}+${GX}+${GY}" +repage "$SHOTS/dpi_${dpi}_group.png"

  note "the hint of the first item"
  # The first item stands left in the row (its centre about 18 % across), on the panel's middle line.
  read -r GID _ < <(untitled_windows | awk -v x="$GX" -v y="$GY" '$2 == x && $3 == y')
  xdotool mousemove $((GX + GW * 18 / 100)) $((GY + GH * 55 / 100)); sleep 0.3
  xdotool mousemove $((GX + GW * 18 / 100 + 2)) $((GY + GH * 55 / 100)); sleep 1.5
  screenshot "dpi_${dpi}_hint" >/dev/null
  # The hint is the window standing above the group.
  HINT_H[$dpi]=$(untitled_windows | awk -v g="$GID" -v top="$GY" '$1 != g && $3 < top { print $5 }' | sort -n | tail -1)
  [ -n "${HINT_H[$dpi]}" ] || fail "no hint above the group at $dpi DPI"

  note "a move by the user is saved in screen pixels, the sizes in 96-DPI units"
  the_group
  drag $((GX + 4)) $((GY + GH / 2)) $((GX + 44)) $((GY + GH / 2 + 30))
  xdotool mousemove 5 700
  wait_until 5 "store_groups | grep -q '^group_line $((GX + 40)) $((GY + 30)) '" ||
    fail "the moved group is stored as '$(store_groups)' at $dpi DPI, not at $((GX + 40)) $((GY + 30))"
  tessaly_end
  [ "$(stored_icon_size)" = 24 ] || fail "the store holds icon size $(stored_icon_size) after a save at $dpi DPI"
  [ "$(settings_value item_icon_size)" = 24 ] ||
    fail "settings.ini holds icon size '$(settings_value item_icon_size)' after a save at $dpi DPI"
done

note "the group is 1.5 and 2 times its 96-DPI size"
for dpi in 144 192; do
  for dim in W H; do
    eval "base=\${$dim[96]} got=\${$dim[$dpi]}"
    want=$((base * dpi / 96))
    [ $((got - want)) -le 4 ] && [ $((want - got)) -le 4 ] ||
      fail "$dim is $got at $dpi DPI, not about $want (at 96 DPI: $base)"
  done
done

note "the hint is 1.5 and 2 times its 96-DPI height"
for dpi in 144 192; do
  want=$((HINT_H[96] * dpi / 96)) got=${HINT_H[$dpi]}
  [ $((got - want)) -le 2 ] && [ $((want - got)) -le 2 ] ||
    fail "the hint is $got high at $dpi DPI, not about $want (at 96 DPI: ${HINT_H[96]})"
done

note "at 192 DPI the picture has the detail of a large drawing, not of the 96-DPI one stretched"
/usr/bin/convert "$SHOTS/dpi_96_group.png" -filter Triangle -resize "${W[192]}x${H[192]}!" "$SHOTS/dpi_96_stretched.png"
sharp=$(detail "$SHOTS/dpi_192_group.png") stretched=$(detail "$SHOTS/dpi_96_stretched.png")
note "detail at 192 DPI: $sharp, of the 96-DPI picture stretched: $stretched"
[ "$sharp" -ge $((stretched * 13 / 10)) ] || fail "the 192-DPI group has no more detail ($sharp) than a stretched one ($stretched)"

note "the settings window at 192 DPI"
set_dpi 192
tessaly_start
wait_until 30 'tessaly_running && [ -n "$(group_windows)" ]' || fail "no group window at 192 DPI"
sleep 2
note "the stack (last in the row) opens members of twice the 96-DPI cell"
the_group
xdotool mousemove $((GX + GW * 84 / 100)) $((GY + GH * 55 / 100)); sleep 0.3; xdotool click 1
wait_until 5 '[ "$(untitled_windows | awk '\''$4 == 96 && $5 == 96'\'' | wc -l)" = 3 ]' ||
  fail "the stack opened $(untitled_windows | awk '$4 == 96 && $5 == 96' | wc -l) cells of 96 x 96, not 3: $(untitled_windows)"
sleep 0.5
read -r _ MX MY _ _ < <(untitled_windows | awk '$4 == 96 && $5 == 96' | head -1)
xdotool mousemove $((MX + 48)) $((MY + 48)); sleep 1.2
screenshot dpi_192_stack >/dev/null
xdotool mousemove 5 700; sleep 0.3; xdotool click 1; sleep 0.5
# Wine's tray grows with the DPI too: its first icon stands lower and further right.
TRAY_X=21 TRAY_Y=58
wait_for_tray
tray_right_click
sleep 1.5
screenshot dpi_192_tray_menu >/dev/null
xdotool key Escape; sleep 0.5
xdotool mousemove $TRAY_X $TRAY_Y; sleep 0.2; xdotool click --repeat 2 --delay 80 1
wait_until 10 '[ -n "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "no settings window at 192 DPI"
sleep 1
screenshot dpi_192_settings >/dev/null
# The Groups tab, with the skin previews and colour boxes the program draws itself.
read -r SX SY < <(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name "^Tessaly$" | head -1)" |
  awk -F= '/^X=/{x=$2}/^Y=/{y=$2}END{print x, y}')
xdotool mousemove $((SX + 150)) $((SY + 35)); sleep 0.2; xdotool click 1; sleep 1
screenshot dpi_192_settings_groups >/dev/null
# The gallery drew a preview of every skin, the hostile one too, on its worker threads.
tessaly_running || fail "Tessaly ended while the settings showed the skin gallery"
tessaly_end
echo PASS
