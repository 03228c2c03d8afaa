#!/usr/bin/env bash
# The release packages as a Windows user meets them: a silent install (files, Start menu, start with
# Windows, the entry in Apps), the installed program starting, an upgrade over a running install that
# keeps the groups, a silent uninstall that returns a kept file to the desktop and leaves nothing of the
# program, and the portable zip keeping its work folder beside the exe.
. "$(dirname "$0")/lib.sh"

DIST="$BUILD/dist"
SETUP=$(ls "$DIST"/Tessaly-*-setup.exe 2>/dev/null | head -1)
ZIP=$(ls "$DIST"/Tessaly-*-portable.zip 2>/dev/null | head -1)
[ -n "$SETUP" ] && [ -n "$ZIP" ] || fail "no packages in $DIST (tools/package.sh makes them)"
VERSION=$(sed -n 's/^project(Tessaly VERSION \([0-9][0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
case "$SETUP" in *"Tessaly-$VERSION-setup.exe") ;; *) fail "the installer $SETUP is not version $VERSION" ;; esac

U=$(id -un)
WIN_HOME="C:\\users\\$U"
INSTDIR="$WINEPREFIX/drive_c/users/$U/AppData/Local/Programs/Tessaly"
WIN_INSTDIR="$WIN_HOME\\AppData\\Local\\Programs\\Tessaly"
SHORTCUT="$WINEPREFIX/drive_c/users/$U/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tessaly.lnk"
RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessaly'
PORTABLE="$WINEPREFIX/drive_c/tessaly_portable"
FILES="$WORK/groups/files"
MARK=tessaly_release_

# reg_value <key> <name>: the value's data, or nothing.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v n="$2" '
    { line = $0; sub(/^[ \t]+/, "", line) }
    index(line, n) == 1 { rest = substr(line, length(n) + 1); sub(/^[ \t]+REG_[A-Z_]+[ \t]+/, "", rest); print rest; exit }'
}
remove_install() {
  rm -rf "$INSTDIR" "$PORTABLE" "$SHORTCUT"
  wine reg delete "$UNINSTALL_KEY" /f >/dev/null 2>&1 || true
  wine reg delete "$RUN_KEY" /v Tessaly /f >/dev/null 2>&1 || true
  wine reg delete "$RUN_KEY" /v 'Tessaly (portable)' /f >/dev/null 2>&1 || true
}
cleanup() {
  for p in $(tessaly_pids); do kill -9 "$p" 2>/dev/null || true; done
  remove_install
  rm -rf "$DESKTOP"/"$MARK"*
  stop_xvfb 2>/dev/null || true
}
trap cleanup EXIT
installed_pids() { tessaly_pids; }
run_setup() { (cd "$DIST" && timeout 120 wine "$(basename "$SETUP")" /S </dev/null >/dev/null 2>&1); }

fresh_work_folder
remove_install

note "a silent install puts the program, its data and the uninstaller under the user's own programs"
run_setup || fail "the silent install failed"
for f in Tessaly.exe TessalyHook.dll Uninstall.exe languages/german.txt manual/index.html logo_tb.png; do
  [ -f "$INSTDIR/$f" ] || fail "not installed: $f"
done
[ -d "$INSTDIR/styles" ] || fail "no styles installed"
[ ! -e "$INSTDIR/portable.txt" ] || fail "the installed program would be portable"
[ -f "$SHORTCUT" ] || fail "no Start menu shortcut"
[ ! -e "$WORK" ] || fail "the installer made the work folder"

