# Shared by the end-to-end scripts: a clean work folder, the real Tessaly.exe under Wine on an X
# display, screenshots, and the few gestures a user makes on the tray icon.
set -euo pipefail
E2E_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$E2E_DIR/../.." && pwd)"
BUILD="${TESSALY_BUILD:-$ROOT/build}"
OUT="${TESSALY_OUT:-$BUILD/out}"
export WINEPREFIX="${WINEPREFIX:-$BUILD/wineprefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WORK="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Tessaly"
DESKTOP="$WINEPREFIX/drive_c/users/$(id -un)/Desktop"
SHOTS="$BUILD/screenshots"
mkdir -p "$SHOTS"
TRAY_X=13 TRAY_Y=32   # Wine's system tray window sits at the top left; its first icon is here.

if [ -z "${DISPLAY:-}" ]; then
  . "$ROOT/tools/xvfb.sh"
  start_xvfb
  trap stop_xvfb EXIT
fi

fail() { echo "FAIL: $*" >&2; import -window root "$SHOTS/failure_$(basename "$0" .sh).png" 2>/dev/null || true; exit 1; }
note() { echo "-- $*"; }

# Processes of this Wine prefix only whose command line matches the pattern (other builds may run their
# own at the same time).
prefix_pids() { # pattern
  local p
  for p in $(pgrep -f "$1" || true); do
    { tr '\0' '\n' < "/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
  return 0
}
tessaly_pids() { prefix_pids 'Tessaly\.exe'; }
tessaly_running() { [ -n "$(tessaly_pids)" ]; }

. "$ROOT/tools/winesession.sh"

# Under tools/test.sh, the lasting session that run keeps, started again when a test ended it.
ensure_wine_session() {
  [ -n "${TESSALY_WINE_PERSISTENT:-}" ] || return 0
  [ -n "$(prefix_pids '^/[^ ]*wineserver')" ] || start_lasting_wine_session
}

# A session without any program of the one before (nor their tray icons).
new_wine_session() {
  end_wine_session
  ensure_wine_session
}

# Ends any Tessaly left over and empties the work folder, so every test starts as a first start.
fresh_work_folder() {
  if tessaly_running; then new_wine_session; fi
  rm -rf "$WORK"
}

# wait_until <seconds> <shell condition>
wait_until() {
  local limit=$(( $1 * 10 )) i=0
  while ! eval "$2"; do
    i=$((i + 1)); [ $i -ge $limit ] && return 1
    sleep 0.1
  done
}

# Starts Tessaly in the background with the given arguments.
tessaly_start() {
  (cd "$OUT" && exec wine ./Tessaly.exe "$@" </dev/null >/dev/null 2>&1) &
  TESSALY_WINE_PID=$!
}

# True once our tray icon is drawn in Wine's tray window (the spot is plain otherwise).
tray_has_icon() {
  local sd
  sd=$(import -window root -crop 16x16+$((TRAY_X - 8))+$((TRAY_Y - 8)) +repage png:- 2>/dev/null |
    /usr/bin/convert png:- -colorspace gray -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
  awk -v s="$sd" 'BEGIN { exit !(s > 0.05) }'
}

wait_for_tray() { wait_until "${1:-20}" 'tessaly_running && tray_has_icon' || fail "no tray icon ($(start_state))"; }

# What a start that showed no icon left behind, for the log of a failed run.
start_state() {
  local w names=""
  for w in $(tessaly_windows); do names="$names '$(xdotool getwindowname "$w" 2>/dev/null || true)'"; done
  echo "running: $(tessaly_running && echo yes || echo no); windows:${names:- none};" \
    "wine processes: $(prefix_pids 'wine|\.exe' | xargs -r ps -o comm= -p 2>/dev/null | sort | uniq -c | tr -s ' \n' ' ')"
}

screenshot() { import -window root "$SHOTS/$1.png"; echo "$SHOTS/$1.png"; }

# The visible windows of Tessaly (ids), e.g. its menus and message boxes.
tessaly_windows() { xdotool search --onlyvisible --class 'tessaly.exe' 2>/dev/null || true; }

# OCR of a screen region into text lines (menus and dialogs are drawn by Wine, not readable by xdotool).
ocr_region() { # x y w h [lang]
  import -window root -crop "$3x$4+$1+$2" +repage png:- | /usr/bin/convert png:- -colorspace gray -resize 300% /tmp/tessaly_ocr_$$.png
  tesseract /tmp/tessaly_ocr_$$.png - -l "${5:-eng}" --psm 6 2>/dev/null
}

# Gives the newest visible window with that title the keyboard (there is no window manager) and
# presses a key in it.
answer_dialog() { # title-regex key
  local w
  w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1)
  [ -n "$w" ] || return 1
  xdotool windowfocus --sync "$w" 2>/dev/null || xdotool windowfocus "$w"
  sleep 0.2
  xdotool key --window "$w" "$2" 2>/dev/null || xdotool key "$2"
}

tray_right_click() { xdotool mousemove $TRAY_X $TRAY_Y; sleep 0.2; xdotool click 3; }
tray_left_click() { xdotool mousemove $TRAY_X $TRAY_Y; sleep 0.2; xdotool click 1; }

# Waits for a Tessaly window that was not in the given list to appear; sets MENU_X MENU_Y MENU_W MENU_H.
wait_new_window() { # "ids before" seconds
  local w new=""
  for _ in $(seq 1 $(( ${2:-5} * 10 ))); do
    eval "$(xdotool getmouselocation --shell 2>/dev/null | sed 's/^/MOUSE_/')"
    for w in $(tessaly_windows); do
      case " $1 " in *" $w "*) continue ;; esac
      # A menu opens at the pointer and is taller than the tray icon's tip; a group shown meanwhile is
      # somewhere else.
      xdotool getwindowgeometry --shell "$w" 2>/dev/null | awk -F= -v mx="$MOUSE_X" -v my="$MOUSE_Y" '
        /^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}
        END{exit !(h >= 40 && x <= mx + 8 && x + w >= mx - 8 && y <= my + 8 && y + h >= my - 8)}' && new=$w
    done
    [ -n "$new" ] && break
    sleep 0.1
  done
  [ -n "$new" ] || return 1
  sleep 0.3
  read -r MENU_X MENU_Y MENU_W MENU_H < <(xdotool getwindowgeometry --shell "$new" |
    awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}')
}

