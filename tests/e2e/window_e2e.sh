#!/usr/bin/env bash
# End to end on a real X server: the window's place under openbox. Maximising
# by a double-click on the title bar and restoring the same way brings the
# window back where it was, every time; a move that ends near the left edge
# docks the window there.
#
# Usage: window_e2e.sh <path to norvella>
# Exit 77 (skipped) only when no X server can be started.
set -uo pipefail
NORVELLA=$1
CYCLES=${CYCLES:-6}
. "$(dirname "$0")/desktop.sh"
. "$(dirname "$0")/norvella_e2e.sh"

e2e_desktop
start_norvella

maximised() { xprop -id "$WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
# Double-click on the title bar, a little left of the middle of the window.
title_double_click() {
  local x y
  x=$(xwininfo -id "$WIN" | awk '/Absolute upper-left X/ { print $4 }')
  y=$(xwininfo -id "$WIN" | awk '/Absolute upper-left Y/ { print $4 }')
  xdotool mousemove $((x + 50)) $((y - 8)) click --repeat 2 --delay 60 1
}
# Waits until the frame has kept one place for half a second.
settled_frame() {
  local last="" now n
  for ((n = 0; n < 40; n++)); do
    now=$(frame_place "$WIN")
    [ "$now" = "$last" ] && { echo "$now"; return 0; }
    last=$now
    sleep 0.5
  done
  echo "$now"
}

step "the window is placed away from the edges"
xdotool windowmove --sync "$WIN" 300 200 >/dev/null 2>&1 || xdotool windowmove "$WIN" 300 200
BEFORE=$(settled_frame)
echo "frame at $BEFORE"

step "maximise and restore $CYCLES times by the title bar"
for ((i = 1; i <= CYCLES; i++)); do
  title_double_click
  desktop_wait 50 maximised || fail "cycle $i: the double-click did not maximise the window"
  sleep 0.3
  title_double_click
  desktop_wait 50 not maximised || fail "cycle $i: the double-click did not restore the window"
  AFTER=$(settled_frame)
  [ "$AFTER" = "$BEFORE" ] || fail "cycle $i: restored to $AFTER instead of $BEFORE"
done

step "a move that ends 6 pixels from the left edge docks the window there"
xdotool windowmove "$WIN" 6 300
at_left() { frame_place "$WIN" | grep -q '^0,'; }
desktop_wait 30 at_left || fail "the window stayed at $(frame_place "$WIN")"
close_saves
echo "PASS"
