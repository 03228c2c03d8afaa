#!/usr/bin/env bash
# Dropping shell objects onto groups through real OLE drags: desktop shortcuts move into the files folder
# (or stay, with the setting off), files from elsewhere never move, text is refused, a drop onto the
# recycle bin item deletes to the bin and adds nothing; and a group filled with real items by drops.
. "$(dirname "$0")/lib.sh"

U=$(id -un)
WIN_HOME="C:\\users\\$U"
WIN_DESKTOP="$WIN_HOME\\Desktop"
WIN_FILES="$WIN_HOME\\AppData\\Local\\Tessaly\\groups\\files"
# Files from outside the desktop live in the prefix's own drive (Wine may map Documents to the home too).
DOCS="$WINEPREFIX/drive_c/tessaly_drop"
WIN_DOCS="C:\\tessaly_drop"
EMPTY_STORE="$DOCS.store"
# Wine's desktop folder may be the user's home: everything made there carries this prefix and is removed.
MARK=tessaly_drop_
# The recycle bin of this Wine session ends up in XDG trash; keep it away from the user's own.
export XDG_DATA_HOME
XDG_DATA_HOME=$(mktemp -d /tmp/tessaly_drop_xdg.XXXXXX)
DS_OUT=$(mktemp /tmp/tessaly_drop_ds.XXXXXX)

EXE_CLASS_ADDED=0
cleanup() {
  [ "$EXE_CLASS_ADDED" = 1 ] && wine reg delete 'HKCR\.exe' /f >/dev/null 2>&1
  rm -rf "$DESKTOP"/"$MARK"* "$DOCS" "$EMPTY_STORE" "$EMPTY_STORE.stack" "$XDG_DATA_HOME" "$DS_OUT"
  stop_xvfb 2>/dev/null || true
}
trap cleanup EXIT

# Items of the store, one per line: type|path|source_path|caption|target (idl, special or path)
store_items() {
  python3 "$E2E_DIR/store.py" "$STORE" items 2>/dev/null || true
}
item_count() { store_items | grep -c . || true; }

# Waits for the store to hold n items, at most half a second (20 looks 25 ms apart besides their own cost).
wait_store_items() { # n
  local i
  for i in $(seq 1 20); do
    [ "$(item_count)" = "$1" ] && return 0
    sleep 0.025
  done
  return 1
}

first_group() { read -r _ GX GY GW GH < <(group_windows | head -1); }

# Starts the drag source with the given mode and objects, drags from its window to (x, y) and drops.
# Sets DROP_RESULT to what the source saw ("dropped <effect>" or "cancelled").
drag_objects() { # x y mode objects...
  local x=$1 y=$2 mode=$3
  shift 3
  : > "$DS_OUT"
  (cd "$OUT" && exec wine ./dragsource.exe "$mode" 100 100 30 "$@" > "$DS_OUT" 2>/dev/null) &
  local source=$!
  wait_until 15 'grep -q ready "$DS_OUT"' || fail "the drag source did not start ($mode $*): $(tr -d "\r" < "$DS_OUT")"
  wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^dragsource$" 2>/dev/null)" ]' ||
    fail "the drag source window is not shown"
  sleep 0.2
  drag 120 120 "$x" "$y"
  wait_until 10 'grep -q -E "dropped|cancelled" "$DS_OUT"' || fail "the drag did not end"
  DROP_RESULT=$(grep -E "dropped|cancelled" "$DS_OUT" | tr -d "\r")
  wait "$source" || true
}

shortcut() { (cd "$OUT" && wine ./dragsource.exe shortcut "$1" 'C:\windows\notepad.exe') || fail "no shortcut $1"; }