# Opens the tray menu and waits for it.
open_tray_menu() {
  local before
  before=$(tessaly_windows | tr '\n' ' ')
  tray_right_click
  wait_new_window "$before" 5 || fail "tray menu did not open"
}

# The tray menu's entries ("-" a separator). While something can be undone, an "Undo ..." entry and a
# separator come first: set TRAY_PREFIX="Undo|-|" for that.
TRAY_LAYOUT="Settings|Show Work Folder|Return All Files to the Desktop|Restore Groups|-|Add Line Align Group"
TRAY_LAYOUT+="|Add Circle Align Group|Add Vertical Align Group|-|Minimize All Windows|-|Help|About|-|Exit"
TRAY_PREFIX=

# Chooses an entry of the tray menu by its English text.
tray_menu_choose() {
  local row
  row=$(menu_entry_y "$TRAY_PREFIX$TRAY_LAYOUT" "$1") || fail "no tray entry $1"
  open_tray_menu
  xdotool mousemove $((MENU_X + 30)) $((MENU_Y + row)); sleep 0.2; xdotool click 1
}

# Chooses Exit from the tray menu and answers the question with the given key (y or n).
tray_exit() {
  open_tray_menu
  xdotool mousemove $((MENU_X + 30)) $((MENU_Y + MENU_H - 12)); sleep 0.2; xdotool click 1
  wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^Tessaly$" 2>/dev/null)" ]' || fail "no exit question"
  sleep 0.5
  screenshot "${SHOT_PREFIX:-exit}_question" >/dev/null
  answer_dialog "^Tessaly$" "${1:-y}"
}

# Ends Tessaly the way a user does; falls back to killing it so the next test can start.
tessaly_stop() {
  if tessaly_running; then
    tray_exit y || true
    # Without a window manager Wine waits about 2 s per window it unmaps, so an exit takes a while here.
    wait_until 40 '! tessaly_running' || { for p in $(tessaly_pids); do kill -9 "$p"; done; fail "Tessaly did not end after Exit"; }
  fi
}

