#!/usr/bin/env bash
# The item properties dialog as a user meets it: a right click on an item offers Item Properties; the
# dialog shows the item's caption, link and icon, opens the icon picker with the program's icon images, and
# a caption typed on the keyboard reaches the group store after OK. A stack offers its show mode instead,
# and the members of an opened stack have the dialog on their own menu.
. "$(dirname "$0")/lib.sh"

captions() {
  python3 "$E2E_DIR/store.py" "$STORE" captions 2>/dev/null || true
}
# The stack's show mode and its members' captions.
stack_record() {
  python3 "$E2E_DIR/store.py" "$STORE" stacks 2>/dev/null || true
}
# The newest visible window with that title, and its geometry in DX DY DW DH.
find_dialog() { # title
  DIALOG=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1)
  [ -n "$DIALOG" ] || return 1
  read -r DX DY DW DH < <(xdotool getwindowgeometry --shell "$DIALOG" |
    awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}')
}
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }

# Right-clicks the group at (x, y) and waits for its menu.
open_item_menu() { # x y failure
  before=$(tessaly_windows | tr '\n' ' ')
  xdotool mousemove "$1" "$2"; sleep 0.3; xdotool click 3
  wait_new_window "$before" 5 || fail "$3"
}
# From the bottom of an item's menu: Delete Group, Ungroup All Items, a separator, Remove Item, Item Properties.
choose_item_properties() { # failure
  xdotool mousemove $((MENU_X + 30)) $((MENU_Y + MENU_H - 69)); sleep 0.3; xdotool click 1
  wait_until 5 'find_dialog "Item Properties"' || fail "$1"
}
# Opens the stack, right-clicks its last member and chooses Item Properties, the first entry.
open_member_properties() {
  xdotool mousemove "$SX" "$SY"; sleep 0.3; xdotool click 1
  wait_until 5 '[ "$(stack_member_windows | wc -l)" = 2 ]' || fail "the stack opened $(stack_member_windows | wc -l) members"
  sleep 0.5
  read -r _ MX MY _ _ < <(stack_member_windows | sort -k2 -n | tail -1)
  before=$(tessaly_windows | tr '\n' ' ')
  xdotool mousemove $((MX + 24)) $((MY + 24)); sleep 0.3; xdotool click 3
  wait_until 5 menu_at_member || fail "no member menu"
  sleep 0.3
  xdotool mousemove $((MENU_X + 30)) $((MENU_Y + 11)); sleep 0.3; xdotool click 1
  wait_until 5 'find_dialog "Item Properties"' || fail "no Item Properties dialog for the member"
}

# A click on the group's own background, away from the stack: the mouse hook sees clicks only over the
# program's windows here.
close_stack_by_click() { xdotool mousemove $((GX + 4)) $((GY + GH / 2)); sleep 0.2; xdotool click 1; }

fresh_work_folder
mkdir -p "$WORK/groups"
printf '[general]\r\nitem_icon_size=48\r\n' > "$WORK/settings.ini"
{
  line_group_start
  link 'C:\windows\notepad.exe' 'Notepad'
  printf '<item type="stack"><caption>Tools</caption><layout>-1</layout><items>\r\n'
  link 'C:\windows\notepad.exe' 'Text editor'
  link 'C:\windows\regedit.exe' 'Registry'
  printf '</items></item>\r\n'
  link 'C:\windows' 'Windows'
  line_group_end
} > "$STORE"
start_on_store
# Three 48-pixel items in a row in the middle of the group: Notepad, the stack, Windows.
SX=$((GX + GW / 2)) SY=$((GY + GH / 2))
IX=$((SX - 60)) IY=$SY

note "a right click on an item offers Item Properties, which opens the dialog"
open_item_menu "$IX" "$IY" "no context menu"
screenshot item_menu >/dev/null
choose_item_properties "no Item Properties dialog"
sleep 0.8
screenshot item_properties >/dev/null
import -window root -crop "${DW}x${DH}+${DX}+${DY}" +repage "$SHOTS/item_properties_zoom.png"
text=$(ocr_region "$DX" "$DY" "$DW" "$DH")
for want in Caption Link "Select Icon" "Reset Icon"; do
  grep -q "$want" <<<"$text" || fail "the dialog does not show \"$want\": $text"
done
# The preview frame (left in the Icon box) shows the item's coloured icon on its light panel.
sat=$(import -window root -crop "80x90+$((DX + 30))+$((DY + 135))" +repage png:- |
  /usr/bin/convert png:- -colorspace HSL -channel G -separate -format '%[fx:int(maxima*100)]' info:)
[ "$sat" -gt 40 ] || fail "the icon preview shows no icon (saturation $sat)"

note "Select Icon shows the program's icon images as tiles"
xdotool windowfocus --sync "$DIALOG" 2>/dev/null || xdotool windowfocus "$DIALOG"
sleep 0.3
# Focus starts in the caption box: Tab to the link, "...", then Select Icon.
keys Tab Tab Tab space
wait_until 5 'find_dialog "Select Icon"' || fail "no Select Icon dialog"
sleep 1
screenshot select_icon >/dev/null
import -window root -crop "${DW}x${DH}+${DX}+${DY}" +repage "$SHOTS/select_icon_zoom.png"
text=$(ocr_region "$DX" "$DY" "$DW" "$DH")
grep -Eq '[0-9]+x[0-9]+x[0-9]+b' <<<"$text" || fail "the picker lists no icon images: $text"
keys Escape
wait_until 5 '! find_dialog "Select Icon"' || fail "Escape did not close the picker"
find_dialog "Item Properties" || fail "the properties dialog went away with the picker"

