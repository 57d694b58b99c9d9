#!/usr/bin/env bash
# A headless autoplay round recorded with --record, then replayed with --replay by each build: every
# replay must end on the recorded "state hash:" line. A recording cut short or edited, or a replay
# asked to write into a folder that holds files, must stop with status 2 and say why; so must hostile
# ones (endless steps, far touches, deep nesting, millions of frames, pipes, huge files), in bounded
# time and memory. The snapshot of the writable folder never follows a link.
# Usage: scripts/test-replay.sh [seconds]   (default 150 simulated seconds)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-150}
if [ ! -x build/reefshot ]; then
  echo "test-replay: build/reefshot not built; skipped"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "test-replay: $*"; status=1; }

mkdir "$work/save"
# A scripted press of the energy gift at 20 s puts a test-store answer and a payment report in the file.
REEFSHOT_HUD_SCRIPT="energy@20,confirm@20.5" build/reefshot --headless --autoplay --seconds "$seconds" --seed 7 --writable "$work/save" \
  --record "$work/round.rec" >"$work/record.out" 2>"$work/record.err"
recorded=$(sed -n 's/^state hash: //p' "$work/record.out")
[ -n "$recorded" ] || fail "the recorded round printed no state hash"
grep -q '^ledger: balanced' "$work/record.out" || fail "the recorded round's ledger does not balance"
grep -q '\["s","approve ' "$work/round.rec" || fail "the test store's answer is not in the recording"

for dir in build build-asan; do
  [ -x "$dir/reefshot" ] || continue
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$dir/reefshot" --replay "$work/round.rec" --writable "$work/replay-$dir" >"$work/replay.out" 2>"$work/replay.err" ||
    fail "$dir: the replay ended with status $?"
  replayed=$(sed -n 's/^state hash: //p' "$work/replay.out")
  if [ "$replayed" != "$recorded" ]; then
    fail "$dir: the replay ends in \"$replayed\", the recording in $recorded"
  elif grep -q 'differs from the recording' "$work/replay.err"; then
    fail "$dir: $(grep 'differs from the recording' "$work/replay.err")"
  elif ! cmp -s <(grep -v '^frames:' "$work/record.out") <(grep -v '^frames:' "$work/replay.out"); then
    fail "$dir: the replay's summary differs"; diff "$work/record.out" "$work/replay.out" | head
  else
    echo "test-replay: $dir: ok (state hash $recorded)"
  fi
done

refused() { # name file [writable] -- the replay must stop with status 2 and give a reason
  local name=$1 file=$2 writable=${3:-$work/refused-$RANDOM} code=0
  build/reefshot --replay "$file" --writable "$writable" >"$work/refused.out" 2>"$work/refused.err" || code=$?
  if [ "$code" -ne 2 ] || ! grep -q 'cannot replay' "$work/refused.err"; then
    fail "$name: status $code, expected 2 with a reason"; cat "$work/refused.err"
  fi
}
head -n -1 "$work/round.rec" >"$work/cut.rec"
refused "a recording cut short" "$work/cut.rec"
sed '1s/"seed":7/"seed":8/' "$work/round.rec" >"$work/edited.rec"
refused "an edited recording" "$work/edited.rec"
refused "a file that is not a recording" "$work/record.out"
refused "a writable folder that holds files" "$work/round.rec" "$work/save"
[ $status -eq 0 ] && echo "test-replay: damaged recordings and a used folder are refused"

