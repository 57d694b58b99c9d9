#!/usr/bin/env bash
# The player's save across whole runs of the program: every way out keeps the coins the last frame
# showed, a relative --writable works, a second program on the same folder is refused, leftovers of
# a killed run are cleaned up, and without HOME the game keeps to a folder of its own.
# Usage: scripts/test-save.sh [build-dir]   (default build; the windowed case needs Xvfb)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
game="$PWD/$dir/reefshot"
if [ ! -x "$game" ]; then
  echo "test-save: $game not built; skipped"
  exit 0
fi
work=$(mktemp -d /tmp/reefshot_save_XXXXXX)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
status=0
fail() { echo "test-save: $*"; status=1; }

saved_coins() { sed -n 's/.*"coins":\([-0-9]*\).*/\1/p' "$1/msg/msg.json" 2>/dev/null; }
summary_end() { sed -n 's/^coins: start [-0-9]* end \([-0-9]*\)$/\1/p' "$1"; }
# The coins the next start begins its round with.
next_start() {
  "$game" --headless --autoplay --seconds 3 --seed 2 --writable "$1" 2>/dev/null |
    sed -n 's/^coins: start \([-0-9]*\) end .*/\1/p'
}
wait_for_save() { # folder: the round has loaded the record once msg.json exists
  for _ in $(seq 100); do [ -f "$1/msg/msg.json" ] && return 0; sleep 0.1; done
  return 1
}
wait_for_play() { # folder: the round is under way once the saved coins move (a loaded machine is slow to get there)
  local first
  first=$(saved_coins "$1")
  for _ in $(seq 600); do [ "$(saved_coins "$1")" != "$first" ] && return 0; sleep 0.1; done
  return 1
}
check_same() { # what folder summary-file
  local end saved next
  end=$(summary_end "$3"); saved=$(saved_coins "$2"); next=$(next_start "$2")
  if [ -z "$end" ] || [ "$end" != "$saved" ] || [ "$saved" != "$next" ]; then
    fail "$1: the last frame showed '$end', the save holds '$saved', the next start begins with '$next'"
  else
    echo "test-save: $1: ok ($end coins kept)"
  fi
}
term_run() { # what folder [display [seconds]]: an endless round, stopped by SIGTERM once under way
  local what=$1 folder=$2 pid rc=0
  if [ -n "${3:-}" ]; then
    DISPLAY=$3 "$game" --autoplay --seed 5 --writable "$folder" >"$folder.out" 2>"$folder.log" &
  else
    "$game" --headless --autoplay --seconds 100000 --seed 5 --writable "$folder" >"$folder.out" 2>"$folder.log" &
  fi
  pid=$!
  if ! wait_for_save "$folder" || ! wait_for_play "$folder"; then
    kill -KILL "$pid"; fail "$what: the round never started"; return
  fi
  sleep "${4:-1.5}" # long enough for coins to move since the last autosave
  kill -TERM "$pid"
  wait "$pid" || rc=$?
  if [ "$rc" -ne 0 ]; then fail "$what: ended with status $rc after SIGTERM"; tail -5 "$folder.log"; return; fi
  check_same "$what" "$folder" "$folder.out"
}

# --- the end of a headless run
w="$work/end"
"$game" --headless --autoplay --seconds 45 --seed 11 --writable "$w" >"$w.out" 2>"$w.log"
check_same "end of a headless run" "$w" "$w.out"

# --- SIGTERM, headless and windowed
term_run "SIGTERM headless" "$work/term"
if command -v Xvfb >/dev/null; then
  display=${REEFSHOT_TEST_DISPLAY:-:21}
  if ! DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
  fi
  term_run "SIGTERM windowed" "$work/window" "$display" 5
else
  echo "test-save: no Xvfb; the windowed case skipped"
fi

# --- a relative --writable: settings are read back, so the daily bonus is paid once a day
mkdir -p "$work/cwd"
(cd "$work/cwd" && "$game" --headless --autoplay --seconds 5 --seed 3 --writable rel/w >first.out 2>first.log &&
  "$game" --headless --autoplay --seconds 5 --seed 3 --writable rel/w >second.out 2>second.log)
if [ ! -f "$work/cwd/rel/w/UserDefault.xml" ] || [ -e "$work/cwd/rel/w/rel" ] ||
  grep -q "cannot write" "$work/cwd/first.log" "$work/cwd/second.log"; then
  fail "relative --writable: settings went astray"; grep "cannot write" "$work/cwd/"*.log | head -3
elif ! grep -q "login=" "$work/cwd/first.out" || grep -q "login=" "$work/cwd/second.out"; then
  fail "relative --writable: the login bonus was not paid exactly once"
else
  echo "test-save: relative --writable: ok"
fi

# --- a second program on the same folder is refused, and changes nothing there
w="$work/lock"
# The first one waits on the title screen, where it writes nothing, so any change is the second's.
"$game" --headless --seconds 100000 --writable "$w" >/dev/null 2>"$w.log" &
first=$!
for _ in $(seq 100); do # until the first holds the folder's lock (looked up, not competed for)
  [ -d "$w" ] && grep -q "FLOCK .*:$(stat -c %i "$w") " /proc/locks && break
  sleep 0.05
done
snapshot() { find "$w" -type f -exec md5sum {} + | sort; }
before=$(snapshot)
rc=0
"$game" --headless --seconds 1 --writable "$w" >/dev/null 2>"$w.second" || rc=$?
if [ "$rc" -eq 0 ]; then
  fail "second program: ran on a folder in use"
elif ! grep -q "already using the folder $w" "$w.second"; then
  fail "second program: the message does not name the folder"; cat "$w.second"
elif [ "$before" != "$(snapshot)" ]; then
  fail "second program: changed files in the folder"
else
  echo "test-save: second program: refused (status $rc)"
fi
kill -TERM "$first"; wait "$first" || true

# --- leftovers of a killed run are removed at start
w="$work/stale"
mkdir -p "$w/msg"
touch "$w/UserDefault.xml.4242.tmp" "$w/msg/msg.json.4242.tmp" "$w/msg/msg.json.tmp"
"$game" --headless --autoplay --seconds 2 --seed 1 --writable "$w" >/dev/null 2>"$w.log"
if ls "$w" "$w/msg" | grep -q '\.tmp$'; then
  fail "stale temporaries: left in place"; ls "$w" "$w/msg"
else
  echo "test-save: stale temporaries: removed"
fi

# --- without HOME: a private folder, never one planted for us
t="$work/tmp"
mkdir -p "$t/victim"
chmod 700 "$t"
ln -s "$t/victim" "$t/reefshot-$(id -u)"
env -u HOME -u XDG_DATA_HOME TMPDIR="$t" "$game" --headless --autoplay --seconds 2 --seed 1 >/dev/null 2>"$t.log"
used=$(sed -n 's/.*saves and settings go to \(.*\)$/\1/p' "$t.log" | head -1)
if [ -n "$(ls -A "$t/victim")" ]; then
  fail "without HOME: wrote through the planted link"
elif [ -z "$used" ] || [ ! -f "$used/msg/msg.json" ] || [ -L "$used" ]; then
  fail "without HOME: no private folder named in the log ('$used')"
elif [ "$(stat -c %a "$used")" != 700 ]; then
  fail "without HOME: $used is open to others"
else
  echo "test-save: without HOME: ok ($used)"
fi

exit $status