STORE="$WORK/groups/groups.txt"
# The same places as the program sees them.
WIN_HOME="C:\\users\\$(id -un)"
WIN_DESKTOP="$WIN_HOME\\Desktop"
WIN_FILES="$WIN_HOME\\AppData\\Local\\Tessaly\\groups\\files"
FILES="$WORK/groups/files"
store_groups() { python3 "$E2E_DIR/store.py" "$STORE" groups 2>/dev/null || true; }
store_count() { store_groups | grep -c . || true; }

# Visible untitled windows as "id x y w h", in stacking order.
untitled_windows() {
  local w
  for w in $(tessaly_windows); do
    [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ] || continue
    xdotool getwindowgeometry --shell "$w" | awk -F= -v id="$w" '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print id, x, y, w, h}'
  done
}
# Visible group windows as "id x y w h", in stacking order. Menus and dialogs have titles; hints (which
# stay mapped, see-through, once shown) are lower than any group, and an opened stack's members are
# 48 x 48 cells.
group_windows() { untitled_windows | awk '$5 >= 40 && !($4 == 48 && $5 == 48)'; }
# The member windows of an opened stack.
stack_member_windows() { untitled_windows | awk '$4 == 48 && $5 == 48'; }

# Drags with the left button from one screen point to another, in small steps as a hand would.
drag() { # x1 y1 x2 y2 [modifier key]
  local i steps=8
  xdotool mousemove "$1" "$2"; sleep 0.2
  [ -n "${5:-}" ] && xdotool keydown "$5"
  xdotool mousedown 1; sleep 0.1
  for i in $(seq 1 $steps); do
    xdotool mousemove $(( $1 + ($3 - $1) * i / steps )) $(( $2 + ($4 - $2) * i / steps )); sleep 0.05
  done
  sleep 0.1; xdotool mouseup 1
  [ -n "${5:-}" ] && xdotool keyup "$5"
  sleep 0.1
}

# Pieces of a prepared groups.txt: a line group at (440, 420) whose items the caller prints between
# line_group_start and line_group_end, and link items.
line_group_start() {
  printf '<version>2.00</version>\r\n<group type="group_line">\r\n<data>\r\n<name name="" />\r\n'
  printf '<lock_position enable="0" />\r\n<pos x="440" y="420" />\r\n<item_icon_size mode="-1" size="24" />\r\n'
  printf '<style mode="-1" />\r\n<item_frame use_global_settings="1" />\r\n<item_reflection use_global_settings="1" />\r\n'
  printf '<items>\r\n'
}
line_group_end() { printf '</items>\r\n</data>\r\n</group>\r\n'; }
link() { # path caption [source path]
  if [ -n "${3:-}" ]; then
    printf '<item type="link"><path>%s</path><source_path>%s</source_path><caption>%s</caption></item>\r\n' \
      "$1" "$3" "$2"
  else
    printf '<item type="link"><path>%s</path><caption>%s</caption></item>\r\n' "$1" "$2"
  fi
}
# A link to a file the test put into files, as a drop from the desktop would have made it; the test's
# files carry the prefix MARK.
dropped() { link "$WIN_FILES\\$MARK$1" "$1" "$WIN_DESKTOP\\$MARK$1"; }
# A line group (named NAME, when set) at (x, y) holding the items printed by link and dropped.
group() { # x y items...
  printf '<group type="group_line">\r\n<data>\r\n<name name="%s" />\r\n<lock_position enable="0" />\r\n' "${NAME:-}"
  printf '<pos x="%s" y="%s" />\r\n<item_icon_size mode="-1" size="24" />\r\n<style mode="-1" />\r\n' "$1" "$2"
  printf '<item_frame use_global_settings="1" />\r\n<item_reflection use_global_settings="1" />\r\n<items>\r\n'
  shift 2
  printf '%s' "$@"
  printf '</items>\r\n</data>\r\n</group>\r\n'
}

# Starts Tessaly on the prepared store and waits for its first group; sets GX GY GW GH.
start_on_store() {
  tessaly_start
  wait_for_tray
  wait_until 5 '[ -n "$(group_windows)" ]' || fail "no group window"
  sleep 1
  read -r _ GX GY GW GH < <(group_windows | head -1)
}

