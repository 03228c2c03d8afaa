#!/usr/bin/env bash
# Dragging items with the mouse: reordering within a group, moving an item into another group, dropping
# one onto a stack, and dragging one out of every group, which removes it with a small puff and sends its
# file back to the desktop. The store is checked after each drop; pictures are taken mid-drag too.
. "$(dirname "$0")/lib.sh"

# Wine's desktop folder may be the user's home: whatever is made there carries this prefix.
MARK=tessaly_itemdrag_
NOTE="${MARK}note.txt"

cleanup() { rm -f "$DESKTOP"/"$MARK"*; stop_xvfb 2>/dev/null || true; }
trap cleanup EXIT

# One line per group, top group first: its item captions, a stack as caption[members].
captions() {
  python3 "$E2E_DIR/store.py" "$STORE" rows 2>/dev/null || true
}
top_row() { captions | sed -n 1p; }
bottom_row() { captions | sed -n 2p; }
expect_rows() { # top bottom what
  WANT_TOP=$1 WANT_BOTTOM=$2
  wait_until 5 '[ "$(top_row)" = "$WANT_TOP" ] && [ "$(bottom_row)" = "$WANT_BOTTOM" ]' ||
    fail "$3: the store holds [$(top_row)] and [$(bottom_row)], not [$1] and [$2]"
}
# The two group windows by height on the screen: top group A, bottom group B. Groups are never narrower
# than 150 pixels, which tells them from the picture under the pointer and the puff.
wide_windows() { group_windows | awk '$4 >= 150'; }
find_groups() {
  read -r _ AX AY AW AH < <(wide_windows | sort -k3 -n | head -1)
  read -r _ BX BY BW BH < <(wide_windows | sort -k3 -n | tail -1)
  [ "$AY" -lt "$BY" ] || fail "expected two groups one above the other: $(wide_windows | tr '\n' ';')"
}
# Press, move there in small steps, rest, take a picture, release.
drag_with_shot() { # x1 y1 x2 y2 shot-name
  local i steps=10
  xdotool mousemove "$1" "$2"; sleep 0.3
  xdotool mousedown 1; sleep 0.1
  for i in $(seq 1 $steps); do
    xdotool mousemove $(( $1 + ($3 - $1) * i / steps )) $(( $2 + ($4 - $2) * i / steps )); sleep 0.05
  done
  xdotool mousemove $(( $3 + 1 )) "$4"; sleep 0.4
  screenshot "$5" >/dev/null
  xdotool mouseup 1
  sleep 0.2
}

fresh_work_folder
rm -f "$DESKTOP"/"$MARK"*
mkdir -p "$WORK/groups/files"
printf 'a note dropped earlier\r\n' > "$WORK/groups/files/$NOTE"
printf '[general]\r\nitem_icon_size=48\r\nremove_item_on_drop_out=1\r\n' > "$WORK/settings.ini"
{
  printf '<version>2.00</version>\r\n'
  group 300 120 "$(link 'C:\windows\notepad.exe' Notepad)" "$(link 'C:\windows' Windows)" \
    "$(link 'C:\windows\regedit.exe' Registry)"
  group 300 420 "$(link 'C:\windows\system32' System)" \
    "<item type=\"stack\"><caption>Tools</caption><layout>-1</layout><items>
$(link 'C:\windows\notepad.exe' Editor)</items></item>
" "$(link "$WIN_FILES\\$NOTE" Note "$WIN_HOME\\Desktop\\$NOTE")"
} > "$STORE"
tessaly_start
wait_for_tray
wait_until 5 '[ "$(group_windows | wc -l)" = 2 ]' || fail "expected two group windows: $(group_windows | tr '\n' ';')"
sleep 1
expect_rows "Notepad,Windows,Registry" "System,Tools[Editor],Note" "the prepared store"
find_groups
# 48-pixel items step by 63 pixels and stand centred in the window; the middle one sits at the centre.
ACX=$((AX + AW / 2)) ACY=$((AY + AH / 2)) BCX=$((BX + BW / 2)) BCY=$((BY + BH / 2))
screenshot drag_before >/dev/null

note "dragging the first item onto its right neighbour swaps the two"
drag_with_shot $((ACX - 63)) "$ACY" "$ACX" "$ACY" drag_reorder_mid
expect_rows "Windows,Notepad,Registry" "System,Tools[Editor],Note" "reordering"
screenshot drag_reordered >/dev/null

note "releasing an item where it started keeps the order"
drag $((ACX + 63)) "$ACY" $((ACX + 63)) $((ACY + 30))
sleep 0.5
expect_rows "Windows,Notepad,Registry" "System,Tools[Editor],Note" "a drag back home"

note "an item dragged into another group lands where its placeholder stood"
# The target grows by the placeholder and stays centred: System then stands 1.5 steps left of the centre.
drag_with_shot $((ACX + 63)) "$ACY" $((BCX - 95)) "$BCY" drag_between_mid
expect_rows "Windows,Notepad" "Registry,System,Tools[Editor],Note" "moving between groups"
find_groups
ACX=$((AX + AW / 2)) BCX=$((BX + BW / 2))
screenshot drag_between_after >/dev/null

note "an item dropped onto a stack joins the stack"
# With the placeholder B holds five entries and Tools stands in the middle; resting right of its centre
# keeps the placeholder behind it, so the drop goes into the stack.
drag_with_shot $((ACX - 32)) "$ACY" $((BCX + 8)) "$BCY" drag_into_stack_mid
expect_rows "Notepad" "Registry,System,Tools[Editor,Windows],Note" "dropping onto a stack"
find_groups
BCX=$((BX + BW / 2))

# Drags the item at x on group B straight down out of every group; pictures mid-drag and of the puff.
drag_out() { # x shot-prefix
  local i
  xdotool mousemove "$1" "$BCY"; sleep 0.3
  xdotool mousedown 1; sleep 0.1
  for i in $(seq 1 10); do xdotool mousemove "$1" $((BCY + 25 * i)); sleep 0.05; done
  sleep 0.4
  screenshot "$2_mid" >/dev/null
  xdotool mouseup 1
  # The puff lasts about half a second: catch it on its way.
  for i in $(seq 1 12); do
    import -window root -crop 160x160+$(($1 - 80))+$((BCY + 170)) +repage "$SHOTS/$2_vanishing_$i.png"
  done
}

note "an item dragged out of every group goes with a puff"
drag_out $((BCX - 95)) drag_out_plain
expect_rows "Notepad" "System,Tools[Editor,Windows],Note" "dragging an item out"
sleep 1
find_groups
BCX=$((BX + BW / 2))

note "a dragged-out item whose file a drop had taken sends the file back to the desktop"
drag_out $((BCX + 63)) drag_out_file
expect_rows "Notepad" "System,Tools[Editor,Windows]" "dragging out the note"
wait_until 5 '[ -f "$DESKTOP/$NOTE" ]' || fail "the note did not go back to the desktop"
[ ! -e "$WORK/groups/files/$NOTE" ] || fail "the note is still in the files folder"
sleep 1
screenshot drag_after_all >/dev/null

tessaly_stop
echo PASS
