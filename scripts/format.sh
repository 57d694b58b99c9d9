#!/usr/bin/env bash
# Formats every C++ source the repository tracks with .clang-format; with --check, changes nothing and
# fails naming each file that does not match. The format depends on clang-format's version: 14 is the
# one the setup installs, and the tree is kept in its output.
set -euo pipefail
cd "$(dirname "$0")/.."

tool=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q 'version 14\.'; then
    tool=$candidate
    break
  fi
done
if [ -z "$tool" ]; then
  echo "format: clang-format 14 is not installed (bash scripts/setup.sh installs it)" >&2
  exit 2
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc' '*.inl')
if [ "${1:-}" = "--check" ]; then
  # One line per file that differs from what the formatter makes of it; the files are read in parallel.
  mismatched=$(printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$(nproc)" sh -c '
    tool=$0
    for f in "$@"; do
      "$tool" --style=file "$f" | cmp -s - "$f" || echo "format: $f does not match .clang-format (bash scripts/format.sh formats it)"
    done' "$tool")
  [ -z "$mismatched" ] && exit 0
  echo "$mismatched"
  exit 1
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$tool" --style=file -i
