#!/usr/bin/env bash
# The real program killed 10 to 15 s into a paced 30 s run on the simulated board: the next
# start offers the run's recovery copy, which lacks at most the last second of the samples
# recorded, each equal to what a whole run with the same seed records; Recover takes it into
# the new session as the run's acquisition file.
#   recovery.sh PROGRAM VLXTOOL SHOT_TOOL OUTPUT.png
set -euo pipefail
program=$1 vlxtool=$2 shot=$3 out=$4
for tool in xvfb-run xdotool flock; do
  command -v "$tool" >/dev/null || { echo "recovery: $tool missing, skipped"; exit 77; }
done
if [ -z "${SMOKE_INSIDE_X:-}" ]; then
  export SMOKE_INSIDE_X=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM VORLINA_UNPACED
export VORLINA_SEED=7
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME=$work/data
recovery=$XDG_DATA_HOME/VORLINEX/recovery
fail() { echo "recovery: $*" >&2; exit 1; }
. "$(dirname "$0")/window.sh"

"$program" &
pid=$!
find_window
type_total_time 30
# Timed from before the click: the run cannot start earlier, whatever the load delays.
t0=$(date +%s.%N)
click_tool $run_button
sleep "1$((RANDOM % 5)).$((RANDOM % 10))"
t1=$(date +%s.%N)
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=

copies=("$recovery"/session-*/run-1-*.vlxpart)
[ ${#copies[@]} -eq 1 ] && [ -f "${copies[0]}" ] || fail "no recovery copy in $recovery"
copy=${copies[0]}
n=$(int32 "$copy" 8)
# The board gives 100 samples a second from the click on: no more than that were recorded,
# and the copy may lack one second of them (the click reaching the program counts too).
most=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%d", (b - a) * 100 }')
least=$((most - 100 - 15))
[ "$n" -ge "$least" ] || fail "the copy holds $n samples, more than 1 s short of about $most"
[ "$n" -le $((most + 5)) ] || fail "the copy holds $n samples, more than the $most recorded"
cp "$copy" "$work/killed.vlxpart"

# The next start offers it; Return answers the box's first button, Recover.
"$program" &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Vorlinex$' >/dev/null
for _ in $(seq 100); do
  [ "$(xdotool search --onlyvisible --name 'vorlinex' | wc -l)" -ge 2 ] && break
  sleep 0.2
done
[ "$(xdotool search --onlyvisible --name 'vorlinex' | wc -l)" -ge 2 ] || fail "no recovery box"
sleep 0.5
"$shot" "$out"
xdotool key Return
for _ in $(seq 50); do
  [ ! -e "$copy" ] && break
  sleep 0.2
done
[ ! -e "$copy" ] || fail "the copy was not taken over"
taken=("$recovery"/session-*/run-1-*.vlx)
[ ${#taken[@]} -eq 1 ] && [ -f "${taken[0]}" ] || fail "the recovered run has no copy"
taken=${taken[0]}
[ "$(int32 "$taken" 4)" -eq $((n + 1)) ] || fail "the recovered run is not of $n samples"

# The same seed, the whole run, as fast as the board goes.
VORLINA_UNPACED=1 "$vlxtool" record --time 30 -o "$work/full.vlx" >/dev/null
m=$(int32 "$work/full.vlx" 4)
cmp <(head -c 16 "$taken" | tail -c 8) <(head -c 16 "$work/full.vlx" | tail -c 8) ||
  fail "time step differs"
cmp <(tail -c +29 "$taken" | head -c $((8 * n))) <(tail -c +29 "$work/full.vlx" | head -c $((8 * n))) ||
  fail "angle 1 differs from the whole run's"
cmp <(tail -c +$((29 + 8 * (n + 1))) "$taken" | head -c $((8 * n))) \
  <(tail -c +$((29 + 8 * m)) "$work/full.vlx" | head -c $((8 * n))) ||
  fail "angle 2 differs from the whole run's"
kill -0 "$pid" || fail "the program ended"

# Logout: SIGTERM 3 s into a new run ends the program at once, with that run's whole copy
# written beside the recovered one and the session left for the next start.
find_window 'Vorlinex$'
type_total_time 30
click_tool $run_button
sleep 3
kill -TERM "$pid"
gone "$pid" 50 || fail "SIGTERM did not end the program"
pid=
session=$(dirname "$taken")
ended=("$session"/run-2-*.vlx)
[ -f "${ended[0]}" ] || fail "SIGTERM left no whole copy of the run: $(ls "$session")"
points=$(int32 "${ended[0]}" 4)
[ "$points" -ge 250 ] && [ "$points" -le 400 ] || fail "the run's copy holds $points points after 3 s"
[ ! -e "${ended[0]}part" ] || fail "the growing copy was left beside the whole one"
flock -n "$session/session.lock" true || fail "the ended session's lock is still held"
echo "recovery: $n samples recovered of about $most recorded; SIGTERM kept $points points;" \
  "box in $out"
