#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it in a window. Without a display it says so
# and plays a headless demo round instead, leaving a screenshot behind.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREEFSHOT_TESTS=OFF -DREEFSHOT_BENCH=OFF
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/reefshot "$@"
fi
echo "play: no display found (DISPLAY is not set); running a headless autoplay demo instead."
# The demo plays a fresh player of its own, never the save of whoever plays on this machine.
rm -rf out/demo-save
mkdir -p out/demo-save
./build/reefshot --headless --autoplay --seconds 60 --seed 7 --writable out/demo-save --screenshot out/demo.png "$@"
echo "play: the last frame is in out/demo.png"
