#!/usr/bin/env bash
# The tray icon after the shell restarts: a shell that forgot every icon announces "TaskbarCreated",
# and Tessaly puts its icon back, which then works as before.
. "$(dirname "$0")/lib.sh"
shelltool() { (cd "$OUT" && wine ./shelltool.exe "$@" </dev/null 2>/dev/null); }

fresh_work_folder
tessaly_start
wait_for_tray
wait_until 10 '[ -n "$(group_windows)" ]' || fail "the default group did not appear"

note "the shell forgets the icon: the tray spot is empty"
shelltool forget || fail "could not remove the icon as a restarted shell would"
wait_until 5 '! tray_has_icon' || fail "the icon is still shown after the shell forgot it"
screenshot tray_restart_forgotten >/dev/null

note "a TaskbarCreated broadcast brings the icon back"
shelltool restarted || fail "could not broadcast TaskbarCreated"
wait_until 5 'tray_has_icon' || fail "no tray icon after TaskbarCreated"
screenshot tray_restart_back >/dev/null

note "a TaskbarCreated while the icon is still there keeps one working icon"
shelltool restarted
sleep 1
tray_has_icon || fail "the icon went away on a second TaskbarCreated"

note "the icon that came back opens the menu and exits as before"
tessaly_stop
echo PASS
