#!/usr/bin/env bash
# The kept files' writes under strace: during a round the game thread never flushes or renames (the
# save, settings and order book go through their writer threads; only the exit's own flushes are
# the game thread's), and every rename is followed by an fsync of its folder, so a power cut can
# never bring back an older file after a newer one was reported written.
# Usage: scripts/test-durable.sh [build-dir] [seconds]   (default build, 300 s of autoplay, seed 7)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
seconds=${2:-300}
game="$PWD/$dir/reefshot"
if [ ! -x "$game" ]; then
  echo "test-durable: $game not built; skipped"
  exit 0
fi
if ! command -v strace >/dev/null || ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "test-durable: strace missing or not allowed to trace here; skipped (scripts/setup.sh installs it)"
  exit 0
fi
work=$(mktemp -d /tmp/reefshot_durable_XXXXXX)
trap '[ -n "${KEEP_TRACE:-}" ] || rm -rf "$work"' EXIT

# The test store approves, so the robot's purchases go through the order book too.
rc=0
ASAN_OPTIONS=detect_leaks=0 REEFSHOT_TEST_STORE=approve strace -f -qq -s 120 -o "$work/trace" \
  -e trace=openat,fsync,fdatasync,rename,renameat,renameat2,write,exit_group \
  "$game" --headless --autoplay --seconds "$seconds" --seed 7 --verbose --writable "$work/w" \
  >"$work/out" 2>"$work/log" || rc=$?
if [ "$rc" -ne 0 ]; then
  echo "test-durable: the round ended with status $rc"
  tail -5 "$work/log"
  exit 1
fi
if [ ! -f "$work/w/msg/orders.json" ]; then
  echo "test-durable: no purchase reached the order book; the check would prove nothing"
  exit 1
fi

python3 - "$work/trace" <<'EOF'
import re, sys
raw = open(sys.argv[1], errors="replace").read().splitlines()
main = raw[0].split()[0]  # the first line is the program's own thread
# Calls of threads that ran at once come cut in two ("<unfinished ...>", "<... resumed>"): joined.
lines, started = [], {}
for line in raw:
    tid, _, rest = line.partition(" ")
    rest = rest.lstrip()
    if rest.endswith("<unfinished ...>"):
        started[tid] = rest[: -len("<unfinished ...>")]
    elif rest.startswith("<... ") and tid in started:
        lines.append(tid + " " + started.pop(tid) + rest.split(" resumed>", 1)[1])
    else:
        lines.append(tid + " " + rest)
call = re.compile(r'^(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+)')
in_round = False
on_game_thread = []
renames, folder_fd, pending = 0, {}, {}
bad_renames = []
for line in lines:
    m = call.match(line)
    if not m:
        continue
    tid, name, args, result = m.group(1), m.group(2), m.group(3), int(m.group(4))
    if name == "write" and tid == main:
        if "round: begins with" in args:
            in_round = True
        elif "main loop ended" in args:
            in_round = False
    if name in ("fsync", "fdatasync", "rename", "renameat", "renameat2") and tid == main and in_round:
        on_game_thread.append(line)
    # Each successful rename must meet an fsync of a folder on its thread before that thread's next one.
    if name == "openat" and "O_DIRECTORY" in args and result >= 0:
        folder_fd[(tid, result)] = True
    if name in ("rename", "renameat", "renameat2") and result == 0:
        renames += 1
        if pending.get(tid):
            bad_renames.append(pending[tid])
        pending[tid] = line
    if name == "fsync" and folder_fd.get((tid, int(args.split(",")[0]))):
        pending[tid] = None
bad_renames += [l for l in pending.values() if l]
ok = True
if on_game_thread:
    ok = False
    print("test-durable: %d flush(es) or rename(s) on the game thread during the round, first:" % len(on_game_thread))
    print("  " + on_game_thread[0])
if bad_renames:
    ok = False
    print("test-durable: %d of %d renames not followed by an fsync of their folder, first:" % (len(bad_renames), renames))
    print("  " + bad_renames[0])
if renames == 0:
    ok = False
    print("test-durable: no rename seen at all")
if ok:
    print("test-durable: ok (%d renames, each followed by a folder fsync; none on the game thread in play)" % renames)
sys.exit(0 if ok else 1)
EOF
