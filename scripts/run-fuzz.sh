#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs each for the seconds
# fuzz/settings.txt gives it (FUZZ_SCALE multiplies them, FUZZ_SCALE=0 only builds). Each target
# starts from its seeds in fuzz/corpus/<target>/ and keeps what it finds in build-fuzz/corpus/.
# A crash, a leak or a sanitizer report fails the run and leaves the input in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
scale=${FUZZ_SCALE:-1}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDSO_FUZZ=ON \
  -DDSO_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$jobs"
mkdir -p build-fuzz/crashes
failed=0
ran=0
while read -r target seconds; do
  [[ -z "$target" || "$target" == \#* ]] && continue
  time=$((seconds * scale))
  [ "$time" -eq 0 ] && continue
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  echo "fuzz: $target for ${time}s"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/bin/${target}_fuzz" -max_total_time="$time" -rss_limit_mb=4096 \
      -artifact_prefix="build-fuzz/crashes/${target}-" -print_final_stats=0 \
      "$corpus" "${seeds[@]}" >"build-fuzz/$target.log" 2>&1; then
    ran=$((ran + 1))
  else
    echo "fuzz: $target FAILED (log build-fuzz/$target.log)"
    tail -n 40 "build-fuzz/$target.log"
    failed=$((failed + 1))
  fi
done <fuzz/settings.txt
echo "fuzz targets: $ran clean, $failed failing"
[ "$failed" -eq 0 ]
