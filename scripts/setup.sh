#!/usr/bin/env bash
# Installs everything the game needs to build, run and test, from Debian's packages.
# Safe to run again: apt-get skips what is already there. Works as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libbox2d-dev rapidjson-dev libpugixml-dev zlib1g-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libmp3lame-dev
  fonts-dejavu-core fonts-wqy-microhei
  clang libclang-rt-14-dev clang-format-14
  openjdk-17-jdk-headless
  xvfb xauth xdotool x11-utils
  python3-matplotlib
  # The arm64 build of the game library, the JNI library and the unit tests, run under qemu-user.
  g++-aarch64-linux-gnu qemu-user-static
  libbox2d-dev:arm64 libpugixml-dev:arm64 zlib1g-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The :arm64 packages come from the arm64 package lists, which apt reads once the architecture is added.
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $SUDO dpkg --add-architecture arm64
fi
# Other builds on the machine may be installing too: wait for their lock instead of failing.
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
