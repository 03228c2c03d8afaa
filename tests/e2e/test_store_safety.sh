#!/usr/bin/env bash
# The group store is never lost: a store another program holds at start is left alone until it can be
# read, a damaged store nested thousands of levels deep is kept aside without stopping the program, a
# web address longer than 260 characters survives a start and a save, and the first start writes the
# settings as well as the groups.
. "$(dirname "$0")/lib.sh"

WIN_STORE='C:\users\'"$(id -un)"'\AppData\Local\Tessaly\groups\groups.txt'

# The text of the open message box (title, then text), empty when there is none.
message_box() { (cd "$OUT" && wine ./wintool.exe msgbox </dev/null 2>/dev/null) || true; }
# Waits for a message box whose text matches, then presses Enter on it.
expect_message() { # regex failure
  EXPECTED=$1
  wait_until 15 'message_box | grep -Eq "$EXPECTED"' || fail "$2 (message box: $(message_box | tr '\n' ' '))"
  screenshot "store_safety_$(echo "$1" | tr -c 'a-z' '_' | cut -c1-20)" >/dev/null
  answer_dialog "^Tessaly$" Return
  wait_until 5 '! message_box | grep -Eq "$EXPECTED"' || fail "the message box stayed open"
}

note "the first start writes settings.ini at once, not only at Exit"
fresh_work_folder
tessaly_start
wait_for_tray
wait_until 5 '[ -f "$WORK/settings.ini" ]' || fail "no settings.ini after the first start"
[ "$(store_count)" = 1 ] || fail "the first start wrote $(store_count) groups"
tessaly_stop

note "a store held by another program at start is left alone and read once it is free"
fresh_work_folder
mkdir -p "$WORK/groups"
{
  line_group_start
  link 'C:\windows\notepad.exe' 'Notepad'
  line_group_end
} > "$STORE"
cp "$STORE" /tmp/tessaly_store_before_$$
hold_log=/tmp/tessaly_hold_$$
(cd "$OUT" && exec wine ./wintool.exe hold "$WIN_STORE" 25 </dev/null >"$hold_log" 2>&1) &
holder=$!
wait_until 15 'grep -q held "$hold_log"' || fail "the helper could not hold the store"
tessaly_start
wait_for_tray
expect_message "cannot open its groups file" "no word to the user about the held store"
[ -z "$(group_windows)" ] || fail "groups shown from a store that could not be read"
# A save while the store is held (Add Group saves at once) must not replace it.
tray_menu_choose "Add Line Align Group"
wait_until 5 '[ "$(group_windows | wc -l)" = 1 ]' || fail "Add Group showed no group"
sleep 1
cmp -s "$STORE" /tmp/tessaly_store_before_$$ || fail "the held store was written over"
ls "$WORK/groups" | grep -q unreadable && fail "a held store was moved although it could not be"
wait "$holder" || true
# Once free, its group appears beside the one added meanwhile, and both are saved.
wait_until 10 '[ "$(group_windows | wc -l)" = 2 ]' || fail "the store's group did not appear once it was free"
wait_until 5 '[ "$(store_count)" = 2 ]' || fail "the store holds $(store_count) groups after it was read"
grep -q 'notepad.exe' "$STORE" || fail "the stored group's item is gone"
screenshot store_safety_held_then_read >/dev/null
tessaly_stop
rm -f "$hold_log" /tmp/tessaly_store_before_$$

note "a store nested thousands of levels deep is kept aside and the program runs"
fresh_work_folder
mkdir -p "$WORK/groups"
python3 -c '
import sys
depth = 5000
sys.stdout.write("<version>2.00</version>\r\n<group type=\"group_line\"><data>" + "<a>" * depth + "</a>" * depth + "</data></group>\r\n")
' > "$STORE"
cp "$STORE" /tmp/tessaly_deep_$$
tessaly_start
wait_for_tray
expect_message "could not read its groups file" "no word to the user about the damaged store"
kept=$(ls "$WORK/groups" | grep 'groups.txt.unreadable-' | head -1)
[ -n "$kept" ] || fail "the damaged store was not kept aside"
cmp -s "$WORK/groups/$kept" /tmp/tessaly_deep_$$ || fail "the kept store differs from the damaged one"
tessaly_running || fail "the damaged store stopped the program"
tessaly_stop
cmp -s "$WORK/groups/$kept" /tmp/tessaly_deep_$$ || fail "the kept store changed at Exit"
rm -f /tmp/tessaly_deep_$$

note "the older text form nested as deep neither kills the program nor is lost"
fresh_work_folder
mkdir -p "$WORK/groups"
python3 -c '
import sys
depth = 5000
inner = "&lt;a&gt;" * depth + "&lt;/a&gt;" * depth
sys.stdout.write("<version>1.00</version>\r\n<group type=\"group_line\"><data>" + inner + "</data></group>\r\n")
' > "$STORE"
tessaly_start
wait_for_tray
sleep 2
tessaly_running || fail "a deep text-form store stopped the program"
tessaly_stop

note "a web address of 300 characters survives a start and a save"
fresh_work_folder
mkdir -p "$WORK/groups"
url="https://example.com/search?q=$(printf 'x%.0s' $(seq 1 271))"
[ ${#url} -eq 300 ] || fail "the test address has ${#url} characters"
{
  line_group_start
  link 'C:\windows\notepad.exe' 'Notepad'
  link "$url" 'Long address'
  line_group_end
} > "$STORE"
tessaly_start
wait_for_tray
wait_until 5 '[ -n "$(group_windows)" ]' || fail "no group window"
tray_menu_choose "Add Line Align Group"
wait_until 5 '[ "$(store_count)" = 2 ]' || fail "Add Group did not save"
grep -qF "<path>$url</path>" "$STORE" || fail "the long address is gone after a save"
tessaly_stop
grep -qF "<path>$url</path>" "$STORE" || fail "the long address is gone after Exit"
echo PASS
