#!/usr/bin/env bash
# Groups on the desktop: the first start's default group, adding groups from the tray, moving them
# with the mouse (locked ones stay), deleting, and finding everything again after a restart.
. "$(dirname "$0")/lib.sh"

window_at() { group_windows | awk -v x="$1" -v y="$2" '$2 == x && $3 == y { print; exit }'; }
wait_store_count() { wait_until "${2:-1}" "[ \"\$(store_count)\" = $1 ]"; }

fresh_work_folder
tessaly_start
wait_for_tray

note "first start shows the default line group, centred, standing on the bottom of the work area"
wait_until 5 '[ -n "$(group_windows)" ]' || fail "no group window"
read -r _ gx gy gw gh < <(group_windows | head -1)
[ $(( gx + gw / 2 - 640 )) -le 1 ] && [ $(( gx + gw / 2 - 640 )) -ge -1 ] || fail "default group not centred: x=$gx w=$gw"
[ $(( gy + gh )) = 800 ] || fail "default group not on the bottom: y=$gy h=$gh"
[ "$(store_count)" = 1 ] || fail "groups.txt lacks the default group"
screenshot groups_first_start >/dev/null

note "hovering over an item magnifies it; leaving undoes it"
crop_group() { import -window root png:- | /usr/bin/convert png:- -crop "${gw}x${gh}+${gx}+${gy}" +repage "$1"; }
xdotool mousemove 1270 10; sleep 0.4
crop_group /tmp/tessaly_rest.png
xdotool mousemove $((gx + 45)) $((gy + 45)); sleep 0.4
crop_group /tmp/tessaly_hover.png
screenshot groups_hover >/dev/null
changed=$(/usr/bin/compare -metric AE /tmp/tessaly_rest.png /tmp/tessaly_hover.png null: 2>&1 || true)
[ "${changed%% *}" -gt 200 ] 2>/dev/null || fail "hover changed only ${changed} pixels"
# The magnified item reaches higher than any item at rest: compare the topmost row that differs from the
# desktop showing through the corner of the group.
top_row() { /usr/bin/convert "$1" -crop "${gw}x40+0+0" +repage -colorspace gray -fuzz 8% -trim -format '%Y' info: | tr -d '+'; }
[ "$(top_row /tmp/tessaly_hover.png)" -lt "$(top_row /tmp/tessaly_rest.png)" ] || fail "the hovered item did not grow"
xdotool mousemove 1270 10; sleep 0.4
crop_group /tmp/tessaly_left.png
left=$(/usr/bin/compare -metric AE /tmp/tessaly_rest.png /tmp/tessaly_left.png null: 2>&1 || true)
[ "${left%% *}" -lt 50 ] 2>/dev/null || fail "leaving left ${left} pixels changed"
rm -f /tmp/tessaly_rest.png /tmp/tessaly_hover.png /tmp/tessaly_left.png

note "Add Line, Circle and Vertical Align Group each add a visible group, stored within half a second"
n=1
for kind in Line Circle Vertical; do
  tray_menu_choose "Add $kind Align Group"
  n=$((n + 1))
  wait_store_count $n 1 || fail "Add $kind: store has $(store_count) groups"
  wait_until 2 "[ \$(group_windows | wc -l) = $n ]" || fail "Add $kind: $(group_windows | wc -l) windows"
  store_groups | tail -1 | grep -q "group_$(echo $kind | tr A-Z a-z)" || fail "Add $kind stored another type"
done
screenshot groups_added >/dev/null

note "dragging the background of a group moves it; the new position is stored after release"
read -r type x y _ < <(store_groups | sed -n 4p)   # the vertical group, on top of the others
drag $((x + 39)) $((y + 8)) $((x + 39 - 400)) $((y + 8 - 200))
wait_until 1 "store_groups | sed -n 4p | grep -q \"^$type $((x - 400)) $((y - 200)) \"" ||
  fail "moved group stored at $(store_groups | sed -n 4p), expected $((x - 400)) $((y - 200))"
