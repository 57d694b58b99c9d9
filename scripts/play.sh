#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it in a window. Without a display it says so
# and plays a headless demo round instead, leaving a screenshot behind. With --web it builds the
# browser version and serves it on 127.0.0.1 instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ "${1:-}" = "--web" ]; then
  # The browser build, served on this computer only; open the address it prints.
  bash scripts/build-web.sh build-web
  port=${REEFSHOT_WEB_PORT:-8080}
  echo "play: open http://127.0.0.1:$port/ in a browser (Ctrl-C stops the server)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
fi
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
