#!/usr/bin/env bash
# End to end on a real X server: the real program with a task that falls due
# a few seconds after start, between two whole seconds (ALERT_OFFSET_MS past
# one). The warning box must come within a tenth of a second or so of the
# deadline (how late it came is printed; more than LATE_LIMIT_MS fails), read
# the deadline's date, three blanks, its time, a line break and the short
# text; after OK and the tray's Exit, "Events.dat" holds
# the task with its alert cleared. Then the program's idle processor use with
# 100 tasks, from /proc (IDLE_SECONDS, default 20).
#
# Usage: alert_e2e.sh <path to norvella>   (norvella-tasks beside it)
# Exit 77 (skipped) only when no X server can be started.
set -uo pipefail
NORVELLA=$1
IDLE_SECONDS=${IDLE_SECONDS:-20}
# Seconds from writing the task file to the deadline: room for a slow start
# on a loaded machine before the box is due.
ALERT_LEAD=${ALERT_LEAD:-20}
ALERT_OFFSET_MS=${ALERT_OFFSET_MS:-370}
LATE_LIMIT_MS=${LATE_LIMIT_MS:-500}
. "$(dirname "$0")/desktop.sh"
. "$(dirname "$0")/norvella_e2e.sh"

need_tasks_tool
need perl "to write the task file"

e2e_desktop
export NORVELLA_LOG_ALERTS=1

# ---- a task due a few seconds after start
step "a task due $ALERT_LEAD seconds from now"
DEADLINE=$(( $(date +%s) + ALERT_LEAD ))
DEADLINE_MS=$(( DEADLINE * 1000 + ALERT_OFFSET_MS ))
write_tasks "$PROG/Events.dat" 1 "$DEADLINE.$(printf %03d "$ALERT_OFFSET_MS")" 0 "Call the dentist"
start_norvella "$DESKTOP_TMP/stderr.log" 300
APPEARED=$(now_ms)
echo "window appeared $(( DEADLINE_MS - APPEARED )) ms before the deadline"
# Judged by the clock: a start-up slower than the lead cannot tell early from
# late, and says so instead of blaming the box.
[ "$APPEARED" -lt $(( DEADLINE_MS - 1000 )) ] ||
  fail "start-up took longer than the ${ALERT_LEAD} s lead (ALERT_LEAD); cannot time the box"

step "the warning box comes within a tenth of a second or so of the deadline"
# The window manager lists each window it takes on the root window
# (_NET_CLIENT_LIST); each change is stamped as it comes, so the box's time is
# known to a millisecond or so without looking for it all the time.
CLIENTS=$DESKTOP_TMP/clients.log
desktop_spawn bash -c 'xprop -root -spy _NET_CLIENT_LIST |
  while IFS= read -r line; do echo "${EPOCHREALTIME/./} $line"; done >"$0"' "$CLIENTS"
until [ "$(now_ms)" -ge "$DEADLINE_MS" ]; do
  warning_box >/dev/null 2>&1 && [ "$(now_ms)" -lt "$DEADLINE_MS" ] &&
    fail "a warning box came before the deadline"
  sleep 0.1
done
desktop_wait 50 warning_box || fail "no warning box"
BOX=$(warning_box | head -n1)
SEEN=$(grep -m1 -E "$(printf '0x%x' "$BOX")(,|$)" "$CLIENTS" | cut -d' ' -f1)
[ -n "$SEEN" ] || fail "the window manager did not list the box"
LATE=$(( SEEN / 1000 - DEADLINE_MS ))
echo "box shown $LATE ms after the deadline"
[ "$LATE" -ge 0 ] || fail "the box came $(( -LATE )) ms before the deadline"
[ "$LATE" -le "$LATE_LIMIT_MS" ] || fail "the box came $LATE ms after the deadline"

step "the box's text: date, three blanks, time, line break, short text"
WANT=$(perl -MPOSIX -e 'setlocale(LC_TIME, ""); print strftime("%x   %X", localtime($ARGV[0]))' "$DEADLINE")
desktop_wait 20 grep -q "norvella: alert: " "$DESKTOP_TMP/stderr.log" || fail "no alert text logged"
GOT=$(grep "norvella: alert: " "$DESKTOP_TMP/stderr.log" | head -n1 | sed 's/^norvella: alert: //')
[ "$GOT" = "$WANT\\rCall the dentist" ] || fail "box text \"$GOT\", expected \"$WANT\\rCall the dentist\""
[ "$(grep -c "norvella: alert: " "$DESKTOP_TMP/stderr.log")" -eq 1 ] || fail "more than one box"

step "OK closes the box; the tray's Exit ends the program"
press_ok "$BOX"
desktop_wait 50 not warning_box || fail "OK did not close the box"
sleep 1.5
[ "$(grep -c "norvella: alert: " "$DESKTOP_TMP/stderr.log")" -eq 1 ] || fail "the alert came again"
tray_exit "$PID" || fail "tray Exit did not end the program"
wait "$PID"
code=$?
[ $code -eq 0 ] || fail "exit code $code after tray Exit"

step "Events.dat holds the task with its alert cleared"
LIST=$("$TASKS_TOOL" list "$PROG/Events.dat") || fail "norvella-tasks could not read Events.dat"
echo "$LIST" | grep -q '"short":"Call the dentist"' || fail "the task is gone: $LIST"
echo "$LIST" | grep -q '"alertPending":false' || fail "the alert is still pending: $LIST"
echo "$LIST" | grep -q '"alertPending":true' && fail "an alert is still pending: $LIST"

# ---- idle processor use with 100 tasks
step "idle processor use with 100 tasks over $IDLE_SECONDS s"
rm -f "$PROG/Events.dat"
write_tasks "$PROG/Events.dat" 100 "$(( $(date +%s) + 3 * 86400 ))" 3600 "Task"
start_norvella
sleep 3
ticks() { awk '{ print $14 + $15 }' "/proc/$PID/stat"; }
HZ=$(getconf CLK_TCK)
T0=$(ticks); S0=$(now_ms)
sleep "$IDLE_SECONDS"
T1=$(ticks); S1=$(now_ms)
# hundredths of a per cent of one core: ticks / HZ seconds over the wall time
CENTI=$(( (T1 - T0) * 10000 * 1000 / HZ / (S1 - S0) ))
printf 'idle processor use: %d ticks of 1/%d s in %d ms = %d.%02d %% of one core\n' \
  $(( T1 - T0 )) "$HZ" $(( S1 - S0 )) $(( CENTI / 100 )) $(( CENTI % 100 ))
[ "$CENTI" -le 200 ] || fail "idle processor use above 2 % of one core"
tray_exit "$PID" || fail "tray Exit did not end the program"

echo "PASS"
