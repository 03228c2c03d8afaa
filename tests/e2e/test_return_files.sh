#!/usr/bin/env bash
# Every file Tessaly keeps goes back to the desktop: from the tray after a question, and without one
# through "Tessaly.exe /return-files", handed to a running Tessaly or done while none runs. Nothing on
# the desktop is overwritten, items (stack members too) follow their files, and no file stays behind.
. "$(dirname "$0")/lib.sh"

# Wine's desktop folder may be the user's home: everything made there carries this prefix and is removed.
MARK=tessaly_return_
cleanup() { rm -rf "$DESKTOP"/"$MARK"*; stop_xvfb 2>/dev/null || true; }
trap cleanup EXIT

# The link items of the store, stack members included, one per line: caption|path|source_path
store_links() {
  python3 "$E2E_DIR/store.py" "$STORE" links 2>/dev/null || true
}
link_of() { store_links | grep "^$1|" | cut -d'|' -f2-; }
moved_link() { # path source caption
  printf '<item type="link"><path>%s</path><source_path>%s</source_path><caption>%s</caption></item>\r\n' "$1" "$2" "$3"
}

# A file dropped off the desktop whose name is now taken there again, a stack member, a folder with an
# item naming a file inside it, and a stray file that no item names.
prepare() {
  fresh_work_folder
  rm -rf "$DESKTOP"/"$MARK"*
  mkdir -p "$FILES/${MARK}folder"
  printf 'kept by tessaly' > "$FILES/${MARK}report.txt"
  printf 'the user made this one later' > "$DESKTOP/${MARK}report.txt"
  printf 'member' > "$FILES/${MARK}member.txt"
  printf 'inner' > "$FILES/${MARK}folder/inner.txt"
  printf 'stray' > "$FILES/${MARK}stray.txt"
  {
    line_group_start
    moved_link "$WIN_FILES\\${MARK}report.txt" "$WIN_DESKTOP\\${MARK}report.txt" Report
    printf '<item type="stack"><caption>Stack</caption><layout>-1</layout><items>\r\n'
    moved_link "$WIN_FILES\\${MARK}member.txt" "$WIN_DESKTOP\\${MARK}member.txt" Member
    link "$WIN_FILES\\${MARK}folder\\inner.txt" Inner
    printf '</items></item>\r\n'
    moved_link "$WIN_FILES\\${MARK}folder" "$WIN_DESKTOP\\${MARK}folder" Folder
    link 'C:\windows' Windows
    line_group_end
  } > "$STORE"
}

check_returned() { # how
  local left
  left=$(ls -A "$FILES" 2>/dev/null)
  [ -z "$left" ] || fail "$1: still in files: $left"
  [ "$(cat "$DESKTOP/${MARK}report.txt")" = "the user made this one later" ] || fail "$1: the desktop's own file was overwritten"
  [ "$(cat "$DESKTOP/${MARK}report (2).txt" 2>/dev/null)" = "kept by tessaly" ] || fail "$1: the kept file is not on the desktop under a free name"
  [ "$(cat "$DESKTOP/${MARK}member.txt" 2>/dev/null)" = member ] || fail "$1: the stack member's file did not come back"
  [ "$(cat "$DESKTOP/${MARK}folder/inner.txt" 2>/dev/null)" = inner ] || fail "$1: the folder did not come back whole"
  [ "$(cat "$DESKTOP/${MARK}stray.txt" 2>/dev/null)" = stray ] || fail "$1: the file no item names stayed behind"
  # Each item names the new place and no longer a source, as an ungrouped item does.
  local want
  while IFS='=' read -r caption want; do
    [ "$(link_of "$caption")" = "$want|" ] || fail "$1: item $caption is $(link_of "$caption"), expected $want|"
  done <<EOF
Report=$WIN_DESKTOP\\${MARK}report (2).txt
Member=$WIN_DESKTOP\\${MARK}member.txt
Inner=$WIN_DESKTOP\\${MARK}folder\\inner.txt
Folder=$WIN_DESKTOP\\${MARK}folder
Windows=C:\\windows
EOF
}

tessaly_cmd() { (cd "$OUT" && timeout 90 wine ./Tessaly.exe "$@" </dev/null >/dev/null 2>&1); }

note "the tray command asks first: No moves nothing"
prepare
start_on_store
tray_menu_choose "Return All Files to the Desktop"
wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "no question"
sleep 0.5
question=$(cd "$OUT" && wine ./wintool.exe msgbox 2>/dev/null | tr -d '\r')
case "$question" in *"back to the desktop"*) ;; *) fail "the question reads: $question" ;; esac
screenshot return_files_question >/dev/null
answer_dialog "^Tessaly$" n
sleep 1
[ -f "$FILES/${MARK}report.txt" ] && [ -f "$FILES/${MARK}stray.txt" ] || fail "No moved files"

note "Yes returns every file, keeps the desktop's own file and repoints the items"
tray_menu_choose "Return All Files to the Desktop"
wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "no question"
sleep 0.5
answer_dialog "^Tessaly$" y
wait_until 10 '[ -z "$(ls -A "$FILES")" ] && [ "$(link_of Member)" = "$WIN_DESKTOP\\${MARK}member.txt|" ]' || true
check_returned "tray"
[ -z "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ] || fail "a message stayed open after a return that worked"
tessaly_stop
check_returned "tray, after Exit"

note "/return-files hands the work to the running Tessaly, which saves and goes on"
prepare
start_on_store
tessaly_cmd /return-files || fail "/return-files to the running program failed"
check_returned "running"
tessaly_running || fail "the running Tessaly ended"
[ -z "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ] || fail "/return-files asked a question"
tessaly_stop
check_returned "running, after Exit"

note "/return-files while nothing runs does the work itself and ends"
prepare
tessaly_cmd /return-files || fail "/return-files without a running program failed"
tessaly_running && fail "/return-files left a Tessaly running"
check_returned "not running"

note "a second /return-files has nothing to move and succeeds"
tessaly_cmd /return-files || fail "a /return-files with nothing to do failed"
echo PASS
