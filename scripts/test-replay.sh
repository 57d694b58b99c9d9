#!/usr/bin/env bash
# A headless autoplay round recorded with --record, then replayed with --replay by each build: every
# replay must end on the recorded "state hash:" line. A recording cut short or edited, or a replay
# asked to write into a folder that holds files, must stop with status 2 and say why.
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
exit $status
