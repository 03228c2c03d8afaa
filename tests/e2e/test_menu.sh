#!/usr/bin/env bash
# The group context menu as a user meets it: its entries on the background, an item and a delimiter;
# Insert Item, Stack and Delimiter; both Align commands; Remove Delimiter and Remove Item; Ungroup All
# Items and Delete Group sending files back to the desktop with Remove Item From Source off, and keeping
# the item (or the group, with a message) of a file another program holds; a click launching a link once,
# and in double-click mode only a double click doing so.
. "$(dirname "$0")/lib.sh"

HOLD_PID=
# Wine's desktop folder may be the user's home: whatever is made there carries this prefix.
MARK=tessaly_menu_
DOCS="$WINEPREFIX/drive_c/tessaly_menu"
WIN_DOCS="C:\\tessaly_menu"
COUNT_LOG="$DOCS/count.log"

cleanup() {
  release_file
  rm -rf "$DESKTOP"/"$MARK"* "$DOCS"
  stop_xvfb 2>/dev/null || true
}
trap cleanup EXIT

# One line per group, ordered by the stored y: "x y|type:caption,type:caption,..."
store_rows() {
  python3 "$E2E_DIR/store.py" "$STORE" layout 2>/dev/null || true
}
row_items() { store_rows | sed -n "${1}p" | cut -d'|' -f2; }
expect_items() { # row items what
  WANT_ROW=$1 WANT_ITEMS=$2
  wait_until 5 '[ "$(row_items "$WANT_ROW")" = "$WANT_ITEMS" ]' ||
    fail "$3: group $1 holds [$(row_items "$1")], not [$2]"
}
# The group windows from the top of the screen down: row n sets GX GY GW GH and the centre CX CY.
find_group() { # n
  read -r _ GX GY GW GH < <(group_windows | awk '$4 >= 150' | sort -k3 -n | sed -n "${1}p")
  [ -n "${GH:-}" ] || fail "no group window in row $1: $(group_windows | tr '\n' ';')"
  CX=$((GX + GW / 2)) CY=$((GY + GH / 2))
}
# The centre x of item i (from 0) of n in a line group of 48-pixel icons: cells step by 63 pixels.
item_x() { echo $((CX + (2 * $1 - $2 + 1) * 63 / 2)); }
# Chooses an entry of the context menu at (x, y) and answers the question that follows with y.
choose_and_confirm() { # x y entry
  open_context_menu "$1" "$2" || fail "no context menu at $1,$2"
  case "$3" in
    "Remove Item") MENU_LAYOUT="Insert Item|Insert Stack|Insert Delimiter|Insert|-|Align Group|-|Item Properties|Remove Item|-|Ungroup All Items|Delete Group" ;;
    *) MENU_LAYOUT="Insert Item|Insert Stack|Insert Delimiter|Insert|-|Align Group|-|Group Properties|-|Ungroup All Items|Delete Group" ;;
  esac
  menu_click "$3"
  wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "no question after $3"
  sleep 0.3
  answer_dialog "^Tessaly$" y
}
# Opens the menu on the group's background and chooses entry n (1 horizontal, 2 vertical) of Align Group.
choose_align() { # n
  local before sub
  open_context_menu $((GX + 4)) $((GY + 4)) || fail "no context menu"
  MENU_LAYOUT="Insert Item|Insert Stack|Insert Delimiter|Insert|-|Align Group|-|Group Properties|-|Ungroup All Items|Delete Group"
  before=$(tessaly_windows | tr '\n' ' ')
  xdotool mousemove $((MENU_X + 30)) $((MENU_Y + $(menu_entry_y "$MENU_LAYOUT" "Align Group")))
  for _ in $(seq 1 30); do
    sub=$(for w in $(tessaly_windows); do case " $before " in *" $w "*) ;; *) echo "$w" ;; esac; done | head -1)
    [ -n "$sub" ] && break
    sleep 0.1
  done
  [ -n "$sub" ] || fail "the Align Group submenu did not open"
  sleep 0.3
  read -r SUB_X SUB_Y < <(xdotool getwindowgeometry --shell "$sub" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}END{print x, y}')
  # Along the entry into the submenu, then down to the command.
  xdotool mousemove $((SUB_X + 30)) $((SUB_Y + 11)); sleep 0.2
  xdotool mousemove $((SUB_X + 30)) $((SUB_Y + 16 * $1 - 5)); sleep 0.2; xdotool click 1
}
# Whatever the shell says about a move it could not make is noted and answered.
answer_shell_message() {
  local text
  text=$(cd "$OUT" && wine ./wintool.exe msgbox </dev/null 2>/dev/null | tr -d '\r' | tr '\n' ' ') || true
  [ -n "$text" ] || return 0
  note "the shell said: $text"
  answer_dialog "^$(echo "$text" | cut -d' ' -f1)" Return || true
}
launches() { cat "$COUNT_LOG" 2>/dev/null | grep -c . || true; }
away() { xdotool mousemove 1270 790; sleep 0.5; }

