#!/usr/bin/env bash
# Start-up of the real program, from the start of the process to its window
# shown, with "to-do.ini" and "language.lng" beside it and without them.
# Runs on a throw-away X desktop (tests/e2e/desktop.sh); prints the median of
# RUNS starts of each case in milliseconds.
#
# Usage: bench/startup_files.sh build/bin/norvella [RUNS]
set -uo pipefail
NORVELLA=$(realpath "$1")
RUNS=${2:-7}
HERE=$(dirname "$0")
. "$HERE/../tests/e2e/desktop.sh"
. "$HERE/../tests/e2e/norvella_e2e.sh"

e2e_desktop

write_files() {
  cat >"$PROG/to-do.ini" <<'INI'
[Main]
MinimizeOnLoad=0
ShowOnEventIfMinimized=1
CloseOnlyFromTaskBar=0
AskBeforeExitFromProgram=0
SavePosSize=1
Autostart=0
Ascending=1
Descending=0
None=0
ShowAllEvents=1
AutoResize=0
AutoHide=0
[Window]
X=300
Y=200
Width=219
Height=379
INI
  {
    echo "[Main menu]"
    echo "ActionsMnu=&Aktionen"
    echo "AddMnu=Aufgabe &hinzufügen"
    echo "[Options form]"
    echo "MinOnLoadMnu=Minimiert starten"
    echo "[Context menu]"
    echo "EdCMnu=Aufgabe &bearbeiten"
    echo "[Close Form]"
    echo "CaptionClose=Frage"
    echo "[Add form]"
    echo "CaptionAddAddForm=Neue Aufgabe"
  } >"$PROG/language.lng"
}

one_start() {
  local t0 t1
  t0=$(date +%s%N)
  desktop_spawn "$PROG/norvella"
  local pid=$DESKTOP_LAST_PID
  desktop_wait 150 visible_main || { echo "no window" >&2; exit 1; }
  t1=$(date +%s%N)
  kill -TERM "$pid"
  desktop_wait 100 not running "$pid"
  wait "$pid" 2>/dev/null
  echo $(((t1 - t0) / 1000000))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

for files in none both; do
  times=()
  for ((i = 0; i < RUNS; i++)); do
    rm -f "$PROG/to-do.ini" "$PROG/language.lng" "$PROG/Events.dat"
    [ "$files" = both ] && write_files
    times+=("$(one_start)")
  done
  printf '%-5s files: median %s ms of %s starts (%s)\n' "$files" \
    "$(printf '%s\n' "${times[@]}" | median)" "$RUNS" "${times[*]}"
done
