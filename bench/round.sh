#!/usr/bin/env bash
# round.sh BEFORE_BUILD AFTER_BUILD [RUNS]: the round benchmark (bench_game_round: allocations per
# frame, frame budget with the null and the software renderer) of two builds, run alternately RUNS
# times each; prints the median of every counter side by side with the after/before ratio.
set -euo pipefail
before=$1 after=$2 runs=${3:-3}
tmp=$(mktemp -d /tmp/reefshot-round-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
for i in $(seq 1 "$runs"); do
  for side in before after; do
    dir=$before; [ "$side" = after ] && dir=$after
    "$dir/bench/bench_game_round" --benchmark_format=json >"$tmp/$side-$i.json" 2>/dev/null
  done
done
python3 - "$tmp" "$runs" <<'PY'
import json, statistics, sys, collections
tmp, runs = sys.argv[1], int(sys.argv[2])
vals = collections.defaultdict(list)
for side in ("before", "after"):
    for i in range(1, runs + 1):
        for b in json.load(open(f"{tmp}/{side}-{i}.json"))["benchmarks"]:
            name = b["name"].split("/")[0]
            for k, v in b.items():
                if isinstance(v, (int, float)) and k not in ("iterations", "repetitions", "repetition_index",
                                                              "threads", "family_index", "per_family_instance_index",
                                                              "real_time", "cpu_time"):
                    vals[(name, k, side)].append(v)
names = sorted({(n, k) for n, k, _ in vals})
print(f"{'benchmark':32} {'counter':26} {'before':>10} {'after':>10} {'ratio':>7}")
for n, k in names:
    b = statistics.median(vals[(n, k, "before")]) if vals[(n, k, "before")] else float("nan")
    a = statistics.median(vals[(n, k, "after")]) if vals[(n, k, "after")] else float("nan")
    r = a / b if b else float("nan")
    print(f"{n:32} {k:26} {b:10.3f} {a:10.3f} {r:7.2f}")
PY
