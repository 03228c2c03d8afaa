#!/usr/bin/env bash
# A desktop file whose name lies outside the legacy code page keeps its name all the way: dropped on a
# group it moves into files under its own name, its item opens it, and removed it goes back to the
# desktop under its own name.
. "$(dirname "$0")/lib.sh"

FILE_NAME='日本語メモ.txt'
MARK_STORE=$(mktemp /tmp/tessaly_names_store.XXXXXX)
DS_OUT=$(mktemp /tmp/tessaly_names_ds.XXXXXX)
EDITOR_PID=
TXT_CLASS_ADDED=0
cleanup() {
  [ -n "$EDITOR_PID" ] && kill "$EDITOR_PID" 2>/dev/null || true
  [ "$TXT_CLASS_ADDED" = 1 ] && wine reg delete 'HKCR\.txt' /f >/dev/null 2>&1
  rm -f "$DESKTOP/$FILE_NAME" "$MARK_STORE" "$DS_OUT"
  stop_xvfb 2>/dev/null || true
}
trap cleanup EXIT

store_items() { python3 "$E2E_DIR/store.py" "$STORE" items 2>/dev/null || true; }

printf '<version>2.00</version>\r\n' > "$MARK_STORE"
group 500 300 >> "$MARK_STORE"

fresh_work_folder
# Windows maps ".txt" to its class, which opens Notepad; this Wine prefix lacks the mapping. Lend it.
if ! wine reg query 'HKCR\.txt' >/dev/null 2>&1; then
  wine reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1 && TXT_CLASS_ADDED=1
fi
rm -f "$DESKTOP/$FILE_NAME"
printf 'Notes kept under a Japanese name\r\n' > "$DESKTOP/$FILE_NAME"
mkdir -p "$WORK/groups"
cp "$MARK_STORE" "$STORE"
start_on_store

note "dropping $FILE_NAME from the desktop moves it into files under its own name"
start_drag_source "$WIN_DESKTOP\\$FILE_NAME" || fail "the drag source did not start: $(tr -d '\r' < "$DS_OUT")"
sleep 0.5
drag 120 120 $((GX + GW / 2)) $((GY + GH / 2))
wait_until 10 'grep -q -E "dropped|cancelled" "$DS_OUT"' || fail "the drag did not end"
grep -q "dropped [1-9]" "$DS_OUT" || fail "the drop was refused: $(tr -d '\r' < "$DS_OUT")"
wait_until 5 '[ -f "$FILES/$FILE_NAME" ]' || fail "no $FILE_NAME in files: $(ls "$FILES" 2>/dev/null)"
[ ! -e "$DESKTOP/$FILE_NAME" ] || fail "$FILE_NAME is still on the desktop"
wait_until 5 'store_items | grep -q .' || fail "the store holds no item"
IFS='|' read -r type path source caption _ < <(store_items | head -1)
[ "$type|$path|$source" = "link|$WIN_FILES\\$FILE_NAME|$WIN_DESKTOP\\$FILE_NAME" ] ||
  fail "the item is stored as $type|$path|$source"
[ "$caption" = "$FILE_NAME" ] || [ "$caption" = "${FILE_NAME%.txt}" ] || fail "the caption is stored as $caption"
grep -q 'codepage="65001"' "$STORE" || fail "the store does not say it is UTF-8: $(head -1 "$STORE")"
read -r _ GX GY GW GH < <(group_windows | head -1)
xdotool mousemove 1270 790; sleep 0.5
import -window root -crop "$((GW + 40))x$((GH + 40))+$((GX - 20))+$((GY - 20))" +repage "$SHOTS/names_dropped.png"

note "its item opens the file by its own name"
xdotool mousemove $((GX + GW / 2)) $((GY + GH / 2)); sleep 0.3; xdotool click 1
editor() { xdotool search --onlyvisible --name "日本語メモ" 2>/dev/null | head -1; }
wait_until 20 '[ -n "$(editor)" ]' || fail "no window shows $FILE_NAME after a click on its item"
EDITOR_PID=$(xdotool getwindowpid "$(editor)" 2>/dev/null || true)
note "opened: $(xdotool getwindowname "$(editor)")"
screenshot names_opened >/dev/null
[ -n "$EDITOR_PID" ] && kill "$EDITOR_PID" 2>/dev/null || true
wait_until 10 '[ -z "$(editor)" ]' || fail "the editor did not end"
EDITOR_PID=
sleep 0.5

note "dragged out of every group, it goes back to the desktop under its own name"
read -r _ GX GY GW GH < <(group_windows | head -1)
cx=$((GX + GW / 2)) cy=$((GY + GH / 2))
xdotool mousemove "$cx" "$cy"; sleep 0.3
xdotool mousedown 1; sleep 0.1
for i in $(seq 1 10); do xdotool mousemove "$cx" $((cy + 30 * i)); sleep 0.05; done
sleep 0.4
xdotool mouseup 1
wait_until 10 '[ -f "$DESKTOP/$FILE_NAME" ]' || fail "$FILE_NAME did not come back to the desktop: $(ls "$DESKTOP")"
[ ! -e "$FILES/$FILE_NAME" ] || fail "$FILE_NAME is still in files"
[ "$(cat "$DESKTOP/$FILE_NAME")" = "$(printf 'Notes kept under a Japanese name\r')" ] || fail "the file changed on its way"
wait_until 5 '[ -z "$(store_items)" ]' || fail "the item is still stored: $(store_items)"
tessaly_stop
echo PASS
