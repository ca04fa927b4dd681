#!/usr/bin/env bash
# End to end on a real X server: the window's outer size is 219 x 379 under
# whatever frame the window manager reports, also when the report comes or
# changes after the window was shown: openbox with its default decorations, a
# frame reported late (_NET_FRAME_EXTENTS set on the shown window, as window
# managers that report late do), then another openbox that draws no
# decorations.
#
# Usage: frame_e2e.sh <path to norvella>
# Exit 77 (skipped) only when no X server can be started.
set -uo pipefail
NORVELLA=$1
. "$(dirname "$0")/desktop.sh"
. "$(dirname "$0")/norvella_e2e.sh"

e2e_desktop --no-tray
write_tasks "$PROG/Events.dat" 2 $(( $(date +%s) + 86400 - 7200 )) 3600 "Task"

# "left right top bottom" of the frame the window manager reports, or nothing.
extents() { xprop -id "$WIN" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,; }
client_size() {
  xwininfo -id "$WIN" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}
# The client size that gives an outer size of 219 x 379 with the reported frame.
designed_client() {
  set -- $(extents) 0 0 0 0
  echo "$((219 - $1 - $2))x$((379 - $3 - $4))"
}
outer_is_designed() { [ "$(client_size)" = "$(designed_client)" ]; }
expect_designed() {
  desktop_wait 50 outer_is_designed ||
    fail "client $(client_size) with frame $(extents), expected $(designed_client)"
}

step "openbox's own frame"
start_norvella
desktop_wait 50 test -n "$(extents)" || fail "openbox reported no frame"
echo "frame $(extents)"
expect_designed

step "a frame reported late, long after the window was shown"
xprop -id "$WIN" -f _NET_FRAME_EXTENTS 32c -set _NET_FRAME_EXTENTS "5, 5, 30, 5"
expect_designed
echo "frame $(extents)"
running "$PID" || fail "the program ended"
close_saves

step "a window manager that draws no decorations"
sed 's|</openbox_config>|<applications><application class="*"><decor>no</decor></application></applications></openbox_config>|' \
  /etc/xdg/openbox/rc.xml >"$DESKTOP_TMP/undecorated.xml"
desktop_spawn openbox --replace --sm-disable --config-file "$DESKTOP_TMP/undecorated.xml"
sleep 1
desktop_wait 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  fail "the second window manager did not start"
rm -f "$PROG/Events.dat"
write_tasks "$PROG/Events.dat" 2 $(( $(date +%s) + 86400 - 7200 )) 3600 "Task"
start_norvella
desktop_wait 50 test -n "$(extents)" || fail "no frame reported"
echo "frame $(extents)"
expect_designed
close_saves
echo "PASS"
