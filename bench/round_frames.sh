#!/usr/bin/env bash
# round_frames.sh BEFORE_BUILD AFTER_BUILD [RUNS] [SEED] [SECONDS]: a headless autoplay round with
# --frame-stats on two builds, run alternately RUNS times each; sums up each run's round frames (the
# title and loading frames left out: the round summary says how many frames the round had).
set -euo pipefail
before=$1 after=$2 runs=${3:-3} seed=${4:-3} seconds=${5:-300}
tmp=$(mktemp -d /tmp/reefshot-frames-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
for i in $(seq 1 "$runs"); do
  for side in before after; do
    dir=$before; [ "$side" = after ] && dir=$after
    mkdir -p "$tmp/w-$side-$i"
    "$dir/reefshot" --headless --autoplay --seconds "$seconds" --seed "$seed" --writable "$tmp/w-$side-$i" \
      --frame-stats "$tmp/$side-$i.txt" >"$tmp/$side-$i.log" 2>&1
    frames=$(awk '/^frames:/ {print $2}' "$tmp/$side-$i.log")
    echo "$side run $i: $(grep 'state hash' "$tmp/$side-$i.log")"
    python3 "$here/frame_stats.py" --last "$frames" "$tmp/$side-$i.txt" | tail -n 1 | sed "s|^ *[^ ]*|$side-$i|"
  done
done
