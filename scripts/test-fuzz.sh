#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and runs each
# for a while on its seed corpus. FUZZ_SECONDS overrides the 30 seconds of CPU per target. The targets
# run side by side, FUZZ_JOBS at a time (every core by default).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
# Only the fuzz targets: the game's resources and tools are not needed here. Compiled in batches and
# with line tables only: that is all a sanitizer's report reads.
targets=()
for seeds in fuzz/corpus/*/; do targets+=("fuzz_$(basename "$seeds")"); done
bash scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DREEFSHOT_FUZZ=ON -DREEFSHOT_TESTS=OFF -DREEFSHOT_BENCH=OFF -DREEFSHOT_UNITY=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  -- "${targets[@]}"
jobs=${FUZZ_JOBS:-$(nproc)}
status=0
names=()
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  target=build-fuzz/fuzz/fuzz_$name
  [ -x "$target" ] || { echo "test-fuzz: no target for corpus $name" >&2; status=1; continue; }
  # New finds go to a scratch folder so the committed seeds stay small.
  work=build-fuzz/fuzz-work/$name
  mkdir -p "$work"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "== fuzz_$name (${seconds}s)"
  rm -f "$work.rc"
  (
    # libFuzzer counts wall seconds; on a busy machine the target runs again (on the corpus it has
    # grown) until it has had its seconds of a core.
    rc=0 used=0 runs=0
    : >"$work.log"
    while [ $rc = 0 ] && [ $used -lt "$seconds" ] && [ $runs -lt 20 ]; do
      runs=$((runs + 1))
      ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$PWD/fuzz/ubsan.supp \
        "$target" -max_total_time=$((seconds - used)) -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
        -artifact_prefix="$work/" -print_final_stats=1 "$work" "$seeds" >>"$work.log" 2>&1 || rc=$?
      times >"$work.times" # the children's CPU so far; not in a pipe, whose shell would count none
      used=$(tail -1 "$work.times" | awk '{ s = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); s += p[1] * 60 + p[2] } printf "%d", s }')
    done
    rm -f "$work.times"
    echo "fuzz_$name: $used s of CPU in $runs runs" >>"$work.log"
    echo "$rc" >"$work.rc"
  ) &
  names+=("$name")
done
wait
for name in "${names[@]}"; do
  work=build-fuzz/fuzz-work/$name
  if [ "$(cat "$work.rc" 2>/dev/null)" != 0 ]; then
    tail -n 40 "$work.log"
    echo "test-fuzz: fuzz_$name found a fault; the input is in $work/" >&2
    status=1
  fi
done
exit $status
