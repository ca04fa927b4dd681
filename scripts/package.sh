#!/usr/bin/env bash
# Builds the Debian package build/package/norvella_<version>_<arch>.deb:
# installs what packaging needs, builds in build/ (incrementally when it is
# there), and lets CPack pack what `cmake --install` puts under /usr, with
# stripped binaries and the library dependencies dpkg-shlibdeps finds.
# scripts/check_package.sh checks the result.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
scripts/build.sh
rm -f build/package/norvella_*.deb
log=build/package/cpack.log
mkdir -p build/package
if ! (cd build && cpack -G DEB) >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
deb=$(ls build/package/norvella_*.deb)
echo "$deb"
echo "package size: $(stat -c %s "$deb") bytes; installed size: $(dpkg-deb -f "$deb" Installed-Size) KiB"
