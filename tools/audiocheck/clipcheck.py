#!/usr/bin/env python3
"""Counts clipped samples in raw 16-bit little-endian PCM (what SDL's disk audio driver writes).

Usage: clipcheck.py FILE [--channels 2] [--rate 44100]
Prints the peak, the clipped samples and the bursts they form (clipped samples closer than 10 ms
count as one burst); exits 1 when any sample sits at full scale, 2 when the file is empty.
"""
import argparse
import array
import sys


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("file")
    ap.add_argument("--channels", type=int, default=2)
    ap.add_argument("--rate", type=int, default=44100)
    args = ap.parse_args()
    samples = array.array("h")
    with open(args.file, "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) // 2 * 2])
    if sys.byteorder == "big":
        samples.byteswap()
    if not samples:
        print("clipcheck: %s holds no audio" % args.file)
        return 2
    gap = args.rate * args.channels // 100
    peak = 0
    clipped = 0
    bursts = 0
    last = -gap - 1
    first = None
    for i, s in enumerate(samples):
        a = -s if s < 0 else s
        if a > peak:
            peak = a
        if a >= 32767:
            clipped += 1
            if i - last > gap:
                bursts += 1
            if first is None:
                first = i
            last = i
    seconds = len(samples) / args.channels / args.rate
    print("clipcheck: %.1f s, peak %.3f of full scale, %d clipped samples in %d bursts"
          % (seconds, peak / 32768.0, clipped, bursts))
    if clipped:
        print("clipcheck: first clip at %.3f s" % (first / args.channels / args.rate))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
