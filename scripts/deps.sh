#!/usr/bin/env bash
# Installs what Norvella needs to build (with "package", to build its Debian
# package; with "test", to run its tests and check the package; with
# "screenshots", what scripts/screenshots.sh needs besides) on Debian or
# Ubuntu. Only missing packages are installed; a package that older releases
# name otherwise is installed under the name this machine's apt knows.
set -euo pipefail

want=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libgtest-dev libgmock-dev
      libbenchmark-dev libxcb1-dev xdg-utils fonts-dejavu-core)
# Each entry: the names one package goes by, the current name first. @CLANG@
# stands for the major version of the clang that the "clang" package brings.
alternatives=()
case "${1:-}" in
  package)
    want+=(dpkg-dev file) ;;
  test|screenshots)
    # The test scripts' perl needs only POSIX and Exporter, which the
    # essential perl-base holds.
    want+=(tzdata xvfb openbox trayer xdotool x11-utils procps clang python3
           dpkg-dev file desktop-file-utils appstream groff-base util-linux)
    # dbus-daemon and dbus-run-session (dbus-bin) have packages of their own
    # since dbus 1.14 (Debian 12), "dbus" held them before (Ubuntu 22.04).
    # clang's sanitizer and libFuzzer runtime: libclang-rt-dev (Debian 12),
    # else the versioned package or, before the runtime was split off,
    # clang's common files.
    alternatives+=("dbus-daemon dbus" "dbus-bin dbus"
                   "libclang-rt-dev libclang-rt-@CLANG@-dev libclang-common-@CLANG@-dev")
    [ "$1" = screenshots ] && want+=(imagemagick optipng) ;;
esac

installed() {
  [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == *"install ok installed"* ]]
}
# Whether apt has a version of package $1 to install (not merely a name
# that other packages provide).
known() {
  local policy
  policy=$(LC_ALL=C apt-cache policy "$1" 2>/dev/null)
  grep -q '^  Candidate: [^(]' <<<"$policy"
}
# The major version of the clang that the "clang" package brings (14 for
# clang-14), from the installed one, else from what apt offers; empty when
# neither tells.
clang_major() {
  local depends=""
  if installed clang; then
    depends=$(dpkg-query -W -f='${Depends}' clang)
  else
    depends=$(apt-cache show --no-all-versions clang 2>/dev/null | sed -n 's/^Depends: //p' || true)
  fi
  [[ $depends =~ (^|[ ,])clang-([0-9]+) ]] && echo "${BASH_REMATCH[2]}"
  return 0
}
# The names in alternatives entry $1, @CLANG@ filled in; a name that needs
# the clang version is left out while it is not known.
names() {
  local name major=""
  for name in $1; do
    if [[ $name == *@CLANG@* ]]; then
      [ -n "$major" ] || major=$(clang_major)
      [ -n "$major" ] || continue
      name=${name//@CLANG@/$major}
    fi
    echo "$name"
  done
}

missing=()
for p in "${want[@]}"; do
  installed "$p" || missing+=("$p")
done
open=()
for entry in "${alternatives[@]}"; do
  found=""
  for name in $(names "$entry"); do
    installed "$name" && { found=$name; break; }
  done
  [ -n "$found" ] || open+=("$entry")
done
[ ${#missing[@]} -eq 0 ] && [ ${#open[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
for entry in "${open[@]}"; do
  pick=""
  for name in $(names "$entry"); do
    known "$name" && { pick=$name; break; }
  done
  if [ -z "$pick" ]; then
    echo "apt knows none of these packages: $(names "$entry" | tr '\n' ' ')" >&2
    exit 1
  fi
  [[ " ${missing[*]} " == *" $pick "* ]] || missing+=("$pick")
done
echo "Installing: ${missing[*]}"
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
