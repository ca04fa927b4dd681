# A throw-away X desktop for end-to-end tests: Xvfb on a free display, the
# openbox window manager and (optionally) the trayer notification area.
#
#   . tests/e2e/desktop.sh
#   desktop_start [--no-tray]  || exit 77   # sets DISPLAY, DESKTOP_TMP
#   ...                                     # xdotool, the program under test
#   (desktop_stop runs on exit)
#
# desktop_start returns 77 (the ctest skip code) and prints why when no X
# server can be started; any other failure returns 1.

DESKTOP_PIDS=()
DESKTOP_TMP=""

desktop_log() { printf '[desktop] %s\n' "$*" >&2; }

desktop_stop() {
  local pid
  for ((i = ${#DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${DESKTOP_PIDS[i]}
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${DESKTOP_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  DESKTOP_PIDS=()
  [ -n "$DESKTOP_TMP" ] && rm -rf "$DESKTOP_TMP"
  DESKTOP_TMP=""
}

# Runs "$@" until it succeeds or about $1 tenths of a second have passed.
desktop_wait() {
  local tenths=$1
  shift
  for ((n = 0; n < tenths; n++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

desktop_start() {
  local tray=1
  [ "${1:-}" = --no-tray ] && tray=0
  local need
  for need in Xvfb openbox xdotool xprop; do
    if ! command -v "$need" >/dev/null; then
      desktop_log "SKIP: $need is not installed (scripts/deps.sh test installs it)"
      return 77
    fi
  done
  if [ "$tray" = 1 ] && ! command -v trayer >/dev/null; then
    desktop_log "SKIP: trayer is not installed (scripts/deps.sh test installs it)"
    return 77
  fi
  DESKTOP_TMP=$(mktemp -d "${TMPDIR:-/tmp}/norvella-e2e.XXXXXX")
  trap desktop_stop EXIT

  # -displayfd: Xvfb picks a free display and writes its number when ready,
  # so parallel tests never collide.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$DESKTOP_TMP/display" >"$DESKTOP_TMP/xvfb.log" 2>&1 &
  DESKTOP_PIDS+=($!)
  if ! desktop_wait 100 test -s "$DESKTOP_TMP/display"; then
    desktop_log "SKIP: no X server could be started:"
    sed 's/^/[xvfb] /' "$DESKTOP_TMP/xvfb.log" >&2
    return 77
  fi
  export DISPLAY=":$(head -n1 "$DESKTOP_TMP/display")"
  unset WAYLAND_DISPLAY
  export XDG_SESSION_TYPE=x11
  desktop_log "Xvfb on $DISPLAY"

  openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$DESKTOP_TMP/openbox.log" 2>&1 &
  DESKTOP_PIDS+=($!)
  if ! desktop_wait 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
    desktop_log "openbox did not start"
    cat "$DESKTOP_TMP/openbox.log" >&2
    return 1
  fi

  if [ "$tray" = 1 ]; then
    trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
      --SetPartialStrut true --expand true >"$DESKTOP_TMP/trayer.log" 2>&1 &
    DESKTOP_PIDS+=($!)
    DESKTOP_TRAY_PID=$!
    # The tray is there once trayer's window is mapped.
    if ! desktop_wait 100 xdotool search --onlyvisible --class trayer; then
      desktop_log "trayer did not start"
      cat "$DESKTOP_TMP/trayer.log" >&2
      return 1
    fi
    DESKTOP_TRAY_WINDOW=$(xdotool search --onlyvisible --class trayer | head -n1)
    export DESKTOP_TRAY_WINDOW
  fi
  return 0
}

# Ends the tray host (the notification area goes away).
desktop_stop_tray() {
  [ -n "${DESKTOP_TRAY_PID:-}" ] || return 0
  kill "$DESKTOP_TRAY_PID" 2>/dev/null
  wait "$DESKTOP_TRAY_PID" 2>/dev/null
  DESKTOP_TRAY_PID=""
}

# Starts a background process that desktop_stop will end.
desktop_spawn() {
  "$@" &
  DESKTOP_PIDS+=($!)
  DESKTOP_LAST_PID=$!
}