# --- hostile recordings: each is refused with status 2, within a minute and 4 GB, whatever it holds
# reseal FILE: recounts the frames and writes a true end line, so only the values inside are at fault.
reseal() {
  python3 - "$1" <<'PY'
import json, sys
path = sys.argv[1]
lines = open(path, "rb").read().split(b"\n")
lines = [l for l in lines if l and not l.startswith(b'{"end"')]
h, frames = 1469598103934665603, 0
for l in lines:
    for c in l + b"\n":
        h = ((h ^ c) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
for l in lines[1:]:
    try:
        d = json.loads(l)
    except Exception:
        continue
    frames += d["n"] if "n" in d else (len(d["us"]) if isinstance(d.get("us"), list) else 1)
end = b'{"end":%d,"hash":"0","trailing":[],"sum":"%016x"}\n' % (frames, h)
open(path, "wb").write(b"\n".join(lines) + b"\n" + end)
PY
}
hostile() { # name body-line [header-sed] -- the round's recording with one line added (or its header edited)
  local file="$work/hostile.rec"
  head -n -1 "$work/round.rec" >"$file"
  [ -n "${3:-}" ] && sed -i "1s/$3/" "$file"
  [ -n "$2" ] && printf '%s\n' "$2" >>"$file"
  reseal "$file"
  bounded "$1" "$file"
}
bounded() { # name file -- status 2 with a reason, in bounded time (and memory, where no sanitizer reserves it)
  local code dir
  for dir in build build-asan; do
    [ -x "$dir/reefshot" ] || continue
    code=0
    (if [ "$dir" = build ]; then ulimit -v 4194304; fi
     ASAN_OPTIONS=detect_leaks=1 timeout -s KILL 60 "$dir/reefshot" --replay "$2" --writable "$work/hostile-$RANDOM") \
      >"$work/refused.out" 2>"$work/refused.err" || code=$?
    if [ "$code" -ne 2 ] || ! grep -q 'cannot replay' "$work/refused.err"; then
      fail "hostile: $dir: $1: status $code, expected 2 with a reason"; tail -3 "$work/refused.err"
    fi
  done
}
for step in 1e9 1e30 1e308 3601; do hostile "a step of $step s" "{\"x\":$step,\"e\":[]}"; done
hostile "a step of 2^63-1 microseconds" '{"us":[9223372036854775807]}'
for interval in 1e9 1e308; do
  hostile "an interval of $interval" "" '"interval":[0-9.e-]*/"interval":'"$interval"
done
hostile "a touch at +-1e308" '{"e":[["t",0,1,1e308,-1e308]]}'
hostile "200,000 nested arrays" "$(python3 -c 'print("{\"e\":[" + "[" * 200000 + "]" * 200000 + "]}")')"
many="$work/many.rec"
head -n -1 "$work/round.rec" >"$many"
python3 -c 'print("{\"n\":3600}\n" * 30000, end="")' >>"$many" # 108 million frames in 330 KB
reseal "$many"
bounded "108 million frames" "$many"
mkfifo "$work/pipe.rec"
bounded "a named pipe" "$work/pipe.rec"
bounded "an endless device" /dev/zero
truncate -s 8G "$work/huge.rec"
bounded "an 8 GB file" "$work/huge.rec"
[ $status -eq 0 ] && echo "test-replay: hostile recordings are refused in bounded time and memory"

# Within the bounds, the extremes play: touches far off the screen and an hour's step mid-round.
edge="$work/edge.rec"
head -n -1 "$work/round.rec" >"$edge"
printf '%s\n' '{"e":[["t",0,9,1000000,-1000000],["t",1,9,-1000000,1000000],["t",2,9,1000000,1000000]]}' \
  '{"x":3600,"e":[]}' '{"n":120}' >>"$edge"
reseal "$edge"
for dir in build build-asan; do
  [ -x "$dir/reefshot" ] || continue
  code=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 timeout -s KILL 300 \
    "$dir/reefshot" --replay "$edge" --writable "$work/edge-$dir" >"$work/edge.out" 2>"$work/edge.err" || code=$?
  # Status 1: the edited recording ends in another state than its end line says, as it must.
  if [ "$code" -gt 1 ] || ! grep -q '^state hash:' "$work/edge.out" || grep -q 'runtime error' "$work/edge.err"; then
    fail "edge: $dir: touches at +-1e6 and an hour's step: status $code"; tail -5 "$work/edge.err"
  else
    echo "test-replay: $dir: touches at +-1e6 and an hour's step play to the end"
  fi
done

# --- the snapshot: only regular files inside the folder, never what a link points at
mkdir -p "$work/linked/msg" "$work/outside"
echo 'outside-secret' >"$work/outside/secret"
ln -s "$work/outside/secret" "$work/linked/msg/msg.json.bak"
ln -s "$work/outside" "$work/linked/elsewhere"
build/reefshot --headless --autoplay --seconds 2 --seed 7 --writable "$work/linked" --record "$work/linked.rec" \
  >/dev/null 2>"$work/linked.err" || fail "snapshot: the recorded run failed"
if grep -q 'outside-secret' "$work/linked.rec"; then
  fail "snapshot: a file outside the folder went into the recording"
elif ! grep -q 'symbolic link; left out' "$work/linked.err"; then
  fail "snapshot: the links left out are not named in the log"
else
  echo "test-replay: the snapshot leaves links out"
fi
exit $status
