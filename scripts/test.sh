#!/usr/bin/env bash
# Sets up the machine, builds the game twice (plain and with the address and undefined-behaviour
# sanitizers) and runs every test under both builds. The stages after the builds do not depend on
# each other, so they run side by side: each writes its log to out/test-logs/STAGE.log, prints one
# line with its time when it ends, and a table of every stage's wall and CPU time closes the run.
# A failed stage is named, with the end of its log; the whole log stays in out/test-logs/.
# REEFSHOT_JOBS: parallel jobs inside a stage (default every core). REEFSHOT_DISPLAY_BASE: first X
# display number handed to the stages (one each, default 100).
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1

logs=out/test-logs
rm -rf "$logs"
mkdir -p "$logs"
jobs=${REEFSHOT_JOBS:-$(nproc)}
export REEFSHOT_JOBS=$jobs
display=${REEFSHOT_DISPLAY_BASE:-100}
stages=() pids=()
run_start=$(date +%s%N)
# Each stage in a process group of its own, so that an interrupted run takes all of them down with it.
set -m
trap 'for p in "${pids[@]}"; do kill -TERM -- "-$p" 2>/dev/null; done; echo "test: interrupted"; exit 130' INT TERM

# Seconds from the "XmY.YYYs" pair `times` prints for the children of a shell.
cpu_seconds() { awk '{ s = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); s += p[1] * 60 + p[2] } printf "%.0f", s }'; }

# stage NAME COMMAND...: starts COMMAND in the background with its own log and display number.
stage() {
  local name=$1; shift
  stages+=("$name")
  local log=$logs/$name.log
  display=$((display + 1))
  (
    start=$(date +%s%N)
    REEFSHOT_TEST_DISPLAY=:$display "$@" </dev/null >"$log" 2>&1
    rc=$?
    wall=$(( ($(date +%s%N) - start) / 1000000000 ))
    times >"$logs/$name.times" # not in a pipe: a forked shell would count no children
    cpu=$(tail -1 "$logs/$name.times" | cpu_seconds)
    rm -f "$logs/$name.times"
    echo "$rc $wall $cpu" >"$logs/$name.result"
    printf '%-4s %-26s %5d s wall %6d s cpu\n' "$([ $rc = 0 ] && echo ok || echo FAIL)" "$name" "$wall" "$cpu"
  ) &
  pids+=($!)
}

# The whole test program once more as one process, shuffled: no test may lean on another's state.
one_process() { # build-dir
  local seed=$(((RANDOM << 15 | RANDOM) % 99999 + 1))
  echo "one process, shuffled ($1, --gtest_random_seed=$seed)"
  if [ ! -x "$1/tests/reefshot_tests" ]; then
    echo "$1/tests/reefshot_tests is not built"; return 1
  fi
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$1/tests/reefshot_tests" --gtest_shuffle --gtest_random_seed="$seed" >"$logs/one-process-$1.out" 2>&1; then
    grep -E '^\[  FAILED|Failure|ERROR: |runtime error' "$logs/one-process-$1.out" | head -40
    tail -5 "$logs/one-process-$1.out"
    echo "one-process run failed ($1, seed $seed)"; return 1
  fi
  grep -E '^\[  PASSED' "$logs/one-process-$1.out"; rm -f "$logs/one-process-$1.out"
}

unit_tests() { # build-dir
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    nice -n 5 ctest --test-dir "$1" --no-tests=error --output-on-failure -j "$jobs"
}

# Prints the table and names each failed stage with the end of its log; the status of the run.
summary() {
  local total_cpu=0 failed=() name rc wall cpu
  for name in "${stages[@]}"; do
    read -r rc wall cpu <"$logs/$name.result" 2>/dev/null || { rc=1 wall=0 cpu=0; }
    total_cpu=$((total_cpu + cpu))
  done
  echo
  printf '%-26s %-6s %8s %8s %6s\n' stage result wall cpu share
  for name in "${stages[@]}"; do
    read -r rc wall cpu <"$logs/$name.result" 2>/dev/null || { rc=1 wall=0 cpu=0; }
    [ "$rc" = 0 ] || failed+=("$name")
    printf '%-26s %-6s %6d s %6d s %5d%%\n' "$name" "$([ "$rc" = 0 ] && echo ok || echo FAIL)" \
      "$wall" "$cpu" "$((total_cpu > 0 ? cpu * 100 / total_cpu : 0))"
  done
  printf '%-26s %-6s %6d s %6d s\n' "whole run" "" "$((($(date +%s%N) - run_start) / 1000000000))" "$total_cpu"
  for name in "${failed[@]}"; do
    echo
    echo "== FAILED: $name (log kept in $logs/$name.log); its end:"
    tail -n 30 "$logs/$name.log"
  done
  [ ${#failed[@]} = 0 ]
}

echo "== builds ($jobs jobs each; logs in $logs/)"
stage build bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The sanitizer build stands on the plain build's resources and package instead of drawing its own,
# and, built but never edited, compiles in batches of files.
stage build-asan bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DREEFSHOT_SANITIZE=ON \
  -DREEFSHOT_BENCH=OFF -DREEFSHOT_UNITY=ON -DREEFSHOT_SHARED_RESOURCES="$PWD/build/Resources"
wait
for name in build build-asan; do
  read -r rc _ <"$logs/$name.result" 2>/dev/null || rc=1
  if [ "$rc" != 0 ]; then summary; exit 1; fi
done

echo "== tests and scripts, side by side"
# The one-process runs are single threads and the longest stages; the others, many processes each,
# yield to them on a busy machine so that the whole run is not left waiting on them.
stage one-process-build-asan one_process build-asan
stage one-process-build one_process build
stage unit-tests-build unit_tests build
stage unit-tests-build-asan unit_tests build-asan
for extra in scripts/test-*.sh; do
  [ -f "$extra" ] || continue
  name=$(basename "$extra" .sh)
  stage "${name#test-}" nice -n 5 bash "$extra"
done
wait
summary
