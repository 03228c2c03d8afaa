#!/usr/bin/env bash
# Undo of removals: an item holding a file a drop had taken is dragged out of every group (its file goes
# to the desktop) and the tray's "Undo ..." puts the item back in its place and the file back into files;
# a deleted group comes back with Ctrl+Z in another group's window, at its place, with its items and their
# files. The tray shows the Undo entry only while there is something to undo, and an undo whose file left
# the desktop meanwhile says so and points the item where the file went.
. "$(dirname "$0")/lib.sh"

# Wine's desktop folder may be the user's home: whatever is made there carries this prefix.
MARK=tessaly_undo_

cleanup() { rm -f "$DESKTOP"/"$MARK"*; stop_xvfb 2>/dev/null || true; }
trap cleanup EXIT

# One line per group in store order: "name|caption=path,caption=path,...", in small letters (Windows
# paths do not care).
store_rows() {
  python3 "$E2E_DIR/store.py" "$STORE" named 2>/dev/null || true
}
expect_store() { # rows (joined by ;) what
  WANT_ROWS=${1,,}
  wait_until 5 '[ "$(store_rows | tr "\n" ";")" = "$WANT_ROWS" ]' ||
    fail "$2: the store holds [$(store_rows | tr '\n' ';')], not [$1]"
}
in_files() { [ -f "$FILES/$MARK$1" ] && [ ! -e "$DESKTOP/$MARK$1" ]; }
on_desktop() { [ -f "$DESKTOP/$MARK$1" ] && [ ! -e "$FILES/$MARK$1" ]; }
# The group windows from the top of the screen down: row n sets GX GY GW GH and the centre CX CY.
find_group() { # n
  read -r _ GX GY GW GH < <(group_windows | awk '$4 >= 150' | sort -k3 -n | sed -n "${1}p")
  [ -n "${GH:-}" ] || fail "no group window in row $1: $(group_windows | tr '\n' ';')"
  CX=$((GX + GW / 2)) CY=$((GY + GH / 2))
}
# The centre x of item i (from 0) of n in a line group of 48-pixel icons: cells step by 63 pixels.
item_x() { echo $((CX + (2 * $1 - $2 + 1) * 63 / 2)); }
away() { xdotool mousemove 1270 790; sleep 0.5; }
# Checks the tray menu's entries with OCR, then closes it.
expect_tray() { # layout what
  open_tray_menu
  expect_menu "$1" "$2"
  screenshot "undo_tray_$(echo "${2,,}" | tr -c 'a-z0-9\n' _)" >/dev/null
  close_menu
}

fresh_work_folder
rm -f "$DESKTOP"/"$MARK"*
mkdir -p "$FILES"
for name in note.txt del1.txt del2.txt; do
  printf '%s from the group\r\n' "$name" > "$FILES/$MARK$name"
done
printf '[general]\r\nitem_icon_size=48\r\nremove_item_on_drop_out=1\r\nblink_item_on_start=0\r\n' > "$WORK/settings.ini"
{
  printf '<version>2.00</version>\r\n'
  NAME=Top group 440 170 "$(link 'C:\windows' Windows)" "$(dropped note.txt)" "$(link 'C:\windows\notepad.exe' Notepad)"
  NAME=Bottom group 440 560 "$(dropped del1.txt)" "$(dropped del2.txt)" "$(link 'C:\windows' Windows)"
} > "$STORE"
TOP="Top|Windows=C:\\windows,note.txt=$WIN_FILES\\${MARK}note.txt,Notepad=C:\\windows\\notepad.exe"
BOTTOM="Bottom|del1.txt=$WIN_FILES\\${MARK}del1.txt,del2.txt=$WIN_FILES\\${MARK}del2.txt,Windows=C:\\windows"
tessaly_start
wait_for_tray
wait_until 5 '[ "$(group_windows | awk '\''$4 >= 150'\'' | wc -l)" = 2 ]' || fail "expected two groups: $(group_windows | tr '\n' ';')"
sleep 1
expect_store "$TOP;$BOTTOM;" "the prepared store"
expect_tray "$TRAY_LAYOUT" "nothing to undo yet"

