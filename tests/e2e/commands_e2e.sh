#!/usr/bin/env bash
# End to end on a real X server: the task commands from the keyboard alone.
# Insert opens the editor; the deadline is typed a couple of minutes ahead,
# then the short text, and Enter adds the task: norvella-tasks finds it in
# "Events.dat" at once. Enter edits it (the file follows), the Menu key and
# Shift+F10 open the context menu over it, Delete asks and removes it (the
# file is empty again).
#
# Usage: commands_e2e.sh <path to norvella>   (norvella-tasks beside it)
# Exit 77 (skipped) only when no X server can be started.
set -uo pipefail
NORVELLA=$1
. "$(dirname "$0")/desktop.sh"
. "$(dirname "$0")/norvella_e2e.sh"

need_tasks_tool
need python3 "to read norvella-tasks' output"

e2e_desktop
export NORVELLA_LOG_MENUS=1 NORVELLA_LOG_BOXES=1
# The tasks in the file as "short|deadline" lines (deadline to the minute).
tasks() {
  "$TASKS_TOOL" list "$PROG/Events.dat" | python3 -c '
import json, sys
for t in json.load(sys.stdin)["tasks"]:
    print(t["short"] + "|" + (t["deadline"] or "")[:16])'
}
# open_editor KEY CAPTION: KEY on the main window opens the editor; EDITOR,
# in front.
open_editor() {
  activate "$WIN"
  xdotool key --clearmodifiers "$1"
  desktop_wait 50 window "$2" || fail "$1 did not open the editor"
  EDITOR=$(window "$2" | head -n1)
  activate "$EDITOR"
}

step "start with no tasks"
# Dates typed as a British user types them: day, month, year; hours, minutes.
start_norvella LC_ALL=en_GB.UTF-8
sleep 0.5

step "Insert opens the editor; the deadline typed, the short text, Enter"
open_editor Insert 'Norvella : Add new task'
AT=$(date -d '+2 minutes' +%s)
# The focus starts in the deadline's date picker, then its time picker, then
# the short text. A picker moves on to its next field once one is full.
xdotool type --delay 40 "$(date -d "@$AT" +%d%m%Y)"
xdotool key --clearmodifiers Tab
xdotool type --delay 40 "$(date -d "@$AT" +%H%M)"
xdotool key --clearmodifiers Tab
xdotool type --delay 40 "Water the plants"
xdotool key --clearmodifiers Return
desktop_wait 50 not window 'Norvella : Add new task' || fail "Enter did not close the editor"
expected="Water the plants|$(date -d "@$AT" '+%Y-%m-%d %H:%M')"
[ "$(tasks)" = "$expected" ] || fail "the file holds \"$(tasks)\", not \"$expected\""

step "Enter edits the task; the file follows at once"
open_editor Return 'Norvella : Edit selected task'
xdotool key --clearmodifiers Tab Tab ctrl+a
xdotool type --delay 40 "Water the garden"
xdotool key --clearmodifiers Return
desktop_wait 50 not window 'Norvella : Edit selected task' || fail "Enter did not close the editor"
[ "$(tasks)" = "Water the garden|${expected#*|}" ] || fail "after the edit the file holds \"$(tasks)\""

step "the Menu key and Shift+F10 open the context menu over the task"
for keys in Menu shift+F10; do
  activate "$WIN"
  xdotool key --clearmodifiers "$keys"
  desktop_wait 30 logged "menu: : Add task | Remove task | Edit task | Change font" ||
    fail "$keys did not open the context menu: $(grep 'menu:' "$DESKTOP_TMP/stderr.log")"
  logged "Remove task (off)" && fail "$keys opened the menu without the task's items"
  xdotool key Escape
  sleep 0.3
  : >"$DESKTOP_TMP/stderr.log"
done

step "Delete asks; Yes removes the task and the file is empty"
activate "$WIN"
xdotool key --clearmodifiers Delete
desktop_wait 50 window 'Are you sure\?' || fail "Delete did not ask"
activate "$(window 'Are you sure\?' | head -n1)"
xdotool key --clearmodifiers Return
desktop_wait 50 not window 'Are you sure\?' || fail "the question stayed"
[ -z "$(tasks)" ] || fail "after the removal the file holds \"$(tasks)\""
running "$PID" || fail "the program ended"

step "tray-less end: SIGTERM saves and ends"
kill -TERM "$PID"
expect_saved_end "$PID" "SIGTERM"
echo "PASS"
