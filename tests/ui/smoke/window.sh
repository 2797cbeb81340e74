# The real window as the smoke scripts reach it with xdotool: sourced, not run.
# Tool bar buttons are 28 x 26 from the client's left edge, below the menu bar (its height in
# SMOKE_MENU_HEIGHT where a style makes it other than 23).
menu=${SMOKE_MENU_HEIGHT:-23}

# The file's 32-bit little-endian integer at a byte offset: int32 FILE OFFSET.
int32() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }

# Waits up to TENTHS tenths of a second for the process PID to end; true once it has ended
# (and been reaped): gone PID TENTHS.
gone() {
  for _ in $(seq "$2"); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  ! kill -0 "$1" 2>/dev/null || return 1
  wait "$1" 2>/dev/null || true
}

# Waits for the main window (its title PATTERN, '^Vorlinex$' by default), lets its start-up
# sequence and first frame pass, and sets X and Y to its client area's origin.
find_window() {
  local wid
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "${1:-^Vorlinex\$}" | head -1)
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$wid")"
}

# Types a total time into its box (at 503,53 in the client area, below the menu bar).
type_total_time() {
  xdotool mousemove $((X + 520)) $((Y + menu + 63)) click 1
  xdotool key ctrl+a type "$1"
  xdotool key Return
  sleep 0.3
}

# Clicks the tool bar at that many pixels from the client's left edge.
click_tool() { xdotool mousemove $((X + $1)) $((Y + menu + 15)) click 1; }

# The run button: after three buttons and a 19-pixel separator.
run_button=$((2 + 3 * 28 + 19 + 14))
# The vertical markers: after two more buttons and a 20-pixel separator.
markers_button=$((2 + 5 * 28 + 19 + 20 + 14))
