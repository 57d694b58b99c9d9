#!/usr/bin/env bash
# Sets up the machine, builds the game twice (plain and with the address and undefined-behaviour
# sanitizers) and runs every test under both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DREEFSHOT_SANITIZE=ON -DREEFSHOT_BENCH=OFF

jobs=$(nproc)
echo "== tests (plain build)"
ctest --test-dir build --no-tests=error --output-on-failure -j "$jobs"
echo "== tests (sanitizer build)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --no-tests=error --output-on-failure -j "$jobs"
# The whole test program once more as one process, shuffled: no test may lean on another's state.
for dir in build build-asan; do
  shuffle_seed=$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))
  echo "== one process, shuffled ($dir, --gtest_random_seed=$shuffle_seed)"
  log=$(mktemp)
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$dir/tests/reefshot_tests" --gtest_shuffle --gtest_random_seed="$shuffle_seed" >"$log" 2>&1; then
    grep -E '^\[  FAILED|Failure|ERROR: |runtime error' "$log" | head -40; tail -5 "$log"; rm -f "$log"
    echo "one-process run failed ($dir, seed $shuffle_seed)"; exit 1
  fi
  grep -E '^\[  PASSED' "$log"; rm -f "$log"
done
for extra in scripts/test-*.sh; do
  [ -f "$extra" ] || continue
  echo "== $extra"
  bash "$extra"
done
