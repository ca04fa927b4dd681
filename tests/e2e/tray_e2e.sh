#!/usr/bin/env bash
# End to end on a real X server: the real program under openbox with a tray
# (trayer), driven by xdotool. Finds the window "Norvella 1.1" and its tray
# icon, hides the window with Esc, shows it with a tray double-click where it
# was hidden, ends it from the tray menu and finds "Events.dat" saved. Then a
# second start from the same directory, SIGTERM, and a desktop without a tray.
#
# Usage: tray_e2e.sh <path to norvella> [<path to help.html>]
# Exit 77 (skipped) only when no X server can be started.
set -uo pipefail
NORVELLA=$1
HELP=${2:-$(dirname "$1")/help.html}
. "$(dirname "$0")/desktop.sh"
. "$(dirname "$0")/norvella_e2e.sh"

e2e_desktop "$HELP"

start_timed() {
  local t0
  t0=$(now_ms)
  start_norvella
  echo "start-up to window shown: $(( $(now_ms) - t0 )) ms"
}

# ---- tray: Esc, double-click, tray menu Exit
step "start with a tray"
start_timed
ICON=""
desktop_wait 100 tray_icon || fail "no tray icon in trayer"
ICON=$(tray_icon)
echo "window $WIN, tray icon $ICON"
sleep 1
echo "idle memory: $(awk '/VmRSS/ { print $2, $3 }' /proc/$PID/status)"

step "Esc hides the window to the tray"
activate "$WIN"
HIDDEN_AT=$(frame_place "$WIN")
xdotool key --clearmodifiers Escape
desktop_wait 50 not visible_main || fail "Esc did not hide the window"
running "$PID" || fail "the program ended on Esc"

step "a tray double-click shows it again"
xdotool mousemove --window "$ICON" 10 10
sleep 0.3
xdotool click --repeat 2 --delay 80 1
desktop_wait 50 visible_main || fail "the tray double-click did not show the window"
back_in_place() { [ "$(frame_place "$WIN")" = "$HIDDEN_AT" ]; }
desktop_wait 20 back_in_place || fail "shown at $(frame_place "$WIN") instead of $HIDDEN_AT"

step "the minimise button hides it to the tray as well"
xdotool windowminimize "$WIN"
desktop_wait 50 not visible_main || fail "minimising did not hide the window"
xprop -id "$WIN" WM_STATE | grep -q Iconic && fail "minimised to the taskbar despite the tray"
xdotool mousemove --window "$ICON" 10 10
sleep 0.3
xdotool click --repeat 2 --delay 80 1
desktop_wait 50 visible_main || fail "the tray double-click did not show the minimised window"

step "a single tray click leaves it alone"
sleep 1
xdotool click 1
sleep 1
visible_main >/dev/null || fail "a single click hid the window"

step "tray menu Exit ends the program"
xdotool mousemove --window "$ICON" 10 10 click 3
sleep 0.7
# The menu is "Show", "Hide", separator, "Exit": Up from no item is Exit.
xdotool key Up Return
expect_saved_end "$PID" "tray Exit"
[ -f "$PROG/to-do.ini" ] && echo "to-do.ini written"

# ---- one program per directory, and SIGTERM
step "a second start brings the first to the front and exits"
rm -f "$PROG/Events.dat"
start_timed
FIRST=$PID
esc_hides
"$PROG/norvella"
code=$?
[ $code -eq 0 ] || fail "the second start returned $code"
desktop_wait 50 visible_main || fail "the second start did not bring the window back"
[ "$(visible_main | wc -l)" -eq 1 ] || fail "two windows are open"

step "a window hidden to a tray that goes away comes back minimised"
esc_hides
desktop_stop_tray
desktop_wait 60 iconic || fail "the window stayed hidden without a tray"

step "SIGTERM saves and ends in the normal order"
kill -TERM "$FIRST"
expect_saved_end "$FIRST" "SIGTERM"

echo "PASS"
