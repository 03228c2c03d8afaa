#!/usr/bin/env bash
# The settings window as a user meets it: opened from the tray, a check box clicked, an icon size
# chosen with the keyboard, the tabs switched, on the Groups tab Reflection unchecked and a colour typed,
# then closed with its button, which writes settings.ini;
# the close message and Esc hide it without writing. The about box from the tray, with its logo and
# the build line its key sequence shows; German chosen in the open window; Exit keeps it all.
. "$(dirname "$0")/lib.sh"
# The unit tests share this Wine prefix and read the work folder's settings.ini; the colours and
# switches changed here must not follow them.
trap 'stop_xvfb 2>/dev/null || true; rm -rf "$WORK"' EXIT

settings_value() { # key
  tr -d '\r' < "$WORK/settings.ini" 2>/dev/null | awk -F= -v k="$1" '$1 == k { print $2 }'
}

settings_window() { xdotool search --onlyvisible --name '^Tessaly$' 2>/dev/null | head -1; }

# Sets SW_X SW_Y SW_W SW_H of the settings window and the scale from dialog units to its pixels.
# The dialog is 286 x 230 units under a caption, so the client area fixes both scales.
measure_settings() {
  read -r SW_X SW_Y SW_W SW_H < <(xdotool getwindowgeometry --shell "$1" |
    awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}')
}

# Clicks a point of the settings window given in dialog units of the General page (the page sits at
# the tab control's page rectangle; its origin is passed in pixels relative to the window).
click_page() { # x-units y-units
  local x y
  x=$(awk -v o="$PAGE_X" -v u="$1" -v s="$SCALE_X" 'BEGIN { printf "%d", o + u * s }')
  y=$(awk -v o="$PAGE_Y" -v u="$2" -v s="$SCALE_Y" 'BEGIN { printf "%d", o + u * s }')
  xdotool mousemove $((SW_X + x)) $((SW_Y + y)); sleep 0.2; xdotool click 1; sleep 0.3
}

fresh_work_folder
tessaly_start
wait_for_tray
wait_until 10 '[ -n "$(group_windows)" ]' || fail "the default group did not appear"
sleep 0.5
# The first start writes the settings; removed here, so what the window writes can be seen.
[ -f "$WORK/settings.ini" ] || fail "the first start wrote no settings.ini"
rm -f "$WORK/settings.ini"

note "Settings from the tray shows the settings window with the General page"
tray_menu_choose "Settings"
wait_until 5 '[ -n "$(settings_window)" ]' || fail "no settings window"
sleep 0.5
win=$(settings_window)
measure_settings "$win"
screenshot settings_general >/dev/null
SCALE_X=$(awk -v w="$SW_W" 'BEGIN { print w / 286 }')
SCALE_Y=$(awk -v h="$SW_H" 'BEGIN { print h / 230 }')
# The tab control sits at (7, 7); its pages start 4 pixels inside it, below the row of tabs.
PAGE_X=$(awk -v s="$SCALE_X" 'BEGIN { print 7 * s + 4 }')
PAGE_Y=$(awk -v s="$SCALE_Y" 'BEGIN { print 7 * s + 26 }')
[ ! -f "$WORK/settings.ini" ] || fail "settings.ini written by opening the window, before any change"

# The page's regions as pixels of the window, for telling shown pages apart.
page_pixels() { import -window root -crop "300x200+$((SW_X + 20))+$((SW_Y + 45))" +repage -colorspace gray -format '%[fx:standard_deviation]' info:; }
general_sd=$(page_pixels)

note "a click on Double Click Start and End on the icon size slider change the settings at once"
click_page 12 46
click_page 5 25
xdotool key End; sleep 0.8
screenshot settings_changed >/dev/null
read -r _ _ _ _ group_h < <(group_windows | tail -1)
[ "${group_h:-0}" -gt 90 ] || fail "the default group did not grow with the icon size (height ${group_h:-none})"

