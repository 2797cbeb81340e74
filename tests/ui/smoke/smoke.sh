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
. "$(dirname "$0")/window.sh"
find_window
click_tool $run_button
sleep 0.7
click_tool $markers_button
sleep 0.7
xdotool mousemove $((X + 500)) $((Y + 300))
sleep 0.5
"$shot" "$out"
kill -0 $pid # the program is still running
echo "smoke: screenshot in $out"
