# Sourced: starts a private Xvfb display (without a window manager) with a wallpaper and a compositing
# manager, and exports DISPLAY. The caller's EXIT trap should call stop_xvfb. XVFB_SIZE (default 1280x800)
# sets the screen size.
#
# The compositor lets layered windows blend with what lies behind them as on Windows; without it their
# transparent parts show black. The wallpaper is a smooth gradient so that pixel probes of a spot see a
# plain colour there.
start_desktop() {
  if command -v hsetroot >/dev/null; then
    hsetroot -add '#24506e' -add '#4d86a8' -gradient 0 >/dev/null 2>&1 || true
  elif command -v xsetroot >/dev/null; then
    xsetroot -solid '#3b6e8f' 2>/dev/null || true
  fi
  XCOMPMGR_PID=
  if command -v xcompmgr >/dev/null; then
    xcompmgr -n >/dev/null 2>&1 &
    XCOMPMGR_PID=$!
    sleep 0.3
  fi
}

start_xvfb() {
  local n
  for n in $(seq 91 140); do
    [ -e "/tmp/.X$n-lock" ] && continue
    # Compositing needs the Composite extension and a 32-bit visual for windows with alpha.
    Xvfb ":$n" -screen 0 "${XVFB_SIZE:-1280x800}x24" +extension Composite -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 50); do
      if [ -e "/tmp/.X11-unix/X$n" ]; then
        export DISPLAY=":$n"
        start_desktop
        return 0
      fi
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
  done
  echo "could not start Xvfb" >&2
  return 1
}
stop_xvfb() {
  [ -n "${XCOMPMGR_PID:-}" ] && kill "$XCOMPMGR_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
