#!/usr/bin/env bash
# Damaged and hostile game data: each case damages a copy of the resource tree (or a package built
# from it), then plays a short headless autoplay round under a 2 GB address-space limit and a time
# limit. A case fails when the round ends on a signal, hangs, or runs out of memory; a refused round
# (status 3, the damaged file named) is a pass. The packer is checked the same way.
# The cases are independent, so they run side by side, each in a folder of its own (DAMAGE_JOBS at a
# time, every core by default); their reports are printed in order once all are done.
# Usage: scripts/test-damaged-data.sh [build-dir]   (default: build and build-asan, with shorter rounds, at once)
set -uo pipefail
cd "$(dirname "$0")/.."
if [ $# = 0 ]; then
  if [ ! -x build-asan/reefshot ]; then bash "$0" build; exit $?; fi
  # Both builds at once, sharing the cores between them.
  half=$(( (${DAMAGE_JOBS:-$(nproc)} + 1) / 2 ))
  logs=$(mktemp -d)
  DAMAGE_JOBS=$half bash "$0" build >"$logs/plain" 2>&1 &
  plain_pid=$!
  DAMAGE_JOBS=$half DAMAGE_SECONDS=${DAMAGE_SECONDS:-5} bash "$0" build-asan >"$logs/asan" 2>&1 &
  asan_pid=$!
  wait $plain_pid; plain=$?
  wait $asan_pid; asan=$?
  cat "$logs/plain" "$logs/asan"; rm -rf "$logs"
  exit $((plain | asan))
fi
build=$1
echo "== damaged data on $build"
game=$PWD/$build/reefshot
zpack=$PWD/$build/tools/zpack/zpack
[ -x "$zpack" ] || zpack=$(find "$PWD/$build/tools" -name zpack -type f -perm -u+x 2>/dev/null | head -1)
if [ ! -x "$game" ] || [ ! -d "$build/Resources" ]; then
  echo "test-damaged-data: $build/reefshot or its resources are not built; skipped"
  exit 0
fi

work=$(mktemp -d)
top=$work
trap 'rm -rf "$top"' EXIT
clean=$top/clean
cp -rL "$build/Resources" "$clean"
status=0
cases=0
jobs=${DAMAGE_JOBS:-$(nproc)}
spawned=0

# spawn COMMAND...: runs one group of cases in the background, in a scratch folder of its own, with
# its own status and count, so that no two cases share a tree, a log or a writable folder.
spawn() {
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  spawned=$((spawned + 1))
  local n=$spawned
  (
    work=$top/case$n; mkdir -p "$work"; status=0; cases=0
    "$@"
    echo "$status $cases" >"$top/case$n.result"
    rm -rf "$work"
  ) >"$top/case$n.out" 2>&1 &
}

# collect: waits for every spawned group, prints their reports in order and adds up the results.
collect() {
  wait
  local n st c
  for n in $(seq "$spawned"); do
    cat "$top/case$n.out"
    if read -r st c <"$top/case$n.result" 2>/dev/null; then
      [ "$st" = 0 ] || status=1
      cases=$((cases + c))
    else
      echo "  FAIL a group of cases ended without a result (case$n)"; status=1
    fi
    rm -f "$top/case$n.out" "$top/case$n.result"
  done
  spawned=0
}

limit_kb=$((2 * 1024 * 1024))
seconds=${DAMAGE_SECONDS:-20}

# Runs one command under the memory and time limits. The sanitizers reserve far more address space
# than they use, so there the limit is their own: the allocator aborts past 2 GB instead.
sanitized=0
[ "$(nm "$game" 2>/dev/null | grep -c __asan_init)" != 0 ] && sanitized=1
limited() {
  if [ $sanitized = 1 ]; then
    ASAN_OPTIONS=detect_leaks=1:malloc_limit_mb=2048:hard_rss_limit_mb=2048 \
      UBSAN_OPTIONS=print_stacktrace=1 timeout -k 5 120 "$@"
  else
    ( ulimit -v "$limit_kb"; exec timeout -k 5 60 "$@" )
  fi
}

# judge NAME STATUS LOG [allowed statuses...]: a signal, the time limit or an allocation failure fails.
judge() {
  local name=$1 rc=$2 log=$3; shift 3
  cases=$((cases + 1))
  local ok=0
  for allowed in "$@"; do [ "$rc" = "$allowed" ] && ok=1; done
  if grep -qE 'bad_alloc|out of memory|Assertion .* failed|runtime error:|ERROR: (Address|Leak)Sanitizer' "$log"; then
    ok=0
  fi
  if [ $ok = 1 ]; then
    echo "  ok   $name (status $rc)"
  else
    local why="status $rc"
    [ "$rc" = 124 ] && why="hung (time limit)"
    [ "$rc" -gt 128 ] 2>/dev/null && [ "$rc" != 124 ] && why="signal $((rc - 128))"
    echo "  FAIL $name: $why"; tail -5 "$log" | sed 's/^/       /'
    status=1
  fi
}

# round NAME TREE [extra flags...]: a short round on TREE; it must finish (0) or refuse (3).
round() {
  local name=$1 tree=$2; shift 2
  local writable=$work/writable log=$work/round.log rc
  rm -rf "$writable"; mkdir -p "$writable"
  limited "$game" --headless --autoplay --seconds "$seconds" --seed 1 --resources "$tree" \
    --writable "$writable" "$@" >"$log" 2>&1
  rc=$?
  if [ $rc = 3 ] && ! grep -q 'damaged' "$log"; then
    echo "  FAIL $name: refused without naming the damaged file"; status=1; cases=$((cases + 1)); return
  fi
  judge "$name" "$rc" "$log" 0 3
}

fresh() { rm -rf "$work/tree"; cp -r "$clean" "$work/tree"; }

# round_must NAME STATUS FILE TREE [extra flags...]: like round, but only STATUS passes; a refusal
# (3) must name FILE.
round_must() {
  local name=$1 want=$2 file=$3 tree=$4; shift 4
  local writable=$work/writable log=$work/round.log rc
  rm -rf "$writable"; mkdir -p "$writable"
  limited "$game" --headless --autoplay --seconds "$seconds" --seed 1 --resources "$tree" \
    --writable "$writable" "$@" >"$log" 2>&1
  rc=$?
  if [ "$want" = 3 ] && [ $rc = 3 ] && ! grep -q "damaged.*$file" "$log"; then
    echo "  FAIL $name: refused without naming $file"; status=1; cases=$((cases + 1)); return
  fi
  judge "$name" "$rc" "$log" "$want"
}

# damage KIND FILE: missing, cut to a third, flipped bytes; then rounds on the loose tree.
damage_file() {
  local file=$1 size
  fresh; rm -f "$work/tree/$file"; round "$file missing" "$work/tree" --no-pack
  fresh; size=$(stat -c %s "$clean/$file"); head -c $((size / 3)) "$clean/$file" >"$work/tree/$file"
  round "$file cut short" "$work/tree" --no-pack
  fresh; python3 - "$work/tree/$file" <<'EOF'
import random, sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
rng = random.Random(len(data))
for _ in range(max(4, len(data) // 200)):
    i = rng.randrange(len(data)); data[i] ^= 1 << rng.randrange(8)
open(path, 'wb').write(data)
EOF
  round "$file flipped bytes" "$work/tree" --no-pack
}

# edit NAME FILE SED-EXPRESSION: an extreme or not-a-number value written into a text file.
edit() {
  local name=$1 file=$2 expr=$3
  fresh; sed -i -E "$expr" "$work/tree/$file"
  if cmp -s "$clean/$file" "$work/tree/$file"; then
    echo "  FAIL $name: the edit did not change $file"; status=1; return
  fi
  round "$name" "$work/tree" --no-pack
}

echo "== loose files"
for f in configs/gameBasic.xml configs/fishpath.xml configs/collect_ring.xml configs/lab.property \
         configs/datas/FishModel.txt configs/datas/CFishModel.txt configs/datas/RoomModel.txt \
         configs/datas/BulletModel.txt configs/datas/FishCollectModel.txt configs/datas/PlayerModel.txt \
         animation/fishshapedef.plist animation/fish_1001.plist animation/fish_1001.png frames/ui2.plist \
         fonts/renwu.fnt particles/bubble.plist; do
  spawn damage_file "$f"
done
collect

echo "== extreme numbers"
spawn edit "path point x=nan" configs/fishpath.xml '0,/x="[^"]*"/s//x="nan"/'
spawn edit "path point y=1e308" configs/fishpath.xml '0,/y="[^"]*"/s//y="1e308"/'
spawn edit "formation speed 0, numcount 1e9" configs/collect_ring.xml 's/speed="[^"]*"/speed="0"/g; s/numcount="[^"]*"/numcount="1000000000"/g'
spawn edit "appearInterval 0_0" configs/datas/FishModel.txt 's/"appearInterval": *"[^"]*"/"appearInterval": "0_0"/g'
spawn edit "teamLimit 1e9" configs/datas/FishModel.txt 's/"teamLimit": *"[^"]*"/"teamLimit": "1000000000_1000000000"/g'
spawn edit "fish speed 0" configs/datas/FishModel.txt 's/"speed": *[0-9.]+/"speed": 0/g'
spawn edit "coin sprites 1e9" configs/datas/CFishModel.txt 's/"Number": *[0-9]+/"Number": 1000000000/g'
spawn edit "bullet speed 1e38" configs/datas/BulletModel.txt 's/"speed": *[0-9.]+/"speed": 1e38/g'
spawn edit "level experience 0" configs/datas/PlayerModel.txt 's/"speed": *[0-9.]+/"speed": 0/g'
spawn edit "BULLET_MAX_AMOUT lots" configs/gameBasic.xml 's/(BULLET_MAX_AMOUT">)[^<]*/\1lots/'
spawn edit "BULLET_COLD_CD -1" configs/gameBasic.xml 's/(BULLET_COLD_CD">)[^<]*/\1-1/'
spawn edit "shape point nan" animation/fishshapedef.plist '0,/<string>\{[^}]*\}<\/string>/s//<string>{nan,1e39}<\/string>/'
spawn edit "shape ptm_ratio 0" animation/fishshapedef.plist '/<key>ptm_ratio<\/key>/{n;s/<real>[^<]*/<real>0/}'
spawn edit "font lineHeight 1e9" fonts/renwu.fnt 's/lineHeight=[0-9]+/lineHeight=1000000000/; s/width=[0-9]+/width=999999999/g'
spawn edit "particles 1e9" particles/bubble.plist '/maxParticles/{n;s/<integer>[0-9]+/<integer>1000000000/}'
spawn edit "sheet frame 1e9 wide" frames/ui2.plist '0,/\{\{[0-9]+,[0-9]+\},\{[0-9]+,[0-9]+\}\}/s//{{0,0},{1000000000,1000000000}}/'
huge_png() {
  fresh; python3 - "$work/tree/animation/fish_1002.png" <<'EOF'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
data[16:24] = struct.pack('>II', 65535, 65535)   # the header claims a 16 GB picture
open(path, 'wb').write(data)
EOF
  round "png header 65535x65535" "$work/tree" --no-pack
}
spawn huge_png
collect

echo "== what refuses a round, and what does not"
# A sheet whose header reads but whose body does not decode: the round is refused, naming it.
fresh; python3 - "$work/tree/frames/ui2.png" <<'EOF'
import sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
for i in range(len(data) // 2, len(data) // 2 + 64):
    data[i] ^= 0x5a
open(path, 'wb').write(data)
EOF
round_must "frames/ui2.png body flipped" 3 frames/ui2.png "$work/tree" --no-pack
# Tables the round can do without load empty: the round plays.
for f in configs/datas/ShopModel.txt configs/datas/FishGroupModel.txt; do
  fresh; printf 'garbage{[' >"$work/tree/$f"
  round_must "$f garbage" 0 "$f" "$work/tree" --no-pack
done

if [ -x "$zpack" ]; then
  echo "== packages"
  "$zpack" build "$clean" "$top/clean_pack" >/dev/null
  # NAME PACKAGE: the package sits beside a clean tree, so it answers first and the loose files
  # stand behind it.
  pack_round() {
    fresh; cp "$2" "$work/brinka_pack"
    round "$1" "$work/tree"
    rm -f "$work/brinka_pack"
  }
  flipped_pack() { # seed
    local seed=$1
    python3 - "$top/clean_pack" "$work/flipped" "$seed" <<'EOF'
import random, struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
table = struct.unpack_from('<Q', data, 16)[0]
rng = random.Random(int(sys.argv[3]))
for _ in range(20):   # inside the file contents, between the header and the tables
    i = rng.randrange(128, table); data[i] ^= 1 << rng.randrange(8)
open(sys.argv[2], 'wb').write(data)
EOF
    pack_round "package with flipped content bits (seed $seed)" "$work/flipped"
    log=$work/extract.log; rm -rf "$work/out"
    limited "$zpack" extract "$work/flipped" "$work/out" >"$log" 2>&1; rc=$?
    if [ $rc = 0 ]; then
      echo "  FAIL zpack extract of a flipped package exited 0"; status=1; cases=$((cases + 1))
    else
      grep -q 'damaged' "$log" || { echo "  FAIL zpack extract named no bad entry"; status=1; }
      judge "zpack extract, flipped package (seed $seed)" "$rc" "$log" 1
    fi
  }
  for seed in 1 2 3 4 5; do spawn flipped_pack "$seed"; done

  # One entry claiming 4 GB, backed by 6 MB of chunks that stop inflating after the first two.
  huge_pack() {
    python3 - "$work/huge" <<'EOF'
import struct, sys, zlib
chunk, count = 65536, 65535
name = b'configs/datas/FishModel.txt'
good = zlib.compress(bytes(chunk), 9)
body, offsets = bytearray(), []
for i in range(count):
    offsets.append(count * 4 + len(body))
    body += good if i < 2 else bytes([0x78, 0x9c]) + bytes(88)
content = b''.join(struct.pack('<I', o) for o in offsets) + body
entry_at = 128
table_at = entry_at + len(content)
entry = struct.pack('<QQIIIIQII', entry_at, 0, len(content), chunk * count, 2, chunk, 0, len(content), 0)
h = 0
for c in name.lower():
    h = (h * 131 + c) & (2**64 - 1)
entry = entry[:8] + struct.pack('<Q', h) + entry[16:]
names = b''.join(bytes([c, 0]) for c in name)
header = bytearray(128)
header[0:8] = b'ZQFIRINK'
struct.pack_into('<IIQQIIIIII', header, 8, 128, 1, table_at, table_at + 48, 48, len(names), len(names), chunk, 0, 48)
open(sys.argv[1], 'wb').write(bytes(header) + content + entry + names)
EOF
    pack_round "package entry claiming 4 GB" "$work/huge"
    log=$work/extract.log; rm -rf "$work/out"
    limited "$zpack" extract "$work/huge" "$work/out" >"$log" 2>&1; rc=$?
    judge "zpack extract, entry claiming 4 GB" "$rc" "$log" 1
  }
  spawn huge_pack
  collect

  echo "== packer and links"
  rm -rf "$work/linked" "$work/outside"; mkdir -p "$work/linked/configs" "$work/outside"
  echo data >"$work/linked/configs/a.txt"
  echo secret >"$work/outside/secret.txt"
  ln -s "$work/outside/secret.txt" "$work/linked/configs/link.txt"
  log=$work/build.log
  limited "$zpack" build "$work/linked" "$work/linked.pack" >"$log" 2>&1; rc=$?
  judge "zpack build with a symlink in the tree" "$rc" "$log" 0
  grep -q 'skipping .*link.txt' "$log" || { echo "  FAIL zpack build did not say it skipped the link"; status=1; }
  if "$zpack" list "$work/linked.pack" | grep -qE '\.\.|link\.txt'; then
    echo "  FAIL zpack build stored the link"; status=1
  fi
  rm -rf "$work/out"; mkdir -p "$work/out/configs"
  ln -s "$work/outside/secret.txt" "$work/out/configs/a.txt"
  limited "$zpack" extract "$work/linked.pack" "$work/out" >"$log" 2>&1; rc=$?
  judge "zpack extract onto a symlink" "$rc" "$log" 1
  if [ "$(cat "$work/outside/secret.txt")" != secret ]; then
    echo "  FAIL zpack extract wrote through a symlink"; status=1
  fi
else
  echo "test-damaged-data: no zpack tool in $build; package cases skipped"
fi

echo "test-damaged-data: $cases cases, $([ $status = 0 ] && echo 'all ok' || echo 'FAILURES')"
exit $status
