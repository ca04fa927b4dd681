#!/usr/bin/env bash
# Builds the store and its tests under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them, halting on the first report.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -DNORVELLA_STORE_ONLY=ON -DNORVELLA_BUILD_BENCH=OFF \
      -DNORVELLA_WERROR=ON -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build build-asan -j"$(nproc)"
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cd build-asan
ctest --output-on-failure -j"$(nproc)" --timeout 300
