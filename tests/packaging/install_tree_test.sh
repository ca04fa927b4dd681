#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there.
# Usage: install_tree_test.sh <build dir> <AppStream id> <configured data dir>
# Exit 77 (skipped) when a validator is not installed (scripts/deps.sh test
# installs them).
set -uo pipefail
build=$1
id=$2
datadir=$3
for tool in desktop-file-validate appstreamcli groff readelf; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/deps.sh test installs it)"
    exit 77
  fi
done
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
prefix=$(mktemp -d "${TMPDIR:-/tmp}/norvella-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix/usr" >"$prefix/install.log" 2>&1 ||
  { cat "$prefix/install.log" >&2; fail "cmake --install failed"; }

share=$prefix/usr/share
expected=(
  bin/norvella
  bin/norvella-tasks
  share/norvella/help.html
  share/applications/norvella.desktop
  "share/metainfo/$id.metainfo.xml"
  share/icons/hicolor/scalable/apps/norvella.svg
  share/man/man1/norvella.1.gz
  share/man/man1/norvella-tasks.1.gz
)
for size in 16 22 24 32 48 64 128; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/norvella.png")
done
for path in "${expected[@]}"; do
  [ -f "$prefix/usr/$path" ] || fail "not installed: $path"
done
for exe in norvella norvella-tasks; do
  [ -x "$prefix/usr/bin/$exe" ] || fail "$exe is not executable"
done

desktop-file-validate "$share/applications/norvella.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "AppStream metadata"
for page in norvella norvella-tasks; do
  warnings=$(gzip -dc "$share/man/man1/$page.1.gz" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
  gzip -dc "$share/man/man1/$page.1.gz" | grep -q "@" && fail "man page $page: a placeholder is left"
done
gzip -dc "$share/man/man1/norvella-tasks.1.gz" | grep -q 'local/share/norvella/Events.dat' ||
  fail "norvella-tasks(1) does not say where the task file is"
# The man page names the configured prefix's files (the package's copy names
# /usr's: scripts/check_package.sh).
gzip -dc "$share/man/man1/norvella.1.gz" | grep -qxF ".I $datadir/norvella/help.html" ||
  fail "norvella(1) does not name $datadir/norvella/help.html"
readelf -n "$prefix/usr/bin/norvella" | grep -q Norvella || fail "no version note in norvella"
echo "PASS: ${#expected[@]} files installed and valid"