note "it starts with Windows (with auto) and is listed in Apps with its version, publisher and uninstall"
[ "$(reg_value "$RUN_KEY" Tessaly)" = "\"$WIN_INSTDIR\\Tessaly.exe\" auto" ] || fail "Run value is: $(reg_value "$RUN_KEY" Tessaly)"
[ "$(reg_value "$UNINSTALL_KEY" DisplayName)" = Tessaly ] || fail "DisplayName"
[ "$(reg_value "$UNINSTALL_KEY" DisplayVersion)" = "$VERSION" ] || fail "DisplayVersion: $(reg_value "$UNINSTALL_KEY" DisplayVersion)"
[ -n "$(reg_value "$UNINSTALL_KEY" Publisher)" ] || fail "no Publisher"
[ "$(reg_value "$UNINSTALL_KEY" DisplayIcon)" = "$WIN_INSTDIR\\Tessaly.exe,0" ] || fail "DisplayIcon"
[ "$(reg_value "$UNINSTALL_KEY" UninstallString)" = "\"$WIN_INSTDIR\\Uninstall.exe\"" ] || fail "UninstallString"
[ "$(reg_value "$UNINSTALL_KEY" QuietUninstallString)" = "\"$WIN_INSTDIR\\Uninstall.exe\" /S" ] || fail "QuietUninstallString"
size=$(reg_value "$UNINSTALL_KEY" EstimatedSize)
[ $((size)) -gt 500 ] || fail "EstimatedSize is $size"

note "the installed program starts as Windows starts it, and shows its group and tray icon"
# As the Run value says, from anywhere: the full path and "auto".
(cd / && exec wine "$WIN_INSTDIR\\Tessaly.exe" auto </dev/null >/dev/null 2>&1) &
wait_for_tray
wait_until 10 '[ -n "$(group_windows)" ]' || fail "the installed program shows no group"
for p in $(tessaly_pids); do tr '\0' ' ' < "/proc/$p/cmdline"; done | grep -qF 'Programs\Tessaly\Tessaly.exe' ||
  fail "the running Tessaly is not the installed one"
screenshot release_installed >/dev/null

note "an upgrade over the running program closes it with everything saved and keeps the groups"
tray_menu_choose "Add Circle Align Group"
wait_until 5 '[ "$(store_count)" = 2 ]' || fail "the added group was not saved"
cp "$STORE" "$BUILD/release_store_before_upgrade.txt"
wine reg add "$UNINSTALL_KEY" /v DisplayVersion /d 0.9.0 /f >/dev/null 2>&1
rm -f "$WORK/settings.ini"
run_setup || fail "the upgrade failed"
tessaly_running && fail "the upgrade left the old program running"
[ -f "$WORK/settings.ini" ] || fail "the program was not asked to exit with its settings saved"
[ "$(store_count)" = 2 ] || fail "the upgrade lost groups: $(store_count)"
cmp -s "$STORE" "$BUILD/release_store_before_upgrade.txt" || fail "the store changed in the upgrade"
[ "$(reg_value "$UNINSTALL_KEY" DisplayVersion)" = "$VERSION" ] || fail "the upgrade did not update DisplayVersion"
[ -z "$(xdotool search --onlyvisible --name '^Tessaly$' 2>/dev/null)" ] || fail "the upgrade left a question open"

note "a silent uninstall closes the running program, returns its kept file to the desktop and removes the program"
rm -f "$DESKTOP"/"$MARK"*
mkdir -p "$FILES"
printf 'moved by a drop' > "$FILES/${MARK}note.txt"
printf 'made later on the desktop' > "$DESKTOP/${MARK}note.txt"
(cd "$INSTDIR" && exec wine ./Tessaly.exe </dev/null >/dev/null 2>&1) &
wait_for_tray
(cd "$INSTDIR" && timeout 60 wine ./Uninstall.exe /S </dev/null >/dev/null 2>&1) || fail "the uninstaller did not start"
# The uninstaller runs on from a copy of itself, so its end shows as the program folder going.
wait_until 90 '[ ! -e "$INSTDIR" ]' || fail "the program folder stays: $(ls -A "$INSTDIR" | tr '\n' ' ')"
tessaly_running && fail "Tessaly still runs after the uninstall"
[ -z "$(ls -A "$FILES" 2>/dev/null)" ] || fail "files stayed in the files folder: $(ls -A "$FILES")"
[ "$(cat "$DESKTOP/${MARK}note.txt")" = "made later on the desktop" ] || fail "the desktop's own file was overwritten"
[ "$(cat "$DESKTOP/${MARK}note (2).txt" 2>/dev/null)" = "moved by a drop" ] || fail "the kept file is not back on the desktop"
[ ! -e "$SHORTCUT" ] || fail "the Start menu shortcut stays"
[ -z "$(reg_value "$RUN_KEY" Tessaly)" ] || fail "the Run value stays"
wine reg query "$UNINSTALL_KEY" >/dev/null 2>&1 && fail "the uninstall entry stays"
[ "$(store_count)" -ge 2 ] || fail "a silent uninstall must keep the user's groups"
[ -f "$WORK/settings.ini" ] || fail "a silent uninstall must keep the user's settings"

