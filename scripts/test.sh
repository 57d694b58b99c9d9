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
ctest --test-dir build --output-on-failure -j "$jobs"
echo "== tests (sanitizer build)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
for extra in scripts/test-*.sh; do
  [ -f "$extra" ] || continue
  echo "== $extra"
  bash "$extra"
done
