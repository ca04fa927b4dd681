#!/usr/bin/env bash
# Sets up, builds and starts Norvella.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
exec build/bin/norvella "$@"
