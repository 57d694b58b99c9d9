#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh, in build-package/) and checks it the way a player's
# machine meets it: lintian with no errors or warnings, the menu entry and the AppStream file valid,
# a dependency for every library the program links. Unpacked into an empty folder, with the build
# tree moved aside and HOME empty, it plays a seeded headless round to the same state hash as the
# build tree's program. Then, as root (or with sudo), apt installs it, the installed game plays the
# round again, apt removes it and nothing of it is left in /usr; packages apt pulled in for it go too.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
dir=build-package
aside=$dir.aside
seconds=60
seed=3
status=0
fail() {
  echo "test-package: $*"
  status=1
}

bash scripts/setup.sh >/dev/null
# A run killed while the build tree was moved aside left it there; bring it back first.
[ -d "$aside" ] && [ ! -e "$dir" ] && mv "$aside" "$dir"

work=$(mktemp -d)
cleanup() {
  [ -d "$root/$aside" ] && [ ! -e "$root/$dir" ] && mv "$root/$aside" "$root/$dir"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
# apt reads the package as its own unprivileged user.
chmod 755 "$work"

if ! bash scripts/package.sh "$dir" "$work/out" >"$work/package.log" 2>&1; then
  tail -30 "$work/package.log"
  echo "test-package: the package did not build"
  exit 1
fi
deb=$(tail -1 "$work/package.log")
version=$(dpkg-deb -f "$deb" Version)
echo "test-package: built $(basename "$deb")"

# --- the package as a file -----------------------------------------------------------------------
# Every warning lintian would give is a failure; none is waived today.
if ! lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.txt" 2>&1; then
  cat "$work/lintian.txt"
  fail "lintian reports errors or warnings"
fi
copy=$work/unpacked
mkdir "$copy"
dpkg-deb -x "$deb" "$copy"
desktop-file-validate "$copy/usr/share/applications/reefshot.desktop" || fail "the menu entry is not valid"
# The whole tree, so the metainfo is checked against the menu entry it names too.
appstreamcli validate-tree --no-net "$copy" >"$work/appstream.txt" 2>&1 || {
  cat "$work/appstream.txt"
  fail "the AppStream metainfo is not valid, or does not match the menu entry"
}
# The changelog's top entry and the metainfo's newest release are written by hand; both must name
# the version being packaged.
zcat "$copy/usr/share/doc/reefshot/changelog.gz" | sed -n 1p | grep -F "reefshot ($version)" >/dev/null ||
  fail "the changelog's top entry is not for $version (packaging/changelog)"
grep -o '<release version="[^"]*"' "$copy"/usr/share/metainfo/*.metainfo.xml | sed -n 1p |
  grep -F "\"$version\"" >/dev/null || fail "the metainfo's newest release is not $version"
for size in 48 128 256; do
  icon=$copy/usr/share/icons/hicolor/${size}x$size/apps/reefshot.png
  file "$icon" 2>/dev/null | grep -q "PNG image data, $size x $size" || fail "no $size px icon ($icon)"
done
# Each library the program links must come from a package the .deb depends on.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
ldd "$copy/usr/games/reefshot" >"$work/ldd.txt"
for soname in $(readelf -d "$copy/usr/games/reefshot" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
  # ldd names the dynamic loader by its path alone ("/lib64/ld-linux-x86-64.so.2 (0x...)"): a
  # program that uses thread-local storage from position-independent code links it directly.
  lib=$(awk -v n="$soname" '$1 == n && $2 == "=>" {print $3} $1 ~ "/" n "$" {print $1}' "$work/ldd.txt")
  owner=""
  for path in "$lib" "$(readlink -f "$lib")"; do
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1 || true)
  done
  if [ -z "$owner" ]; then
    fail "$soname ($lib) belongs to no Debian package"
  elif ! grep -qxF "$owner" <<<"$depends"; then
    fail "the program links $soname from $owner, which the package does not depend on"
  fi
done

# --- the unpacked copy -----------------------------------------------------------------------------
run_round() { # program home [flags...]: a seeded autoplay round with nothing of this shell's environment
  local program=$1 home=$2
  shift 2
  (cd "$work" && env -i HOME="$home" PATH=/usr/games:/usr/bin:/bin \
    "$program" --headless --autoplay --seconds "$seconds" --seed "$seed" "$@")
}
hash_of() { sed -n 's/^state hash: //p' "$1"; }

if ! run_round "$root/$dir/reefshot" "$work/ref-home" --writable "$work/ref-save" >"$work/ref.out" 2>"$work/ref.log"; then
  tail -20 "$work/ref.log"
  fail "the build tree's program did not finish its round"
fi
expected=$(hash_of "$work/ref.out")
[ -n "$expected" ] || fail "the build tree's program printed no state hash"

out=$("$copy/usr/games/reefshot" --version) || fail "--version failed from the unpacked copy"
[ "$out" = "reefshot $version" ] || fail "--version says \"$out\", the package is $version"
"$copy/usr/games/reefshot" --help | grep -- "--version" >/dev/null || fail "--help does not list the flags"

find "$copy" | sort >"$work/copy-before.txt"
mv "$dir" "$aside"
home=$work/home
mkdir "$home"
if ! run_round "$copy/usr/games/reefshot" "$home" --screenshot "$work/shot.png" >"$work/copy.out" 2>"$work/copy.log"; then
  tail -20 "$work/copy.log"
  fail "the unpacked copy did not finish its round"
elif [ "$(hash_of "$work/copy.out")" != "$expected" ]; then
  fail "the unpacked copy ends on $(hash_of "$work/copy.out"), the build tree's program on $expected"
else
  echo "test-package: the unpacked copy ends on the build tree's state hash ($expected)"
fi
[ -f "$home/.local/share/reefshot/msg/msg.json" ] || fail "the unpacked copy kept no save under \$HOME/.local/share/reefshot"
file "$work/shot.png" 2>/dev/null | grep -q "PNG image data" || fail "the unpacked copy wrote no screenshot"
find "$copy" | sort | cmp -s - "$work/copy-before.txt" || fail "the game wrote into its own installed folders"
# Without its data beside it the copy must say where it looked and refuse, not find another copy.
if [ ! -e /usr/share/games/reefshot ] && [ -d "$copy/usr/share/games" ]; then
  mv "$copy/usr/share/games" "$copy/usr/share/games.gone"
  code=0
  run_round "$copy/usr/games/reefshot" "$work/home2" >/dev/null 2>"$work/nodata.log" || code=$?
  if [ "$code" -ne 3 ] || ! grep -q "no game data beside the program (looked in .*share/games/reefshot" "$work/nodata.log"; then
    tail -5 "$work/nodata.log"
    fail "a copy without its data ended with status $code and no line naming where it looked"
  fi
  mv "$copy/usr/share/games.gone" "$copy/usr/share/games"
fi
mv "$aside" "$dir"

# --- install and remove with apt -------------------------------------------------------------------
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then
    sudo=(sudo -n)
  else
    echo "test-package: apt install/remove left out: it needs root or sudo"
    exit $status
  fi
fi
apt_get() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
# Opened for reading only, so any user may lock the file whoever made it.
lock=/tmp/reefshot-test-package.lock
[ -e "$lock" ] || touch "$lock"
(
  # One install-play-remove at a time on this machine, whichever worktree runs it.
  flock 9
  if installed reefshot; then
    echo "test-package: apt install/remove left out: reefshot is installed here already and stays so"
    exit 0
  fi
  # What apt adds besides the game, so that exactly those go again afterwards.
  pulled=()
  while read -r p; do
    [ "$p" != reefshot ] && ! installed "$p" && pulled+=("$p")
  done < <(apt-get -s install "$deb" 2>/dev/null | awk '/^Inst /{print $2}')
  touch "$work/stamp"
  # Stopped before the removal below (Ctrl-C, a kill), the machine still gets its state back.
  trap 'installed reefshot && apt_get remove reefshot >/dev/null 2>&1' EXIT
  trap 'exit 1' INT TERM HUP
  bad=0
  if ! apt_get install --no-install-recommends "$deb" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
    echo "test-package: apt could not install the package"
    exit 1
  fi
  dpkg -L reefshot >"$work/files.txt"
  if ! run_round reefshot "$work/home3" >"$work/installed.out" 2>"$work/installed.log"; then
    tail -20 "$work/installed.log"
    echo "test-package: the installed game did not finish its round"
    bad=1
  elif [ "$(hash_of "$work/installed.out")" != "$expected" ]; then
    echo "test-package: the installed game ends on $(hash_of "$work/installed.out"), not $expected"
    bad=1
  fi
  [ "$(cd "$work" && env -i PATH=/usr/games:/usr/bin:/bin reefshot --version)" = "reefshot $version" ] ||
    { echo "test-package: the installed game's --version is wrong"; bad=1; }
  apt_get remove reefshot >>"$work/apt.log" 2>&1 || { cat "$work/apt.log"; echo "test-package: apt could not remove it"; bad=1; }
  trap - EXIT
  [ ${#pulled[@]} -eq 0 ] || apt_get purge "${pulled[@]}" >>"$work/apt.log" 2>&1 || bad=1
  installed reefshot && { echo "test-package: reefshot is still installed"; bad=1; }
  while read -r path; do
    if [ -e "$path" ] && { [ ! -d "$path" ] || [[ $path == */reefshot ]]; }; then
      echo "test-package: $path is left after apt remove"
      bad=1
    fi
  done <"$work/files.txt"
  left=$(find /usr -xdev -newer "$work/stamp" -name '*reefshot*' 2>/dev/null)
  [ -z "$left" ] || { echo "test-package: left in /usr: $left"; bad=1; }
  [ $bad -eq 0 ] && echo "test-package: apt installed, ran (same state hash) and removed it; nothing left in /usr"
  exit $bad
) 9<"$lock" || status=1
exit $status
