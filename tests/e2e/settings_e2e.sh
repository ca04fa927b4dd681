#!/usr/bin/env bash
# End to end on a real X server: the settings file and the language file as
# the real program reads them. A "to-do.ini" with AutoHide and the window
# saved at the left edge: the window starts docked there, slides off when the
# pointer leaves it and comes back from the 4-pixel strip. A German
# "language.lng": the menus opened with the keyboard through the file's
# mnemonics show its texts (the program writes each menu as it opens to
# standard error with NORVELLA_LOG_MENUS), the options dialog has its caption.
# The settings are written back at tray Exit; with autostart on, the desktop's
# autostart entry names the program.
#
# Usage: settings_e2e.sh <path to norvella>
# Exit 77 (skipped) only when no X server can be started.
set -uo pipefail
NORVELLA=$1
. "$(dirname "$0")/desktop.sh"
. "$(dirname "$0")/norvella_e2e.sh"

e2e_desktop

cat >"$PROG/to-do.ini" <<'INI'
[Main]
SavePosSize=1
Autostart=1
AutoHide=1
[Window]
X=0
Y=120
Width=219
Height=379
INI
cat >"$PROG/language.lng" <<'LNG'
[Main menu]
ActionsMnu=&Aktionen
AddMnu=Aufgabe &hinzufügen
ChFontMnu=&Schrift ändern
CustomizeMnu=&Anpassen
ExitMnu=&Beenden
HlpMnu=H&ilfe
FHlpMnu=F1 &Hilfe
AboutMnu=Ü&ber
[Tray menu]
ShowTrMnu=Zeigen
Hide=Verbergen
ExitTrMnu=Beenden
LNG

# The outer left edge of the window, its frame included.
frame_left() {
  local x ext
  x=$(xwininfo -id "$WIN" | awk '/Absolute upper-left X/ { print $4 }')
  ext=$(xprop -id "$WIN" _NET_FRAME_EXTENTS | sed -n 's/.*= *\([0-9]*\).*/\1/p')
  echo $((x - ${ext:-0}))
}
# A window of the program 4 pixels wide at the left edge: the strip.
strip_shown() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^norvella$' 2>/dev/null); do
    xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } / Width:/ { w = $2 }
      END { exit !(x == 0 && w == 4) }' && return 0
  done
  return 1
}

step "start with AutoHide and the window saved at the left edge"
start_norvella NORVELLA_LOG_MENUS=1
sleep 0.5
left=$(frame_left)
[ "$left" = 0 ] || fail "the window starts at x = $left, not docked at the left edge"

step "the autostart entry names the program"
ENTRY=$XDG_CONFIG_HOME/autostart/norvella.desktop
[ -f "$ENTRY" ] || fail "no autostart entry with Autostart=1"
grep -qF "Exec=$PROG/norvella" "$ENTRY" || fail "the autostart entry reads: $(grep Exec "$ENTRY")"

step "the pointer leaves: the window slides off and leaves a strip"
xdotool mousemove 100 300
sleep 0.5
xdotool mousemove 700 500
desktop_wait 50 not visible_main || fail "the window did not slide off"
desktop_wait 20 strip_shown || fail "no 4-pixel strip at the left edge"
running "$PID" || fail "the program ended"

step "the pointer enters the strip: the window comes back"
xdotool mousemove 1 300
desktop_wait 50 visible_main || fail "the window did not come back from the strip"
at_left_edge() { [ "$(frame_left)" = 0 ]; }
desktop_wait 30 at_left_edge || fail "the window came back at x = $(frame_left)"
strip_shown && fail "the strip stayed"

step "the main menu opens with the language file's mnemonics and shows its texts"
xdotool mousemove 100 300
activate "$WIN"
xdotool key --clearmodifiers alt+a
desktop_wait 30 menu_logged "&Aktionen: Aufgabe &hinzufügen" ||
  fail "Alt+A did not open \"&Aktionen\" with its texts: $(grep 'menu:' "$DESKTOP_TMP/stderr.log")"
menu_logged "&Aktionen: Aufgabe &hinzufügen | &Schrift ändern | &Anpassen | - | &Beenden" ||
  fail "the actions menu reads: $(grep 'menu: &Aktionen' "$DESKTOP_TMP/stderr.log")"
# Esc closes the menu (a second one would hide the window to the tray).
xdotool key Escape
sleep 0.3
xdotool key --clearmodifiers alt+i
desktop_wait 30 menu_logged "H&ilfe: F1 &Hilfe | - | Ü&ber" ||
  fail "Alt+I did not open \"H&ilfe\" with its texts: $(grep 'menu:' "$DESKTOP_TMP/stderr.log")"
xdotool key Escape
sleep 0.3

step "the options dialog opens from the keyboard with the file's caption"
xdotool key --clearmodifiers alt+a
sleep 0.5
xdotool key a
options() { xdotool search --onlyvisible --name '^Norvella: Anpassen$'; }
desktop_wait 50 options || fail "Alt+A, A did not open \"Norvella: Anpassen\""
xdotool key Escape
desktop_wait 50 not options || fail "Esc did not close the options dialog"

step "the tray menu shows the file's texts; its Exit writes the settings"
desktop_wait 100 tray_icon || fail "no tray icon in trayer"
xdotool mousemove --window "$(tray_icon)" 10 10 click 3
desktop_wait 30 menu_logged ": Zeigen | Verbergen | - | Beenden" ||
  fail "the tray menu reads: $(grep 'menu:' "$DESKTOP_TMP/stderr.log")"
xdotool key Up Return
expect_saved_end "$PID" "tray Exit"
grep -q '^AutoHide=1' "$PROG/to-do.ini" || fail "to-do.ini lost AutoHide: $(cat "$PROG/to-do.ini")"
# The pointer went to the tray: the window had slid off, and its slid-out
# Left is what is stored.
grep -q '^X=-215' "$PROG/to-do.ini" || fail "to-do.ini holds $(grep '^X=' "$PROG/to-do.ini")"

step "the next start puts the window back at the edge"
start_norvella NORVELLA_LOG_MENUS=1
desktop_wait 30 at_left_edge || fail "the window starts at x = $(frame_left)"
kill -TERM "$PID"
expect_saved_end "$PID" "SIGTERM"

echo "PASS"
