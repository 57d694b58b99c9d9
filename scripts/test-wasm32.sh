#!/usr/bin/env bash
# The unit-test program built for wasm32 (ILP32: 32-bit size_t and pointers, as on older phones) with
# Debian's emscripten and run under node on the plain build's resources, as one process. The browser
# backends are not in it (node has no page); the nosdl stand-ins are, as in the arm64 build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=build-wasm32
jobs=${REEFSHOT_JOBS:-$(nproc)}
start=$(date +%s)
if [ ! -d build/Resources ]; then
  bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREEFSHOT_TESTS=OFF -DREEFSHOT_BENCH=OFF
fi
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p "$dir/rapidjson-include"
ln -sfn /usr/include/rapidjson "$dir/rapidjson-include/rapidjson"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$dir" "${gen[@]}" "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node -DCMAKE_BUILD_TYPE=Release -DREEFSHOT_WEB_PAGE=OFF \
    -DREEFSHOT_RAPIDJSON_INCLUDE="$PWD/$dir/rapidjson-include" -DREEFSHOT_WEB_DEPS="$PWD/build-web/deps-src" >/dev/null
fi
cmake --build "$dir" -j "$jobs" --target reefshot_tests
# The resource generators run on the build machine; their output is the same for every target.
ln -sfn ../build/Resources "$dir/Resources"
log="$dir/tests.log"
status=0
# Without fetch node reads the .wasm from disk; with it, this emscripten asks for it by URL and fails.
(cd "$dir" && node --no-experimental-fetch tests/reefshot_tests.js --gtest_brief=1 ${REEFSHOT_WASM_FILTER:+--gtest_filter=$REEFSHOT_WASM_FILTER}) >"$log" 2>&1 || status=1
grep -E '^\[  (PASSED|FAILED)|^\[==========\]|tests? (ran|listed)' "$log" | tail -30
[ $status -eq 0 ] || grep -E -B2 -A8 'Failure|Aborted|RuntimeError' "$log" | head -80
echo "test-wasm32: $([ $status -eq 0 ] && echo passed || echo failed) in $(( $(date +%s) - start )) s"
exit $status
