#!/usr/bin/env bash
# An installed copy and a portable copy run side by side, each on its own work folder: a request of the
# portable copy (/return-files, /exit) reaches only the portable copy, whichever copies run, and the
# installed copy and its files are never touched. A portable copy unpacked into a temporary folder
# refuses to start, and one whose folder cannot be written says so and runs.
. "$(dirname "$0")/lib.sh"

# Wine's desktop folder may be the user's home: everything made there carries this prefix and is removed.
MARK=tessaly_copies_
BASE="$WINEPREFIX/drive_c/tessaly_copies"
PORT="$BASE/Tessaly"
WIN_PORT='C:\tessaly_copies\Tessaly'
PFILES="$PORT/UserData/groups/files"
PSTORE="$PORT/UserData/groups/groups.txt"
# Where Wine keeps temporary files (it differs between versions), as an archive viewer would unpack.
WIN_TEMP=$(wine cmd /c 'echo %TEMP%' 2>/dev/null | tr -d '\r' | tail -1)
case "$WIN_TEMP" in [Cc]:\\*) ;; *) fail "Wine names no temporary folder on C: ($WIN_TEMP)" ;; esac
WIN_TEMP_COPY="$WIN_TEMP\\${MARK}unpacked\\Tessaly"
TEMP_COPY="$WINEPREFIX/drive_c/$(printf '%s' "${WIN_TEMP_COPY:3}" | tr '\\' /)"
cleanup() {
  for p in $(tessaly_pids); do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$BASE" "$(dirname "$TEMP_COPY")" "$DESKTOP"/"$MARK"*
  wine reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v 'Tessaly (portable)' /f >/dev/null 2>&1 || true
  stop_xvfb 2>/dev/null || true
}
trap cleanup EXIT

# A portable copy of the program in the folder: what the zip holds.
make_copy() { # folder
  rm -rf "$1"
  mkdir -p "$1"
  cp "$OUT/Tessaly.exe" "$OUT/TessalyHook.dll" "$1/"
  cp -r "$ROOT/data/." "$1/"
  printf 'portable\r\n' > "$1/portable.txt"
}
# The portable copy keeps one file it took off the desktop, with its item in a group at (440, 250).
prepare_portable() {
  make_copy "$PORT"
  mkdir -p "$PFILES"
  # The keyboard hotkey belongs to the copy that started first; the second would say so.
  printf '[general]\r\nkeyboard_hotkey=off\r\n' > "$PORT/UserData/settings.ini"
  printf 'kept by the portable copy' > "$PFILES/${MARK}note.txt"
  {
    printf '<version>2.00</version>\r\n'
    group 440 250 "$(link "$WIN_PORT\\UserData\\groups\\files\\${MARK}note.txt" Note "$WIN_DESKTOP\\${MARK}note.txt")"
  } > "$PSTORE"
  rm -f "$DESKTOP/${MARK}note.txt"
}
# Started by its full path, as Explorer does, so its processes show where they came from.
portable_cmd() { (cd / && timeout 90 wine "$WIN_PORT\\Tessaly.exe" "$@" </dev/null >/dev/null 2>&1); }
portable_start() { (cd / && exec wine "$WIN_PORT\\Tessaly.exe" </dev/null >/dev/null 2>&1) & }
# The Tessaly processes started from the portable folders, and the others.
portable_pids() { for p in $(tessaly_pids); do tr '\0' ' ' < "/proc/$p/cmdline" 2>/dev/null | grep -q tessaly_copies && echo "$p"; done; return 0; }
installed_pids() { for p in $(tessaly_pids); do tr '\0' ' ' < "/proc/$p/cmdline" 2>/dev/null | grep -q tessaly_copies || echo "$p"; done; return 0; }

check_portable_returned() { # how
  [ "$(cat "$DESKTOP/${MARK}note.txt" 2>/dev/null)" = "kept by the portable copy" ] ||
    fail "$1: the portable copy's file is not on the desktop"
  [ -z "$(ls -A "$PFILES")" ] || fail "$1: still in the portable files folder: $(ls -A "$PFILES")"
  python3 "$E2E_DIR/store.py" "$PSTORE" links | grep -qxF "Note|$WIN_DESKTOP\\${MARK}note.txt|" ||
    fail "$1: the portable item does not name the returned file: $(python3 "$E2E_DIR/store.py" "$PSTORE" links)"
}
check_installed_untouched() { # how
  [ "$(installed_pids)" = "$INSTALLED" ] || fail "$1: the installed copy ended or changed ($(installed_pids) was $INSTALLED)"
  [ "$(cat "$FILES/${MARK}own.txt" 2>/dev/null)" = "kept by the installed copy" ] || fail "$1: the installed copy's file moved"
  [ "$(python3 "$E2E_DIR/store.py" "$STORE" links)" = "$INSTALLED_LINKS" ] || fail "$1: the installed copy's items changed"
}

