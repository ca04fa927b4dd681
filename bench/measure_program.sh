#!/usr/bin/env bash
# Measures the real program on a throw-away X desktop (Xvfb, openbox and
# trayer from tests/e2e/desktop.sh) with generated task lists: start to
# window, resident memory, idle processor and how fast SIGTERM ends it.
# Prints one table of medians over a few runs.
#
#   bench/measure_program.sh [options] [path to norvella]
#
#   --quick         one run, 10 s idle (a quick look; use the default for figures)
#   --runs N        runs per size (default 3)
#   --idle S        seconds of idle measurement (default 60)
#   --settle S      seconds between the window showing and the idle measurement (default 3)
#   --sizes "..."   task counts (default "0 100 1000 10000 100000")
#   --no-zeros      leave out the damaged file of 10 MiB of zero bytes
#   --timeout S     give up on a start after S seconds (default 120)
#   --first S       the first deadline S seconds from now (default 259200, three
#                   days; 7200 gives rows that count down every second)
#
# Columns:
#   start to window   from starting the process to the window "Norvella 1.1"
#                     becoming a managed window of the window manager (the
#                     moment it is mapped); for the file of zero bytes the
#                     script answers the load warning at once, and that is
#                     included
#   resident memory   VmRSS at the end of the idle measurement
#   idle processor    the process's own processor time (utime + stime, all
#                     threads, from /proc/<pid>/stat, in clock ticks of
#                     1/CLK_TCK s) over the idle seconds, in % of one core;
#                     other load on the machine does not count, but it slows
#                     the program's own work down, so figures are noisy
#   switches/s        context switches of the main thread per second while idle:
#                     its timers, and the waits on the X server that each repaint
#                     brings (about two)
#   SIGTERM to exit   from sending SIGTERM to the process having ended
#
# Generated lists: once-only tasks (every third one weekly on Monday and
# Thursday), started a day ago, the first deadline three days ahead and one
# more every hour, an alert pending on each (as the end-to-end idle test has
# them): texts like "3 days" that change now and then, gauges that move a
# step every few minutes.
set -uo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
NORVELLA=$ROOT/build/bin/norvella
RUNS=3
IDLE=60
SETTLE=3
SIZES="0 100 1000 10000 100000"
ZEROS=1
TIMEOUT=120
FIRST=259200

while [ $# -gt 0 ]; do
  case $1 in
    --quick) RUNS=1; IDLE=10 ;;
    --runs) RUNS=$2; shift ;;
    --idle) IDLE=$2; shift ;;
    --settle) SETTLE=$2; shift ;;
    --sizes) SIZES=$2; shift ;;
    --no-zeros) ZEROS=0 ;;
    --timeout) TIMEOUT=$2; shift ;;
    --first) FIRST=$2; shift ;;
    -h|--help) sed -n '2,/^set -uo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) NORVELLA=$1 ;;
  esac
  shift
done
[ -x "$NORVELLA" ] || { echo "no program at $NORVELLA (build it first: scripts/build.sh)" >&2; exit 2; }
for need in perl stdbuf xprop; do
  command -v "$need" >/dev/null || { echo "$need is needed" >&2; exit 2; }
done

. "$ROOT/tests/e2e/desktop.sh"
desktop_start || exit $?
export XDG_RUNTIME_DIR=$DESKTOP_TMP/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
HZ=$(getconf CLK_TCK)

# The window manager's list of managed windows, each change stamped as it
# comes (xprop ends with the desktop; the reader then sees the end of file).
SPY=$DESKTOP_TMP/clients.log
mkfifo "$DESKTOP_TMP/clients.fifo"
while IFS= read -r line; do
  printf '%s %s\n' "${EPOCHREALTIME/./}" "$line"
done <"$DESKTOP_TMP/clients.fifo" >"$SPY" &
desktop_spawn stdbuf -oL xprop -spy -root _NET_CLIENT_LIST >"$DESKTOP_TMP/clients.fifo"

