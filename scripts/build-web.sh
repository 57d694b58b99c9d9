#!/usr/bin/env bash
# build-web.sh [DIR]: the browser build in DIR (default build-web), with Debian's emscripten. It takes
# its resource package from the plain build (built here first when missing) and its libraries from
# the sources scripts/setup.sh unpacked. Debian's emscripten comes with its system libraries built
# (a frozen cache), so nothing is built into or fetched for emscripten's cache.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
jobs=${REEFSHOT_JOBS:-$(nproc)}
if [ ! -f build/brinka_pack ]; then
  bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREEFSHOT_TESTS=OFF -DREEFSHOT_BENCH=OFF
  cmake --build build --target reefshot_resources -j "$jobs"
fi
# Debian installs acorn outside node's default module path; emscripten's optimiser needs it.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# RapidJSON is headers only: its folder alone is linked in, since /usr/include holds the host's libc.
mkdir -p "$dir/rapidjson-include"
ln -sfn /usr/include/rapidjson "$dir/rapidjson-include/rapidjson"
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# In batches of files: the page is built for playing, not edited here.
if [ ! -f "$dir/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$dir" "${gen[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release -DREEFSHOT_UNITY=ON \
    -DREEFSHOT_RAPIDJSON_INCLUDE="$PWD/$dir/rapidjson-include" -DREEFSHOT_WEB_DEPS="$PWD/build-web/deps-src" \
    -DREEFSHOT_WEB_RESOURCES="$PWD/build/Resources" -DREEFSHOT_WEB_PACK="$PWD/build/brinka_pack" "$@"
fi
cmake --build "$dir" -j "$jobs" --target reefshot_web ${REEFSHOT_WEB_TARGETS:-}
