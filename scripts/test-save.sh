#!/usr/bin/env bash
# The player's save across whole runs of the program: every way out keeps the coins the last frame
# showed, a relative --writable works, a second program on the same folder is refused, leftovers of
# a killed run are cleaned up, without HOME the game keeps to a folder of its own, and a disk or
# device that refuses writes is said once and fails the run, never passing for success.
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
  mountpoint -q "$work/tmpfs" 2>/dev/null && umount "$work/tmpfs"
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
  for _ in $(seq 600); do [ -f "$1/msg/msg.json" ] && return 0; sleep 0.1; done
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
    . scripts/lib/virtual-display.sh
    start_virtual_display "$display" "$work/xvfb.log" || fail "the virtual display $display did not start"
  fi
  term_run "SIGTERM windowed" "$work/window" "$display" 5
  # --- the window destroyed from outside (another program closing it under us): a close as any other
  if command -v xdotool >/dev/null; then
    w="$work/closed"
    DISPLAY=$display "$game" --autoplay --seed 5 --writable "$w" >"$w.out" 2>"$w.log" &
    pid=$!
    rc=0
    if wait_for_save "$w" && wait_for_play "$w"; then
      sleep 2 # long enough for coins to move since the last autosave
      for id in $(DISPLAY=$display xdotool search --pid "$pid" 2>/dev/null); do
        DISPLAY=$display xdotool windowclose "$id" 2>/dev/null || true
      done
      for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
      wait "$pid" || rc=$?
      if [ "$rc" -ne 0 ]; then fail "window destroyed from outside: status $rc"; tail -5 "$w.log"
      else check_same "window destroyed from outside" "$w" "$w.out"; fi
    else
      kill -KILL "$pid"; fail "window destroyed from outside: the round never started"
    fi
  else
    echo "test-save: no xdotool; the window destroyed from outside skipped"
  fi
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

# --- odd things at the names of the kept files: each is kept aside, the start neither aborts nor
# blocks, play goes on from the backup, and the backup is never replaced by a fresh record
seed="$work/odd-seed"
"$game" --headless --autoplay --seconds 20 --seed 4 --writable "$seed" >/dev/null 2>&1
good=$(saved_coins "$seed")
for c in "msg/msg.json:link" "msg/msg.json:pipe" "msg/msg.json:folder" "UserDefault.xml:folder" \
  "UserDefault.xml:pipe" "msg/orders.json:pipe" "msg/orders.json:huge"; do
  name=${c%%:*} kind=${c##*:} w="$work/odd-${c//[\/:.]/-}"
  cp -a "$seed" "$w"
  cp "$w/msg/msg.json" "$w/msg/msg.json.bak"
  rm -rf "${w:?}/$name"
  case $kind in
    link) ln -s /nowhere/at/all "$w/$name" ;;
    pipe) mkfifo "$w/$name" ;;
    folder) mkdir "$w/$name" ;;
    huge) truncate -s 3G "$w/$name" ;;
  esac
  rc=0
  timeout 60 "$game" --headless --autoplay --seconds 5 --seed 4 --writable "$w" >"$w.out" 2>"$w.log" || rc=$?
  start=$(sed -n 's/^coins: start \([-0-9]*\) end .*/\1/p' "$w.out")
  if [ "$rc" -ne 0 ]; then
    fail "$name as a $kind: status $rc"; tail -3 "$w.log"
  elif [ ! -e "$w/$name.damaged" ] && [ ! -L "$w/$name.damaged" ]; then
    fail "$name as a $kind: not kept aside"
  elif [ "$name" = msg/msg.json ] && [ "$start" != "$good" ]; then
    fail "$name as a $kind: the round began with '$start', the backup held '$good'"
  elif grep -q '"coins":10000,' "$w/msg/msg.json.bak"; then
    fail "$name as a $kind: the backup was replaced by a fresh record"
  else
    echo "test-save: $name as a $kind: kept aside, played on"
  fi
done

# --- --writable naming a file: the message names that, not a second program
touch "$work/plain"
rc=0
"$game" --headless --seconds 1 --writable "$work/plain" >/dev/null 2>"$work/plain.log" || rc=$?
if [ "$rc" -eq 0 ] || ! grep -q "is not a folder" "$work/plain.log" || grep -q "already using" "$work/plain.log"; then
  fail "--writable on a file: status $rc, message: $(grep reefshot: "$work/plain.log" | head -1)"
else
  echo "test-save: --writable on a file: refused with the real cause"
fi

# --- outputs on a device that refuses every write fail the run, with a line saying which
for flag in --record --screenshot --frame-stats; do
  rc=0
  "$game" --headless --autoplay --seconds 2 --seed 1 --writable "$work/full$flag" "$flag" /dev/full \
    >/dev/null 2>"$work/full$flag.log" || rc=$?
  if [ "$rc" -eq 0 ] || ! grep -q "reefshot: .*/dev/full" "$work/full$flag.log"; then
    fail "$flag /dev/full: status $rc and no line naming it"
  else
    echo "test-save: $flag /dev/full: status $rc"
  fi
done

# --- a disk that refuses writes during play (a small tmpfs, full then read-only; root only): the
# old files survive, each failure is logged once, play goes on, and the run's status says so
m="$work/tmpfs"
mkdir -p "$m"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=256k tmpfs "$m" 2>/dev/null; then
  "$game" --headless --autoplay --seconds 20 --seed 7 --writable "$m/w" >/dev/null 2>&1
  dd if=/dev/zero of="$m/filler" bs=4k 2>/dev/null || true
  rc=0
  REEFSHOT_TEST_STORE=approve "$game" --headless --autoplay --seconds 120 --seed 7 --writable "$m/w" \
    >"$work/diskfull.out" 2>"$work/diskfull.log" || rc=$?
  if ! grep -q '^coins: start' "$work/diskfull.out"; then
    fail "full disk: the round did not play on (status $rc)"
  elif [ "$(grep -c 'cannot write .*UserDefault.xml' "$work/diskfull.log")" -gt 1 ]; then
    fail "full disk: the same failure logged more than once"
  else
    echo "test-save: full disk: played on (status $rc)"
  fi
  rm -f "$m/filler"
  sums=$(cd "$m/w" && md5sum msg/msg.json msg/msg.json.bak UserDefault.xml)
  rc=0
  mount -o remount,ro "$m" || rc=-1
  [ "$rc" -eq 0 ] &&
    { "$game" --headless --autoplay --seconds 120 --seed 7 --writable "$m/w" >"$work/ro.out" 2>"$work/ro.log" || rc=$?; }
  if [ "$rc" -eq -1 ]; then
    echo "test-save: the tmpfs cannot be made read-only here; that case skipped"
  elif [ "$rc" -ne 5 ] || [ "$(grep -c 'could not be written; progress is not being kept' "$work/ro.log")" -ne 1 ]; then
    fail "read-only disk: status $rc (5 wanted), failure lines: $(grep -c 'could not be written' "$work/ro.log")"
  elif [ "$sums" != "$(cd "$m/w" && md5sum msg/msg.json msg/msg.json.bak UserDefault.xml)" ]; then
    fail "read-only disk: the old files changed"
  else
    echo "test-save: read-only disk: old files whole, said once, status 5"
  fi
  umount "$m"
else
  echo "test-save: no tmpfs (not root); the full-disk cases skipped"
fi

exit $status
