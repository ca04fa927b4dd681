#!/usr/bin/env bash
# End to end on a real X server without a notification area: hiding must
# never strand the window. Esc minimises it (the taskbar entry stays),
# activating it brings it back, closing it ends the program and saves.
#
# F1 is checked here too: it hands "help.html" from the program's directory
# to the desktop's opener (a stand-in xdg-open that records its argument).
#
# Usage: notray_e2e.sh <path to norvella>
# Exit 77 (skipped) only when no X server can be started.
set -uo pipefail
NORVELLA=$1
. "$(dirname "$0")/desktop.sh"
. "$(dirname "$0")/norvella_e2e.sh"

e2e_desktop --no-tray

mkdir -p "$DESKTOP_TMP/bin"
cat >"$DESKTOP_TMP/bin/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$1" >>"$DESKTOP_TMP/opened"
OPENER
chmod +x "$DESKTOP_TMP/bin/xdg-open"
export PATH="$DESKTOP_TMP/bin:$PATH"

step "start without a tray"
start_norvella
sleep 0.5

step "F1 opens the help page with the desktop's opener"
activate "$WIN"
xdotool key --clearmodifiers F1
desktop_wait 50 test -s "$DESKTOP_TMP/opened" || fail "F1 opened nothing"
grep -q "$PROG/help.html" "$DESKTOP_TMP/opened" || fail "F1 opened $(cat "$DESKTOP_TMP/opened")"

step "Esc minimises the window instead of hiding it"
activate "$WIN"
xdotool key --clearmodifiers Escape
desktop_wait 50 iconic || fail "Esc did not minimise the window"
running "$PID" || fail "the program ended on Esc"

step "activating it from the taskbar brings it back"
xdotool windowactivate --sync "$WIN" >/dev/null 2>&1
desktop_wait 50 not iconic || fail "the window stayed minimised"
desktop_wait 50 visible_main || fail "the window is not visible"

step "closing the window ends the program and saves"
close_saves
echo "PASS"
