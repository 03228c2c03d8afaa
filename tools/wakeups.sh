#!/usr/bin/env bash
# Counts how often Tessaly wakes up at rest: the voluntary context switches of all threads of its Wine
# process over a while (15 s by default) with 10 groups shown and the pointer away from them, beside an
# idle Wine Notepad started in the same prefix as the floor. Usage: tools/wakeups.sh [seconds]
# Builds first; uses its own work folder contents (the prefix's Tessaly work folder is replaced).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export TESSALY_BUILD="${TESSALY_BUILD:-$here/build}"
seconds="${1:-15}"
"$here/tools/build.sh" >/dev/null
. "$here/tests/e2e/lib.sh"

# Sum of voluntary context switches over every thread of the given processes.
switches() {
  local p t sum=0 n
  for p in "$@"; do
    for t in /proc/"$p"/task/*/status; do
      n=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t" 2>/dev/null || echo 0)
      sum=$((sum + ${n:-0}))
    done
  done
  echo "$sum"
}

fresh_work_folder
mkdir -p "$WORK/groups"
{
  printf '<version>2.00</version>\r\n'
  for g in 0 1 2 3 4 5 6 7 8 9; do
    items=()
    for i in 0 1 2 3 4 5 6 7 8 9; do items+=("$(link 'C:\windows\notepad.exe' "Item $g.$i")"); done
    group $((40 + (g % 2) * 420)) $((60 + (g / 2) * 90)) "${items[@]}"
  done
} > "$STORE"

tessaly_start
wait_for_tray 30
wait_until 30 '[ "$(group_windows | wc -l)" -ge 10 ]' || fail "the 10 groups did not show"
(cd "$OUT" && exec wine notepad </dev/null >/dev/null 2>&1) &
notepad_launcher=$!
wait_until 20 '[ -n "$(prefix_pids "notepad\.exe")" ]' || fail "no notepad"
# Away from every group: a pointer resting on one keeps its leave check running.
xdotool mousemove "$(( $(xdotool getdisplaygeometry | cut -d' ' -f1) - 1 ))" \
  "$(( $(xdotool getdisplaygeometry | cut -d' ' -f2) - 1 ))"
sleep 5  # first paints, icons arriving, the bin items' first look, the first save
tessaly=$(tessaly_pids | tr '\n' ' ')
notepad=$(prefix_pids 'notepad\.exe' | tr '\n' ' ')
# shellcheck disable=SC2086
t0=$(switches $tessaly) n0=$(switches $notepad)
sleep "$seconds"
# shellcheck disable=SC2086
t1=$(switches $tessaly) n1=$(switches $notepad)
threads() { local p n=0; for p in "$@"; do n=$((n + $(ls /proc/"$p"/task 2>/dev/null | wc -l))); done; echo $n; }
# shellcheck disable=SC2086
[ -n "$tessaly" ] && [ "$(threads $tessaly)" -gt 0 ] || fail "Tessaly's process is gone"
# shellcheck disable=SC2086
awk -v t=$((t1 - t0)) -v n=$((n1 - n0)) -v s="$seconds" -v tp="$tessaly" -v np="$notepad" \
  -v tt="$(threads $tessaly)" -v nt="$(threads $notepad)" 'BEGIN {
  printf "wake-ups over %d s, 10 groups shown, pointer away (voluntary context switches, all threads)\n", s
  printf "Tessaly   %6d  (%.2f per second; process %s, %d threads)\n", t, t / s, tp, tt
  printf "Notepad   %6d  (%.2f per second; process %s, %d threads)\n", n, n / s, np, nt
}'
# shellcheck disable=SC2086
for p in $tessaly; do
  awk '/^VmRSS|^RssAnon/ {printf "%s %.1f MB  ", $1, $2 / 1024} END {print ""}' /proc/"$p"/status |
    sed 's/^/Tessaly memory (Linux view): /'
done
for p in $notepad; do kill "$p" 2>/dev/null || true; done
wait "$notepad_launcher" 2>/dev/null || true
tessaly_stop