# True once a menu (a new window not in $before) stands at the top right corner of the stack member
# window at MX; sets MENU_X MENU_Y MENU_W MENU_H.
menu_at_member() {
  local w
  for w in $(tessaly_windows); do
    case " $before " in *" $w "*) continue ;; esac
    read -r MENU_X MENU_Y MENU_W MENU_H < <(xdotool getwindowgeometry --shell "$w" |
      awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}')
    [ "$MENU_H" -ge 40 ] && [ "$MENU_X" = $((MX + 48)) ] && return 0
  done
  return 1
}

# Where an entry's middle lies below the top of its menu window, for a menu laid out as "entry|entry|-|..."
# ("-" a separator): Wine draws a 3-pixel border, entries 16 pixels high and separators 9.
menu_entry_y() { # layout entry
  tr '|' '\n' <<< "$1" | awk -v want="$2" 'BEGIN { y = 3 } $0 == want { print y + 8; found = 1; exit }
    { y += ($0 == "-") ? 9 : 16 } END { exit !found }'
}
# Right-clicks at (x, y) and waits for the context menu; sets MENU_X MENU_Y MENU_W MENU_H.
open_context_menu() { # x y
  local before
  before=$(tessaly_windows | tr '\n' ' ')
  xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 3
  wait_new_window "$before" 5
}
# Reads the open menu with OCR and checks it shows the entries of the layout, in order and no others;
# the layout is kept for menu_click.
expect_menu() { # layout what
  local seen
  MENU_LAYOUT=$1
  tr '|' '\n' <<< "$1" | grep -vx -- '-' > /tmp/tessaly_menu_want_$$.txt
  seen=$(ocr_region "$MENU_X" "$MENU_Y" "$MENU_W" "$MENU_H")
  python3 "$E2E_DIR/match_lines.py" /tmp/tessaly_menu_want_$$.txt <<< "$seen" >/tmp/tessaly_menu_diff_$$.txt ||
    fail "$2: $(cat /tmp/tessaly_menu_diff_$$.txt)"
  rm -f /tmp/tessaly_menu_want_$$.txt /tmp/tessaly_menu_diff_$$.txt
}
# Clicks the entry with this text in the open menu checked last by expect_menu.
menu_click() { # text
  local y
  y=$(menu_entry_y "$MENU_LAYOUT" "$1") || fail "no menu entry '$1' in $MENU_LAYOUT"
  xdotool mousemove $((MENU_X + 30)) $((MENU_Y + y)); sleep 0.2; xdotool click 1
}
# Closes the open menu without choosing anything.
close_menu() {
  local n
  n=$(tessaly_windows | wc -l)
  xdotool key Escape
  wait_until 3 "[ \$(tessaly_windows | wc -l) -lt $n ]" || { xdotool mousemove 1270 790 click 1; sleep 0.3; }
}
# Holds a file open with no sharing from another process for some seconds, as an editor or a virus
# scanner may; returns once the file is held. Sets HOLD_PID.
hold_file() { # windows-path seconds
  local log
  log=$(mktemp /tmp/tessaly_hold.XXXXXX)
  (cd "$OUT" && exec wine ./wintool.exe hold "$1" "$2" </dev/null >"$log" 2>&1) &
  HOLD_PID=$!
  wait_until 15 'grep -q held "$log"' || { rm -f "$log"; return 1; }
  rm -f "$log"
}
# Lets go of the file hold_file holds.
release_file() { kill "$HOLD_PID" 2>/dev/null || true; wait "$HOLD_PID" 2>/dev/null || true; }

# Scripts in $PLACE (Windows path $WIN_PLACE) whose every start appends their name to launch.log there,
# and how often the named one started.
launch_scripts() {
  rm -rf "$PLACE"
  mkdir -p "$PLACE"
  local name
  for name in "$@"; do
    printf '@echo %s>>%s\\launch.log\r\n' "$name" "$WIN_PLACE" > "$PLACE/$name.cmd"
  done
}
launches() { grep -c "$1" "$PLACE/launch.log" 2>/dev/null || true; }

# Starts the drag source offering the object at the Windows path from (100, 100) for hold seconds, its
# report going to $DS_OUT, and waits until it is ready; false when it did not start.
start_drag_source() { # windows-path [hold-seconds]
  : > "$DS_OUT"
  (cd "$OUT" && exec wine ./dragsource.exe drag 100 100 "${2:-30}" "$1" > "$DS_OUT" 2>/dev/null) &
  wait_until 15 'grep -q ready "$DS_OUT"'
}

ensure_wine_session
