#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ and runs each for a bounded time.
# Any input that crashes, hangs or runs out of memory is kept under
# tests/fixtures/fuzz/<target>/, where tst_fuzz_regressions replays it.
#
#   scripts/fuzz.sh                 every target, FUZZ_SECONDS each
#   scripts/fuzz.sh registry        only the targets named
#
# FUZZ_SECONDS  time per target (default 180)
# FUZZ_JOBS     parallel fuzzing processes per target (default 1); with more
#               than one, the run goes on after a crash and keeps them all
# FUZZ_BUILD    build directory (default build-fuzz)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-180}
jobs=${FUZZ_JOBS:-1}
all_targets=(site_file registry colouring journal_entry text_file markup_check)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DPAGEWHIRL_FUZZ=ON \
  -DPAGEWHIRL_BUILD_TESTS=OFF -DPAGEWHIRL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
found=0
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  artifacts=$build/artifacts/$t
  kept=$root/tests/fixtures/fuzz/$t
  mkdir -p "$corpus" "$artifacts"
  rm -f "$artifacts"/*
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536
        -artifact_prefix="$artifacts/" -print_final_stats=1)
  [ -f "$root/fuzz/$t.dict" ] && args+=(-dict="$root/fuzz/$t.dict")
  [ "$jobs" -gt 1 ] && args+=(-fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  seeds=("$root/fuzz/seeds/$t")
  [ -d "$kept" ] && seeds+=("$kept")
  echo "== fuzz_$t for ${seconds}s"
  start=$(date +%s)
  status=0
  "$build/fuzz/fuzz_$t" "${args[@]}" "$corpus" "${seeds[@]}" >"$build/fuzz_$t.log" 2>&1 || status=$?
  grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|==[0-9]+==ERROR|SUMMARY|stat::|.*runtime error)' "$build/fuzz_$t.log" || true
  echo "== fuzz_$t ran $(( $(date +%s) - start ))s, exit $status (log: $build/fuzz_$t.log)"
  shopt -s nullglob
  for a in "$artifacts"/crash-* "$artifacts"/timeout-* "$artifacts"/oom-* "$artifacts"/leak-* "$artifacts"/slow-unit-*; do
    mkdir -p "$kept"
    cp "$a" "$kept/"
    echo "kept $(basename "$a") in tests/fixtures/fuzz/$t/"
    case $(basename "$a") in slow-unit-*) ;; *) found=1 ;; esac
  done
  shopt -u nullglob
  [ "$status" -eq 0 ] || found=1
done
exit $found
