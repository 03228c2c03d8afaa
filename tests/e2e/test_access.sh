#!/usr/bin/env bash
# What a screen reader finds in a group: the probe reads the window at a point as a reader does (the list
# named after the group, one child per item with its caption, target, default action and place on the
# screen, the members of an opened stack among them) and does a child's default action, which launches it.
. "$(dirname "$0")/lib.sh"

PLACE="$WINEPREFIX/drive_c/tessaly_access"
WIN_PLACE='C:\tessaly_access'
probe() { (cd "$OUT" && wine ./accprobe.exe "$@" </dev/null 2>/dev/null | tr -d '\r'); }
# One field (name, role, location, ...) of the line for child N ("object 0" for the list itself).
field() { # tree-text "child N" field
  grep "^$2|" <<< "$1" | tr '|' '\n' | sed -n "s/^$3=//p"
}

fresh_work_folder
launch_scripts counter writer
mkdir -p "$WORK/groups"
printf '[general]\r\nitem_icon_size=48\r\nstack_show_mode=1\r\nblink_item_on_start=1\r\n' > "$WORK/settings.ini"
{
  line_group_start
  link "$WIN_PLACE\\counter.cmd" 'Counter'
  printf '<item type="stack"><caption>Tools</caption><layout>-1</layout><items>\r\n'
  link "$WIN_PLACE\\writer.cmd" 'Writer'
  link 'C:\windows' 'Windows folder'
  printf '</items></item>\r\n'
  link 'C:\windows' 'Windows'
  line_group_end
} > "$STORE"
start_on_store
CX=$((GX + GW / 2)) CY=$((GY + GH / 2))
xdotool mousemove 1270 790

note "the group is a list named after its kind, with one list item per item"
TREE=$(probe tree "$CX" "$CY") || fail "the probe found no accessible object: $TREE"
echo "$TREE"
grep -q '^window TessalyGroupWindow|children=3$' <<< "$TREE" || fail "expected a group window with three children"
[ "$(field "$TREE" "object 0" name)" = "Line group" ] || fail "the list is not called Line group"
[ "$(field "$TREE" "object 0" role)" = "list" ] || fail "the group is no list"
for row in "1|Counter|$WIN_PLACE\\counter.cmd" "2|Tools|" "3|Windows|C:\\windows"; do
  IFS='|' read -r n name target <<< "$row"
  [ "$(field "$TREE" "child $n" name)" = "$name" ] || fail "child $n is not called $name"
  [ "$(field "$TREE" "child $n" role)" = "listitem" ] || fail "child $n is no list item"
  [ "$(field "$TREE" "child $n" description)" = "$target" ] || fail "child $n does not describe $target"
  [ "$(field "$TREE" "child $n" action)" = "Open" ] || fail "child $n has no Open action"
done
# Every item lies inside the group window, left to right.
prev=$GX
for n in 1 2 3; do
  IFS=, read -r x y w h <<< "$(field "$TREE" "child $n" location)"
  [ "$w" -gt 20 ] && [ "$x" -ge "$prev" ] && [ "$y" -ge "$GY" ] && [ $((x + w)) -le $((GX + GW)) ] &&
    [ $((y + h)) -le $((GY + GH)) ] || fail "child $n at $x,$y,$w,$h is not in the group $GX $GY $GW $GH after $prev"
  prev=$((x + w))
done

note "the default action of an item launches it"
probe do "$CX" "$CY" 1 | grep -q ': 0x00000000$' || fail "the default action of Counter failed"
wait_until 15 '[ "$(launches counter)" -ge 1 ]' || fail "the default action did not launch Counter"
sleep 1
[ "$(launches counter)" = 1 ] || fail "Counter launched $(launches counter) times"

note "the default action of a stack opens it, and its members join the list"
probe do "$CX" "$CY" 2 >/dev/null || fail "the default action of the stack failed"
wait_until 5 '[ "$(stack_member_windows | wc -l)" = 2 ]' || fail "the stack did not open: $(stack_member_windows)"
sleep 0.5
TREE=$(probe tree "$CX" "$CY")
echo "$TREE"
grep -q 'children=5$' <<< "$TREE" || fail "the opened stack's members are not children"
[ "$(field "$TREE" "child 3" name)" = "Writer" ] && [ "$(field "$TREE" "child 4" name)" = "Windows folder" ] &&
  [ "$(field "$TREE" "child 5" name)" = "Windows" ] || fail "the members do not follow their stack"
[ "$(field "$TREE" "child 3" description)" = "$WIN_PLACE\\writer.cmd" ] || fail "Writer's target is missing"
# A member's place is its own window's.
IFS=, read -r x y w h <<< "$(field "$TREE" "child 3" location)"
stack_member_windows | awk -v x="$x" -v y="$y" '$2 == x && $3 == y { found = 1 } END { exit !found }' ||
  fail "Writer at $x,$y is not where a member window is: $(stack_member_windows | tr '\n' ';')"
screenshot access_stack_open >/dev/null

note "the default action of a member launches it and closes the stack"
probe do "$CX" "$CY" 3 >/dev/null || fail "the default action of Writer failed"
wait_until 15 '[ "$(launches writer)" -ge 1 ]' || fail "the default action did not launch Writer"
wait_until 5 '[ -z "$(stack_member_windows)" ]' || fail "the stack stayed open"
[ "$(launches counter)" = 1 ] || fail "Counter launched again"

note "a child that is not there is refused and launches nothing"
probe do "$CX" "$CY" 9 >/dev/null && fail "child 9 was accepted"
sleep 1
[ "$(launches writer)" = 1 ] && [ "$(launches counter)" = 1 ] || fail "something launched again"

tessaly_stop
rm -rf "$PLACE"
