#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest: once in the default build,
# once more under AddressSanitizer and UndefinedBehaviorSanitizer in a second build tree; then
# runs the fuzz targets for a bounded time (scripts/run-fuzz.sh, about a minute and a half).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDSO_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDSO_SANITIZE=ON -DDSO_BUILD_BENCH=OFF \
  -DDSO_WERROR=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600
bash scripts/run-fuzz.sh
