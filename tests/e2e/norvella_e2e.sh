# Helpers shared by the end-to-end scripts that drive the real program on the
# desktop of desktop.sh. Source after desktop.sh.

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  [ -n "${DESKTOP_TMP:-}" ] && [ -f "$DESKTOP_TMP/stderr.log" ] &&
    sed 's/^/[norvella] /' "$DESKTOP_TMP/stderr.log" >&2
  exit 1
}
step() { printf -- '-- %s\n' "$*"; }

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

visible_main() { xdotool search --onlyvisible --name '^Norvella 1\.1$'; }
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
# Once-only tasks started a day ago with an alert pending; deadline k is
# FIRST + k * STEP. Dates are local wall-clock days since 1899-12-30.
write_tasks() {
  perl -MPOSIX -e '
    my ($file, $count, $first, $step, $text) = @ARGV;
    sub wall_days {
      my ($t) = @_;
      my $z = POSIX::strftime("%z", localtime($t));
      my $off = ($z =~ /^([+-])(\d\d)(\d\d)$/) ? ($1 eq "-" ? -1 : 1) * ($2 * 3600 + $3 * 60) : 0;
      return ($t + $off) / 86400 + 25569;
    }
    open(my $f, ">:raw", $file) or die "$file: $!";
    for my $k (0 .. $count - 1) {
      my $d = $first + $k * $step;
      my $s = $count > 1 ? "$text $k" : $text;
      print $f pack("d<d<l<", wall_days($d), wall_days($d - 86400), length $s), $s;
      print $f pack("l<", 1), pack("l<", 9), "long text";
      print $f pack("C13", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    }
    close $f or die;
  ' "$@"
}

# add_task FILE START_EPOCH DEADLINE_EPOCH WEEKDAYS ALERT SHORT_TEXT [LONG_TEXT]
# Appends one task to FILE. WEEKDAYS is "once" or seven 0/1 flags, Sunday
# first ("0101010": Monday, Wednesday, Friday); ALERT is 1 while its reminder
# is still to come. LONG_TEXT's lines are separated by "|".
add_task() {
  perl -MPOSIX -e '
    my ($file, $start, $deadline, $days, $alert, $short, $long) = @ARGV;
    sub wall_days {
      my ($t) = @_;
      my $z = POSIX::strftime("%z", localtime($t));
      my $off = ($z =~ /^([+-])(\d\d)(\d\d)$/) ? ($1 eq "-" ? -1 : 1) * ($2 * 3600 + $3 * 60) : 0;
      return ($t + $off) / 86400 + 25569;
    }
    my $once = $days eq "once" ? 1 : 0;
    my @flags = $once ? (0) x 7 : split //, $days;
    die "WEEKDAYS: once or seven 0/1 flags\n" unless @flags == 7;
    my @lines = defined $long && length $long ? split /\|/, $long : ();
    open(my $f, ">>:raw", $file) or die "$file: $!";
    print $f pack("d<d<l<", wall_days($deadline), wall_days($start), length $short), $short;
    print $f pack("l<", scalar @lines);
    print $f pack("l<", length $_), $_ for @lines;
    print $f pack("C13", $once, 1 - $once, @flags, 0, 0, 0, $alert);
    close $f or die;
  ' "$@"
}