start_with() { # settings.ini lines for [general]
  fresh_work_folder
  if [ -n "${1:-}" ]; then
    mkdir -p "$WORK"
    printf '[general]\r\n%s\r\n' "$1" > "$WORK/settings.ini"
  fi
  if [ -n "${2:-}" ]; then
    mkdir -p "$WORK/groups"
    cp "$2" "$STORE"
  fi
  tessaly_start
  wait_for_tray
  wait_until 5 '[ -n "$(group_windows)" ]' || fail "no group window"
  wait_until 5 '[ "$(item_count)" -ge 0 ] && [ -s "$STORE" ]' || fail "no store"
  sleep 0.5
}

rm -rf "$DESKTOP"/"$MARK"* "$DOCS"
mkdir -p "$DOCS"
# A first start with settings of our own: a work folder that exists gets no default group, so bring one.
cat > "$EMPTY_STORE" <<'XML'
<version>2.00</version>
<group type="group_line">
    <data>
        <name name="" />
        <lock_position enable="0" />
        <pos x="500" y="300" />
        <item_icon_size mode="-1" size="24" />
        <style mode="-1" />
        <item_frame use_global_settings="1" />
        <item_reflection use_global_settings="1" />
        <items />
    </data>
</group>
XML

note "three desktop shortcuts dropped with remove_item_from_source on move into files"
start_with ""
base=$(item_count)
for n in one two three; do shortcut "$WIN_DESKTOP\\$MARK$n.lnk"; done
first_group
drag_objects $((GX + GW / 2)) $((GY + GH / 2)) drag "$WIN_DESKTOP\\${MARK}one.lnk" "$WIN_DESKTOP\\${MARK}two.lnk" \
  "$WIN_DESKTOP\\${MARK}three.lnk"
case "$DROP_RESULT" in "dropped "[1-9]*) ;; *) fail "the shortcuts were refused: $DROP_RESULT" ;; esac
wait_store_items $((base + 3)) || fail "the store has $(item_count) items half a second after the drop, not $((base + 3))"
i=0
while IFS='|' read -r type path source caption target; do
  i=$((i + 1))
  n=$(echo "one two three" | cut -d' ' -f$i)
  [ "$type" = link ] && [ "$target" = idl ] || fail "dropped item $i is a $type made from its $target"
  [ "$path" = "$WIN_FILES\\$MARK$n.lnk" ] || fail "item $i path $path"
  [ "$source" = "$WIN_DESKTOP\\$MARK$n.lnk" ] || fail "item $i source_path $source"
  [ -f "$WORK/groups/files/$MARK$n.lnk" ] || fail "$n.lnk is not in files"
  [ ! -e "$DESKTOP/$MARK$n.lnk" ] || fail "$n.lnk is still on the desktop"
done < <(store_items | tail -3)
[ $i = 3 ] || fail "read $i dropped items"
screenshot drop_shortcuts >/dev/null

note "a file from outside the desktop never moves"
echo "report" > "$DOCS/report.txt"
first_group
drag_objects $((GX + GW / 2)) $((GY + GH / 2)) drag "$WIN_DOCS\\report.txt"
wait_store_items $((base + 4)) || fail "the store has $(item_count) items after the outside drop"
[ "$(store_items | tail -1)" = "link|$WIN_DOCS\\report.txt|$WIN_DOCS\\report.txt|report.txt|idl" ] ||
  fail "outside item stored as $(store_items | tail -1)"
[ -f "$DOCS/report.txt" ] && [ ! -e "$WORK/groups/files/report.txt" ] || fail "the outside file moved"

note "text alone is refused"
drag_objects $((GX + GW / 2)) $((GY + GH / 2)) text "some words from a browser"
case "$DROP_RESULT" in "cancelled" | "dropped 0") ;; *) fail "text was accepted: $DROP_RESULT" ;; esac
sleep 0.5
[ "$(item_count)" = $((base + 4)) ] || fail "text added items: $(item_count)"
tessaly_stop

note "with remove_item_from_source off the shortcuts stay on the desktop"
start_with "remove_item_from_source=0" "$EMPTY_STORE"
base=$(item_count)
for n in four five six; do shortcut "$WIN_DESKTOP\\$MARK$n.lnk"; done
first_group
drag_objects $((GX + GW / 2)) $((GY + GH / 2)) drag "$WIN_DESKTOP\\${MARK}four.lnk" "$WIN_DESKTOP\\${MARK}five.lnk" \
  "$WIN_DESKTOP\\${MARK}six.lnk"
