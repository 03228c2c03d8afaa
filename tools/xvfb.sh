# Sourced: starts a private Xvfb display (with a window manager-free screen) and exports DISPLAY.
# The caller's EXIT trap should call stop_xvfb.
start_xvfb() {
  local n
  for n in $(seq 91 140); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 50); do
      if [ -e "/tmp/.X11-unix/X$n" ]; then
        export DISPLAY=":$n"
        # A calm desktop colour instead of black, so screenshots show the groups as a user sees them.
        command -v xsetroot >/dev/null && xsetroot -solid '#3b6e8f' 2>/dev/null || true
        return 0
      fi
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
  done
  echo "could not start Xvfb" >&2
  return 1
}
stop_xvfb() { [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true; }
