#!/usr/bin/env bash
# Installs what Norvella needs to build (with "package", to build its Debian
# package; with "test", to run its tests and check the package; with
# "screenshots", what scripts/screenshots.sh needs besides) on Debian or
# Ubuntu. Only missing packages are installed.
set -euo pipefail

want=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libgtest-dev libgmock-dev
      libbenchmark-dev libxcb1-dev xdg-utils fonts-dejavu-core)
case "${1:-}" in
  package)
    want+=(dpkg-dev file) ;;
  test|screenshots)
    want+=(tzdata xvfb openbox trayer xdotool x11-utils procps clang libclang-rt-dev
           dpkg-dev file desktop-file-utils appstream groff-base util-linux dbus-daemon
           dbus-bin)
    [ "$1" = screenshots ] && want+=(imagemagick optipng) ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
