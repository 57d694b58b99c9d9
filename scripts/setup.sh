#!/usr/bin/env bash
# Installs everything the game needs to build, run and test, from Debian's packages.
# Safe to run again: apt-get skips what is already there. Works as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libbox2d-dev rapidjson-dev libpugixml-dev zlib1g-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libmp3lame-dev
  fonts-dejavu-core fonts-wqy-microhei
  clang libclang-rt-14-dev clang-format-14
  openjdk-17-jdk-headless
  xvfb xauth xdotool x11-utils strace
  python3-matplotlib
  # The Debian package: CPack's .deb (dependencies by dpkg-shlibdeps, ELF files found by file) and
  # the checkers scripts/test-package.sh runs on it.
  dpkg-dev fakeroot file lintian desktop-file-utils appstream man-db
  # The arm64 build of the game library, the JNI library and the unit tests, run under qemu-user.
  g++-aarch64-linux-gnu qemu-user-static
  libbox2d-dev:arm64 libpugixml-dev:arm64 zlib1g-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  # The browser build: Debian's emscripten (its optimiser needs acorn), googletest's sources for the
  # wasm32 test program, and the chromium its page test drives. dpkg-dev unpacks the source packages.
  emscripten node-acorn googletest chromium dpkg-dev python3
)

cd "$(dirname "$0")/.."
# The browser build compiles Box2D, pugixml and zlib from Debian's own source packages, which apt
# offers once a deb-src line names the same archive the machine installs from.
SRC_LIST=/etc/apt/sources.list.d/reefshot-deb-src.sources
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
if [ ${#missing[@]} -eq 0 ] && [ -f "$SRC_LIST" ]; then
  echo "setup: all packages present"
else
  if [ -n "$SUDO" ] && ! command -v sudo >/dev/null; then
    echo "setup: need root or sudo to install: ${missing[*]} (and $SRC_LIST)" >&2; exit 1
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # The :arm64 packages come from the arm64 package lists, which apt reads once the architecture is added.
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $SUDO dpkg --add-architecture arm64
  fi
  if [ ! -f "$SRC_LIST" ]; then
    printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm bookworm-updates" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | $SUDO tee "$SRC_LIST" >/dev/null
  fi
  # Other builds on the machine may be installing too: wait for their lock instead of failing.
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
  fi
fi

# The libraries' sources for the browser build, unpacked once under its build folder (never committed).
WEB_SRC=build-web/deps-src
for src in box2d pugixml zlib; do
  if ! ls -d "$WEB_SRC/$src"-*/ >/dev/null 2>&1; then
    mkdir -p "$WEB_SRC"
    (cd "$WEB_SRC" && apt-get source -qq "$src" >/dev/null)
  fi
done

# npm comes with the machine's Node.js; where there is none, Debian's (its own nodejs with it).
if ! command -v npm >/dev/null; then
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends npm
fi
# playwright-core drives chromium in the page test; its version is pinned by the committed lockfile.
WEB_TEST=build-web/webtest
if ! cmp -s tools/webtest/package-lock.json "$WEB_TEST/package-lock.json" || [ ! -d "$WEB_TEST/node_modules" ]; then
  mkdir -p "$WEB_TEST"
  cp tools/webtest/package.json tools/webtest/package-lock.json "$WEB_TEST/"
  (cd "$WEB_TEST" && npm ci --no-audit --no-fund --silent)
fi
