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
# A round with scripted purchases: two freezes, a coin pack and the gifts (the test store approves
# under --autoplay). Every one of them moves coins through the ledger, which must still balance.
script="freeze@2,confirm@2.5,freeze@4,confirm@4.5,mall@6,passion@8,confirm@8.5,summon@10,confirm@10.5"
# The pack's size is the catalogue's to set.
pack=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["coinPack"]["coins"])' Resources/configs/products.json)
for dir in build build-asan; do
  [ -x "$dir/reefshot" ] || continue
  out=$(mktemp) writable=$(mktemp -d)
  if ! REEFSHOT_HUD_SCRIPT="$script" ASAN_OPTIONS=detect_leaks=1 \
       "$dir/reefshot" --headless --autoplay --seconds 30 --seed 5 --writable "$writable" >"$out" 2>/dev/null; then
    echo "test-round: $dir: the scripted purchase round did not finish cleanly"; status=1
  elif ! grep -q '^ledger: balanced' "$out" || ! grep -q " coinpack=${pack:-?}\b" "$out" || ! grep -q ' freeze=-4000' "$out"; then
    echo "test-round: $dir: scripted purchases are not all in a balanced ledger"; grep -E '^(coins|ledger)' "$out"; status=1
  else
    echo "test-round: $dir: scripted purchases balance ($(grep '^coins granted' "$out"))"
  fi
  rm -rf "$out" "$writable"
done

# The same seed gives the same round whatever the build.
if [ ${#hashes[@]} -eq 2 ] && [ "${hashes[0]}" != "${hashes[1]}" ]; then
  echo "test-round: the plain and sanitizer builds end in different states"; status=1
fi
exit $status
