#!/usr/bin/env bash
# The unit tests built for 64-bit ARM, as a phone runs the game library, and run here under qemu-user:
# this is where unsigned char, alignment and 32/64-bit slips show that x86-64 hides. Builds only the
# test program and the JNI library (no SDL, as on a phone) in build-arm64/, with the resources of the
# plain build. Skips, saying why, where the cross compiler or qemu-user cannot be had.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-arm64
jobs=${REEFSHOT_JOBS:-$(nproc)}
start=$(date +%s)

qemu=$(command -v qemu-aarch64-static || command -v qemu-aarch64 || true)
if ! command -v aarch64-linux-gnu-g++ >/dev/null || [ -z "$qemu" ]; then
  echo "test-arm64: no aarch64 cross compiler or qemu-user here (scripts/setup.sh installs them); skipped"
  exit 0
fi
if [ ! -d build/Resources ]; then
  echo "test-arm64: build/Resources missing: run the plain build first"; exit 1
fi
# Some machines cannot run foreign binaries at all (no qemu-user support in the kernel or container).
probe=$(mktemp -d)
echo 'int main() { return 0; }' >"$probe/p.c"
if ! aarch64-linux-gnu-gcc "$probe/p.c" -o "$probe/p" 2>/dev/null || ! "$qemu" "$probe/p" 2>/dev/null; then
  rm -rf "$probe"
  echo "test-arm64: qemu-user cannot run arm64 programs on this machine; skipped"
  exit 0
fi
rm -rf "$probe"

# Compiled in batches (the tree is built, never edited), without debug information.
bash scripts/build.sh "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release \
  -DREEFSHOT_SDL=OFF -DREEFSHOT_BENCH=OFF -DREEFSHOT_UNITY=ON -- reefshot_tests reefshot_native
# The resource generators run on the build machine; their output is the same for every target.
ln -sfn ../build/Resources "$dir/Resources"
aarch64-linux-gnu-readelf -h "$dir/android/libreefshot_native.so" | grep -q AArch64 \
  || { echo "test-arm64: $dir/android/libreefshot_native.so is not an arm64 library"; exit 1; }

status=0
# One process per test, as the plain build's ctest runs them, each under the emulator.
if ! ctest --test-dir "$dir" --no-tests=error --output-on-failure -j "$jobs" >"$dir/ctest.log" 2>&1; then
  status=1
  grep -E -A8 '^\S*: Failure' "$dir/ctest.log" | head -100
  sed -n '/The following tests FAILED/,$p' "$dir/ctest.log"
else
  grep -E 'tests passed' "$dir/ctest.log"
fi
echo "test-arm64: $([ $status -eq 0 ] && echo passed || echo failed) in $(( $(date +%s) - start )) s"
exit $status
