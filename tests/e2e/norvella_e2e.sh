# Helpers shared by the end-to-end scripts that drive the real program on the
# desktop of desktop.sh. Source after desktop.sh.

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# e2e_private_bus "$@": runs the calling script again on a private session
# bus of its own (dbus-run-session), whatever the caller's is. Call it before
# anything else; it returns only on the private bus.
e2e_private_bus() {
  [ -n "${NORVELLA_PRIVATE_BUS:-}" ] && return 0
  command -v dbus-run-session >/dev/null ||
    { echo "FAIL: dbus-run-session is not installed (scripts/deps.sh test installs it)" >&2; exit 1; }
  NORVELLA_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
}

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  [ -n "${DESKTOP_TMP:-}" ] && [ -f "$DESKTOP_TMP/stderr.log" ] &&
    sed 's/^/[norvella] /' "$DESKTOP_TMP/stderr.log" >&2
  exit 1
}
step() { printf -- '-- %s\n' "$*"; }

# need COMMAND WHY: fails unless COMMAND is installed.
need() { command -v "$1" >/dev/null || fail "$1 is needed $2"; }
# need_tasks_tool: TASKS_TOOL, the norvella-tasks beside $NORVELLA.
need_tasks_tool() {
  TASKS_TOOL=$(dirname "$NORVELLA")/norvella-tasks
  [ -x "$TASKS_TOOL" ] || fail "norvella-tasks not found beside $NORVELLA"
}

# e2e_desktop [--no-tray] [HELP]: the desktop of desktop.sh (or the end of
# the script with its code: 77 when no X server can be started) and a program
# directory with $NORVELLA.
e2e_desktop() {
  local tray=()
  [ "${1:-}" = --no-tray ] && { tray=(--no-tray); shift; }
  desktop_start "${tray[@]}" || exit $?
  e2e_program_dir "$NORVELLA" "$@"
}

# e2e_program_dir NORVELLA [HELP]: a fresh program directory $PROG holding a
# copy of the program (and the help page), a private runtime directory, and
# the real desktop instead of the tests' offscreen platform.
e2e_program_dir() {
  PROG=$DESKTOP_TMP/prog
  mkdir -p "$PROG"
  cp "$1" "$PROG/norvella"
  [ -n "${2:-}" ] && [ -f "$2" ] && cp "$2" "$PROG/help.html"
  export XDG_RUNTIME_DIR=$DESKTOP_TMP/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  # The desktop's autostart entry and anything else the program keeps for
  # the user stay in the test's own home.
  export HOME=$DESKTOP_TMP/home XDG_CONFIG_HOME=$DESKTOP_TMP/home/.config \
    XDG_DATA_HOME=$DESKTOP_TMP/home/.local/share
  mkdir -p "$HOME"
  unset QT_QPA_PLATFORM
}

