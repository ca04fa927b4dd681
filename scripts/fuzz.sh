#!/usr/bin/env bash
# Builds the task-file fuzz target with clang and runs it for a while
# (default 60 s) from the seed corpus. Any crash, sanitizer report, hang or
# runaway allocation fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DNORVELLA_STORE_ONLY=ON \
      -DNORVELLA_BUILD_TESTS=OFF -DNORVELLA_BUILD_BENCH=OFF -DNORVELLA_FUZZ=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_task_file
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/* "$work"/ 2>/dev/null || true
build-fuzz/bin/fuzz_task_file "$work" -max_total_time="$seconds" -malloc_limit_mb=64 \
  -rss_limit_mb=512 -timeout=5 -print_final_stats=1 2>&1 | tail -n 25
exit "${PIPESTATUS[0]}"
