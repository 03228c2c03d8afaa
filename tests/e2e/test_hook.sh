#!/usr/bin/env bash
# The mouse-hook library under Wine: wheel turns and presses over a window reach the window it was
# installed for, as the messages the main window expects.
. "$(dirname "$0")/lib.sh"
log=$(mktemp)
(cd "$OUT" && exec wine ./wintool.exe hookprobe 8 </dev/null >"$log" 2>&1) &
probe=$!
wait_until 10 'grep -q installed "$log"' || fail "hook not installed: $(cat "$log")"
wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^hookprobe$" 2>/dev/null)" ]' || fail "probe window missing"
xdotool mousemove 450 400; sleep 0.3
xdotool click 4; sleep 0.2
xdotool click 5; sleep 0.2
xdotool click 1; sleep 0.5
wait "$probe" || true
sed -i "s/\r//" "$log"
cat "$log"
grep -qx 'wheel 120' "$log" || fail "wheel up did not arrive as 0x0402 with +120"
grep -qx 'wheel -120' "$log" || fail "wheel down did not arrive as 0x0402 with -120"
grep -qx 'pressed' "$log" || fail "button press did not arrive as 0x0403"
rm -f "$log"
echo PASS