# Waits for Tessaly's message box, checks its text against a pattern, keeps a screenshot and closes it.
expect_message() { # what pattern screenshot
  wait_until 15 '[ -n "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "no message about the $1"
  sleep 0.5
  text=$(cd "$OUT" && wine ./wintool.exe msgbox 2>/dev/null | tr -d '\r')
  # shellcheck disable=SC2053
  [[ $text == $2 ]] || fail "the message reads: $text"
  screenshot "$3" >/dev/null
  answer_dialog "^Tessaly$" Return
}

note "the installed copy runs on its work folder, keeping a file of its own"
fresh_work_folder
rm -rf "$BASE" "$DESKTOP"/"$MARK"*
mkdir -p "$FILES"
printf 'kept by the installed copy' > "$FILES/${MARK}own.txt"
{ line_group_start; dropped own.txt; line_group_end; } > "$STORE"
start_on_store
INSTALLED=$(installed_pids)
[ -n "$INSTALLED" ] || fail "no installed copy runs"
INSTALLED_LINKS=$(python3 "$E2E_DIR/store.py" "$STORE" links)
[ "$INSTALLED_LINKS" = "own.txt|$WIN_FILES\\${MARK}own.txt|$WIN_DESKTOP\\${MARK}own.txt" ] || fail "the installed store reads: $INSTALLED_LINKS"

note "/return-files of the portable copy while only the installed copy runs: the portable copy's file comes back"
prepare_portable
portable_cmd /return-files || fail "/return-files of the portable copy failed"
check_portable_returned "portable not running"
[ -z "$(portable_pids)" ] || fail "/return-files left a portable copy running"
check_installed_untouched "portable not running"

note "both copies run: /return-files of the portable copy is done by the portable copy"
prepare_portable
portable_start
wait_until 20 '[ -n "$(portable_pids)" ] && [ "$(group_windows | wc -l)" -ge 2 ]' || fail "the portable copy did not start beside the installed one ($(start_state))"
screenshot copies_side_by_side >/dev/null
portable_cmd /return-files || fail "/return-files of the running portable copy failed"
check_portable_returned "portable running"
[ -n "$(portable_pids)" ] || fail "the portable copy ended on /return-files"
check_installed_untouched "portable running"

note "/exit of the portable copy ends the portable copy only, and again with nothing to end"
portable_cmd /exit || fail "/exit of the portable copy failed"
wait_until 10 '[ -z "$(portable_pids)" ]' || fail "/exit left the portable copy running"
check_installed_untouched "portable /exit"
[ -f "$PORT/UserData/settings.ini" ] || fail "the portable copy did not save on /exit"
portable_cmd /exit || fail "/exit with no portable copy running failed"
check_installed_untouched "second portable /exit"

note "a portable copy in a temporary folder refuses to start and makes no work folder"
make_copy "$TEMP_COPY"
(cd / && exec wine "$WIN_TEMP_COPY\\Tessaly.exe" </dev/null >/dev/null 2>&1) &
expect_message "temporary folder" "*temporary folder*Unpack the whole*" copies_temporary_folder
wait_until 10 '[ -z "$(portable_pids)" ]' || fail "the copy in the temporary folder went on running"
[ ! -e "$TEMP_COPY/UserData" ] || fail "the copy in the temporary folder made a work folder"
check_installed_untouched "temporary copy"

note "the installed copy's own /exit ends it with its file kept"
(cd "$OUT" && timeout 90 wine ./Tessaly.exe /exit </dev/null >/dev/null 2>&1) || fail "/exit of the installed copy failed"
wait_until 10 '! tessaly_running' || fail "the installed copy runs on after its /exit"
[ "$(cat "$FILES/${MARK}own.txt" 2>/dev/null)" = "kept by the installed copy" ] || fail "the installed copy's file moved"

note "a portable copy whose work folder cannot be made says so once and runs"
# Alone, so the keyboard hotkey is its own. A file where the work folder belongs stands in for read-only
# media (these tests may run as root, whom file modes do not stop).
prepare_portable
rm -rf "$PORT/UserData"
printf 'not a folder' > "$PORT/UserData"
portable_start
expect_message "folder" "*cannot write*stay on the desktop*" copies_read_only
sleep 1
[ -n "$(portable_pids)" ] || fail "the read-only portable copy did not run on"
[ "$(cat "$PORT/UserData")" = "not a folder" ] || fail "the file in the work folder's place changed"
portable_cmd /exit || fail "/exit of the read-only portable copy failed"
wait_until 10 '[ -z "$(portable_pids)" ]' || fail "/exit left the read-only portable copy running"
echo PASS