fresh_work_folder
rm -rf "$DESKTOP"/"$MARK"* "$DOCS"
mkdir -p "$DOCS" "$FILES"
# Every start of the link appends one line.
printf '@echo launched>>%s\\count.log\r\n' "$WIN_DOCS" > "$DOCS/count.cmd"
for name in back.txt home.txt held.txt del1.txt del2.txt keep.txt gone.txt; do
  printf '%s from the group\r\n' "$name" > "$FILES/$MARK$name"
done
printf 'already on the desktop\r\n' > "$DESKTOP/${MARK}back.txt"
printf '[general]\r\nitem_icon_size=48\r\nremove_item_from_source=0\r\nblink_item_on_start=0\r\n' > "$WORK/settings.ini"
{
  printf '<version>2.00</version>\r\n'
  group 440 10 "$(dropped del1.txt)" "$(dropped del2.txt)" "$(link 'C:\windows' Windows)"
  group 440 170 "$(dropped keep.txt)" "$(dropped gone.txt)"
  group 440 560 "$(link "$WIN_DOCS\\count.cmd" Counter)" "$(dropped back.txt)" "$(dropped held.txt)" \
    "$(dropped home.txt)" "$(link 'C:\windows\notepad.exe' Notepad)"
} > "$STORE"
tessaly_start
wait_for_tray
wait_until 5 '[ "$(group_windows | awk '\''$4 >= 150'\'' | wc -l)" = 3 ]' || fail "expected three groups: $(group_windows | tr '\n' ';')"
sleep 1
expect_items 3 "link:Counter,link:back.txt,link:held.txt,link:home.txt,link:Notepad" "the prepared store"
screenshot menu_start >/dev/null

note "the menu on the background, on an item and on a delimiter"
find_group 3
open_context_menu $((GX + 4)) $((GY + 4)) || fail "no context menu on the background"
screenshot menu_background >/dev/null
expect_menu "Insert Item|Insert Stack|Insert Delimiter|Insert|-|Align Group|-|Group Properties|-|Ungroup All Items|Delete Group" "the background's menu"
close_menu
open_context_menu "$(item_x 4 5)" "$CY" || fail "no context menu on an item"
expect_menu "Insert Item|Insert Stack|Insert Delimiter|Insert|-|Align Group|-|Item Properties|Remove Item|-|Ungroup All Items|Delete Group" "an item's menu"

note "Insert Item, Insert Stack and Insert Delimiter add one each at the end"
menu_click "Insert Item"
expect_items 3 "link:Counter,link:back.txt,link:held.txt,link:home.txt,link:Notepad,link:" "Insert Item"
find_group 3
open_context_menu $((GX + 4)) $((GY + 4)) || fail "no context menu"
expect_menu "Insert Item|Insert Stack|Insert Delimiter|Insert|-|Align Group|-|Group Properties|-|Ungroup All Items|Delete Group" "the menu"
menu_click "Insert Stack"
expect_items 3 "link:Counter,link:back.txt,link:held.txt,link:home.txt,link:Notepad,link:,stack:" "Insert Stack"
find_group 3
open_context_menu $((GX + 4)) $((GY + 4)) || fail "no context menu"
expect_menu "Insert Item|Insert Stack|Insert Delimiter|Insert|-|Align Group|-|Group Properties|-|Ungroup All Items|Delete Group" "the menu"
menu_click "Insert Delimiter"
expect_items 3 "link:Counter,link:back.txt,link:held.txt,link:home.txt,link:Notepad,link:,stack:,delimiter:" \
  "Insert Delimiter"
