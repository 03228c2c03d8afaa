#!/usr/bin/env bash
# Start-up decisions of the real exe: automatic start switched off, a second instance, the first
# start creating the work folder, and a work root that is a file.
. "$(dirname "$0")/lib.sh"

note "first start creates the work root, groups and files folders"
fresh_work_folder
tessaly_start
wait_for_tray
[ -d "$WORK" ] && [ -d "$WORK/groups" ] && [ -d "$WORK/groups/files" ] || fail "work folders missing"
screenshot startup_first >/dev/null

note "a second instance ends silently while the first runs"
first=$(tessaly_pids)
(cd "$OUT" && timeout 20 wine ./Tessaly.exe </dev/null >/dev/null 2>&1) || fail "second instance did not end by itself"
[ "$(tessaly_pids)" = "$first" ] || fail "the first instance is gone or a second one stays"

note "Exit ends it and leaves settings.ini"
tessaly_stop
[ -f "$WORK/settings.ini" ] || fail "settings.ini not written on exit"

note "AUTO with run_at_windows_startup=0 ends at once without a window"
printf '[general]\r\nrun_at_windows_startup=0\r\n' > "$WORK/settings.ini"
(cd "$OUT" && timeout 20 wine ./Tessaly.exe AUTO </dev/null >/dev/null 2>&1) || fail "auto start did not end at once"
tray_has_icon && fail "auto start showed a tray icon"
grep -q 'run_at_windows_startup=0' "$WORK/settings.ini" || fail "settings were touched"

note "the same setting with another argument runs normally"
tessaly_start something
wait_for_tray
tessaly_stop

note "a work root that is a file: still starts, saves nothing"
fresh_work_folder
mkdir -p "$(dirname "$WORK")"
echo "not a folder" > "$WORK"
tessaly_start
wait_for_tray
tessaly_stop
[ -f "$WORK" ] && [ "$(cat "$WORK")" = "not a folder" ] || fail "the file in place of the work root changed"
rm -f "$WORK"
echo PASS
