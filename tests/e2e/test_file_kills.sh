#!/usr/bin/env bash
# Killing Tessaly (kill -9) at random moments while desktop files are dropped onto a group (moving them
# into files) and dragged out again (moving them back) never loses a file: after every kill each of the
# test's files is on the desktop, or in files and reachable through an item of groups.txt, or at worst
# still in files. The store is readable after every kill.
. "$(dirname "$0")/lib.sh"
rounds=${FILE_KILL_ROUNDS:-16}
nfiles=4

U=$(id -un)
WIN_DESKTOP="C:\\users\\$U\\Desktop"
FILES="$WORK/groups/files"
# Wine's desktop folder may be the user's home: whatever is made there carries this prefix.
MARK=tessaly_kill_
DS_OUT=$(mktemp /tmp/tessaly_kill_ds.XXXXXX)
# What the gestures got done before the kills, one word a line: drop, out.
DONE_LOG=$(mktemp /tmp/tessaly_kill_done.XXXXXX)
ACTIONS=

kill_all() {
  for p in $(tessaly_pids); do kill -9 "$p" 2>/dev/null || true; done
  [ -n "$ACTIONS" ] && kill "$ACTIONS" 2>/dev/null || true
  for p in $(pgrep -f 'dragsource\.exe' || true); do
    { tr '\0' '\n' < "/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && kill -9 "$p" 2>/dev/null
  done
  xdotool mouseup 1 2>/dev/null || true
  [ -n "$ACTIONS" ] && wait "$ACTIONS" 2>/dev/null || true
  ACTIONS=
}
cleanup() { kill_all; rm -f "$DESKTOP"/"$MARK"* "$DS_OUT" "$DONE_LOG"; stop_xvfb 2>/dev/null || true; }
trap cleanup EXIT

# Where each test file is now, one line per file: "<n> desktop", "<n> item" (in files, an item points at
# it), "<n> files" (in files, no item points at it) or "<n> lost". Files are told apart by their content.
locate_files() {
  python3 - "$STORE" "$DESKTOP" "$FILES" "$MARK" "$nfiles" <<'PY'
import os, sys, xml.etree.ElementTree as ET
store, desktop, files, mark, n = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
referenced = set()
try:
    root = ET.fromstring(b"<s>" + open(store, "rb").read() + b"</s>")
    for it in root.iter("item"):
        path = it.findtext("path") or ""
        referenced.add(path.replace("\\", "/").split("/")[-1].lower())
except (OSError, ET.ParseError):
    pass
def contents(folder):
    out = {}
    for name in os.listdir(folder) if os.path.isdir(folder) else []:
        p = os.path.join(folder, name)
        if name.startswith(mark) and os.path.isfile(p):
            out.setdefault(open(p, "rb").read().strip().decode(), []).append(name)
    return out
on_desktop, in_files = contents(desktop), contents(files)
for i in range(1, n + 1):
    key = "kill test file %d" % i
    if key in in_files:
        where = "item" if any(name.lower() in referenced for name in in_files[key]) else "files"
    elif key in on_desktop:
        where = "desktop"
    else:
        where = "lost"
    copies = len(on_desktop.get(key, [])) + len(in_files.get(key, []))
    print(i, where if copies <= 1 else "copied")
PY
}
# The link items of the group at the top of the store, one path per line.
group_paths() {
  python3 "$E2E_DIR/store.py" "$STORE" paths 2>/dev/null || true
}
# The drop-target group's window: the one nearest to where the store keeps the first group.
find_group() {
  local sx sy
  read -r _ sx sy _ < <(store_groups | head -1)
  read -r _ GX GY GW GH < <(group_windows | awk -v x="$sx" -v y="$sy" '$4 >= 150 {
    d = ($2 - x) * ($2 - x) + ($3 - y) * ($3 - y); print d, $0 }' | sort -n | head -1 | cut -d' ' -f2-)
  CX=$((GX + GW / 2)) CY=$((GY + GH / 2))
}
# One drop of a desktop file onto the group and one drag of the last item out of every group, over and
# over until the kill.
actions() {
  local name n x i
  while :; do
    name=$(cd "$DESKTOP" && ls "$MARK"* 2>/dev/null | shuf -n 1)
    if [ -n "$name" ]; then
      find_group
      start_drag_source "$WIN_DESKTOP\\$name" 20 || return 0
      sleep 0.2
      drag 120 120 "$CX" "$CY"
      wait_until 5 'grep -q -E "dropped|cancelled" "$DS_OUT"' || return 0
      grep -q "dropped [1-9]" "$DS_OUT" && echo drop >> "$DONE_LOG"
      sleep 0.3
    fi
    n=$(group_paths | wc -l)
    [ "$n" -gt 1 ] || { sleep 0.2; continue; }
    find_group
    # The last item, straight down out of every group.
    x=$((CX + (n - 1) * 63 / 2))
    xdotool mousemove "$x" "$CY"; sleep 0.2
    xdotool mousedown 1; sleep 0.1
    for i in $(seq 1 8); do xdotool mousemove "$x" $((CY + 25 * i)); sleep 0.04; done
    xdotool mouseup 1
    echo out >> "$DONE_LOG"
    sleep 0.4
  done
}

fresh_work_folder
rm -f "$DESKTOP"/"$MARK"*
for i in $(seq 1 "$nfiles"); do printf 'kill test file %s\r\n' "$i" > "$DESKTOP/$MARK$i.txt"; done
mkdir -p "$WORK/groups"
printf '[general]\r\nitem_icon_size=48\r\nremove_item_from_source=1\r\nremove_item_on_drop_out=1\r\n' > "$WORK/settings.ini"
{ printf '<version>2.00</version>\r\n'; line_group_start; link 'C:\windows' Base; line_group_end; } > "$STORE"

lost=0 stray=0
for round in $(seq 1 "$rounds"); do
  before=$(locate_files | tr '\n' ' ')
  tessaly_start
  wait_until 20 '[ -n "$(group_windows)" ]' || fail "round $round: no group shown"
  sleep 0.5
  actions &
  ACTIONS=$!
  # A drop takes about two seconds (the drag source starts under Wine), a drag-out well under one.
  sleep "$(( 1 + RANDOM % 6 )).$(( RANDOM % 10 ))"
  [ "$round" = 1 ] && screenshot file_kills_before_kill >/dev/null
  kill_all
  wait_until 10 '! tessaly_running' || fail "round $round: Tessaly survived kill -9"
  python3 "$E2E_DIR/store.py" "$STORE" check || fail "round $round: groups.txt unreadable after a kill"
  after=$(locate_files)
  if echo "$after" | grep -q -E ' (lost|copied)$'; then
    lost=$((lost + $(echo "$after" | grep -c -E ' (lost|copied)$')))
    fail "round $round: $(echo "$after" | tr '\n' ' ') (before the round: $before)"
  fi
  # A file in files that no item points at waits for the program's recovery; here it goes back to the
  # desktop by hand, so the next rounds have it to drop again.
  for i in $(echo "$after" | awk '$2 == "files" { print $1 }'); do
    stray=$((stray + 1))
    for f in "$FILES"/"$MARK"*; do
      grep -q "kill test file $i" "$f" 2>/dev/null && mv "$f" "$DESKTOP/$(basename "$f")"
    done
  done
done
drops=$(grep -c drop "$DONE_LOG" || true) outs=$(grep -c out "$DONE_LOG" || true)
# The kills must have come among real moves, not at an idle program.
[ "$drops" -gt 0 ] && [ "$outs" -gt 0 ] || fail "only $drops drops and $outs drag-outs happened before the kills"
# Leave Wine without the stale tray icon of the killed process.
fresh_work_folder
echo "PASS ($rounds rounds, $drops drops and $outs drag-outs before the kills, $stray left in files without an item, $lost files lost)"
