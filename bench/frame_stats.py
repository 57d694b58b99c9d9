#!/usr/bin/env python3
"""frame_stats.py FILE [FILE...] [--last N]: sums up a --frame-stats file per round.

--last N keeps only the last N frames (the round's summary says how many frames the round had), so the
title and loading scenes stay out of the round figures. Prints work time p50/p99/max, allocations per
frame, frames that allocate, texts rasterised and files read."""
import statistics
import sys


def pct(sorted_vals, p):
    if not sorted_vals:
        return 0.0
    k = max(0, min(len(sorted_vals) - 1, int(-(-p * len(sorted_vals) // 1)) - 1))
    return sorted_vals[k]


def load(path, last):
    rows = []
    with open(path) as f:
        for line in f:
            if line.startswith("#"):
                continue
            v = line.split()
            rows.append([float(x) for x in v])
    return rows[-last:] if last else rows


def main(argv):
    last = 0
    files = []
    i = 0
    while i < len(argv):
        if argv[i] == "--last":
            last = int(argv[i + 1])
            i += 2
            continue
        files.append(argv[i])
        i += 1
    print(f"{'file':40} {'frames':>7} {'p50 ms':>8} {'p99 ms':>8} {'max ms':>8} {'p99/p50':>7} "
          f"{'alloc/fr':>8} {'alloc fr':>8} {'texts':>6} {'tx fr':>6} {'reads':>6} {'rd fr':>6}")
    for path in files:
        rows = load(path, last)
        work = sorted(r[1] for r in rows)
        allocs = [r[8] for r in rows]
        texts = [r[9] if len(r) > 9 else 0 for r in rows]
        reads = [r[10] if len(r) > 10 else 0 for r in rows]
        p50, p99 = pct(work, 0.5), pct(work, 0.99)
        print(f"{path[-40:]:40} {len(rows):7d} {p50:8.3f} {p99:8.3f} {work[-1]:8.3f} {p99 / p50:7.2f} "
              f"{statistics.mean(allocs):8.2f} {sum(1 for a in allocs if a):8d} {int(sum(texts)):6d} "
              f"{sum(1 for t in texts if t):6d} {int(sum(reads)):6d} {sum(1 for r in reads if r):6d}")


if __name__ == "__main__":
    main(sys.argv[1:])
