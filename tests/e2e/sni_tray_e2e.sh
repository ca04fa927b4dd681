#!/usr/bin/env bash
# End to end on a real X server with a StatusNotifierItem host instead of an
# XEmbed tray: the tests' own watcher and host (sni_host) on a private session
# bus, as a panel such as lxqt-panel or Plasma would be. The icon registers;
# one Activate shows the hidden window and the next one hides it; a quick
# double Activate counts once; the host's ContextMenu opens the tray menu at
# the pointer; "Exit" in the exported menu ends the program and saves.
#
# Usage: sni_tray_e2e.sh <path to norvella> <path to sni_host>
# Exit 77 (skipped) only when no X server can be started.
set -uo pipefail
. "$(dirname "$0")/desktop.sh"
. "$(dirname "$0")/norvella_e2e.sh"
e2e_private_bus "$@"
NORVELLA=$1
SNI_HOST=$2

e2e_desktop --no-tray

step "a StatusNotifierItem watcher and host on the session bus"
desktop_spawn "$SNI_HOST" watch "$DESKTOP_TMP/items"
desktop_wait 50 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.GetNameOwner string:org.kde.StatusNotifierWatcher ||
  fail "the watcher did not come up"

step "the program registers its icon"
start_norvella
desktop_wait 50 test -s "$DESKTOP_TMP/items" || fail "the icon did not register with the watcher"
ITEM=$(head -n1 "$DESKTOP_TMP/items")
echo "item $ITEM"
item() { "$SNI_HOST" "$1" "$ITEM" "${@:2}" || fail "sni_host $*"; }

step "Esc hides the window to the tray"
esc_hides

step "one Activate shows it"
item activate 1
desktop_wait 30 visible_main || fail "one Activate did not show the window"

step "the next Activate, a while later, hides it"
sleep 1
item activate 1
desktop_wait 30 not visible_main || fail "one Activate did not hide the window"

step "a double-click (two quick Activates) counts once"
sleep 1
item activate 2 80
sleep 0.5
visible_main >/dev/null || fail "the second Activate of the double-click hid the window again"
sleep 1
item activate 2 80
sleep 0.5
visible_main >/dev/null && fail "a double-click on \"Hide\" left the window shown"

step "the host's ContextMenu opens the tray menu at the pointer"
xdotool mousemove 1100 40
item context 1100 40
menu_window() {
  local id geometry
  for id in $(xdotool search --onlyvisible --classname '^norvella$' 2>/dev/null); do
    geometry=$(xwininfo -id "$id" 2>/dev/null)
    # The menu: a small window at the pointer, not the main window.
    echo "$geometry" | grep -q '"Norvella 1.1"' && continue
    echo "$geometry" | grep -q 'Absolute upper-left X: *1100$' || continue
    echo "$geometry" | grep -q 'Absolute upper-left Y: *40$' || continue
    echo "$id"
    return 0
  done
  return 1
}
desktop_wait 30 menu_window || fail "no menu window appeared at the pointer"
xdotool key Escape
desktop_wait 30 not menu_window || fail "Esc did not close the menu"
running "$PID" || fail "the program ended with the menu"

step "Exit in the exported menu ends the program and saves"
rm -f "$PROG/Events.dat"
item click Exit
expect_saved_end "$PID" "the exported menu's Exit"
echo "PASS"
