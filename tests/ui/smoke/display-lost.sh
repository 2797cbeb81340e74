#!/usr/bin/env bash
# The X server the real program draws on ends 3 s into a paced 30 s run (a logout that takes
# the session's display with it): the program ends, but not before the run is kept in its
# whole recovery copy, as SIGTERM keeps it, for the next start to offer.
#   display-lost.sh PROGRAM
set -euo pipefail
program=$1
for tool in Xvfb xdotool flock; do
  command -v "$tool" >/dev/null || { echo "display-lost: $tool missing, skipped"; exit 77; }
done
unset QT_QPA_PLATFORM VORLINA_UNPACED
work=$(mktemp -d)
pid= xpid=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  [ -n "$xpid" ] && kill -9 "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "display-lost: $*" >&2; exit 1; }
. "$(dirname "$0")/window.sh"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
recovery=$XDG_DATA_HOME/VORLINEX/recovery

# A display of the test's own, so that it can be taken away.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xpid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")

"$program" 2>"$work/stderr" &
pid=$!
find_window
type_total_time 30
click_tool $run_button
sleep 3
kill -TERM "$xpid"
wait "$xpid" 2>/dev/null || true
xpid=
gone "$pid" 100 || fail "the program outlived its display"
pid=

sessions=("$recovery"/session-*)
[ -d "${sessions[0]}" ] || fail "no session left in $recovery"
session=${sessions[0]}
ended=("$session"/run-1-*.vlx)
[ -f "${ended[0]}" ] || fail "no whole copy of the run: $(ls "$session")"
points=$(int32 "${ended[0]}" 4)
[ "$points" -ge 250 ] && [ "$points" -le 400 ] || fail "the run's copy holds $points points after 3 s"
size=$(stat -c %s "${ended[0]}")
[ "$size" -eq $((28 + 16 * points)) ] || fail "the copy holds $size bytes for $points points"
[ ! -e "${ended[0]}part" ] || fail "the growing copy was left beside the whole one"
flock -n "$session/session.lock" true || fail "the ended session's lock is still held"
echo "display-lost: the run kept with $points points when its display went"
