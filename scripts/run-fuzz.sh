#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/, hands each target the program's
# own files once (fuzz/outputs.txt), then runs each for the seconds fuzz/settings.txt gives it
# (FUZZ_SCALE multiplies them; FUZZ_SCALE=0 stops after the program's files). Each target starts
# from its seeds in fuzz/corpus/<target>/ and the program's files, and keeps what it finds in
# build-fuzz/corpus/. A crash, a leak or a sanitizer report fails the run and leaves the input in
# build-fuzz/crashes/.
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

# The program's own files, each with the header its target's input starts with.
rm -rf build-fuzz/outputs
while read -r target file header; do
  [[ -z "$target" || "$target" == \#* ]] && continue
  mkdir -p "build-fuzz/outputs/$target"
  input="build-fuzz/outputs/$target/$(basename "$file")${header:+-$header}"
  { [ -n "${header:-}" ] && printf '%b' "$(sed 's/../\\x&/g' <<<"$header")"; cat "$file"; } \
    >"$input"
done <fuzz/outputs.txt
for outputs in build-fuzz/outputs/*/; do
  target=$(basename "$outputs")
  echo "fuzz: $target over the program's own files"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/bin/${target}_fuzz" -rss_limit_mb=4096 \
      -artifact_prefix="build-fuzz/crashes/${target}-" "$outputs"* \
      >"build-fuzz/$target.outputs.log" 2>&1; then
    ran=$((ran + 1))
  else
    echo "fuzz: $target FAILED on the program's own files (log build-fuzz/$target.outputs.log)"
    tail -n 40 "build-fuzz/$target.outputs.log"
    failed=$((failed + 1))
  fi
done
while read -r target seconds; do
  [[ -z "$target" || "$target" == \#* ]] && continue
  time=$((seconds * scale))
  [ "$time" -eq 0 ] && continue
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds+=("fuzz/corpus/$target")
  [ -d "build-fuzz/outputs/$target" ] && seeds+=("build-fuzz/outputs/$target")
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
echo "fuzz runs: $ran clean, $failed failing"
[ "$failed" -eq 0 ]
