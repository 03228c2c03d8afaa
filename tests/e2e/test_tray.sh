#!/usr/bin/env bash
# The tray icon as a user meets it: the right-click menu, the delayed Add menu of a single click,
# the settings window of a double click, the German texts, and Exit with its question.
. "$(dirname "$0")/lib.sh"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"; stop_xvfb 2>/dev/null || true' EXIT

tray_menu_keys=("Settings" "Show Work Folder" "Return All Files to the Desktop" "Restore Groups" "Add Line Align Group" "Add Circle Align Group"
  "Add Vertical Align Group" "Minimize All Windows" "Help" "About" "Exit")
add_menu_keys=("Add Line Align Group" "Add Circle Align Group" "Add Vertical Align Group")

# Writes the expected (translated) menu texts, one per line, for a language file or English.
expected_texts() { # language-file-or-empty keys...
  local lang=$1; shift
  python3 - "$lang" "$@" <<'PY'
import sys
lang, keys = sys.argv[1], sys.argv[2:]
table = {}
if lang:
    data = open(lang, "rb").read().decode("cp1252")
    for line in data.split("\r\n"):
        if "=" in line:
            k, v = line.split("=", 1)
            table[k] = v.replace("=", "")
for k in keys:
    print(table.get(k, k))
PY
}

check_menu_texts() { # name lang-file ocr-lang keys...
  local name=$1 lang=$2 ocrlang=$3; shift 3
  expected_texts "$lang" "$@" > "$tmp/$name.expected"
  screenshot "$name" >/dev/null
  ocr_region "$MENU_X" "$MENU_Y" "$MENU_W" "$MENU_H" "$ocrlang" > "$tmp/$name.ocr"
  python3 "$E2E_DIR/match_lines.py" "$tmp/$name.expected" < "$tmp/$name.ocr" || fail "$name texts"
}

# Counts the separator lines of the menu on screen: rows that are mid-grey across most of the width.
count_separators() {
  import -window root png:- 2>/dev/null |
    /usr/bin/convert png:- -crop "${MENU_W}x${MENU_H}+${MENU_X}+${MENU_Y}" +repage -colorspace gray txt:- 2>/dev/null |
    awk -F"[,:() ]+" -v w="$MENU_W" -v h="$MENU_H" 'NR > 1 { if ($1 > 10 && $1 < w - 10 && $2 > 3 && $2 < h - 4 && $3 >= 90 && $3 <= 200) grey[$2]++ }
      END { n = 0; prev = -5; for (y = 0; y < 2000; y++) if (grey[y] > (w - 20) * 0.9) { if (y > prev + 1) n++; prev = y } print n }'
}

fresh_work_folder
tessaly_start
wait_for_tray
# A first start shows the default group; let it appear before telling menus from other windows.
wait_until 10 '[ -n "$(group_windows)" ]' || fail "the default group did not appear"
sleep 0.5

note "right click shows the tray menu with its entries in order"
open_tray_menu
check_menu_texts tray_menu_english "" eng "${tray_menu_keys[@]}"
seps=$(count_separators)
[ "$seps" = 4 ] || fail "tray menu shows $seps separators, expected 4"
xdotool key Escape; sleep 0.3
wait_until 3 '[ -z "$(tessaly_windows)" ]' || { xdotool mousemove 600 600 click 1; sleep 0.3; }

note "a single left click shows the Add menu about half a second later"
before=$(tessaly_windows | tr '\n' ' ')
tray_left_click
sleep 0.25
[ "$(tessaly_windows | tr '\n' ' ')" = "$before" ] || fail "Add menu came at once; a double click could not be told apart"
wait_new_window "$before" 3 || fail "no Add menu after a single click"
check_menu_texts add_menu_english "" eng "${add_menu_keys[@]}"
xdotool key Escape; sleep 0.3
wait_until 3 '[ -z "$(tessaly_windows)" ]' || { xdotool mousemove 600 600 click 1; sleep 0.3; }

note "a double click shows the settings window and no Add menu"
before=$(tessaly_windows | tr '\n' ' ')
xdotool mousemove $TRAY_X $TRAY_Y; sleep 0.2; xdotool click --repeat 2 --delay 60 1
sleep 1.2
settings=$(xdotool search --onlyvisible --name '^Tessaly$' 2>/dev/null | head -1)
[ -n "$settings" ] || fail "double click showed no settings window"
menus=$(for w in $(tessaly_windows); do
  case " $before " in *" $w "*) continue ;; esac
  [ -n "$(xdotool getwindowname "$w")" ] || echo "$w"
done)
[ -z "$menus" ] || fail "double click also showed the Add menu"
screenshot settings_window >/dev/null
answer_dialog '^Tessaly$' Escape
wait_until 3 '[ -z "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "Esc did not hide the settings window"

note "Exit answered No keeps running and saves nothing"
# The first start wrote the settings already; the answer No must not write them again.
rm -f "$WORK/settings.ini"
SHOT_PREFIX=exit_no tray_exit n
sleep 1
tessaly_running || fail "No ended the program"
[ ! -f "$WORK/settings.ini" ] || fail "No wrote settings.ini"

note "Exit answered Yes writes settings.ini and ends"
SHOT_PREFIX=exit_yes tray_exit y
wait_until 40 '! tessaly_running' || fail "Yes did not end the program"
[ -f "$WORK/settings.ini" ] || fail "Yes did not write settings.ini"

note "german selected in settings.ini shows the German texts"
german="$OUT/languages/german.txt"
if [ -f "$german" ]; then
  printf '[general]\r\nlanguage=german\r\n' > "$WORK/settings.ini"
  tessaly_start
  wait_for_tray
  open_tray_menu
  check_menu_texts tray_menu_german "$german" deu "${tray_menu_keys[@]}"
  xdotool key Escape; sleep 0.3
  tessaly_stop
  grep -q '^language=german' "$WORK/settings.ini" || fail "language not kept"
else
  fail "no german language file delivered"
fi
echo PASS
