# Sourced: the Wine session of $WINEPREFIX that the tests run in.

# Starts a session that outlives each program: one left to end on its own shuts down a few seconds
# after its last program, and a program started meanwhile can find the tray going away under it. Does
# nothing to a session that runs already. Wine's background programs start with the first program;
# they start here, away from the caller's output pipes, or ctest waits for them to close.
start_lasting_wine_session() {
  wineserver -p 2>/dev/null || true
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}

# Ends every program of the session and the session itself. Also what makes Wine's tray forget the
# icons of killed programs.
end_wine_session() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
