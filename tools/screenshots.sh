#!/usr/bin/env bash
# Takes the README's pictures from the real program into docs/: a line group with a hint, a circle, a
# column with a fanned stack, the settings window, and the whole desktop. Runs Tessaly under Wine on a
# private virtual display with a wallpaper and a compositing manager, so the groups show their real
# transparency. Uses the build's Wine prefix and leaves no work folder behind.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export TESSALY_BUILD="${TESSALY_BUILD:-$here/build}"
"$here/tools/build.sh" --target Tessaly TessalyHook tessaly_data >/dev/null
docs="$here/docs"
mkdir -p "$docs"

# The test helpers drive the program as a user would; they start their own display when none is set.
unset DISPLAY
. "$here/tests/e2e/lib.sh"
cleanup() { tessaly_running && tessaly_stop >/dev/null 2>&1 || true; rm -rf "$WORK"; stop_xvfb; }
trap cleanup EXIT

fresh_work_folder
mkdir -p "$WORK/groups"
printf '[general]\r\nstack_show_mode=2\r\nitem_hint_type=2\r\n' > "$WORK/settings.ini"
group() { # type x y size name
  printf '<group type="%s">\r\n<data>\r\n<name name="%s" />\r\n<lock_position enable="0" />\r\n' "$1" "$5"
  printf '<pos x="%s" y="%s" />\r\n<item_icon_size mode="0" size="%s" />\r\n<style mode="-1" />\r\n' "$2" "$3" "$4"
  printf '<item_frame use_global_settings="1" />\r\n<item_reflection use_global_settings="1" />\r\n<items>\r\n'
}
special() { printf '<item type="link"><path></path><caption>%s</caption><special_folder id="%s" /></item>\r\n' "$2" "$1"; }
{
  printf '<version>2.00</version>\r\n'
  group group_line 120 560 40 ""
  special 17 Computer
  link 'C:\windows' 'Windows'
  link 'C:\windows\notepad.exe' 'Notepad'
  printf '<item type="delimiter" />\r\n'
  link 'C:\windows\regedit.exe' 'Registry Editor'
  link 'C:\windows\system32\taskmgr.exe' 'Task Manager'
  special 3 'Control Panel'
  line_group_end
  group group_circle 760 120 40 ""
  link 'C:\windows\notepad.exe' 'Notepad'
  link 'C:\windows\regedit.exe' 'Registry Editor'
  link 'C:\windows\system32\taskmgr.exe' 'Task Manager'
  link 'C:\windows\system32\winecfg.exe' 'Settings'
  link 'C:\windows' 'Windows'
  special 17 Computer
  line_group_end
  group group_vertical 160 90 40 ""
  link 'C:\windows' 'Windows'
  printf '<item type="stack"><caption>Tools</caption><layout>-1</layout><items>\r\n'
  link 'C:\windows\notepad.exe' 'Notepad'
  link 'C:\windows\regedit.exe' 'Registry Editor'
  link 'C:\windows\system32\taskmgr.exe' 'Task Manager'
  link 'C:\windows\system32\winecfg.exe' 'Settings'
  printf '</items></item>\r\n'
  special 17 Computer
  line_group_end
} > "$STORE"

tessaly_start
wait_for_tray
wait_until 10 '[ "$(group_windows | wc -l)" = 3 ]' || fail "the three groups did not appear"
sleep 2
# Groups in stacking order are not in store order; tell them apart by their place on the screen.
geometry_of() { group_windows | awk -v want="$1" '
  { cx = $2 + $4 / 2; cy = $3 + $5 / 2
    kind = cx > 640 ? "circle" : cy > 400 ? "line" : "vertical" }
  kind == want { print $2, $3, $4, $5; exit }'; }
crop() { # name x y w h
  local x=$2 y=$3 w=$4 h=$5
  [ "$x" -lt 0 ] && { w=$((w + x)); x=0; }
  [ "$y" -lt 0 ] && { h=$((h + y)); y=0; }
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$docs/$1.png"
  echo "$docs/$1.png"
}

# The line group with the pointer resting on an item: it magnifies and shows its hint.
read -r LX LY LW LH < <(geometry_of line)
xdotool mousemove $((LX + LW / 2 - 60)) $((LY + LH / 2 + 10)); sleep 0.3
xdotool mousemove $((LX + LW / 2 - 59)) $((LY + LH / 2 + 10)); sleep 1.5
crop line-group $((LX - 40)) $((LY - 90)) $((LW + 80)) $((LH + 110))

read -r CX CY CW CH < <(geometry_of circle)
xdotool mousemove 640 780; sleep 1
crop circle-group $((CX - 20)) $((CY - 20)) $((CW + 40)) $((CH + 40))

# The column's stack fanned out: a click on its middle item.
read -r VX VY VW VH < <(geometry_of vertical)
xdotool mousemove $((VX + VW / 2)) $((VY + VH / 2)); sleep 0.3; xdotool click 1
wait_until 5 '[ -n "$(stack_member_windows)" ]' || fail "the stack did not open"
sleep 1
crop vertical-stack $((VX - 20)) $((VY - 20)) $((VW + 330)) $((VH + 40))
import -window root "$docs/desktop.png"
echo "$docs/desktop.png"
xdotool mousemove 640 780; sleep 0.3; xdotool click 1
wait_until 5 '[ -z "$(stack_member_windows)" ]' || true

# The settings window, opened by a double click on the tray icon.
xdotool mousemove $TRAY_X $TRAY_Y; sleep 0.2; xdotool click --repeat 2 --delay 60 1
wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "no settings window"
sleep 1
settings=$(xdotool search --onlyvisible --name '^Tessaly$' | head -1)
read -r SX SY SW SH < <(xdotool getwindowgeometry --shell "$settings" |
  awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}')
crop settings "$SX" "$SY" "$SW" "$SH"
answer_dialog '^Tessaly$' Escape
