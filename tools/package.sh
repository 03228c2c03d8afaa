#!/usr/bin/env bash
# Builds the release packages into build/dist (or $TESSALY_BUILD/dist):
#   Tessaly-<version>-setup.exe     the per-user NSIS installer (silent with /S)
#   Tessaly-<version>-portable.zip  a folder Tessaly\ that keeps its work folder beside the exe
# The version is the one in CMakeLists.txt's project() line, as in the exe and the about box.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TESSALY_BUILD:-$here/build}"
"$here/tools/build.sh" >/dev/null

version=$(sed -n 's/^project(Tessaly VERSION \([0-9][0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }
dist="$build/dist"
work="$dist/work"
stage="$work/Tessaly"
rm -rf "$work"
mkdir -p "$stage"

# What ships: the program, its hook library and the read-only data, nothing the tests build.
cp "$build/out/Tessaly.exe" "$build/out/TessalyHook.dll" "$stage/"
x86_64-w64-mingw32-strip "$stage/Tessaly.exe" "$stage/TessalyHook.dll"
cp -r "$here/data/." "$stage/"

# The uninstaller removes exactly what was installed, so a folder the user chose that holds other
# things keeps them.
list="$work/uninstall_files.nsh"
(
  cd "$stage"
  find . -type f | sort | sed 's|^\./||; s|/|\\|g' | while IFS= read -r f; do printf 'Delete "$INSTDIR\\%s"\n' "$f"; done
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g' | while IFS= read -r d; do printf 'RMDir "$INSTDIR\\%s"\n' "$d"; done
) > "$list"

setup="$dist/Tessaly-$version-setup.exe"
rm -f "$setup"
makensis -V2 -NOCD "-DVERSION=$version" "-DSTAGE=$stage" "-DICON=$here/src/resources/Tessaly.ico" \
  "-DUNINSTALL_LIST=$list" "-DOUTFILE=$setup" "$here/installer/Tessaly.nsi" >/dev/null

# The portable copy: the same files and portable.txt, whose presence moves the work folder beside the exe.
zipfile="$dist/Tessaly-$version-portable.zip"
rm -f "$zipfile"
sed 's/$/\r/' "$here/installer/portable.txt" > "$stage/portable.txt"
(cd "$work" && TZ=UTC zip -qrX "$zipfile" Tessaly)

rm -rf "$work"
echo "$setup"
echo "$zipfile"
