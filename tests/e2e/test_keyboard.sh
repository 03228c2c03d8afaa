#!/usr/bin/env bash
# A group used without a mouse: the hotkey gives the group nearest the pointer the keyboard, the arrows,
# Home and End walk its items (the ring turns the focused one to its front), Tab goes to the next group,
# Enter opens a stack whose members are walked the same way and launches an item, Delete removes one
# and Ctrl+Z brings it back, Escape gives the keyboard back. What has the focus is read as a screen
# reader reads it, through the probe.
. "$(dirname "$0")/lib.sh"

PLACE="$WINEPREFIX/drive_c/tessaly_keys"
WIN_PLACE='C:\tessaly_keys'
probe() { (cd "$OUT" && wine ./accprobe.exe "$@" </dev/null 2>/dev/null | tr -d '\r'); }
# The name of the focused child of the group at (x, y); empty when none has the focus.
focused() { probe tree "$1" "$2" | awk -F'|' '/^child / && $5 == "focused=1" { sub(/^name=/, "", $2); print $2 }'; }
expect_focus() { # x y name what
  FX=$1 FY=$2 FNAME=$3
  wait_until 5 '[ "$(focused "$FX" "$FY")" = "$FNAME" ]' || fail "$4: the focus is on '$(focused "$FX" "$FY")', not '$FNAME'"
}
key() { xdotool key --delay 80 "$@"; sleep 0.3; }
hotkey() { key super+alt+g; }
# The first group's items as the store has them: "type:caption,...".
first_row() { python3 "$E2E_DIR/store.py" "$STORE" layout 2>/dev/null | head -1 | cut -d'|' -f2; }

fresh_work_folder
launch_scripts counter writer
mkdir -p "$WORK/groups"
printf '[general]\r\nitem_icon_size=48\r\nstack_show_mode=1\r\nblink_item_on_start=1\r\n' > "$WORK/settings.ini"
{
  printf '<version>2.00</version>\r\n'
  NAME=Work group 440 200 "$(link "$WIN_PLACE\\counter.cmd" Counter)" \
    "$(printf '<item type="stack"><caption>Tools</caption><layout>-1</layout><items>\r\n%s%s</items></item>\r\n' \
      "$(link "$WIN_PLACE\\writer.cmd" Writer)" "$(link 'C:\windows' 'Windows folder')")" \
    "$(link 'C:\windows' Windows)" "$(link 'C:\windows\system32' System)"
  NAME=Other group 440 520 "$(link 'C:\windows' Elsewhere)"
} > "$STORE"
start_on_store
read -r _ AX AY AW AH < <(group_windows | awk '$3 < 400' | head -1)
read -r _ BX BY BW BH < <(group_windows | awk '$3 >= 400' | head -1)
[ -n "${AX:-}" ] && [ -n "${BX:-}" ] || fail "expected two groups: $(group_windows | tr '\n' ';')"
ACX=$((AX + AW / 2)) ACY=$((AY + AH / 2)) BCX=$((BX + BW / 2)) BCY=$((BY + BH / 2))
[ -z "$(focused "$ACX" "$ACY")" ] || fail "an item has the focus before the hotkey"

note "the hotkey focuses the first item of the group nearest the pointer"
# Without a window manager the X server hands keys to the window under the pointer, so the pointer rests
# on the group: this is how the keys reach Wine at all. Which group window has the keyboard then
# is Windows' own business.
xdotool mousemove "$ACX" "$ACY"; sleep 0.3
hotkey
expect_focus "$ACX" "$ACY" Counter "the hotkey"
sleep 0.8
screenshot keyboard_focus >/dev/null
import -window root -crop "$((AW + 80))x$((AH + 140))+$((AX - 40))+$((AY - 100))" +repage "$SHOTS/keyboard_focus_zoom.png"

note "Right, End, Left and Home walk the row; Up and Down are no keys of a row"
key Right
expect_focus "$ACX" "$ACY" Tools "Right"
key End
expect_focus "$ACX" "$ACY" System "End"
key Right
expect_focus "$ACX" "$ACY" System "Right at the end"
key Left
expect_focus "$ACX" "$ACY" Windows "Left"
key Down
expect_focus "$ACX" "$ACY" Windows "Down in a row"
key Home
expect_focus "$ACX" "$ACY" Counter "Home"

note "Tab goes to the next group and Shift+Tab back"
key Tab
expect_focus "$BCX" "$BCY" Elsewhere "Tab"
[ -z "$(focused "$ACX" "$ACY")" ] || fail "the first group kept a focused item after Tab"
key shift+Tab
expect_focus "$ACX" "$ACY" Counter "Shift+Tab"

note "Enter on a stack opens it and its members are walked; Escape closes it again"
key Right Return
wait_until 5 '[ "$(stack_member_windows | wc -l)" = 2 ]' || fail "Enter did not open the stack"
expect_focus "$ACX" "$ACY" Writer "the opened stack"
key Right
expect_focus "$ACX" "$ACY" "Windows folder" "Right among the members"
screenshot keyboard_stack >/dev/null
key Escape
wait_until 5 '[ -z "$(stack_member_windows)" ]' || fail "Escape did not close the stack"
expect_focus "$ACX" "$ACY" Tools "Escape from the stack"

note "Delete removes the focused item and Ctrl+Z brings it back"
key Right
expect_focus "$ACX" "$ACY" Windows "Right"
key Delete
wait_until 5 '[ "$(first_row)" = "link:Counter,stack:Tools,link:System" ]' ||
  fail "Delete did not remove Windows: $(first_row)"
expect_focus "$ACX" "$ACY" System "after Delete"
key ctrl+z
wait_until 10 '[ "$(first_row)" = "link:Counter,stack:Tools,link:Windows,link:System" ]' ||
  fail "Ctrl+Z did not bring Windows back: $(first_row)"

note "Enter launches the focused item"
hotkey
key Home Return
wait_until 15 '[ "$(launches counter)" -ge 1 ]' || fail "Enter did not launch Counter"
sleep 1
[ "$(launches counter)" = 1 ] || fail "Counter launched $(launches counter) times"

note "Shift+F10 opens the focused item's menu"
# The program just started may have taken the keyboard.
hotkey
expect_focus "$ACX" "$ACY" Counter "the hotkey after a launch"
before=$(tessaly_windows | tr '\n' ' ')
key shift+F10
wait_new_window "$before" 5 || fail "Shift+F10 opened no menu"
expect_menu "Insert Item|Insert Stack|Insert Delimiter|Insert|-|Align Group|-|Item Properties|Remove Item|-|Ungroup All Items|Delete Group" \
  "the focused item's menu"
close_menu
xdotool mousemove "$ACX" "$ACY"; sleep 0.3

note "Escape gives the keyboard back: no item keeps the focus and the keys reach the group no more"
xdotool mousemove "$ACX" "$ACY"; sleep 0.3
hotkey
expect_focus "$ACX" "$ACY" Counter "the hotkey again"
key Escape
wait_until 5 '[ -z "$(focused "$ACX" "$ACY")" ]' || fail "Escape left the focus on $(focused "$ACX" "$ACY")"
key Right
sleep 0.5
[ -z "$(focused "$ACX" "$ACY")" ] || fail "a key after Escape moved the focus to $(focused "$ACX" "$ACY")"

tessaly_stop
rm -rf "$PLACE"