wait_store_items $((base + 3)) || fail "the store has $(item_count) items, not $((base + 3))"
i=0
while IFS='|' read -r type path source caption target; do
  i=$((i + 1))
  n=$(echo "four five six" | cut -d' ' -f$i)
  [ "$path" = "$WIN_DESKTOP\\$MARK$n.lnk" ] && [ "$source" = "$path" ] || fail "item $i stored as $path | $source"
  [ -f "$DESKTOP/$MARK$n.lnk" ] || fail "$n.lnk left the desktop"
done < <(store_items | tail -3)
[ -z "$(ls -A "$WORK/groups/files" 2>/dev/null)" ] || fail "files is not empty: $(ls "$WORK/groups/files")"
tessaly_stop

note "a drop onto a stack adds to the stack, not to the group"
sed 's|<items />|<items>\r\n<item type="stack"><caption>Stack</caption><layout>-1</layout></item>\r\n</items>|' \
  "$EMPTY_STORE" > "$EMPTY_STORE.stack"
start_with "item_icon_size=48" "$EMPTY_STORE.stack"
[ "$(item_count)" = 1 ] && store_items | grep -q '^stack|' || fail "the prepared stack is not stored: $(store_items)"
for n in seven eight; do shortcut "$WIN_DESKTOP\\$MARK$n.lnk"; done
first_group   # the stack is the only item, in the middle
drag_objects $((GX + GW / 2)) $((GY + GH / 2)) drag "$WIN_DESKTOP\\${MARK}seven.lnk" "$WIN_DESKTOP\\${MARK}eight.lnk"
case "$DROP_RESULT" in "dropped "[1-9]*) ;; *) fail "the drop onto the stack was refused: $DROP_RESULT" ;; esac
stack_members() {
  python3 "$E2E_DIR/store.py" "$STORE" stack-paths 2>/dev/null || true
}
wait_until 3 '[ "$(stack_members | wc -l)" = 2 ]' || fail "the stack holds $(stack_members | wc -l) members"
[ "$(item_count)" = 1 ] || fail "the drop added items to the group: $(store_items)"
[ "$(stack_members | head -1)" = "$WIN_FILES\\${MARK}seven.lnk|$WIN_DESKTOP\\${MARK}seven.lnk" ] ||
  fail "first member stored as $(stack_members | head -1)"
[ -f "$WORK/groups/files/${MARK}eight.lnk" ] || fail "the second member's file is not in files"
xdotool mousemove 1270 10
sleep 1
first_group
import -window root -crop "$((GW + 40))x$((GH + 40))+$((GX - 20))+$((GY - 20))" +repage -filter point -resize 200% \
  "$SHOTS/drop_onto_stack.png"
tessaly_stop
rm -f "$EMPTY_STORE.stack"

