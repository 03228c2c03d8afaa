#!/usr/bin/env bash
# Killing Tessaly in the middle of a burst of saves never leaves an unreadable groups.txt: the store is
# replaced whole or not at all.
. "$(dirname "$0")/lib.sh"
rounds=${CRASH_ROUNDS:-24}

fresh_work_folder
moved=0
for round in $(seq 1 "$rounds"); do
  tessaly_start
  wait_until 20 '[ -n "$(group_windows)" ]' || fail "round $round: no group shown"
  read -r _ gx gy gw gh < <(group_windows | head -1)
  before=$(store_groups)
  # Drag the group right in six steps and back in six; every release asks for a save within 200 ms.
  # (Steps that went to and fro left the saves holding the starting place about as often as not.)
  ( for i in $(seq 1 12); do
      dx=$(( i <= 6 ? 12 : -12 ))
      xdotool mousemove $((gx + 6)) $((gy + gh - 6)) mousedown 1 mousemove $((gx + 6 + dx)) $((gy + gh - 6)) mouseup 1
      gx=$((gx + dx)); sleep 0.05
    done ) &
  burst=$!
  # A slow start can hold the first drags back for a while, so the kill waits for the first save of
  # the burst and then falls at a random moment among the saves that follow.
  wait_until 6 '[ "$(store_groups)" != "$before" ]' || true
  sleep "0.$(( RANDOM % 6 ))"
  for p in $(tessaly_pids); do kill -9 "$p" 2>/dev/null || true; done
  wait "$burst" 2>/dev/null || true
  wait_until 10 '! tessaly_running' || fail "round $round: Tessaly survived kill -9"
  python3 "$E2E_DIR/store.py" "$STORE" check || fail "round $round: groups.txt unreadable after a kill"
  [ "$(store_count)" = 1 ] || fail "round $round: store holds $(store_count) groups"
  ls "$WORK/groups" | grep -q 'unreadable' && fail "round $round: a store was found unreadable"
  [ "$(store_groups)" = "$before" ] || moved=$((moved + 1))
done
# The kills must have hit real saves, not an idle program.
[ "$moved" -gt 0 ] || fail "no round saved a move before the kill"
screenshot store_crash_last >/dev/null
# Leave Wine without the stale tray icon of the killed process.
new_wine_session
rm -rf "$WORK"
echo "PASS ($rounds rounds, $moved with saves before the kill)"
