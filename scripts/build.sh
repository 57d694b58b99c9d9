#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configure (once) and build one build tree.
# REEFSHOT_JOBS caps the parallel compile jobs (default: every core); ccache is used when present.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "${gen[@]}" "${launcher[@]}" "$@"
fi
cmake --build "$dir" -j "${REEFSHOT_JOBS:-$(nproc)}"