away
find_group 3
screenshot menu_inserted >/dev/null
[ "$GW" -ge $((8 * 63)) ] || fail "the group did not grow for eight items: $GW wide"

note "the delimiter's own menu removes it"
open_context_menu "$(item_x 7 8)" "$CY" || fail "no context menu on the delimiter"
expect_menu "Insert Item|Insert Stack|Insert Delimiter|Insert|-|Align Group|-|Remove Delimiter|-|Ungroup All Items|Delete Group" "the delimiter's menu"
menu_click "Remove Delimiter"
wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "no question"
sleep 0.3
answer_dialog "^Tessaly$" y
expect_items 3 "link:Counter,link:back.txt,link:held.txt,link:home.txt,link:Notepad,link:,stack:" "Remove Delimiter"

note "Align Horizontal and Align Vertical centre the group in the work area"
away
find_group 3
# The store keeps the group's own position, which the window's follows: an alignment moves it on one axis.
stored_pos() { store_rows | sed -n 3p | cut -d'|' -f1; }
read -r SX SY <<< "$(stored_pos)"
WX=$GX WY=$GY
choose_align 1
wait_until 3 'find_group 3; [ $((CX - 640)) -le 1 ] && [ $((CX - 640)) -ge -1 ]' || fail "Align Horizontal: centre x $CX"
[ "$GY" = "$WY" ] || fail "Align Horizontal moved the group vertically to $GY"
wait_until 3 '[ "$(stored_pos | cut -d" " -f2)" = "$SY" ] && [ "$(stored_pos | cut -d" " -f1)" != "$SX" ]' ||
  fail "Align Horizontal stored $(stored_pos), was $SX $SY"
screenshot menu_aligned_horizontally >/dev/null
read -r SX SY <<< "$(stored_pos)"
WX=$GX WY=$GY
choose_align 2
wait_until 3 'find_group 3; [ $((CY - 400)) -le 1 ] && [ $((CY - 400)) -ge -1 ]' || fail "Align Vertical: centre y $CY"
[ "$GX" = "$WX" ] || fail "Align Vertical moved the group sideways to $GX"
wait_until 3 '[ "$(stored_pos | cut -d" " -f1)" = "$SX" ] && [ "$(stored_pos | cut -d" " -f2)" != "$SY" ]' ||
  fail "Align Vertical stored $(stored_pos), was $SX $SY"
screenshot menu_aligned >/dev/null
away

note "a click on a link launches it once"
find_group 3
xdotool mousemove "$(item_x 0 7)" "$CY"; sleep 0.3; xdotool click 1
wait_until 15 '[ "$(launches)" -ge 1 ]' || fail "the click did not launch the link"
sleep 2
[ "$(launches)" = 1 ] || fail "one click launched $(launches) times"
away

note "Remove Item sends a file in files back to the desktop beside a file of the same name"
find_group 3
choose_and_confirm "$(item_x 1 7)" "$CY" "Remove Item"
expect_items 3 "link:Counter,link:held.txt,link:home.txt,link:Notepad,link:,stack:" "Remove Item"
wait_until 5 '[ -f "$DESKTOP/${MARK}back (2).txt" ]' || fail "back.txt did not come back under a free name"
grep -q "already on the desktop" "$DESKTOP/${MARK}back.txt" || fail "the desktop's own back.txt was replaced"
grep -q "back.txt from the group" "$DESKTOP/${MARK}back (2).txt" || fail "the returned file is not the group's"
[ ! -e "$FILES/${MARK}back.txt" ] || fail "back.txt is still in files"

note "Remove Item on a file another program holds keeps the item and the file"
hold_file "$WIN_FILES\\${MARK}held.txt" 60 || fail "could not hold held.txt"
away
find_group 3
choose_and_confirm "$(item_x 1 6)" "$CY" "Remove Item"
sleep 2
screenshot menu_remove_held >/dev/null
answer_shell_message
expect_items 3 "link:Counter,link:held.txt,link:home.txt,link:Notepad,link:,stack:" "Remove Item of a held file"
[ -f "$FILES/${MARK}held.txt" ] && [ ! -e "$DESKTOP/${MARK}held.txt" ] || fail "the held file moved"