note "the Groups tab shows its own page instead of the General page, the General tab shows it again"
xdotool mousemove $((SW_X + $(awk -v s="$SCALE_X" 'BEGIN { printf "%d", 62 * s }'))) $((SW_Y + 20)); sleep 0.2; xdotool click 1; sleep 0.8
screenshot settings_groups_tab >/dev/null
ocr_region "$SW_X" "$SW_Y" "$SW_W" "$SW_H" > /tmp/tessaly_groups_$$.txt
# Small print reads unevenly, so whole words that come out reliably stand for each control.
for words in "Glass" "In Frame" "Vertical Group Style" "Contour Color"; do
  grep -q "$words" /tmp/tessaly_groups_$$.txt || fail "no \"$words\" on the Groups tab: $(cat /tmp/tessaly_groups_$$.txt)"
done
grep -q "Double Click Start" /tmp/tessaly_groups_$$.txt && fail "the General page still shows on the Groups tab"
rm -f /tmp/tessaly_groups_$$.txt
# The style preview right of the style list shows the line style: a picture, not the plain page.
px() { awk -v o="$1" -v u="$2" -v s="$3" 'BEGIN { printf "%d", o + u * s }'; }
preview_sd=$(import -window root -crop "$(px 0 100 "$SCALE_X")x$(px 0 50 "$SCALE_Y")+$((SW_X + $(px "$PAGE_X" 135 "$SCALE_X")))+$((SW_Y + $(px "$PAGE_Y" 16 "$SCALE_Y")))" \
  +repage -colorspace gray -format '%[fx:standard_deviation]' info:)
awk -v s="$preview_sd" 'BEGIN { exit !(s > 0.05) }' || fail "no style preview on the Groups tab ($preview_sd)"
# The colour selector right of the colour list: its picture for looking at.
import -window root -crop "$(px 0 165 "$SCALE_X")x$(px 0 50 "$SCALE_Y")+$((SW_X + $(px "$PAGE_X" 95 "$SCALE_X")))+$((SW_Y + $(px "$PAGE_Y" 84 "$SCALE_Y")))" \
  +repage "$SHOTS/settings_color_selector.png"

note "Reflection unchecked and 300 typed as the red of the item colour change the settings at once"
click_page 146 153
click_page 241 94
xdotool key End BackSpace BackSpace BackSpace; sleep 0.2
xdotool type --delay 100 300; sleep 0.5
screenshot settings_groups_changed >/dev/null
red=$(ocr_region $((SW_X + $(px "$PAGE_X" 227 "$SCALE_X"))) $((SW_Y + $(px "$PAGE_Y" 88 "$SCALE_Y"))) \
  "$(px 0 22 "$SCALE_X")" "$(px 0 12 "$SCALE_Y")" | tr -dc '0-9')
[ "$red" = 255 ] || fail "the red field reads \"$red\" after typing 300"
import -window root -crop "$(px 0 165 "$SCALE_X")x$(px 0 50 "$SCALE_Y")+$((SW_X + $(px "$PAGE_X" 95 "$SCALE_X")))+$((SW_Y + $(px "$PAGE_Y" 84 "$SCALE_Y")))" \
  +repage "$SHOTS/settings_color_selector_red.png"

note "Icon In Frame repaints the group at once, with the settings window still open"
read -r _ GX GY GW GH < <(group_windows | tail -1)
group_picture() { import -window root -crop "${GW}x$((GH / 2))+$GX+$GY" +repage rgb:- 2>/dev/null | md5sum; }
before=$(group_picture)
click_page 12 168
sleep 0.8
screenshot settings_groups_frame >/dev/null
[ "$(group_picture)" != "$before" ] || fail "the group did not change its look after Icon In Frame"

