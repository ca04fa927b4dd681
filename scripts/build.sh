#!/usr/bin/env bash
# Configures (once) and builds Norvella in build/. Incremental after the first run.
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build -DNORVELLA_WERROR=$werror "$@" >/dev/null
cmake --build build -j"$(nproc)"
