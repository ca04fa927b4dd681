#!/usr/bin/env bash
# Takes the README's screenshots of the real program: builds it, starts it on
# a throw-away X desktop (Xvfb, openbox, trayer; tests/e2e/desktop.sh) with a
# small sample task list (an overdue task, running ones, weekly ones) and,
# driving it as a user does, saves PNGs of the main window, its context menu,
# the editor with a weekly task, the options dialog and the About box.
#
# Usage: scripts/screenshots.sh [OUTPUT_DIR]   (default: docs/screenshots)
# Run it again whenever the look changes. The times shown are those of the
# moment it runs.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/docs/screenshots}
"$top/scripts/deps.sh" screenshots
build_log=$(mktemp)
"$top/scripts/build.sh" >"$build_log" 2>&1 || { cat "$build_log" >&2; exit 1; }
rm -f "$build_log"
NORVELLA=$top/build/bin/norvella

. "$top/tests/e2e/desktop.sh"
. "$top/tests/e2e/norvella_e2e.sh"

e2e_desktop "$top/resources/help.html"
mkdir -p "$out"

# ---- the sample task list
now=$(date +%s)
# next_on DAYS HH:MM: the first moment after now at HH:MM on one of DAYS
# (weekday numbers, 0 Sunday); prev_on DAYS HH:MM: the last one before now.
next_on() {
  local k t
  for ((k = 0; k <= 7; k++)); do
    t=$(date -d "$(date +%F) +$k day $2" +%s)
    [[ $t -gt $now && " $1 " == *" $(date -d "@$t" +%w) "* ]] && { echo "$t"; return; }
  done
}
prev_on() {
  local k t
  for ((k = 0; k <= 7; k++)); do
    t=$(date -d "$(date +%F) -$k day $2" +%s)
    [[ $t -lt $now && " $1 " == *" $(date -d "@$t" +%w) "* ]] && { echo "$t"; return; }
  done
}
# One line per task: deadline, start, weekdays (once or Sunday-first flags),
# alert pending, short text, long text. Written in deadline order, the order
# the list keeps.
{
  echo "$((now - 26 * 3600 - 900))|$((now - 5 * 86400))|once|0|Pay the electricity bill|Invoice 2024-117"
  echo "$((now + 2 * 3600 + 1800))|$((now - 6 * 3600))|once|1|Call the plumber|The kitchen tap drips"
  echo "$(next_on "1 3 5" 09:30)|$(prev_on "1 3 5" 09:30)|0101010|1|Team stand-up|Room 4.12|Notes from Friday"
  echo "$(next_on "2 6" 18:00)|$(prev_on "2 6" 18:00)|0010001|1|Water the plants|Balcony first"
  echo "$((now + 3 * 86400 + 7200))|$((now - 86400))|once|1|Dentist appointment|Dr. Hale, 2nd floor"
  echo "$((now + 12 * 86400))|$((now - 20 * 86400))|once|1|Quarterly report|Figures from accounting"
} | sort -n -t'|' -k1,1 >"$DESKTOP_TMP/tasks"
while IFS='|' read -r deadline start days alert short long1 long2; do
  add_task "$PROG/Events.dat" "$start" "$deadline" "$days" "$alert" "$short" \
    "$long1${long2:+|$long2}" || fail "could not write the sample task list"
done <"$DESKTOP_TMP/tasks"
# The row of the weekly task the editor shows (0 is the first).
weekly_row=$(($(grep -n '|Team stand-up|' "$DESKTOP_TMP/tasks" | cut -d: -f1) - 1))

