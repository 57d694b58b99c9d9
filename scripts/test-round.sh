#!/usr/bin/env bash
# A seeded headless autoplay round, twice on each build (plain and sanitizers): the two runs of a
# build must print the same summary and state hash, and the coin ledger must balance.
# Usage: scripts/test-round.sh [seconds]   (default 150 simulated seconds)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-150}
status=0
hashes=()

run_round() { # build-dir out-file
  local dir=$1 out=$2 writable
  writable=$(mktemp -d)
  # A fresh writable directory each time: the save file and the daily keys start from nothing.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$dir/reefshot" --headless --autoplay --seconds "$seconds" --seed 1 --writable "$writable" \
      >"$out" 2>"$out.log"
  rm -rf "$writable"
}

for dir in build build-asan; do
  if [ ! -x "$dir/reefshot" ]; then
    echo "test-round: $dir/reefshot not built; skipped"
    continue
  fi
  a=$(mktemp) b=$(mktemp)
  if ! run_round "$dir" "$a" || ! run_round "$dir" "$b"; then
    echo "test-round: $dir: the round did not finish cleanly"; tail -20 "$a.log" "$b.log"; status=1
  elif ! grep -q '^== round summary' "$a"; then
    echo "test-round: $dir: no summary printed"; tail -20 "$a.log"; status=1
  elif ! cmp -s "$a" "$b"; then
    echo "test-round: $dir: two runs with seed 1 differ"; diff "$a" "$b" | head -20; status=1
  elif ! grep -q '^ledger: balanced' "$a"; then
    echo "test-round: $dir: coin ledger does not balance"; cat "$a"; status=1
  elif [ "$(sed -n 's/^shots: //p' "$a")" -le 0 ] || ! grep -q '^catches: [1-9]' "$a"; then
    echo "test-round: $dir: the player neither shot nor caught"; cat "$a"; status=1
  elif [ "$(sed -n 's/^peak entities: //p' "$a")" -gt 500 ]; then
    echo "test-round: $dir: entities pile up"; cat "$a"; status=1
  elif grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$a.log"; then
    echo "test-round: $dir: sanitizer report"; grep -E 'ERROR|runtime error' "$a.log" | head; status=1
  else
    echo "test-round: $dir: ok ($(grep '^state hash' "$a"))"
    hashes+=("$(grep '^state hash' "$a")")
  fi
  rm -f "$a" "$b" "$a.log" "$b.log"
done
# The same seed gives the same round whatever the build.
if [ ${#hashes[@]} -eq 2 ] && [ "${hashes[0]}" != "${hashes[1]}" ]; then
  echo "test-round: the plain and sanitizer builds end in different states"; status=1
fi
exit $status
