#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh built, as a user would
# meet it: its name, control fields and contents; the desktop entry, the
# AppStream metadata and the man pages validate; the binaries are stripped and
# still carry their version. Then it unpacks the package into a temporary root
# and starts the program from its menu entry on a throw-away X desktop
# (tests/e2e/desktop.sh) with a fresh HOME and no XDG variables: the window
# and the tray icon appear, tray Exit ends it, and the task file is in the
# fresh HOME's data directory.
#
# The unpacked program directory is read-only to the program, as /usr/bin is
# once installed: run as root, the program runs as the user "nobody".
#
# Usage: scripts/check_package.sh [path to the .deb]
# Prints the package's size and installed size. Exit 77 when no X server can
# be started.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" test

deb=${1:-$(ls "$top"/build/package/norvella_*.deb 2>/dev/null | head -n1)}
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "no package found: run scripts/package.sh first" >&2
  exit 1
fi
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")

. "$top/tests/e2e/desktop.sh"
. "$top/tests/e2e/norvella_e2e.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/norvella-package.XXXXXX")
chmod 755 "$WORK"
cleanup() {
  desktop_stop
  chmod -R u+w "$WORK" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# ---- the package file
step "name and control fields"
field() { dpkg-deb -f "$deb" "$1"; }
name="$(field Package)_$(field Version)_$(field Architecture).deb"
[ "$(basename "$deb")" = "$name" ] || fail "file name $(basename "$deb"), expected $name"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "built for $(field Architecture)"
for f in Maintainer Section Description Installed-Size; do
  [ -n "$(field "$f")" ] || fail "no $f"
done
depends=$(field Depends)
# qt6-qpa-plugins: the X11 platform plugin on older Qt packages.
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
echo "$name: $(field Version), $(field Section), Depends: $depends"

step "contents"
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's#^\./#/#; s#/$##' | sort >"$WORK/contents"
expected=(
  /usr/bin/norvella
  /usr/bin/norvella-tasks
  /usr/share/norvella/help.html
  /usr/share/applications/norvella.desktop
  /usr/share/icons/hicolor/scalable/apps/norvella.svg
  /usr/share/man/man1/norvella.1.gz
  /usr/share/man/man1/norvella-tasks.1.gz
)
for size in 16 22 24 32 48 64 128; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/norvella.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" "$WORK/contents" || fail "$path is not in the package"
done
grep -qE '^/usr/share/metainfo/[^/]+\.metainfo\.xml$' "$WORK/contents" ||
  fail "no AppStream metadata in /usr/share/metainfo"
outside=$(grep -vE '^(/usr(/.*)?|\.|/)$' "$WORK/contents")
[ -z "$outside" ] || fail "files outside /usr: $outside"
echo "$(grep -c . "$WORK/contents") entries, all under /usr"

step "unpacked: metadata, man pages, binaries"
ROOT=$WORK/root
dpkg-deb -x "$deb" "$ROOT" || fail "dpkg-deb -x failed"
desktop=$ROOT/usr/share/applications/norvella.desktop
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
metainfo=$(ls "$ROOT"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" || fail "the AppStream metadata does not validate"
grep -q '<launchable type="desktop-id">norvella.desktop</launchable>' "$metainfo" ||
  fail "the AppStream metadata does not launch norvella.desktop"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$ROOT/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no icon \"$icon\" in hicolor"
for page in norvella norvella-tasks; do
  text=$(zcat "$ROOT/usr/share/man/man1/$page.1.gz")
  warnings=$(groff -man -ww -z 2>&1 <<<"$text")
  [ -z "$warnings" ] || fail "man page $page: $warnings"
  ! grep -n /usr/local <<<"$text" || fail "man page $page names /usr/local, not the package's /usr"
  if [ "$page" = norvella ]; then
    grep -qxF '.I /usr/share/norvella/help.html' <<<"$text" ||
      fail "man page norvella does not name /usr/share/norvella/help.html"
  fi
done
for exe in norvella norvella-tasks; do
  file "$ROOT/usr/bin/$exe" | grep -q ', stripped' || fail "$exe is not stripped"
done
readelf -n "$ROOT/usr/bin/norvella" | grep -q Norvella || fail "the stripped norvella lost its version note"
echo "desktop entry, metadata, man pages valid; binaries stripped, version note kept"

deb_size=$(stat -c %s "$deb")
installed_kib=$(field Installed-Size)
echo "package size: $deb_size bytes ($(((deb_size + 1023) / 1024)) KiB); installed size: $installed_kib KiB"

# ---- the unpacked program on a desktop
step "start from the menu entry with a fresh HOME"
desktop_start || exit $?

HOME_DIR=$WORK/home
RUNTIME=$WORK/runtime
mkdir -p "$HOME_DIR" "$RUNTIME"
chmod 700 "$RUNTIME"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  # root may write anywhere; a user may not write to /usr/bin.
  chown nobody: "$HOME_DIR" "$RUNTIME"
  run_as=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
else
  chmod -R a-w "$ROOT/usr"
fi

exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = norvella ] || fail "unexpected Exec line: $exec_line"
PROG=$HOME_DIR/.local/share/norvella   # where expect_saved_end looks for Events.dat
desktop_spawn "${run_as[@]}" env -i HOME="$HOME_DIR" PATH="$ROOT/usr/bin:/usr/bin:/bin" \
  DISPLAY="$DISPLAY" XDG_SESSION_TYPE=x11 XDG_RUNTIME_DIR="$RUNTIME" LC_ALL=C.UTF-8 \
  "$exec_line" 2>"$DESKTOP_TMP/stderr.log"
PID=$DESKTOP_LAST_PID
desktop_wait 150 visible_main || fail "no window \"Norvella 1.1\" appeared"
echo "window $(visible_main | head -n1)"
desktop_wait 100 tray_icon || fail "no tray icon in trayer"
ICON=$(tray_icon)
echo "tray icon $ICON"
sleep 1

step "tray Exit"
xdotool mousemove --window "$ICON" 10 10 click 3
sleep 0.7
# The menu is "Show", "Hide", separator, "Exit": Up from no item is Exit.
xdotool key Up Return
if ! desktop_wait 100 not running "$PID"; then
  # Typically a message box, such as a task file that could not be saved.
  windows=$(for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
              printf '"%s" ' "$(xdotool getwindowname "$w")"; done)
  fail "tray Exit did not end the program; windows shown: $windows"
fi
wait "$PID"
code=$?
[ $code -eq 0 ] || fail "exit code $code after tray Exit"

step "the task file is in the fresh HOME"
[ -f "$PROG/Events.dat" ] ||
  fail "no Events.dat in ~/.local/share/norvella; the HOME holds: $(cd "$HOME_DIR" && find . -type f | tr '\n' ' ')"
found=$(find "$ROOT" -name Events.dat)
[ -z "$found" ] || fail "a task file was written into the unpacked package: $found"
echo "PASS"