# ---- helpers
# frame WINDOW: "left top right bottom" of the window with its frame (the
# extents the window manager announces; none for a menu).
frame() {
  local ext x y w h
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)
  set -- "$1" ${ext:-0 0 0 0}
  read -r x y w h < <(xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    / Width:/ { w = $2 } / Height:/ { h = $2 } END { print x, y, w, h }')
  echo "$((x - $2)) $((y - $4)) $((x + w + $3)) $((y + h + $5))"
}
# The program's visible windows other than the main window and the tray icon:
# its open menus.
menus() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^norvella$' 2>/dev/null); do
    [ "$id" = "$WIN" ] || [ "$id" = "${ICON:-}" ] || echo "$id"
  done
}
# shot NAME WINDOW...: the screen cropped to the windows (frames included),
# saved as NAME.png; what lies around several windows is transparent.
shot() {
  local name=$1 l=100000 t=100000 r=0 b=0 id fl ft fr fb
  local -a rects=()
  shift
  xdotool mousemove 1270 1010   # no pointer hovering over an item
  sleep 0.6
  for id in "$@"; do
    read -r fl ft fr fb < <(frame "$id")
    rects+=("$fl $ft $fr $fb")
    ((fl < l)) && l=$fl
    ((ft < t)) && t=$ft
    ((fr > r)) && r=$fr
    ((fb > b)) && b=$fb
  done
  ((l < 0)) && l=0
  ((t < 0)) && t=0
  import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$DESKTOP_TMP/shot.png" ||
    fail "import failed for $name"
  local draw=()
  for rect in "${rects[@]}"; do
    read -r fl ft fr fb <<<"$rect"
    draw+=(-draw "rectangle $((fl - l)),$((ft - t)) $((fr - l - 1)),$((fb - t - 1))")
  done
  convert "$DESKTOP_TMP/shot.png" \( -size "$((r - l))x$((b - t))" xc:black -fill white \
    "${draw[@]}" \) -alpha off -compose CopyOpacity -composite -strip "$out/$name.png" ||
    fail "convert failed for $name"
  optipng -quiet -o5 "$out/$name.png" || fail "optipng failed for $name"
  echo "$out/$name.png: $((r - l)) x $((b - t)), $(stat -c %s "$out/$name.png") bytes"
}
# shot_dialog NAME CAPTION CLOSE_KEY: once the dialog CAPTION has opened,
# saves its shot as NAME and closes it with CLOSE_KEY.
shot_dialog() {
  local id
  desktop_wait 50 window "$2" || fail "\"$2\" did not open"
  id=$(window "$2" | head -n1)
  shot "$1" "$id"
  activate "$id"
  xdotool key "$3"
  desktop_wait 50 not window "$2" || fail "$3 did not close \"$2\""
}
# open_main_menu INDEX: clicks the main menu's INDEX-th title (0: "Action's").
open_main_menu() {
  local x y
  read -r x y < <(xwininfo -id "$WIN" | awk '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }')
  : >"$DESKTOP_TMP/stderr.log"
  xdotool mousemove "$((x + 20 + 50 * $1))" "$((y + 10))" click 1
}

# ---- the program
step "start with the sample tasks"
start_norvella NORVELLA_LOG_MENUS=1 LC_ALL=C.UTF-8
desktop_wait 100 tray_icon && ICON=$(tray_icon)
activate "$WIN"
sleep 1.5

step "the main window, the weekly task chosen with the keyboard"
xdotool key --clearmodifiers Home
for ((i = 0; i < weekly_row; i++)); do xdotool key --clearmodifiers Down; done
shot main-window "$WIN"

step "its context menu (the Menu key)"
activate "$WIN"
: >"$DESKTOP_TMP/stderr.log"
xdotool key --clearmodifiers Menu
desktop_wait 30 menu_logged ": Add task" || fail "the Menu key opened no context menu"
shot context-menu "$WIN" $(menus)
xdotool key Escape
sleep 0.3

step "the editor with the weekly task (Enter)"
activate "$WIN"
xdotool key --clearmodifiers Return
shot_dialog editor 'Norvella : Edit selected task' Escape

step "the options dialog (Action's > Customize)"
activate "$WIN"
open_main_menu 0
desktop_wait 30 menu_logged "Action's: Add task | Change font | Customize" || fail "no Action's menu"
xdotool key --clearmodifiers Down Down Down Return
shot_dialog options 'Norvella: Customize' Escape

step "the About box (Help > About)"
activate "$WIN"
open_main_menu 1
desktop_wait 30 menu_logged "Help: F1 Help" || fail "no Help menu"
xdotool key --clearmodifiers Up Return
shot_dialog about 'Quorvane : About' Return

step "end"
kill -TERM "$PID"
expect_saved_end "$PID" "SIGTERM"
echo "screenshots in $out"
