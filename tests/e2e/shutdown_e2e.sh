#!/usr/bin/env bash
# End to end on a real X server: ending the program when "Events.dat" cannot
# be written. The file is replaced by a directory while the program runs,
# which stops root as well.
#   1. The close box's save fails: an error box, and the program runs on; it
#      still reminds (the task due afterwards brings its warning box).
#   2. While that warning box is open the tray menu works, and its Exit ends
#      the program: the failed save is told in a box naming the rescue file
#      beside "Events.dat", which holds the task; OK ends the program.
#   3. The next start names the rescue file. SIGTERM while that box is open
#      ends the program without a click; standard error names a second rescue
#      file, and the first is kept.
#   4. Once the user has moved the rescue files away, a start says nothing.
#
# Usage: shutdown_e2e.sh <path to norvella>   (norvella-tasks beside it)
# Exit 77 (skipped) only when no X server can be started.
set -uo pipefail
NORVELLA=$1
# Seconds from writing the task file to its deadline: room for the start and
# the refused close before the warning box is due.
ALERT_LEAD=${ALERT_LEAD:-12}
. "$(dirname "$0")/desktop.sh"
. "$(dirname "$0")/norvella_e2e.sh"

need_tasks_tool
need perl "to write the task file"

e2e_desktop
export NORVELLA_LOG_BOXES=1
export XDG_DATA_HOME=$DESKTOP_TMP/data
RESCUE=$PROG/Events.dat.rescue

# The error boxes carry the application's name.
error_box() { window 'Quorvane Norvella'; }
program_windows() { xdotool search --onlyvisible --classname '^norvella$' | wc -l; }
# Right-clicks the tray icon until its menu is up (one more window of ours).
open_tray_menu() {
  local before icon try
  before=$(program_windows)
  for try in 1 2 3; do
    icon=$(tray_icon) || return 1
    xdotool mousemove --window "$icon" 10 10 click 3
    desktop_wait 20 sh -c '[ "$(xdotool search --onlyvisible --classname "^norvella\$" | wc -l)" -gt "$0" ]' "$before" &&
      return 0
  done
  return 1
}

# ---- 1. a refused close keeps the program reminding
step "start with a task due in $ALERT_LEAD s"
DEADLINE=$(( $(date +%s) + ALERT_LEAD ))
write_tasks "$PROG/Events.dat" 1 "$DEADLINE" 0 "Water the plants"
start_norvella "$DESKTOP_TMP/run1.log"
desktop_wait 100 tray_icon || fail "no tray icon in trayer"

step "Events.dat becomes a directory; the close box's save fails"
rm "$PROG/Events.dat" && mkdir "$PROG/Events.dat"
xdotool windowactivate --sync "$WIN" >/dev/null 2>&1
xdotool key --clearmodifiers alt+F4
desktop_wait 50 error_box || fail "no error box after the close box"
logged 'box: Quorvane Norvella: Cannot create file' || fail "the error box does not tell the failure"
press_ok "$(error_box | head -n1)"
desktop_wait 50 not error_box || fail "OK did not close the error box"
sleep 0.5
running "$PID" || fail "the refused close ended the program"
visible_main >/dev/null || fail "the refused close took the window away"
tray_icon >/dev/null || fail "the refused close took the tray icon away"

step "the program still reminds: the task's warning box comes"
[ "$(date +%s)" -lt "$DEADLINE" ] ||
  fail "the steps before the deadline took longer than the ${ALERT_LEAD} s lead (ALERT_LEAD)"
desktop_wait $(( ALERT_LEAD * 10 + 100 )) warning_box || fail "no warning box after the refused close"
logged 'box: Warning: ' || fail "the warning box was not logged"

# ---- 2. the tray menu while a box is open; tray Exit with a failing save
step "while the warning box is open, the tray menu's Exit ends the program"
open_tray_menu || fail "the tray menu did not open while the warning box was open"
sleep 0.3
# The menu is "Show", "Hide", separator, "Exit": Up from no item is Exit.
xdotool key Up Return
desktop_wait 50 logged "\"$RESCUE\" instead" ||
  fail "tray Exit while the warning box was open brought no report naming $RESCUE"
desktop_wait 50 error_box || fail "no box tells the failed save"
running "$PID" || fail "the program ended before the user saw the report"
press_ok "$(error_box | head -n1)"
desktop_wait 100 not running "$PID" || fail "OK on the report did not end the program"
wait "$PID"
code=$?
[ $code -eq 0 ] || fail "exit code $code after tray Exit"
LIST=$("$TASKS_TOOL" list "$RESCUE") || fail "norvella-tasks could not read $RESCUE"
echo "$LIST" | grep -q '"short":"Water the plants"' || fail "the rescue file lacks the task: $LIST"
echo "$LIST" | grep -q '"alertPending":false' || fail "the rescue file lacks the shown alert: $LIST"

# ---- 3. the next start; SIGTERM while a box is open
step "the next start names the rescue file"
rmdir "$PROG/Events.dat"
start_norvella "$DESKTOP_TMP/run2.log"
desktop_wait 50 warning_box || fail "no box at start about the rescue file"
logged "$RESCUE" || fail "the start's box does not name $RESCUE"

step "SIGTERM while that box is open ends the program without a click"
mkdir "$PROG/Events.dat"
kill -TERM "$PID"
desktop_wait 50 not running "$PID" || fail "SIGTERM did not end the program"
wait "$PID"
code=$?
[ $code -eq 0 ] || fail "exit code $code after SIGTERM"
logged "norvella: Cannot create file \"$PROG/Events.dat\"" || fail "standard error does not tell the failure"
logged "\"$RESCUE-2\" instead" || fail "standard error does not name $RESCUE-2"
[ -f "$RESCUE-2" ] || fail "$RESCUE-2 was not written"
"$TASKS_TOOL" list "$RESCUE" | grep -q '"short":"Water the plants"' ||
  fail "the first rescue file was not kept as it was"

# ---- 4. dealt with: no more word about it
step "with the rescue files moved away, a start says nothing about them"
rmdir "$PROG/Events.dat"
mv "$RESCUE" "$PROG/Events.dat"
rm "$RESCUE-2"
start_norvella "$DESKTOP_TMP/run3.log"
sleep 1.5
warning_box >/dev/null && fail "a box came at start: $(cat "$LOG")"
logged 'box:' && fail "a box came at start: $(cat "$LOG")"
close_saves
"$TASKS_TOOL" list "$PROG/Events.dat" | grep -q '"short":"Water the plants"' ||
  fail "the task taken back from the rescue file is not in Events.dat"

echo "PASS"