log() { printf '%s\n' "$*" >&2; }
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# write_tasks FILE COUNT FIRST: the generated list described above.
write_tasks() {
  perl -I"$ROOT/tests/e2e" -MTaskFile -e '
    my ($file, $count, $first) = @ARGV;
    my $now = time;
    open(my $f, ">:raw", $file) or die "$file: $!";
    for my $k (0 .. $count - 1) {
      my $w = $k % 3 == 2 ? 1 : 0;   # weekly on Monday and Thursday
      print $f task_record($now + $first + $k * 3600, $now - 86400, "Task $k",
                           ["Long text of task $k"], 1 - $w, [0, $w, 0, 0, $w, 0, 0], 1);
    }
    close $f or die;
  ' "$@"
}

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '
  { v[NR] = $1 }
  END { if (NR == 0) { print "-"; exit }
        if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

main_window() { xdotool search --onlyvisible --name '^Norvella 1\.1$' 2>/dev/null | head -n1; }
warning_box() { xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | head -n1; }
alive() { [ -e "/proc/$1" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
switches() { awk '/ctxt_switches/ { s += $2 } END { print s }' "/proc/$1/task/$1/status"; }

# One run. Prints "start_ms rss_mb idle_pct wakeups sigterm_ms" (a field the
# run could not measure is "-").
measure_once() {
  local label=$1 dir=$DESKTOP_TMP/run
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$NORVELLA" "$dir/norvella"
  if [ "$label" = zeros ]; then
    head -c $((10 * 1024 * 1024)) /dev/zero >"$dir/Events.dat"
  elif [ "$label" -gt 0 ]; then
    write_tasks "$dir/Events.dat" "$label" "$FIRST"
  fi

  local t0 pid win="" deadline
  t0=$(now_us)
  "$dir/norvella" 2>"$DESKTOP_TMP/stderr.log" &
  pid=$!
  deadline=$(( $(now_us) + TIMEOUT * 1000000 ))
  while [ "$(now_us)" -lt "$deadline" ] && alive "$pid"; do
    win=$(main_window)
    [ -n "$win" ] && break
    if [ "$label" = zeros ] && box=$(warning_box) && [ -n "$box" ]; then
      xdotool windowactivate --sync "$box" >/dev/null 2>&1 || xdotool windowfocus --sync "$box" >/dev/null 2>&1
      xdotool key --clearmodifiers Return
    fi
    sleep 0.02
  done

  local start_ms=- rss=- idle=- wakeups=- term_ms=-
  if [ -n "$win" ]; then
    local hex stamp
    hex=$(printf '0x%x' "$win")
    stamp=$(awk -v t0="$t0" -v hex="$hex" '$1 >= t0 && $0 ~ (hex "([^0-9a-f]|$)") { print $1; exit }' "$SPY")
    [ -n "$stamp" ] && start_ms=$(( (stamp - t0) / 1000 ))
    sleep "$SETTLE"
    local c0 c1 w0 w1 s0 s1
    c0=$(ticks "$pid"); w0=$(switches "$pid"); s0=$(now_us)
    sleep "$IDLE"
    c1=$(ticks "$pid"); w1=$(switches "$pid"); s1=$(now_us)
    idle=$(awk -v t=$((c1 - c0)) -v hz="$HZ" -v us=$((s1 - s0)) 'BEGIN { printf "%.3f", t / hz / (us / 1e6) * 100 }')
    wakeups=$(awk -v n=$((w1 - w0)) -v us=$((s1 - s0)) 'BEGIN { printf "%.2f", n / (us / 1e6) }')
    rss=$(awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")
  else
    log "  no window within $TIMEOUT s"
    rss=$(awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null || echo -)
  fi

  local k0 k1
  k0=$(now_us)
  kill -TERM "$pid" 2>/dev/null
  deadline=$(( k0 + 30 * 1000000 ))
  while alive "$pid" && [ "$(now_us)" -lt "$deadline" ]; do sleep 0.005; done
  k1=$(now_us)
  if alive "$pid"; then
    log "  SIGTERM not answered within 30 s; killed. Windows shown then:"
    local w
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
      log "    $(xdotool getwindowname "$w" 2>/dev/null)"
    done
    log "  waiting in: $(cat "/proc/$pid/wchan" 2>/dev/null); its last words:"
    tail -n 5 "$DESKTOP_TMP/stderr.log" | sed 's/^/    /' >&2
    kill -KILL "$pid" 2>/dev/null
    term_ms=">30000"
  else
    term_ms=$(( (k1 - k0) / 1000 ))
  fi
  wait "$pid" 2>/dev/null
  echo "$start_ms $rss $idle $wakeups $term_ms"
}

LABELS=$SIZES
[ "$ZEROS" = 1 ] && LABELS="$LABELS zeros"
log "program: $NORVELLA"
log "runs: $RUNS, idle: $IDLE s, settle: $SETTLE s, clock tick: 1/$HZ s"
log "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

ROWS=()
for label in $LABELS; do
  starts="" rsss="" idles="" wakes="" terms=""
  for ((run = 1; run <= RUNS; run++)); do
    result=$(measure_once "$label")
    log "  $label tasks, run $run: start ${result%% *} ms, then: $result"
    read -r s r i w t <<<"$result"
    starts+=" ${s/-/}"; rsss+=" ${r/-/}"; idles+=" ${i/-/}"; wakes+=" ${w/-/}"
    case $t in '>'*) terms+=" 30000" ;; *) terms+=" $t" ;; esac
  done
  name=$label
  [ "$label" = zeros ] && name="10 MiB of zero bytes"
  ROWS+=("| $name | $(echo "$starts" | median) | $(echo "$rsss" | median) | $(echo "$idles" | median) | $(echo "$wakes" | median) | $(echo "$terms" | median) |")
done

log "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| tasks | start to window (ms) | resident memory (MB) | idle processor (% of a core) | context switches/s (main thread) | SIGTERM to exit (ms) |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${ROWS[@]}"
echo "(medians of $RUNS run(s); idle over $IDLE s)"
