#!/usr/bin/env bash
# Starts the real program on a virtual X screen with the simulated board, presses the run
# button (then the vertical markers), and saves a screenshot.
#   smoke.sh PROGRAM SHOT_TOOL OUTPUT.png
set -euo pipefail
program=$1 shot=$2 out=$3
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "smoke: $tool missing, skipped"; exit 77; }
done
if [ -z "${SMOKE_INSIDE_X:-}" ]; then
  export SMOKE_INSIDE_X=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM
export VORLINA_UNPACED=1
"$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vorlinex$' | head -1)
sleep 1.5 # start-up sequence and first frame
eval "$(xdotool getwindowgeometry --shell "$wid")"
# Tool bar buttons are 28 x 26 from the client's left edge, below the menu bar; the run button
# comes after three buttons and a 19-pixel separator, the vertical markers after two more
# buttons and a 20-pixel separator.
menu=${SMOKE_MENU_HEIGHT:-23}
click() { xdotool mousemove $((X + $1)) $((Y + menu + 15)) click 1; sleep 0.7; }
click $((2 + 3 * 28 + 19 + 14))
click $((2 + 5 * 28 + 19 + 20 + 14))
xdotool mousemove $((X + 500)) $((Y + 300))
sleep 0.5
"$shot" "$out"
kill -0 $pid # the program is still running
echo "smoke: screenshot in $out"
