#!/usr/bin/env bash
# Files that came in by real shell drops (items kept by the shell's identifier list) behave as any other:
# a dropped file dragged out comes back into files with Undo; after Return All Files and a restart the
# item still opens the file on the desktop; a file from a folder on the desktop stays where it is, and
# one an older version took from such a folder goes back into that folder; an item aimed at "files\.."
# moves nothing; and a store held by another program through a change and an Exit loses nothing.
. "$(dirname "$0")/lib.sh"

MARK=tessaly_rd_
CLIENTS="$DESKTOP/${MARK}Clients"
WIN_CLIENTS="$WIN_DESKTOP\\${MARK}Clients"
DS_OUT=$(mktemp /tmp/tessaly_rd_ds.XXXXXX)
cleanup() { release_file 2>/dev/null || true; rm -rf "$DESKTOP"/"$MARK"* "$DS_OUT"; stop_xvfb 2>/dev/null || true; }
trap cleanup EXIT

# Every item of the store: type|path|source_path|caption|target
store_items() { python3 "$E2E_DIR/store.py" "$STORE" items 2>/dev/null || true; }
item_of() { store_items | grep -i "|$1|" | head -1; } # caption
path_of() { item_of "$1" | cut -d'|' -f2; }
expect_path() { # caption windows-path what
  WANT_NAME=$1 WANT_PATH=${2,,}
  wait_until 5 '[ "$(path_of "$WANT_NAME" | tr A-Z a-z)" = "$WANT_PATH" ]' ||
    fail "$3: $1 is stored as [$(item_of "$1")], not at $2"
}
# The group's window and centre; item i (from 0) of n in a line of 48-pixel icons, cells 63 pixels apart.
find_group() {
  read -r _ GX GY GW GH < <(group_windows | awk '$4 >= 150' | head -1)
  [ -n "${GH:-}" ] || fail "no group window: $(group_windows | tr '\n' ';')"
  CX=$((GX + GW / 2)) CY=$((GY + GH / 2))
}
item_x() { echo $((CX + (2 * $1 - $2 + 1) * 63 / 2)); }
away() { xdotool mousemove 1270 790; sleep 0.5; }
count_items() { store_items | grep -c . || true; }
# Drags the object at the Windows path from the drag source onto the group's centre and drops it.
drop_onto_group() { # windows-path
  find_group
  start_drag_source "$1" 30 || fail "the drag source did not start for $1"
  sleep 0.3
  drag 120 120 "$CX" "$CY"
  wait_until 10 'grep -q -E "dropped|cancelled" "$DS_OUT"' || fail "the drag of $1 did not end"
  grep -q "dropped [1-9]" "$DS_OUT" || fail "the drop of $1 was refused: $(tr -d '\r' < "$DS_OUT")"
  away
}
drag_out() { # index count
  find_group
  drag "$(item_x "$1" "$2")" "$CY" "$(item_x "$1" "$2")" $((CY + 250))
  away
}

fresh_work_folder
rm -rf "$DESKTOP"/"$MARK"*
mkdir -p "$FILES" "$CLIENTS"
printf 'an offer kept by an older version\r\n' > "$FILES/${MARK}offer.txt"
printf 'the store must stay\r\n' > "$WORK/groups/keep.txt"
printf '[general]\r\nitem_icon_size=48\r\nremove_item_from_source=1\r\nremove_item_on_drop_out=1\r\nblink_item_on_start=0\r\n' > "$WORK/settings.ini"
{
  printf '<version>2.00</version>\r\n'
  group 440 300 "$(link 'C:\windows' Windows)" \
    "$(link "$WIN_FILES\\${MARK}offer.txt" Offer "$WIN_CLIENTS\\${MARK}offer.txt")" \
    "$(link "$WIN_FILES\\.." Parent "$WIN_DESKTOP\\${MARK}parent")"
} > "$STORE"
printf 'dropped from the desktop\r\n' > "$DESKTOP/${MARK}note.txt"
printf 'a plan in a folder on the desktop\r\n' > "$CLIENTS/${MARK}plan.txt"
start_on_store

note "a desktop file dropped for real moves into files and is kept by the shell's identifier list"
drop_onto_group "$WIN_DESKTOP\\${MARK}note.txt"
wait_until 5 '[ "$(count_items)" = 4 ]' || fail "the drop made no item: $(store_items | tr '\n' ';')"
expect_path "${MARK}note.txt" "$WIN_FILES\\${MARK}note.txt" "the drop"
[ "$(item_of "${MARK}note.txt" | cut -d'|' -f5)" = idl ] || fail "the dropped item is not kept by its list"
[ -f "$FILES/${MARK}note.txt" ] && [ ! -e "$DESKTOP/${MARK}note.txt" ] || fail "note.txt did not move into files"

