#!/usr/bin/env bash
# build.sh DIR [cmake options...] [-- targets...]: configure and build one build tree (every target,
# or only those after --).
# The tree is configured afresh whenever the options differ from the ones it was last configured
# with (play.sh turns the tests off, test.sh wants them), so callers can take turns on one folder.
# REEFSHOT_JOBS caps the parallel compile jobs (default: every core); ccache is used when present.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
options=() targets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
[ $# -gt 0 ] && shift && targets=(--target "$@")
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# The test program's precompiled header is cached only when ccache is told to trust it.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros
wanted="${gen[*]} ${launcher[*]} ${options[*]}"
stamp=$dir/.reefshot-options
if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
  # A fresh cache: an option the caller leaves out takes its default, not what the last caller set.
  # CMakeFiles/ (and the objects in it) stays, so only what the new options change is compiled again.
  rm -f "$stamp" "$dir/CMakeCache.txt"
  cmake -S . -B "$dir" "${gen[@]}" "${launcher[@]}" "${options[@]}"
  printf '%s\n' "$wanted" >"$stamp"
fi
cmake --build "$dir" -j "${REEFSHOT_JOBS:-$(nproc)}" "${targets[@]}"