[ -n "$(window_at $((x - 400)) $((y - 200)))" ] || fail "window not where it was dropped"

note "Shift keeps the move horizontal"
x=$((x - 400)); y=$((y - 200))
drag $((x + 39)) $((y + 8)) $((x + 39 + 100)) $((y + 8 + 90)) shift
wait_until 1 "store_groups | sed -n 4p | grep -q \"^$type $((x + 100)) $y \"" || fail "shift move: $(store_groups | sed -n 4p)"
x=$((x + 100))
screenshot groups_moved >/dev/null

note "restart shows every group where it was"
before=$(store_groups)
tessaly_stop
[ "$(store_groups)" = "$before" ] || fail "Exit changed the stored groups"
# Lock the moved group in the store for the next check.
python3 - "$STORE" <<'PY'
import sys
p = sys.argv[1]
t = open(p, "rb").read().split(b"<group ")
t[4] = t[4].replace(b'<lock_position enable="0" />', b'<lock_position enable="1" />', 1)
open(p, "wb").write(b"<group ".join(t))
PY
tessaly_start
wait_for_tray
wait_until 15 "[ \$(group_windows | wc -l) = 4 ]" || fail "restart shows $(group_windows | wc -l) groups"
while read -r type gx gy _; do
  [ -n "$(window_at "$gx" "$gy")" ] || fail "$type not shown at $gx,$gy after restart"
done < <(store_groups)

note "a locked group does not move"
drag $((x + 39)) $((y + 8)) $((x + 39 - 150)) $((y + 8 + 40))
sleep 0.5
[ -n "$(window_at "$x" "$y")" ] || fail "locked group moved"
store_groups | sed -n 4p | grep -q "^group_vertical $x $y 1 " || fail "locked group's store changed: $(store_groups | sed -n 4p)"

note "Delete Group from the context menu removes it within one tick"
read -r type x y _ < <(store_groups | sed -n 3p)   # the circle group
before=$(tessaly_windows | tr '\n' ' ')
xdotool mousemove $((x + 100)) $((y + 100)); sleep 0.2; xdotool click 3
wait_new_window "$before" 5 || fail "no context menu"
screenshot group_menu >/dev/null
xdotool mousemove $((MENU_X + 30)) $((MENU_Y + MENU_H - 12)); sleep 0.2; xdotool click 1
wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "no delete question"
answer_dialog "^Tessaly$" y
wait_store_count 3 2 || fail "deleted group still stored"
store_groups | grep -q group_circle && fail "the circle group is still stored"
wait_until 1 "[ \$(group_windows | wc -l) = 3 ]" || fail "deleted group still shown"
tessaly_stop

note "a store cut in the middle is kept aside, the user is told where, and the program starts empty"
fresh_work_folder
mkdir -p "$WORK/groups"
printf '<version>2.00</version>\r\n<group type="group_line">\r\n    <data>\r\n        <name na' > "$STORE"
cp "$STORE" /tmp/tessaly_cut_store
tessaly_start
wait_for_tray
kept=$(ls "$WORK/groups" | grep '^groups.txt.unreadable-' | head -1)
[ -n "$kept" ] || fail "the unreadable store was not kept aside"
cmp -s "$WORK/groups/$kept" /tmp/tessaly_cut_store || fail "the kept store differs from the original"
[ -z "$(group_windows)" ] || fail "groups shown from an unreadable store"
told() { (cd "$OUT" && wine ./wintool.exe msgbox </dev/null 2>/dev/null) | grep -qF "$kept"; }
wait_until 10 told || fail "the user was not told where the unreadable store was kept"
screenshot groups_store_kept_aside >/dev/null
answer_dialog "^Tessaly$" Return
tessaly_stop
rm -f /tmp/tessaly_cut_store
echo PASS