# start_norvella [VAR=VALUE]... [LOG [TENTHS]]: starts $PROG/norvella with
# the variables given and its standard error appended to LOG (by default
# $DESKTOP_TMP/stderr.log; fail shows either), and waits up to TENTHS tenths
# of a second (by default 150) for its window. Sets PID, WIN and LOG.
start_norvella() {
  local vars=()
  while [[ ${1:-} =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
    vars+=("$1")
    shift
  done
  LOG=${1:-$DESKTOP_TMP/stderr.log}
  rm -f "$DESKTOP_TMP/stderr.log"
  : >"$LOG"
  [ -e "$DESKTOP_TMP/stderr.log" ] || ln -s "$LOG" "$DESKTOP_TMP/stderr.log"
  # Appended to, so that a test may empty it while the program runs.
  desktop_spawn env "${vars[@]}" sh -c 'exec "$0" 2>>"$1"' "$PROG/norvella" "$LOG"
  PID=$DESKTOP_LAST_PID
  desktop_wait "${2:-150}" visible_main || fail "no window \"Norvella 1.1\" appeared"
  WIN=$(visible_main | head -n1)
}
# logged TEXT: the program has written TEXT to LOG; menu_logged TEXT: a menu
# it logged (NORVELLA_LOG_MENUS) reads TEXT.
logged() { grep -qF -- "$1" "$LOG"; }
menu_logged() { logged "norvella: menu: $1"; }

visible_main() { xdotool search --onlyvisible --name '^Norvella 1\.1$'; }
# window CAPTION: the visible windows with the caption (a regular expression).
window() { xdotool search --onlyvisible --name "^$1\$"; }
warning_box() { window Warning; }
# activate WINDOW: brings the window to the front with the keyboard focus, as
# a user does before typing.
activate() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" >/dev/null 2>&1
}
# press_ok WINDOW: Return on the box.
press_ok() {
  activate "$1"
  xdotool key --clearmodifiers Return
}
# esc_hides: Esc on the main window hides it.
esc_hides() {
  activate "$WIN"
  xdotool key --clearmodifiers Escape
  desktop_wait 50 not visible_main || fail "Esc did not hide the window"
}
# close_saves: the main window's close box (Alt+F4) ends the program, which
# saves.
close_saves() {
  activate "$WIN"
  xdotool key --clearmodifiers alt+F4
  expect_saved_end "$PID" "closing"
}
iconic() { xprop -id "$WIN" WM_STATE | grep -q Iconic; }
# The tray icon: the program's small window that trayer has embedded.
tray_icon() {
  local id w
  for id in $(xdotool search --classname '^norvella$' 2>/dev/null); do
    w=$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/ { print $2 }')
    if [ "${w:-0}" -gt 4 ] && [ "${w:-0}" -le 64 ]; then echo "$id"; return 0; fi
  done
  return 1
}
# Alive and not yet a zombie waiting to be reaped.
running() { ps -o stat= -p "$1" 2>/dev/null | grep -qv '^Z'; }
not() { ! "$@"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# tray_exit PID: the tray menu's Exit (the menu is Show, Hide, separator,
# Exit) ends the program; tried again if the menu did not open.
tray_exit() {
  local icon try
  for try in 1 2 3; do
    icon=$(tray_icon) || fail "no tray icon"
    xdotool mousemove --window "$icon" 10 10 click 3
    sleep 0.7
    xdotool key Up Return
    desktop_wait 30 not running "$1" && return 0
  done
  return 1
}

# expect_saved_end PID WHAT: the program ends within 10 s after WHAT, with
# exit code 0, and has saved Events.dat.
expect_saved_end() {
  desktop_wait 100 not running "$1" || fail "$2 did not end the program"
  wait "$1"
  local code=$?
  [ $code -eq 0 ] || fail "exit code $code after $2"
  [ -f "$PROG/Events.dat" ] || fail "Events.dat was not saved after $2"
}

# frame_place WINDOW: "x,y" of the window's frame (decorations included) on
# the screen: the client's place less the frame extents the window manager
# announces.
frame_place() {
  local ext x y
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)
  set -- "$1" ${ext:-0 0 0 0}
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ { print $4 }')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ { print $4 }')
  echo "$((x - $2)),$((y - $4))"
}

# write_tasks FILE COUNT FIRST_DEADLINE_EPOCH STEP_SECONDS SHORT_TEXT
# Once-only tasks started a day before their deadlines with an alert pending;
# deadline k is FIRST + k * STEP.
write_tasks() {
  perl -I"$E2E_DIR" -MTaskFile -e '
    my ($file, $count, $first, $step, $text) = @ARGV;
    open(my $f, ">:raw", $file) or die "$file: $!";
    for my $k (0 .. $count - 1) {
      my $d = $first + $k * $step;
      my $s = $count > 1 ? "$text $k" : $text;
      print $f task_record($d, $d - 86400, $s, ["long text"], 1, [(0) x 7], 1);
    }
    close $f or die;
  ' "$@"
}

# add_task FILE START_EPOCH DEADLINE_EPOCH WEEKDAYS ALERT SHORT_TEXT [LONG_TEXT]
# Appends one task to FILE. WEEKDAYS is "once" or seven 0/1 flags, Sunday
# first ("0101010": Monday, Wednesday, Friday); ALERT is 1 while its reminder
# is still to come. LONG_TEXT's lines are separated by "|".
add_task() {
  perl -I"$E2E_DIR" -MTaskFile -e '
    my ($file, $start, $deadline, $days, $alert, $short, $long) = @ARGV;
    my $once = $days eq "once" ? 1 : 0;
    my @flags = $once ? (0) x 7 : split //, $days;
    die "WEEKDAYS: once or seven 0/1 flags\n" unless @flags == 7;
    my @lines = defined $long && length $long ? split /\|/, $long : ();
    open(my $f, ">>:raw", $file) or die "$file: $!";
    print $f task_record($deadline, $start, $short, \@lines, $once, \@flags, $alert);
    close $f or die;
  ' "$@"
}
