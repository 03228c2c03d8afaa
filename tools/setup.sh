#!/usr/bin/env bash
# Installs what the build and the tests need, once. Safe to run again: it only
# installs what is missing and fetches the TinyXML sources when they are absent.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TESSALY_BUILD:-$here/build}"

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools wine wine64 \
         xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick fonts-liberation cmake make googletest \
         dpkg-dev procps python3 tesseract-ocr tesseract-ocr-eng tesseract-ocr-deu tesseract-ocr-fra tesseract-ocr-spa \
         xcompmgr hsetroot nsis zip unzip; do
  have_pkg "$p" || need+=("$p")
done

sudo_() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# Source packages: TinyXML is compiled from Debian's source package.
enable_deb_src() {
  local changed=0
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    if ! grep -q '^Types:.*deb-src' /etc/apt/sources.list.d/debian.sources; then
      sudo_ sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
      changed=1
    fi
  fi
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list && ! grep -q '^deb-src ' /etc/apt/sources.list; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | sudo_ tee -a /etc/apt/sources.list >/dev/null
    changed=1
  fi
  return $changed
}

updated=0
if ! enable_deb_src; then updated=0; fi
tinyxml_dir="$build/third_party"
if [ ${#need[@]} -gt 0 ] || ! ls -d "$tinyxml_dir"/tinyxml-*/ >/dev/null 2>&1; then
  export DEBIAN_FRONTEND=noninteractive
  sudo_ apt-get update -qq
  updated=1
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "setup: installing ${need[*]}"
  sudo_ apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

if ! ls -d "$tinyxml_dir"/tinyxml-*/ >/dev/null 2>&1; then
  mkdir -p "$tinyxml_dir"
  (cd "$tinyxml_dir" && apt-get source -qq tinyxml >/dev/null 2>&1 || apt-get source tinyxml)
fi

# A project-local Wine prefix: the Arial font replacement, and the user's shell folders as real folders
# of the prefix. Wine links Desktop, Documents and the others to the machine's home folder, and the tests
# move, file and return what lies on the desktop: never the machine's own files.
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.tessaly-ready" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f >/dev/null 2>&1
  wineserver -w || true
  touch "$WINEPREFIX/.tessaly-ready"
fi
for folder in Desktop Documents Downloads Music Pictures Videos; do
  link="$WINEPREFIX/drive_c/users/$(id -un)/$folder"
  if [ -L "$link" ]; then rm -f "$link" && mkdir -p "$link"; fi
done
echo "setup: ready (build folder $build)"