note "a drop onto the recycle bin item deletes to the bin and adds nothing"
start_with "item_icon_size=48" "$EMPTY_STORE"
[ "$(item_count)" = 0 ] || fail "the prepared group is not empty"
first_group
drag_objects $((GX + GW / 2)) $((GY + GH / 2)) drag ::bin
wait_store_items 1 || fail "the recycle bin was not added"
store_items | grep -q '^link|::{645ff040-5081-101b-9f08-00aa002f954e}|' || fail "the bin is stored as $(store_items)"
echo "junk" > "$DESKTOP/${MARK}junk.txt"
first_group   # the only item sits in the middle of its group
# The group's look at rest, the pointer away from it: once two looks half a second apart agree (a hint
# fading out is over).
bin_look() {
  local a b=""
  xdotool mousemove 5 790
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    a=$b
    sleep 0.5
    b=$(import -window root -crop "${GW}x${GH}+$GX+$GY" +repage rgb:- | md5sum)
    [ "$a" = "$b" ] && break
  done
  echo "$b"
}
EMPTY_LOOK=$(bin_look)
drag_objects $((GX + GW / 2)) $((GY + GH / 2)) drag "$WIN_DESKTOP\\${MARK}junk.txt"
case "$DROP_RESULT" in "dropped "[1-9]*) ;; *) fail "the drop onto the bin was refused: $DROP_RESULT" ;; esac
wait_until 3 '[ ! -e "$DESKTOP/${MARK}junk.txt" ]' || fail "the file was not deleted"
# Nothing asks the bin on a clock: the drop itself tells the bin item, which shows the full bin once that
# state has lasted half a second.
wait_until 5 '[ "$(bin_look)" != "$EMPTY_LOOK" ]' || fail "the bin item still shows an empty bin"
ls "$XDG_DATA_HOME/Trash/files" 2>/dev/null | grep -q "^${MARK}junk.txt" || fail "the file is not in the recycle bin"
[ ! -e "$WORK/groups/files/${MARK}junk.txt" ] || fail "the file went into files"
sleep 0.5
[ "$(item_count)" = 1 ] || fail "the drop onto the bin added items: $(store_items)"

note "a group filled by drops shows every item with its icon"
# Windows maps ".exe" to its class, whose icon is the program's own; this Wine prefix lacks the mapping and
# would show every program with the plain file icon. Lend it for this run.
if ! wine reg query 'HKCR\.exe' >/dev/null 2>&1; then
  wine reg add 'HKCR\.exe' /ve /d exefile /f >/dev/null 2>&1 && EXE_CLASS_ADDED=1
fi
mkdir -p "$DOCS/Projects" "$DOCS/Music"
# A picture with a capitalised extension, wider than high.
/usr/bin/convert -size 96x64 gradient:orange-purple -fill yellow -draw "circle 48,40 48,26" "$DOCS/Holiday.PNG"
cp "$OUT/Tessaly.exe" "$DOCS/Tessaly.exe"
first_group   # beside the bin, not onto it
drag_objects $((GX + GW - 10)) $((GY + GH / 2)) drag "$WIN_DOCS\\Projects" "$WIN_DOCS\\Music" "$WIN_DOCS\\Tessaly.exe" \
  "$WIN_DOCS\\Holiday.PNG"
first_group
drag_objects $((GX + GW - 10)) $((GY + GH / 2)) drag ::computer
first_group
drag_objects $((GX + GW - 10)) $((GY + GH / 2)) drag ::controls
wait_store_items 7 || fail "the filled group holds $(item_count) items"
# A picture is made from its path, everything else from its identifier list.
[ "$(store_items | sed -n 5p | cut -d'|' -f2,5)" = "$WIN_DOCS\\Holiday.PNG|path" ] ||
  fail "the picture is stored as $(store_items | sed -n 5p)"
[ "$(store_items | sed -n 4p | cut -d'|' -f2,5)" = "$WIN_DOCS\\Tessaly.exe|idl" ] ||
  fail "the program is stored as $(store_items | sed -n 4p)"
xdotool mousemove 1270 10
sleep 1
screenshot drop_filled_desktop >/dev/null
first_group
import -window root -crop "$((GW + 40))x$((GH + 40))+$((GX - 20))+$((GY - 20))" +repage -filter point -resize 200% \
  "$SHOTS/drop_filled_group.png"
# Resting on an item shows its caption: the first item (the recycle bin) sits at the group's left.
xdotool mousemove $((GX + 60)) $((GY + GH / 2)); sleep 0.2; xdotool mousemove $((GX + 61)) $((GY + GH / 2))
wait_until 3 '[ -n "$(untitled_windows | awk '\''$5 < 40'\'')" ]' || fail "no hint over the filled group"
sleep 1
import -window root -crop "$((GW + 120))x$((GH + 120))+$((GX - 60))+$((GY - 100))" +repage "$SHOTS/drop_filled_group_hint.png"
tessaly_stop

echo PASS
