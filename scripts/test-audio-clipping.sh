#!/usr/bin/env bash
# The loudest moment a round has: a summoned formation and two laser beams through it, in the window
# with SDL's disk audio driver writing what the speakers would get. Fails when any sample of that
# file sits at full scale (tools/audiocheck/clipcheck.py prints the peak and the clipped bursts).
# Usage: scripts/test-audio-clipping.sh   (REEFSHOT_TEST_DISPLAY picks the display, default :29)
set -euo pipefail
cd "$(dirname "$0")/.."
display=${REEFSHOT_TEST_DISPLAY:-:29}
if ! command -v Xvfb >/dev/null || ! command -v python3 >/dev/null; then
  echo "test-audio-clipping: Xvfb or python3 is not installed; skipped"
  exit 0
fi
if [ ! -x build/reefshot ]; then
  echo "test-audio-clipping: build/reefshot not built; skipped"
  exit 0
fi
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
. scripts/lib/virtual-display.sh
if ! start_virtual_display "$display" "$work/xvfb.log"; then
  echo "test-audio-clipping: the virtual display $display did not start"
  exit 1
fi
mkdir -p "$work/save"
# The robot plays; the script closes the login bonus, buys a summon and twice the energy (the test
# store approves), and the robot's lifted finger fires each beam into the wave.
DISPLAY=$display SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" REEFSHOT_TEST_STORE=approve \
  REEFSHOT_HUD_SCRIPT="back@1,summon@2,confirm@2.5,energy@9,confirm@9.5,energy@16,confirm@16.5" \
  timeout 120 build/reefshot --size 1136x640 --autoplay --seconds 26 --writable "$work/save" \
  >"$work/game.out" 2>"$work/game.err" || { echo "test-audio-clipping: the game failed"; cat "$work/game.err"; exit 1; }
if ! grep -q "paid mall_order" "$work/game.err"; then
  echo "test-audio-clipping: no purchase went through, so the loud moment never came"; exit 1
fi
python3 tools/audiocheck/clipcheck.py "$work/out.raw"
echo "test-audio-clipping: passed"