note "the portable copy keeps its work folder beside the exe and does not start with Windows until asked"
fresh_work_folder
mkdir -p "$PORTABLE"
unzip -q "$ZIP" -d "$PORTABLE" || fail "the zip does not unpack"
[ -f "$PORTABLE/Tessaly/portable.txt" ] && [ -f "$PORTABLE/Tessaly/Tessaly.exe" ] && [ -f "$PORTABLE/Tessaly/TessalyHook.dll" ] &&
  [ -f "$PORTABLE/Tessaly/languages/german.txt" ] || fail "the zip lacks parts of the program"
(cd "$PORTABLE/Tessaly" && exec wine ./Tessaly.exe </dev/null >/dev/null 2>&1) &
wait_for_tray
wait_until 10 '[ -f "$PORTABLE/Tessaly/UserData/groups/groups.txt" ]' || fail "no work folder beside the portable exe"
[ -d "$PORTABLE/Tessaly/UserData/groups/files" ] || fail "no files folder beside the portable exe"
[ ! -e "$WORK" ] || fail "the portable copy used the installed work folder"
(cd "$PORTABLE/Tessaly" && timeout 90 wine ./Tessaly.exe /exit </dev/null >/dev/null 2>&1) || fail "/exit failed"
tessaly_running && fail "/exit left the portable copy running"
[ -f "$PORTABLE/Tessaly/UserData/settings.ini" ] || fail "the portable copy saved no settings beside itself"
[ -z "$(reg_value "$RUN_KEY" 'Tessaly (portable)')" ] ||
  fail "a first start of the portable copy registered it to start with Windows"
grep -q '^run_at_windows_startup=0' "$PORTABLE/Tessaly/UserData/settings.ini" ||
  fail "the portable copy's first settings start it with Windows"

note "switching Run Tessaly At Startup on registers the portable exe"
sed -i 's/^run_at_windows_startup=0/run_at_windows_startup=1/' "$PORTABLE/Tessaly/UserData/settings.ini"
(cd "$PORTABLE/Tessaly" && exec wine ./Tessaly.exe </dev/null >/dev/null 2>&1) &
wait_for_tray
(cd "$PORTABLE/Tessaly" && timeout 90 wine ./Tessaly.exe /exit </dev/null >/dev/null 2>&1) || fail "/exit failed"
[ "$(reg_value "$RUN_KEY" 'Tessaly (portable)')" = "\"C:\\tessaly_portable\\Tessaly\\Tessaly.exe\" auto" ] ||
  fail "Run Tessaly At Startup did not register the portable exe: $(reg_value "$RUN_KEY" 'Tessaly (portable)')"

note "switching Run Tessaly At Startup off removes the portable copy's entry"
sed -i 's/^run_at_windows_startup=1/run_at_windows_startup=0/' "$PORTABLE/Tessaly/UserData/settings.ini"
(cd "$PORTABLE/Tessaly" && exec wine ./Tessaly.exe </dev/null >/dev/null 2>&1) &
wait_for_tray
(cd "$PORTABLE/Tessaly" && timeout 90 wine ./Tessaly.exe /exit </dev/null >/dev/null 2>&1) || fail "/exit failed"
[ -z "$(reg_value "$RUN_KEY" 'Tessaly (portable)')" ] || fail "the portable copy's Run entry stays when switched off"
echo PASS