note "Ungroup All Items returns the files it can and keeps the item of the held one"
away
find_group 3
choose_and_confirm $((GX + 4)) $((GY + 4)) "Ungroup All Items"
sleep 2
answer_shell_message
expect_items 3 "link:held.txt" "Ungroup All Items with a held file"
wait_until 5 '[ -f "$DESKTOP/${MARK}home.txt" ]' || fail "home.txt did not come back"
[ -f "$FILES/${MARK}held.txt" ] || fail "the held file left files"
release_file
away
find_group 3
screenshot menu_ungrouped >/dev/null
choose_and_confirm "$CX" "$CY" "Remove Item"
wait_until 5 '[ -f "$DESKTOP/${MARK}held.txt" ]' || fail "held.txt did not come back once released"
expect_items 3 "" "Remove Item once the file was released"

note "Delete Group with Remove Item From Source off sends its files back to the desktop"
away
find_group 1
choose_and_confirm $((GX + 4)) $((GY + 4)) "Delete Group"
wait_until 5 '[ "$(store_count)" = 2 ]' || fail "the deleted group is still stored: $(store_rows | tr '\n' ';')"
for name in del1.txt del2.txt; do
  [ -f "$DESKTOP/$MARK$name" ] || fail "$name did not come back to the desktop"
  [ ! -e "$FILES/$MARK$name" ] || fail "$name is still in files"
done

note "Delete Group with a held file keeps the group with that item and says so once"
hold_file "$WIN_FILES\\${MARK}keep.txt" 60 || fail "could not hold keep.txt"
away
find_group 1
choose_and_confirm $((GX + 4)) $((GY + 4)) "Delete Group"
wait_until 10 '[ "$(cd "$OUT" && wine ./wintool.exe msgbox </dev/null 2>/dev/null | tr -d "\r" | tail -1)" = "Some files could not be moved back to the desktop, so the group was kept with their items." ]' ||
  fail "no message about the kept group: $(cd "$OUT" && wine ./wintool.exe msgbox </dev/null 2>/dev/null)"
screenshot menu_group_kept >/dev/null
answer_dialog "^Tessaly$" Return
wait_until 3 '[ -z "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' ||
  fail "the message stayed, or a second one followed: $(cd "$OUT" && wine ./wintool.exe msgbox </dev/null 2>/dev/null | tr -d '\r' | tr '\n' ' ')"
sleep 1
[ -z "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ] || fail "a second message followed"
expect_items 1 "link:keep.txt" "the kept group"
[ "$(store_count)" = 2 ] || fail "the store holds $(store_count) groups"
[ -f "$DESKTOP/${MARK}gone.txt" ] || fail "gone.txt did not come back"
[ -f "$FILES/${MARK}keep.txt" ] || fail "the held file left files"
release_file
tessaly_stop

note "in double-click mode a click launches nothing and a double click launches once"
: > "$COUNT_LOG"
printf '[general]\r\nitem_icon_size=48\r\ndbl_click_item_start=1\r\nblink_item_on_start=0\r\n' > "$WORK/settings.ini"
{
  printf '<version>2.00</version>\r\n'
  group 440 300 "$(link "$WIN_DOCS\\count.cmd" Counter)" "$(link 'C:\windows\notepad.exe' Notepad)"
} > "$STORE"
tessaly_start
wait_for_tray
wait_until 5 '[ -n "$(group_windows)" ]' || fail "no group after the restart"
sleep 1
find_group 1
xdotool mousemove "$(item_x 0 2)" "$CY"; sleep 0.3; xdotool click 1
sleep 3
[ "$(launches)" = 0 ] || fail "a single click launched in double-click mode"
xdotool click --repeat 2 --delay 80 1
wait_until 15 '[ "$(launches)" -ge 1 ]' || fail "the double click did not launch the link"
sleep 2
[ "$(launches)" = 1 ] || fail "one double click launched $(launches) times"
tessaly_stop
echo PASS
