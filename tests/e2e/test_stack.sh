#!/usr/bin/env bash
# Hints and stacks as a user meets them: resting on an item shows its caption; a click on a stack fans its
# members out beside the group; they show their own hints, a second click or a click elsewhere takes them
# back, a right click removes one, and a click on one launches it.
. "$(dirname "$0")/lib.sh"

cleanup() { pkill -f 'notepad\.exe' 2>/dev/null || true; stop_xvfb 2>/dev/null || true; }
trap cleanup EXIT

members() {
  python3 "$E2E_DIR/store.py" "$STORE" stack 2>/dev/null || true
}
# The brightest level (0-255) in a screen region: hints and members show on the black root.
region_max() { # x y w h
  import -window root -crop "$3x$4+$1+$2" +repage -colorspace gray -format '%[fx:int(maxima*255)]' info:
}
open_stack() {
  WANT=$1
  # Past the double-click time since any click before, or this press arrives as the second of a double
  # click, which opens nothing.
  xdotool mousemove "$SX" "$SY"; sleep 0.6; xdotool click 1
  wait_until 5 '[ "$(stack_member_windows | wc -l)" = "$WANT" ]' || fail "the stack opened $(stack_member_windows | wc -l) members, not $WANT"
  sleep 0.3
}
members_closed() { wait_until 5 '[ -z "$(stack_member_windows)" ]'; }

fresh_work_folder
mkdir -p "$WORK/groups"
printf '[general]\r\nitem_icon_size=48\r\nstack_show_mode=2\r\n' > "$WORK/settings.ini"
{
  line_group_start
  link 'C:\windows\notepad.exe' 'Notepad'
  printf '<item type="stack"><caption>Tools</caption><layout>-1</layout><items>\r\n'
  link 'C:\windows\notepad.exe' 'Text editor'
  link 'C:\windows' 'Windows folder'
  link 'C:\windows\regedit.exe' 'Registry'
  printf '</items></item>\r\n'
  link 'C:\windows' 'Windows'
  line_group_end
} > "$STORE"
start_on_store
# Three 48-pixel items in a row in the middle of the group: the stack is the middle one.
SX=$((GX + GW / 2)) SY=$((GY + GH / 2))
LX=$((SX - 60))

note "resting on an item shows its caption above it"
xdotool mousemove "$LX" "$SY"; sleep 0.2; xdotool mousemove $((LX + 1)) "$SY"
wait_until 3 '[ -n "$(untitled_windows | awk '\''$5 < 40'\'')" ]' || fail "no hint window"
sleep 0.8
read -r _ HX HY HW HH < <(untitled_windows | awk '$5 < 40' | tail -1)
[ "$HY" -lt "$GY" ] || [ "$((HY + HH))" -le "$((SY - 20))" ] || fail "the hint is not above the item: $HX $HY $HW $HH"
[ "$(region_max "$HX" "$HY" "$HW" "$HH")" -gt 200 ] || fail "the hint shows nothing"
screenshot hint_on_item >/dev/null
import -window root -crop "$((GW + 80))x$((GH + 140))+$((GX - 40))+$((GY - 120))" +repage "$SHOTS/hint_on_item_zoom.png"

note "a click on the stack fans its three members out above the group"
open_stack 3
while read -r _ x y w h; do
  [ "$y" -lt "$GY" ] || fail "a member is not above the group: $x $y"
  [ "$(region_max "$x" "$y" 48 48)" -gt 100 ] || fail "a member at $x $y shows nothing"
done < <(stack_member_windows)
read -r _ MX MY _ _ < <(stack_member_windows | sort -k2 -n | head -1)
xdotool mousemove $((MX + 24)) $((MY + 24)); sleep 0.2; xdotool mousemove $((MX + 25)) $((MY + 24))
sleep 0.8
screenshot stack_fan >/dev/null
import -window root -crop "360x300+$((SX - 180))+$((GY - 220))" +repage "$SHOTS/stack_fan_zoom.png"

note "a second click on the stack takes the members back"
xdotool mousemove "$SX" "$SY"; sleep 0.3; xdotool click 1
members_closed || fail "the members stayed out after the second click"

note "a click anywhere else takes them back too"
open_stack 3
xdotool mousemove $((GX + 12)) $((GY + GH - 6)); sleep 0.3; xdotool click 1
members_closed || fail "the members stayed out after a click elsewhere"

note "Remove Item on a member's menu takes it out of the stack"
open_stack 3
read -r _ MX MY _ _ < <(stack_member_windows | sort -k2 -n | sed -n 2p)
before=$(tessaly_windows | tr '\n' ' ')
# Inside the drawn cell: the see-through margin of a member window lets clicks through.
xdotool mousemove $((MX + 24)) $((MY + 24)); sleep 0.3; xdotool click 3
wait_until 5 menu_at_member || fail "no member menu"
sleep 0.3
screenshot stack_member_menu >/dev/null
xdotool mousemove $((MENU_X + 30)) $((MENU_Y + MENU_H - 12)); sleep 0.2; xdotool click 1
wait_until 5 '[ "$(stack_member_windows | wc -l)" = 2 ]' || fail "$(stack_member_windows | wc -l) members after Remove Item"
wait_until 5 '[ "$(members | wc -l)" = 2 ]' || fail "the store still has $(members | wc -l) members"
[ "$(members | tr '\n' ,)" = "Text editor,Registry," ] || fail "the store kept $(members | tr '\n' ,)"
screenshot stack_after_remove >/dev/null

note "a click on a member launches it and closes the stack"
read -r _ MX MY _ _ < <(stack_member_windows | sort -k2 -n | head -1)
xdotool mousemove $((MX + 24)) $((MY + 24)); sleep 0.3; xdotool click 1
members_closed || fail "the stack stayed open after a launch"
wait_until 15 '[ -n "$(xdotool search --onlyvisible --name "Notepad" 2>/dev/null)" ]' || fail "the member did not start"
pkill -f 'notepad\.exe' 2>/dev/null || true
tessaly_stop
echo PASS