note "an item dragged out of every group sends its file to the desktop"
find_group 1
drag "$(item_x 1 3)" "$CY" "$(item_x 1 3)" $((CY + 250))
expect_store "Top|Windows=C:\\windows,Notepad=C:\\windows\\notepad.exe;$BOTTOM;" "the drag out"
wait_until 5 'on_desktop note.txt' || fail "note.txt did not go to the desktop"
away

note "the tray's first entry undoes it: the item is back in its place and its file back in files"
expect_tray "Undo Remove Item \"note.txt\"|-|$TRAY_LAYOUT" "undo of the drag out offered"
TRAY_PREFIX="Undo|-|"
tray_menu_choose "Undo"
TRAY_PREFIX=
expect_store "$TOP;$BOTTOM;" "the undone drag out"
in_files note.txt || fail "note.txt did not come back into files"
grep -q "note.txt from the group" "$FILES/${MARK}note.txt" || fail "the file in files is not the group's"
grep -qiF "<source_path>$WIN_DESKTOP\\${MARK}note.txt</source_path>" "$STORE" ||
  fail "the item forgot where its file came from"
sleep 1
screenshot undo_item_back >/dev/null
expect_tray "$TRAY_LAYOUT" "nothing left to undo"

note "Delete Group sends the group's files to the desktop"
find_group 2
open_context_menu $((GX + 4)) $((GY + 4)) || fail "no context menu"
MENU_LAYOUT="Insert Item|Insert Stack|Insert Delimiter|Insert|-|Align Group|-|Group Properties|-|Ungroup All Items|Delete Group"
menu_click "Delete Group"
wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "no question after Delete Group"
sleep 0.3
answer_dialog "^Tessaly$" y
expect_store "$TOP;" "the deleted group"
wait_until 5 'on_desktop del1.txt && on_desktop del2.txt' || fail "the group's files did not go to the desktop"
away
expect_tray "Undo Delete Group|-|$TRAY_LAYOUT" "undo of Delete Group offered"

note "Ctrl+Z in a group window brings the group back at its place with its items and files"
find_group 1
xdotool mousemove $((GX + 4)) $((GY + 4)); sleep 0.2; xdotool click 1; sleep 0.5
xdotool key ctrl+z
expect_store "$TOP;$BOTTOM;" "the undone Delete Group"
in_files del1.txt && in_files del2.txt || fail "the group's files did not come back into files"
wait_until 5 '[ "$(group_windows | awk '\''$4 >= 150'\'' | wc -l)" = 2 ]' || fail "the group's window is not shown"
find_group 2
[ "$GY" -ge 500 ] || fail "the group came back at y $GY, not where it stood"
away
screenshot undo_group_back >/dev/null

note "a file that left the desktop meanwhile is named, and its item points where the file went"
find_group 1
drag "$(item_x 1 3)" "$CY" "$(item_x 1 3)" $((CY + 250))
wait_until 5 'on_desktop note.txt' || fail "note.txt did not go to the desktop again"
rm -f "$DESKTOP/${MARK}note.txt"
find_group 1
xdotool mousemove $((GX + 4)) $((GY + 4)); sleep 0.2; xdotool click 1; sleep 0.5
xdotool key ctrl+z
told() { (cd "$OUT" && wine ./wintool.exe msgbox </dev/null 2>/dev/null) | grep -qF "${MARK}note.txt"; }
wait_until 10 told || fail "no message naming the missing file: $(cd "$OUT" && wine ./wintool.exe msgbox </dev/null 2>/dev/null)"
screenshot undo_file_gone >/dev/null
answer_dialog "^Tessaly$" Return
GONE="Top|Windows=C:\\windows,note.txt=$WIN_DESKTOP\\${MARK}note.txt,Notepad=C:\\windows\\notepad.exe"
expect_store "$GONE;$BOTTOM;" "the item of the missing file"
away

note "everything is kept across a restart"
tessaly_stop
expect_store "$GONE;$BOTTOM;" "the store after Exit"