note "the style preview opens the picker for the line layout; the style picked there shows in the preview"
preview_region="$(px 0 100 "$SCALE_X")x$(px 0 50 "$SCALE_Y")+$((SW_X + $(px "$PAGE_X" 135 "$SCALE_X")))+$((SW_Y + $(px "$PAGE_Y" 16 "$SCALE_Y")))"
preview_picture() { import -window root -crop "$preview_region" +repage rgb:- 2>/dev/null | md5sum; }
picker_shown() { [ -n "$(xdotool search --onlyvisible --name '^Group Style$' 2>/dev/null)" ]; }
before=$(preview_picture)
click_page 185 40
wait_until 10 picker_shown || fail "no style picker from the preview"
sleep 1
picker=$(xdotool search --onlyvisible --name '^Group Style$' | tail -1)
read -r PX PY PW PH < <(xdotool getwindowgeometry --shell "$picker" |
  awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}')
screenshot settings_style_picker >/dev/null
# The second cell of the first row.
xdotool mousemove $((PX + PW * 46 / 100)) $((PY + PH * 18 / 100)); sleep 0.3; xdotool click 1; sleep 0.3
answer_dialog '^Group Style$' Escape
wait_until 5 '! picker_shown' || fail "the picker is still open"
sleep 0.8
screenshot settings_groups_new_style >/dev/null
[ "$(preview_picture)" != "$before" ] || fail "the preview still shows the old style"
xdotool mousemove $((SW_X + 30)) $((SW_Y + 20)); sleep 0.2; xdotool click 1; sleep 0.5
again_sd=$(page_pixels)
awk -v a="$general_sd" -v b="$again_sd" 'BEGIN { exit !(b > a * 0.8) }' || fail "the General page did not come back"

note "the Ok button hides the window and writes settings.ini"
xdotool mousemove $((SW_X + $(awk -v s="$SCALE_X" 'BEGIN { printf "%d", 254 * s }'))) \
  $((SW_Y + $(awk -v s="$SCALE_Y" 'BEGIN { printf "%d", 216 * s }'))); sleep 0.2; xdotool click 1
wait_until 5 '[ -z "$(settings_window)" ]' || fail "Ok did not hide the settings window"
wait_until 5 '[ -f "$WORK/settings.ini" ]' || fail "Ok wrote no settings.ini"
[ "$(settings_value dbl_click_item_start)" = 1 ] || fail "dbl_click_item_start not written"
[ "$(settings_value item_icon_size)" = 48 ] || fail "item_icon_size is $(settings_value item_icon_size), expected 48"
[ "$(settings_value reflection)" = 0 ] || fail "reflection is $(settings_value reflection), expected 0"
[ "$(settings_value icon_in_frame)" = 1 ] || fail "icon_in_frame is $(settings_value icon_in_frame), expected 1"
line_style=$(settings_value line_group_style)
[ -n "$line_style" ] && [ "$line_style" != Theme11 ] || fail "line_group_style is \"$line_style\" after picking another style"
[ "$(settings_value item_color)" = 255 ] || fail "item_color is $(settings_value item_color), expected 255"
[ "$(settings_value back_color)" = 16777215 ] || fail "back_color is $(settings_value back_color), expected white"
tessaly_running || fail "Ok ended the program"

note "the close message and Esc hide the window without writing settings.ini; Enter neither hides nor ends"
written=$(md5sum < "$WORK/settings.ini")
tray_menu_choose "Settings"
wait_until 5 '[ -n "$(settings_window)" ]' || fail "settings window did not reopen"
sleep 0.5
click_page 12 46
(cd "$OUT" && wine ./wintool.exe post '#32770' Tessaly 16 0 0 </dev/null >/dev/null 2>&1)
wait_until 5 '[ -z "$(settings_window)" ]' || fail "WM_CLOSE did not hide the settings window"
tray_menu_choose "Settings"
wait_until 5 '[ -n "$(settings_window)" ]' || fail "settings window did not reopen"
sleep 0.5
answer_dialog '^Tessaly$' Return
sleep 1
tessaly_running || fail "Enter in the settings window ended the program"
[ -n "$(settings_window)" ] || fail "Enter hid the settings window"
answer_dialog '^Tessaly$' Escape
wait_until 5 '[ -z "$(settings_window)" ]' || fail "Esc did not hide the settings window"
sleep 0.5
[ "$(md5sum < "$WORK/settings.ini")" = "$written" ] || fail "closing without Ok wrote settings.ini"

