#!/usr/bin/env bash
# Nothing in the files folder is ever out of reach: a file that no item points at (copied in by hand, or
# left by a crash between a drop's move and the next save) becomes an item of the "Recovered" group at
# start, its source taken from the move journal; a kill right after a drop's move loses nothing; and a
# snapshot taken before the day's first save brings back a group deleted by mistake.
. "$(dirname "$0")/lib.sh"

DS_OUT=$(mktemp /tmp/tessaly_recovery_ds.XXXXXX)
cleanup() { rm -f "$DESKTOP"/tessaly_recovery_* "$DS_OUT"; stop_xvfb 2>/dev/null || true; }
trap cleanup EXIT

# Items of the group named "Recovered": "path|source_path" per line.
recovered_items() {
  python3 "$E2E_DIR/store.py" "$STORE" recovered 2>/dev/null || true
}
# True when an item anywhere in the store points at the file of that name in files.
store_points_at() { grep -qiF "<path>$WIN_FILES\\$1</path>" "$STORE"; }

note "a stray file and a file of an unfinished drop become items of the Recovered group at start"
fresh_work_folder
mkdir -p "$FILES"
{ line_group_start; link 'C:\windows\notepad.exe' 'Notepad'; line_group_end; } > "$STORE"
echo "copied in by hand" > "$FILES/stray.txt"
echo "moved by a drop" > "$FILES/dropped.txt"
printf 'in\t1\t%s\\dropped.txt\t%s\\dropped.txt\n' "$WIN_DESKTOP" "$WIN_FILES" > "$WORK/groups/journal.txt"
tessaly_start
wait_for_tray
wait_until 10 '[ "$(store_count)" = 2 ]' || fail "no Recovered group was saved: $(store_groups)"
items=$(recovered_items | sort)
expected=$(printf '%s\n' "$WIN_FILES\\dropped.txt|$WIN_DESKTOP\\dropped.txt" "$WIN_FILES\\stray.txt|$WIN_DESKTOP\\stray.txt" | sort)
[ "$items" = "$expected" ] || fail "the Recovered group holds: $items"
wait_until 5 '[ "$(group_windows | wc -l)" = 2 ]' || fail "the Recovered group is not shown"
screenshot recovery_recovered_group >/dev/null
tessaly_stop
[ -f "$FILES/stray.txt" ] && [ -f "$FILES/dropped.txt" ] || fail "a recovered file left the files folder"

note "a second start finds nothing new to recover"
tessaly_start
wait_for_tray
sleep 2
[ "$(store_count)" = 2 ] || fail "the second start changed the groups: $(store_groups)"
[ "$(recovered_items | wc -l)" = 2 ] || fail "the second start recovered again: $(recovered_items)"
tessaly_stop

note "a kill right after a drop's move loses nothing after the restart"
fresh_work_folder
mkdir -p "$WORK/groups"
printf '[general]\r\nremove_item_from_source=1\r\n' > "$WORK/settings.ini"
{ line_group_start; link 'C:\windows\notepad.exe' 'Notepad'; line_group_end; } > "$STORE"
(cd "$OUT" && wine ./dragsource.exe shortcut "$WIN_DESKTOP\\tessaly_recovery_a.lnk" 'C:\windows\notepad.exe') ||
  fail "no shortcut made"
start_on_store
start_drag_source "$WIN_DESKTOP\\tessaly_recovery_a.lnk" || fail "the drag source did not start: $(tr -d '\r' < "$DS_OUT")"
sleep 0.5
drag 120 120 $((GX + GW / 2)) $((GY + GH / 2))
# Killed as soon as the file has left the desktop: before or just after the save that names it.
wait_until 10 '[ ! -e "$DESKTOP/tessaly_recovery_a.lnk" ]' || fail "the drop did not move the file"
for p in $(tessaly_pids); do kill -9 "$p"; done
wait_until 10 '! tessaly_running' || fail "Tessaly survived kill -9"
new_wine_session
[ -f "$FILES/tessaly_recovery_a.lnk" ] || fail "the moved file is not in files"
tessaly_start
wait_for_tray
wait_until 10 'store_points_at tessaly_recovery_a.lnk' || fail "after the restart no item points at the moved file"
tessaly_stop

note "a snapshot taken before the day's first save brings a deleted group back"
fresh_work_folder
mkdir -p "$WORK/groups"
{
  line_group_start; link 'C:\windows\notepad.exe' 'Notepad'; line_group_end
  printf '<group type="group_circle">\r\n<data>\r\n<name name="Keep me" />\r\n<lock_position enable="0" />\r\n'
  printf '<pos x="700" y="150" />\r\n<item_icon_size mode="-1" size="24" />\r\n<style mode="-1" />\r\n'
  printf '<items>\r\n'; link 'C:\windows\regedit.exe' 'Registry'; printf '</items>\r\n</data>\r\n</group>\r\n'
} > "$STORE"
start_on_store
open_context_menu $((GX + 4)) $((GY + 4)) || fail "no group menu"
MENU_LAYOUT="Insert Item|Insert Stack|Insert Delimiter|Insert|-|Align Group|-|Group Properties|-|Ungroup All Items|Delete Group"
ROW=$(menu_entry_y "$MENU_LAYOUT" "Delete Group")
xdotool mousemove $((MENU_X + 30)) $((MENU_Y + ROW)); sleep 0.2; xdotool click 1
wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "no delete question"
answer_dialog "^Tessaly$" y
wait_until 10 '[ "$(store_count)" = 1 ]' || fail "the group was not deleted: $(store_groups)"
snapshot=$(ls "$WORK/groups/backups"/groups-*.txt 2>/dev/null | head -1)
[ -n "$snapshot" ] || fail "no snapshot was taken before the day's first save"
[ "$(python3 "$E2E_DIR/store.py" "$snapshot" groups | wc -l)" = 2 ] || fail "the snapshot does not hold both groups"

# The Delete Group above can be undone, so the tray menu starts with its Undo entry.
ROW=$(menu_entry_y "Undo|-|$TRAY_LAYOUT" "Restore Groups")
open_tray_menu
before=$(tessaly_windows | tr '\n' ' ')
xdotool mousemove $((MENU_X + 30)) $((MENU_Y + ROW)); sleep 0.3; xdotool click 1
sub=""
for _ in $(seq 1 30); do
  for w in $(tessaly_windows); do case " $before " in *" $w "*) ;; *) sub=$w ;; esac; done
  [ -n "$sub" ] && break
  sleep 0.1
done
[ -n "$sub" ] || fail "the Restore Groups submenu did not open"
sleep 0.3
read -r SUB_X SUB_Y < <(xdotool getwindowgeometry --shell "$sub" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}END{print x, y}')
screenshot recovery_restore_menu >/dev/null
xdotool mousemove $((SUB_X + 30)) $((SUB_Y + 11)); sleep 0.3; xdotool click 1
wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "no restore question"
answer_dialog "^Tessaly$" y
wait_until 10 '[ "$(store_count)" = 2 ]' || fail "the restore did not bring the group back: $(store_groups)"
grep -q 'Keep me' "$STORE" || fail "the restored store lacks the deleted group"
wait_until 5 '[ "$(group_windows | wc -l)" = 2 ]' || fail "the restored group is not shown"
[ "$(ls "$WORK/groups/backups"/groups-*.txt | wc -l)" = 2 ] || fail "the groups before the restore were not kept"
screenshot recovery_restored >/dev/null
tessaly_stop
echo PASS
