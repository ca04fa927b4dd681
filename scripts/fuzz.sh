#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them for a while (default 60 s
# in all: two thirds for the task file, one third for the ini files) from
# their seed corpora. Any crash, sanitizer report, hang or runaway allocation
# fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
ini_seconds=$(( seconds / 3 > 0 ? seconds / 3 : 1 ))
task_seconds=$(( seconds - ini_seconds > 0 ? seconds - ini_seconds : 1 ))
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DNORVELLA_STORE_ONLY=ON \
      -DNORVELLA_BUILD_TESTS=OFF -DNORVELLA_BUILD_BENCH=OFF -DNORVELLA_FUZZ=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_task_file fuzz_ini_file
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run <target> <seed directory> <seconds>
run() {
  mkdir -p "$work/$1"
  cp "$2"/* "$work/$1"/ 2>/dev/null || true
  echo "== $1 ($3 s)"
  set +e
  build-fuzz/bin/"$1" "$work/$1" -max_total_time="$3" -malloc_limit_mb=64 \
    -rss_limit_mb=512 -timeout=5 -print_final_stats=1 2>&1 | tail -n 25
  local status=${PIPESTATUS[0]}
  set -e
  return "$status"
}

run fuzz_task_file fuzz/corpus "$task_seconds"
run fuzz_ini_file fuzz/corpus_ini "$ini_seconds"
