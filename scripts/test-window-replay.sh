#!/usr/bin/env bash
# A windowed session on a virtual display, played with the mouse and keys (START, the login reward
# closed with Esc, a finger held and dragged across the sea, the exit dialog opened and closed),
# recorded, ended with SIGTERM, then replayed headless by both builds: each replay must end in the
# state hash the window printed.
# Usage: scripts/test-window-replay.sh   (REEFSHOT_TEST_DISPLAY picks the display, default :27)
set -euo pipefail
cd "$(dirname "$0")/.."
display=${REEFSHOT_TEST_DISPLAY:-:27}
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "test-window-replay: Xvfb or xdotool is not installed; skipped"
  exit 0
fi
if [ ! -x build/reefshot ]; then
  echo "test-window-replay: build/reefshot not built; skipped"
  exit 0
fi

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

. scripts/lib/virtual-display.sh
if ! start_virtual_display "$display" "$work/xvfb.log"; then
  # In CI a window test that never ran proves nothing: it fails rather than passing unseen.
  if [ -n "${CI:-}" ]; then
    echo "test-window-replay: the virtual display $display did not start"
    exit 1
  fi
  echo "test-window-replay: the virtual display $display did not start; skipped"
  exit 0
fi

mkdir -p "$work/save"
DISPLAY=$display SDL_AUDIODRIVER=dummy REEFSHOT_TEST_STORE=decline \
  build/reefshot --size 1136x640 --writable "$work/save" --record "$work/session.rec" \
  >"$work/window.out" 2>"$work/window.err" &
game_pid=$!

win=""
for _ in $(seq 100); do
  win=$(DISPLAY=$display xdotool search --name '^reefshot$' 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
if [ -z "$win" ]; then
  echo "test-window-replay: the game window never appeared"; cat "$work/window.err"; exit 1
fi
x() { DISPLAY=$display xdotool "$@"; }
x windowmove "$win" 0 0 windowfocus --sync "$win" || true
sleep 1
x mousemove --window "$win" 568 440 click 1          # START
sleep 4                                              # loading, then the round with its login reward
x key Escape                                         # the login reward's box closes
sleep 1
x mousemove --window "$win" 420 260 mousedown 1      # hold the finger on the sea and drag it
for step in 460 500 540 580 620 660 700; do x mousemove --window "$win" "$step" 240; sleep 0.15; done
sleep 0.5
x mouseup 1
sleep 0.5
x key Escape                                         # the exit dialog opens
sleep 1
x key Escape                                         # and closes
sleep 0.5
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
if [ "$status" -ne 0 ]; then
  echo "test-window-replay: the window ended with status $status after SIGTERM"; tail -20 "$work/window.err"; exit 1
fi
recorded=$(sed -n 's/^state hash: //p' "$work/window.out")
if [ -z "$recorded" ]; then
  echo "test-window-replay: the window printed no state hash"; tail -20 "$work/window.out"; exit 1
fi
if ! grep -q '"e":\[\["t",0' "$work/session.rec"; then
  echo "test-window-replay: no touch was recorded"; head -c 600 "$work/session.rec"; exit 1
fi
shots=$(sed -n 's/^shots: //p' "$work/window.out")
result=0
for dir in build build-asan; do
  [ -x "$dir/reefshot" ] || continue
  ASAN_OPTIONS=detect_leaks=1 "$dir/reefshot" --replay "$work/session.rec" --writable "$work/replay-$dir" \
    >"$work/replay.out" 2>"$work/replay.err" || true
  replayed=$(sed -n 's/^state hash: //p' "$work/replay.out")
  if [ "$replayed" != "$recorded" ]; then
    echo "test-window-replay: $dir replays to \"$replayed\", the window ended in $recorded"
    tail -5 "$work/replay.err"; result=1
  else
    echo "test-window-replay: $dir: ok (state hash $recorded, ${shots:-0} shots, $(wc -c <"$work/session.rec") bytes)"
  fi
done
exit $result
