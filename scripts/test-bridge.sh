#!/usr/bin/env bash
# The platform bridge end to end: the JVM test (the native library loaded by a real JVM, purchases
# answered by the Java payment service from its own thread; purchases and absurd screens before the
# start; a pipe offered as the package; each JVM under a hard timeout) and, under ThreadSanitizer,
# the payment stress test (8 threads x 1000 reports while the game thread runs frames) and the save
# writer's.
# Usage: scripts/test-bridge.sh [--no-tsan]
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

# --- JVM test, on the plain build ---
lib=build/android/libreefshot_native.so
if ! command -v javac >/dev/null || [ ! -f "$lib" ]; then
  echo "test-bridge: no JDK or $lib not built; JVM test skipped"
else
  work=$(mktemp -d)
  mkdir -p "$work/classes" "$work/writable"
  javac -d "$work/classes" $(find android/java android/test -name '*.java')
  # HOME inside the scratch folder: the test checks nothing lands in the default folder before the start.
  mkdir -p "$work/home"
  if env -u XDG_DATA_HOME HOME="$work/home" timeout -s KILL 600 java -cp "$work/classes" com.zq.game.test.BridgeJvmTest "$PWD/$lib" "$PWD/build/Resources" \
       "$work/writable" "$work/round.png" >"$work/out" 2>"$work/log"; then
    echo "test-bridge: JVM test passed ($(grep -c '^ok' "$work/out") checks)"
  else
    echo "test-bridge: JVM test failed"; grep -v '^ok' "$work/out" | tail -30; tail -20 "$work/log"; status=1
  fi
  rm -rf "$work"
fi

# --- the phone's JVM test: resources from the package only, music kept off, leaving the game ---
pack=build/brinka_pack
if ! command -v javac >/dev/null || [ ! -f "$lib" ] || [ ! -f "$pack" ]; then
  echo "test-bridge: no JDK, $lib or $pack; phone JVM test skipped"
else
  work=$(mktemp -d)
  mkdir -p "$work/classes" "$work/writable"
  javac -d "$work/classes" $(find android/java android/test -name '*.java')
  if timeout -s KILL 600 java -cp "$work/classes" com.zq.game.test.PhoneJvmTest "$PWD/$lib" "$PWD/$pack" "$work/writable" \
       >"$work/out" 2>"$work/log"; then
    echo "test-bridge: phone JVM test passed ($(grep -c '^ok' "$work/out") checks)"
  else
    echo "test-bridge: phone JVM test failed"; grep -v '^ok' "$work/out" | tail -30; tail -20 "$work/log"; status=1
  fi
  rm -rf "$work"
fi

# --- payment stress under ThreadSanitizer: only the game library and the one test program ---
if [ "${1:-}" != "--no-tsan" ]; then
  dir=build-tsan
  # In batches and with line tables only (all a report reads): the tree is built, never edited.
  bash scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREEFSHOT_TSAN=ON -DREEFSHOT_BENCH=OFF \
    -DREEFSHOT_UNITY=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -- bridge_stress_tests save_stress_tests copy_configs >/dev/null
  if TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$dir/tests/bridge_stress_tests" >"$dir/stress.out" 2>&1 \
     && ! grep -q 'WARNING: ThreadSanitizer' "$dir/stress.out"; then
    echo "test-bridge: payment stress under ThreadSanitizer passed"
  else
    echo "test-bridge: payment stress under ThreadSanitizer failed"; grep -A30 -m1 'WARNING\|FAILED\|Failure' "$dir/stress.out" | head -60; status=1
  fi
  if TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$dir/tests/save_stress_tests" >"$dir/save-stress.out" 2>&1 \
     && ! grep -q 'WARNING: ThreadSanitizer' "$dir/save-stress.out"; then
    echo "test-bridge: save writer stress under ThreadSanitizer passed"
  else
    echo "test-bridge: save writer stress under ThreadSanitizer failed"; grep -A30 -m1 'WARNING\|FAILED\|Failure' "$dir/save-stress.out" | head -60; status=1
  fi
fi
exit $status
