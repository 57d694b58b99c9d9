#!/usr/bin/env bash
# startup.sh BEFORE_BUILD AFTER_BUILD [PAIRS]: time from process start to the first title frame, two
# builds side by side. Each pair runs both programs once, in alternating order, headless with one
# frame (the title, put into pixels by the software renderer: --rasterise, which both builds must
# know), each with a fresh writable folder; wall time and peak memory per run. Prints the medians and
# the after/before ratio. bench_startup_floor measures the same frame beside its floor.
set -euo pipefail
before=$1 after=$2 pairs=${3:-15}
tmp=$(mktemp -d /tmp/reefshot-startup-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
run() { # build label
  local dir="$tmp/w-$2-$RANDOM"
  mkdir -p "$dir"
  local t0 t1
  t0=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$tmp/rss" "$1/reefshot" --headless --frames 1 --seed 1 --rasterise --writable "$dir" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo "$2 $(( (t1 - t0) / 1000 )) $(cat "$tmp/rss")" >>"$tmp/runs"
  rm -rf "$dir"
}
# One unmeasured run each, so both start from a warm file cache.
run "$before" warm; run "$after" warm
: >"$tmp/runs"
for i in $(seq 1 "$pairs"); do
  if (( i % 2 )); then run "$before" before; run "$after" after; else run "$after" after; run "$before" before; fi
done
python3 - "$tmp/runs" <<'PY'
import sys, statistics
rows = [l.split() for l in open(sys.argv[1])]
t = {k: [int(r[1]) / 1000 for r in rows if r[0] == k] for k in ("before", "after")}
m = {k: [int(r[2]) / 1024 for r in rows if r[0] == k] for k in ("before", "after")}
for k in ("before", "after"):
    print(f"{k:6} first title frame: median {statistics.median(t[k]):7.1f} ms  (min {min(t[k]):.1f}, max {max(t[k]):.1f})"
          f"  peak memory {statistics.median(m[k]):.1f} MiB")
print(f"ratio after/before: time {statistics.median(t['after']) / statistics.median(t['before']):.2f}"
      f"  memory {statistics.median(m['after']) / statistics.median(m['before']):.2f}  ({len(t['after'])} pairs)")
PY
