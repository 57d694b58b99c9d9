#!/usr/bin/env bash
# Every C++ file stays in the one format .clang-format gives. Proves first, on a planted badly formatted
# file in a scratch copy of the rules, that the check catches one.
set -euo pipefail
cd "$(dirname "$0")/.."

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/scripts"
cp .clang-format "$scratch/"
cp scripts/format.sh "$scratch/scripts/"
printf 'int  main( )\n{\nreturn 0 ;}\n' >"$scratch/planted.cpp"
git -C "$scratch" init -q && git -C "$scratch" add -A
if bash "$scratch/scripts/format.sh" --check >/dev/null; then
  echo "format check: missed a badly formatted file" >&2
  exit 1
fi

bash scripts/format.sh --check
echo "format check: every C++ file matches .clang-format"