note "a file in a folder on the desktop is not on the desktop: it stays where it is"
drop_onto_group "$WIN_CLIENTS\\${MARK}plan.txt"
wait_until 5 '[ "$(count_items)" = 5 ]' || fail "the drop from Clients made no item"
expect_path "${MARK}plan.txt" "$WIN_CLIENTS\\${MARK}plan.txt" "the drop from a desktop folder"
[ -f "$CLIENTS/${MARK}plan.txt" ] && [ ! -e "$FILES/${MARK}plan.txt" ] || fail "plan.txt moved"
screenshot real_drops_dropped >/dev/null

note "the dropped file dragged out goes to the desktop, and Undo brings it back into files"
drag_out 3 5
wait_until 5 '[ -f "$DESKTOP/${MARK}note.txt" ] && [ ! -e "$FILES/${MARK}note.txt" ]' ||
  fail "note.txt did not go to the desktop"
wait_until 5 '[ "$(count_items)" = 4 ]' || fail "the drag out left $(count_items) items"
TRAY_PREFIX="Undo|-|"
tray_menu_choose "Undo"
TRAY_PREFIX=
wait_until 5 '[ -f "$FILES/${MARK}note.txt" ] && [ ! -e "$DESKTOP/${MARK}note.txt" ]' ||
  fail "Undo left note.txt on the desktop"
expect_path "${MARK}note.txt" "$WIN_FILES\\${MARK}note.txt" "the undone drag out"

note "a file an older version took from a desktop folder goes back into that folder"
drag_out 1 5
wait_until 5 '[ -f "$CLIENTS/${MARK}offer.txt" ]' || fail "offer.txt did not go back into Clients"
[ ! -e "$DESKTOP/${MARK}offer.txt" ] && [ ! -e "$FILES/${MARK}offer.txt" ] || fail "offer.txt went elsewhere"

note "an item aimed at files\\.. moves nothing when it goes"
drag_out 1 4
wait_until 5 '[ "$(count_items)" = 3 ]' || fail "the Parent item did not go: $(store_items | tr '\n' ';')"
[ -f "$WORK/groups/keep.txt" ] && [ -d "$FILES" ] && [ -f "$STORE" ] || fail "the work folder moved"
[ ! -e "$DESKTOP/${MARK}parent" ] && [ -z "$(ls "$DESKTOP" | grep -i '^groups')" ] ||
  fail "something of the work folder reached the desktop: $(ls "$DESKTOP")"

note "Return All Files, a restart and a save: the dropped item still names the file on the desktop"
TRAY_PREFIX="Undo|-|" # the removals above can be undone
tray_menu_choose "Return All Files to the Desktop"
TRAY_PREFIX=
wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "no question"
answer_dialog "^Tessaly$" y
wait_until 10 '[ -f "$DESKTOP/${MARK}note.txt" ] && [ ! -e "$FILES/${MARK}note.txt" ]' ||
  fail "Return All left note.txt in files"
expect_path "${MARK}note.txt" "$WIN_DESKTOP\\${MARK}note.txt" "Return All"
tessaly_stop
start_on_store
tessaly_stop
expect_path "${MARK}note.txt" "$WIN_DESKTOP\\${MARK}note.txt" "the restart after Return All"
[ -f "$DESKTOP/${MARK}note.txt" ] || fail "note.txt left the desktop"

note "a store held by another program through a change and an Exit loses nothing"
start_on_store
hold_file "$WIN_HOME\\AppData\\Local\\Tessaly\\groups\\groups.txt" 120 || fail "could not hold the store"
drag_out 0 3
wait_until 10 '[ -n "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' ||
  fail "no word that the groups cannot be saved"
sleep 1
screenshot real_drops_save_failed >/dev/null
text=$(cd "$OUT" && wine ./wintool.exe msgbox 2>/dev/null | tr -d '\r')
case "$text" in *"cannot save your groups"*"groups.txt"*) ;; *) fail "the message reads: $text" ;; esac
answer_dialog "^Tessaly$" Return
wait_until 5 '[ -z "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "the message stayed"
grep -qi ">Windows<" "$STORE" || fail "the held store changed"
tessaly_stop
[ -f "$STORE.unsaved" ] || fail "the groups were not kept beside the held store at Exit"
grep -qi ">Windows<" "$STORE.unsaved" && fail "the kept groups miss the change"
release_file
start_on_store
wait_until 5 '[ "$(count_items)" = 2 ]' || fail "the change was lost: $(store_items | tr '\n' ';')"
[ ! -e "$STORE.unsaved" ] || fail "the side file stayed after the store was written"
grep -qi ">Windows<" "$STORE" && fail "the store still holds the removed item"
tessaly_stop
echo "PASS"
