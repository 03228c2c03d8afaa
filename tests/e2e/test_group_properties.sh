#!/usr/bin/env bash
# The group properties dialog as a user meets it: a right click on a group's empty space offers Group
# Properties; Lock Position toggled with the keyboard reaches the group store even when the dialog is
# closed with Escape.
. "$(dirname "$0")/lib.sh"

fresh_work_folder
mkdir -p "$WORK/groups"
{
  printf '<version>2.00</version>\r\n<group type="group_line">\r\n<data>\r\n<name name="" />\r\n'
  printf '<lock_position enable="0" />\r\n<pos x="440" y="420" />\r\n<item_icon_size mode="-1" size="24" />\r\n'
  printf '<style mode="-1" />\r\n<item_frame use_global_settings="1" />\r\n<item_reflection use_global_settings="1" />\r\n'
  printf '<items>\r\n</items>\r\n</data>\r\n</group>\r\n'
} > "$STORE"
tessaly_start
wait_for_tray
wait_until 5 '[ -n "$(group_windows)" ]' || fail "no group window"
sleep 1
read -r _ GX GY GW GH < <(group_windows | head -1)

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
tray_exit y
echo PASS
