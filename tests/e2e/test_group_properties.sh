#!/usr/bin/env bash
# The group properties dialog as a user meets it: a right click on a group's empty space offers Group
# Properties; Lock Position toggled with the keyboard reaches the group store even when the dialog is
# closed with Escape; leaving the global style and picking another one in the style picker gives the group
# that style of its own.
. "$(dirname "$0")/lib.sh"

# The newest visible window with that title, and its geometry in DX DY DW DH.
find_dialog() { # title
  DIALOG=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1)
  [ -n "$DIALOG" ] || return 1
  read -r DX DY DW DH < <(xdotool getwindowgeometry --shell "$DIALOG" |
    awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}')
}

fresh_work_folder
mkdir -p "$WORK/groups"
{
  line_group_start
  line_group_end
} > "$STORE"
start_on_store

note "a right click on the empty group offers Group Properties, which opens the dialog"
before=$(tessaly_windows | tr '\n' ' ')
xdotool mousemove $((GX + GW / 2)) $((GY + GH - 6)); sleep 0.3; xdotool click 3
wait_new_window "$before" 5 || fail "no context menu"
# From the bottom: Delete Group, then (past a separator) Group Properties.
xdotool key --delay 100 Up Up Return
wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^Group Properties$" 2>/dev/null)" ]' ||
  fail "no Group Properties dialog"
sleep 0.8
screenshot group_properties >/dev/null

note "Lock Position toggled and the dialog closed with Escape reaches the store"
# The name box has the focus; Tab moves to Lock Position.
xdotool key --delay 100 Tab space Escape
wait_until 5 '[ -z "$(xdotool search --onlyvisible --name "^Group Properties$" 2>/dev/null)" ]' ||
  fail "the dialog is still open"
wait_until 3 'store_groups | head -1 | grep -q "^group_line [0-9-]* [0-9-]* 1 "' ||
  fail "the lock is not stored: $(store_groups | head -1)"
note "the group's own style, chosen in the picker, reaches the store"
open_properties() {
  before=$(tessaly_windows | tr '\n' ' ')
  xdotool mousemove $((GX + GW / 2)) $((GY + GH - 6)); sleep 0.3; xdotool click 3
  wait_new_window "$before" 5 || fail "no context menu"
  xdotool key --delay 100 Up Up Return
  wait_until 5 'find_dialog "Group Properties"' || fail "no Group Properties dialog"
  sleep 0.8
}
style_record() {
  python3 "$E2E_DIR/store.py" "$STORE" style 2>/dev/null || true
}
read -r _ GX GY GW GH < <(group_windows | head -1)
open_properties
# Name, Lock Position, then the style's Use Global Settings.
xdotool key --delay 100 Tab Tab space
# The store is written once the dialog has closed.
screenshot group_properties_own_style >/dev/null
# The preview sits in the lower part of the Style box.
xdotool mousemove $((DX + DW * 26 / 100)) $((DY + DH * 51 / 100)); sleep 0.3; xdotool click 1
wait_until 5 'find_dialog "Group Style"' || fail "no style picker"
sleep 1
screenshot group_style_picker >/dev/null
# The second cell of the first row.
xdotool mousemove $((DX + DW * 46 / 100)) $((DY + DH * 18 / 100)); sleep 0.3; xdotool click 1
sleep 0.3
xdotool key Escape
wait_until 5 '! find_dialog "Group Style"' || fail "the picker is still open"
find_dialog "Group Properties" || fail "the properties dialog closed with the picker"
xdotool key Escape
wait_until 3 '[ "$(style_record)" = "0 Internal1" ]' || fail "the picked style is not stored: $(style_record)"
tray_exit y
echo PASS