note "About from the tray shows the box with its logo; the key sequence shows the build line"
tray_menu_choose "About"
wait_until 5 '[ -n "$(xdotool search --onlyvisible --name "^About Tessaly$" 2>/dev/null)" ]' || fail "no about box"
sleep 0.8
about=$(xdotool search --onlyvisible --name '^About Tessaly$' | head -1)
read -r AB_X AB_Y AB_W AB_H < <(xdotool getwindowgeometry --shell "$about" |
  awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}')
screenshot about_box >/dev/null
# The logo fills the frame at (60, 37), 107 x 102 units: a picture there, not the plain background.
logo_sd=$(import -window root -crop "$((AB_W * 107 / 225))x$((AB_H * 102 / 210))+$((AB_X + AB_W * 60 / 225))+$((AB_Y + AB_H * 37 / 210))" +repage \
  -colorspace gray -format '%[fx:standard_deviation]' info:)
awk -v s="$logo_sd" 'BEGIN { exit !(s > 0.05) }' || fail "no logo in the about box ($logo_sd)"
ocr_region "$AB_X" "$AB_Y" "$AB_W" $((AB_H / 6)) > /tmp/tessaly_about_$$.txt
grep -q "Tessaly Version 2.0.1" /tmp/tessaly_about_$$.txt || fail "version line reads: $(cat /tmp/tessaly_about_$$.txt)"
grep -q "Build" /tmp/tessaly_about_$$.txt && fail "build line shown before the key sequence"
xdotool windowfocus --sync "$about" 2>/dev/null || xdotool windowfocus "$about"
xdotool type --delay 100 tsl; sleep 0.5
screenshot about_box_build >/dev/null
ocr_region "$AB_X" "$AB_Y" "$AB_W" $((AB_H / 6)) > /tmp/tessaly_about_$$.txt
grep -q "Build: 06.07.2012" /tmp/tessaly_about_$$.txt || fail "build line after the sequence reads: $(cat /tmp/tessaly_about_$$.txt)"
rm -f /tmp/tessaly_about_$$.txt
xdotool key Return
wait_until 5 '[ -z "$(xdotool search --onlyvisible --name "^About Tessaly$" 2>/dev/null)" ]' || fail "OK did not close the about box"

note "choosing German in the language list retranslates the open window at once"
tray_menu_choose "Settings"
wait_until 5 '[ -n "$(settings_window)" ]' || fail "settings window did not reopen"
sleep 0.5
click_page 190 24
xdotool key g; sleep 0.2; xdotool key Return; sleep 0.8
screenshot settings_german >/dev/null
ocr_region "$SW_X" "$SW_Y" "$SW_W" "$SW_H" deu > /tmp/tessaly_german_$$.txt
for word in Allgemein Gruppen Sprache "Beim Starten blinken" Stapel; do
  grep -q "$word" /tmp/tessaly_german_$$.txt || fail "no \"$word\" after choosing German: $(cat /tmp/tessaly_german_$$.txt)"
done
rm -f /tmp/tessaly_german_$$.txt
answer_dialog '^Tessaly$' Escape
wait_until 5 '[ -z "$(settings_window)" ]' || fail "Esc did not hide the settings window"

note "Exit writes what was changed without Ok"
tessaly_stop
[ "$(settings_value dbl_click_item_start)" = 0 ] || fail "the unsaved change was lost at exit"
[ "$(settings_value language)" = german ] || fail "the chosen language was not kept"
echo PASS
