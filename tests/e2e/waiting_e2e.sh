#!/usr/bin/env bash
# End to end on a real X server, on a private session bus (dbus-run-session)
# with the tests' own notification service: reminders that fall due while the
# window is hidden to the tray.
#  1. No box while hidden, but a desktop notice with the short text, the
#     deadline and the first lines of the long text. Tray Exit; the reminder
#     waits beside the task file; the next start shows its box once.
#  2. The same, ended by SIGTERM.
#  3. The notice's default action brings the window back with the box.
#
# Usage: waiting_e2e.sh <path to norvella> <path to norvella-test-notifications>
#        (norvella-tasks beside norvella)
# Exit 77 (skipped) only when no X server can be started.
set -uo pipefail
. "$(dirname "$0")/desktop.sh"
. "$(dirname "$0")/norvella_e2e.sh"
e2e_private_bus "$@"
NORVELLA=$1
NOTIFYD=$2
# Seconds from writing the task file to the deadline: room to start the
# program and hide it.
LEAD=${WAITING_LEAD:-6}

need_tasks_tool
[ -x "$NOTIFYD" ] || fail "notification service $NOTIFYD not found"
need perl "to write the task file"

e2e_desktop
export NORVELLA_LOG_ALERTS=1

NOTICES=$DESKTOP_TMP/notices.log
desktop_spawn "$NOTIFYD" serve "$NOTICES"
desktop_wait 50 grep -q '^ready' "$NOTICES" || fail "the notification service did not start"

alerts_logged() { grep -c "norvella: alert: " "$LOG" 2>/dev/null; }

# write_task FILE DEADLINE_MS SHORT: one once-only task, started a day
# before its deadline, alert pending, with a long text of two lines.
write_task() {
  local s=$(( $2 / 1000 )) ms
  ms=$(printf %03d $(( $2 % 1000 )))
  rm -f "$1"
  add_task "$1" "$(( s - 86400 )).$ms" "$s.$ms" once 1 "$3" "Bring the <blue> card & pen|Room 4"
}

# box_text DEADLINE_MS SHORT: the warning box's text as the program logs it.
box_text() {
  perl -MPOSIX -e 'setlocale(LC_TIME, "");
    print strftime("%x   %X", localtime(int($ARGV[0] / 1000))), "\\r", $ARGV[1]' "$1" "$2"
}

ok_box() {
  press_ok "$(warning_box | head -n1)"
  desktop_wait 50 not warning_box || fail "OK did not close the box"
}

# hidden_due NAME SHORT: a task falls due while the window is hidden to the
# tray: no box, one notice.
hidden_due() {
  rm -f "$PROG/Events.dat" "$PROG/Events.dat.waiting"
  DEADLINE_MS=$(( $(now_ms) + LEAD * 1000 + 370 ))
  write_task "$PROG/Events.dat" "$DEADLINE_MS" "$2"
  start_norvella "$DESKTOP_TMP/stderr-$1.log"
  desktop_wait 100 tray_icon || fail "no tray icon in trayer"
  esc_hides
  [ "$(now_ms)" -lt "$DEADLINE_MS" ] ||
    fail "starting and hiding took longer than the ${LEAD} s lead (WAITING_LEAD)"
  local notices_before
  notices_before=$(grep -c "^notify .*summary=$2 " "$NOTICES")
  sleep $(( (DEADLINE_MS - $(now_ms)) / 1000 + 1 ))
  desktop_wait 30 sh -c "[ \$(grep -c '^notify .*summary=$2 ' '$NOTICES') -gt $notices_before ]" ||
    fail "no desktop notice for \"$2\": $(cat "$NOTICES")"
  local notice
  notice=$(grep "^notify .*summary=$2 " "$NOTICES" | tail -n1)
  echo "notice: $notice"
  # The service reads markup: the long text's markup characters come escaped.
  case "$notice" in
    *"body=$(box_text "$DEADLINE_MS" "" | sed 's/\\r$//')\\nBring the &lt;blue&gt; card &amp; pen\\nRoom 4 "*) ;;
    *) fail "the notice's body is not the deadline and the first lines: $notice" ;;
  esac
  case "$notice" in *"actions=default,"*) ;; *) fail "the notice has no default action: $notice" ;; esac
  warning_box >/dev/null && fail "a box came while the window was hidden"
  [ "$(alerts_logged)" -eq 0 ] || fail "a box was shown while the window was hidden"
  running "$PID" || fail "the program ended"
}

# shown_once_after_restart NAME SHORT: the reminder waited across the end of
# the program; the next start shows its box, once, with the right text.
shown_once_after_restart() {
  local waiting list
  waiting=$("$TASKS_TOOL" waiting "$PROG/Events.dat") || fail "waiting reminders unreadable: $waiting"
  echo "$waiting" | grep -q "\"short\":\"$2\"" || fail "the reminder was not kept: $waiting"
  list=$("$TASKS_TOOL" list "$PROG/Events.dat") || fail "norvella-tasks could not read Events.dat"
  echo "$list" | grep -q '"alertPending":true' && fail "the task's alert is still pending: $list"
  start_norvella "$DESKTOP_TMP/stderr-$1.log"
  desktop_wait 50 warning_box || fail "no box after the restart"
  local got want
  want=$(box_text "$DEADLINE_MS" "$2")
  desktop_wait 20 grep -q "norvella: alert: " "$LOG" || fail "no alert text logged"
  got=$(grep "norvella: alert: " "$LOG" | head -n1 | sed 's/^norvella: alert: //')
  [ "$got" = "$want" ] || fail "box text \"$got\", expected \"$want\""
  ok_box
  sleep 1.5
  [ "$(alerts_logged)" -eq 1 ] || fail "the box came $(alerts_logged) times"
  [ -e "$PROG/Events.dat.waiting" ] && fail "the waiting reminders file is still there after the box"
  tray_exit "$PID" || fail "tray Exit did not end the program"
  wait "$PID"
}

step "due while hidden, ended from the tray, shown at the next start"
hidden_due exit "Call the dentist"
tray_exit "$PID" || fail "tray Exit did not end the program"
wait "$PID"
code=$?
[ $code -eq 0 ] || fail "exit code $code after tray Exit"
shown_once_after_restart exit-again "Call the dentist"

step "due while hidden, ended by SIGTERM, shown at the next start"
hidden_due term "Renew the passport"
kill -TERM "$PID"
expect_saved_end "$PID" "SIGTERM"
shown_once_after_restart term-again "Renew the passport"

step "the notice's default action brings the window back with its box"
hidden_due notice "Water the plants"
"$NOTIFYD" invoke || fail "the service found no notice to click"
desktop_wait 50 visible_main || fail "the notice did not bring the window back"
desktop_wait 50 warning_box || fail "no box with the window back"
got=$(grep "norvella: alert: " "$LOG" | head -n1 | sed 's/^norvella: alert: //')
[ "$got" = "$(box_text "$DEADLINE_MS" "Water the plants")" ] || fail "box text \"$got\""
ok_box
[ -e "$PROG/Events.dat.waiting" ] && fail "the waiting reminders file is still there after the box"
tray_exit "$PID" || fail "tray Exit did not end the program"
wait "$PID"

echo "PASS"