note "a caption typed on the keyboard reaches the store after OK"
xdotool windowfocus --sync "$DIALOG" 2>/dev/null || xdotool windowfocus "$DIALOG"
sleep 0.3
# Back to the caption box, replace its text, and press Enter for the default OK button.
keys shift+Tab shift+Tab shift+Tab
keys End shift+Home
xdotool type --delay 60 "Editor"
sleep 0.3
import -window root -crop "${DW}x${DH}+${DX}+${DY}" +repage "$SHOTS/item_properties_typed.png"
keys Return
wait_until 5 '! find_dialog "Item Properties"' || fail "OK did not close the dialog"
wait_until 5 '[ "$(captions | tr "\n" ,)" = "Editor,Tools,Windows," ]' || fail "the store holds $(captions | tr '\n' ,)"

note "Cancel keeps the item as it is"
open_item_menu "$IX" "$IY" "no context menu"
choose_item_properties "no Item Properties dialog the second time"
xdotool windowfocus --sync "$DIALOG" 2>/dev/null || xdotool windowfocus "$DIALOG"
sleep 0.3
keys End shift+Home
xdotool type --delay 60 "Lost"
keys Escape
wait_until 5 '! find_dialog "Item Properties"' || fail "Escape did not close the dialog"
sleep 0.5
[ "$(captions | tr '\n' ,)" = "Editor,Tools,Windows," ] || fail "Cancel changed the store: $(captions | tr '\n' ,)"

note "a stack shows its show mode in place of the link; the last entry, Fan, is stored as 2"
open_item_menu "$SX" "$SY" "no context menu on the stack"
choose_item_properties "no Item Properties dialog for the stack"
sleep 0.8
xdotool windowfocus --sync "$DIALOG" 2>/dev/null || xdotool windowfocus "$DIALOG"
sleep 0.3
# The caption box, then the show-mode list: the link and icon controls are hidden and skipped.
keys Tab End
import -window root -crop "${DW}x${DH}+${DX}+${DY}" +repage "$SHOTS/item_properties_stack.png"
text=$(ocr_region "$DX" "$DY" 260 120)
grep -q "Show Mode" <<<"$text" || fail "the stack's dialog does not show \"Show Mode\": $text"
grep -q "Link" <<<"$text" && fail "the stack's dialog shows the link: $text"
keys Return
wait_until 5 '! find_dialog "Item Properties"' || fail "OK did not close the stack's dialog"
wait_until 5 '[ "$(stack_record)" = "2 Text editor,Registry" ]' || fail "the stack is stored as $(stack_record)"

note "a member of the opened stack has Item Properties on its menu"
open_member_properties
sleep 0.8
screenshot item_properties_member >/dev/null
xdotool windowfocus --sync "$DIALOG" 2>/dev/null || xdotool windowfocus "$DIALOG"
sleep 0.3
keys End shift+Home
xdotool type --delay 60 "Registry editor"
keys Return
wait_until 5 '! find_dialog "Item Properties"' || fail "OK did not close the member's dialog"
wait_until 5 '[ "$(stack_record)" = "2 Text editor,Registry editor" ]' || fail "the stack is stored as $(stack_record)"

note "a mouse click on OK in a member's dialog keeps the stack open under it and stores the edit"
# Every click inside the dialog is a click outside the stack; the stack must not close under it.
close_stack_by_click
wait_until 5 '[ -z "$(stack_member_windows)" ]' || fail "the stack stayed open after a click elsewhere"
open_member_properties
xdotool windowfocus --sync "$DIALOG" 2>/dev/null || xdotool windowfocus "$DIALOG"
sleep 0.3
keys End shift+Home
xdotool type --delay 60 "Regedit"
read -r OKX OKY < <(cd "$OUT" && wine ./wintool.exe button "Item Properties" Ok </dev/null 2>/dev/null) ||
  fail "no OK button found in the member's dialog"
xdotool mousemove "$OKX" "$OKY"; sleep 0.3; xdotool click 1
wait_until 5 '! find_dialog "Item Properties"' || fail "a click on OK did not close the member's dialog"
wait_until 5 '[ "$(stack_record)" = "2 Text editor,Regedit" ]' || fail "after a click on OK the stack is stored as $(stack_record)"
[ "$(stack_member_windows | wc -l)" = 2 ] || fail "the stack closed under its member's dialog"
close_stack_by_click
wait_until 5 '[ -z "$(stack_member_windows)" ]' || fail "the stack stayed open after a click elsewhere"

note "Exit from the tray while the dialog is open ends the program cleanly"
open_item_menu "$IX" "$IY" "no context menu"
choose_item_properties "no Item Properties dialog before the Exit"
tray_exit y
wait_until 40 '! tessaly_running' || fail "Tessaly did not end after Exit with the dialog open"
[ "$(captions | tr '\n' ,)" = "Editor,Tools,Windows," ] || fail "the store after Exit holds $(captions | tr '\n' ,)"

note "Exit while a stack member's Item Properties is open ends cleanly too"
start_on_store
open_member_properties
tray_exit y
wait_until 40 '! tessaly_running' || fail "Tessaly did not end after Exit with a member's dialog open"
[ "$(stack_record)" = "2 Text editor,Regedit" ] || fail "the stack after Exit is stored as $(stack_record)"
echo PASS
