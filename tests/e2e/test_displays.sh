#!/usr/bin/env bash
# Displays that change between starts: a group the user put near the bottom right of a large screen is
# wholly inside a small one (still near its bottom right) and back where the user put it when the large
# screen returns. Each screen is a display of its own; Wine starts afresh on each.
. "$(dirname "$0")/lib.sh"
. "$ROOT/tools/xvfb.sh"

OUTER_XVFB_PID=${XVFB_PID:-} OUTER_XCOMPMGR_PID=${XCOMPMGR_PID:-}
XVFB_PID= XCOMPMGR_PID=
cleanup() {
  tessaly_stop 2>/dev/null || true
  # The Wine session belongs to this test's screen; the next test starts its own on its display.
  end_wine_session
  stop_xvfb 2>/dev/null || true
  XVFB_PID=$OUTER_XVFB_PID XCOMPMGR_PID=$OUTER_XCOMPMGR_PID
  stop_xvfb 2>/dev/null || true
}
trap cleanup EXIT

# Ends Tessaly and the Wine session of the screen before, then starts a screen of the given size.
screen() { # WxH
  tessaly_stop
  end_wine_session
  wait_until 10 '! tessaly_running' || fail "Tessaly outlived its Wine session"
  stop_xvfb
  XVFB_SIZE=$1 start_xvfb
  ensure_wine_session
  note "screen $1 on $DISPLAY"
}

the_group() { read -r _ GX GY GW GH < <(group_windows | head -1); }
places() { grep -c '<place ' "$STORE" || true; }

fresh_work_folder
mkdir -p "$WORK/groups"
printf '<version>2.00</version>\r\n<group type="group_vertical">\r\n<data>\r\n<name name="" />\r\n' > "$STORE"
printf '<lock_position enable="0" />\r\n<pos x="300" y="200" />\r\n<items />\r\n</data>\r\n</group>\r\n' >> "$STORE"

note "on a large screen the user drags the group near the bottom right"
screen 1600x1000
start_on_store
the_group
tx=$((1600 - GW - 40)) ty=$((1000 - GH - 30))
drag $((GX + 39)) $((GY + 8)) $((tx + 39)) $((ty + 8))
wait_until 3 "store_groups | grep -q '^group_vertical $tx $ty '" || fail "the moved group is stored as $(store_groups)"
wait_until 3 '[ "$(places)" -ge 1 ]' || fail "no place remembered: $(cat "$STORE")"
the_group
[ "$GX $GY" = "$tx $ty" ] || fail "the group stands at $GX $GY, not $tx $ty"
screenshot displays_large >/dev/null
tessaly_stop
LARGE_PLACE=$(grep '<place ' "$STORE" | grep '1600,1000' || true)
[ -n "$LARGE_PLACE" ] || fail "no place for the large screen: $(grep '<place ' "$STORE")"

note "on a small screen it is wholly inside, near the bottom right"
screen 1024x768
start_on_store
the_group
note "group at $GX $GY, $GW x $GH"
[ "$GX" -ge 0 ] && [ "$GY" -ge 0 ] && [ $((GX + GW)) -le 1024 ] && [ $((GY + GH)) -le 768 ] ||
  fail "the group at $GX $GY ($GW x $GH) is not wholly on the 1024x768 screen"
[ $((GX + GW)) -ge $((1024 - 60)) ] && [ $((GY + GH)) -ge $((768 - 60)) ] ||
  fail "the group at $GX $GY ($GW x $GH) left the bottom right corner"
xdotool mousemove 512 10; sleep 0.5
screenshot displays_small >/dev/null
tessaly_stop
[ "$(grep '<place ' "$STORE" | grep '1600,1000' || true)" = "$LARGE_PLACE" ] ||
  fail "the small screen changed the large screen's place: $(grep '<place ' "$STORE")"

note "on the large screen again it is back where the user put it"
screen 1600x1000
start_on_store
the_group
[ "$GX $GY" = "$tx $ty" ] || fail "the group came back at $GX $GY, not $tx $ty"
screenshot displays_large_again >/dev/null
tessaly_stop
echo PASS
