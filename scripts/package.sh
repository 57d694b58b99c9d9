#!/usr/bin/env bash
# package.sh [BUILD_DIR [OUT_DIR]]: builds the game for installing (prefix /usr, Debian's hardening
# flags, no tests or benchmarks) in BUILD_DIR (default build-package) and makes the Debian package
# reefshot_<version>_<arch>.deb in OUT_DIR (default out/). The last line printed is its path.
# Install it with: sudo apt install ./out/reefshot_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
out=${2:-out}
for tool in dpkg-shlibdeps dpkg-deb fakeroot file; do
  command -v "$tool" >/dev/null || { echo "package: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done
# The flags Debian builds its own packages with (stack protector, fortified calls, full RELRO).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# The package's program is stripped, so no debug information is compiled only to be thrown away; the
# tree is built, never edited, so it compiles in batches of files.
nodebug() { sed -E 's/(^| )-g[0-9]?( |$)/ /g'; }
cxxflags=$(nodebug <<<"$cxxflags")
cflags=$(nodebug <<<"$cflags")
bash scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DREEFSHOT_TESTS=OFF -DREEFSHOT_BENCH=OFF -DREEFSHOT_UNITY=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_C_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags"
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/reefshot_*.deb
# CPack stages the install under BUILD_DIR/_CPack_Packages; fakeroot makes every file root's.
(cd "$dir" && fakeroot cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
deb=$(ls "$out"/reefshot_*.deb)
echo "package: built $deb"
echo "$deb"
