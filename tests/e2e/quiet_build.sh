#!/usr/bin/env bash
# The set-up commands' build (scripts/quiet_build) on a small project of its own: the progress
# comes as a share of the whole, not a line per file, while a compiler warning and an error
# still show in full and the build's failure is the command's.
set -euo pipefail
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/p"
{
    echo 'cmake_minimum_required(VERSION 3.16)'
    echo 'project(quiet C)'
    echo 'file(GLOB sources *.c)'
    echo 'add_library(quiet STATIC ${sources})'
} >"$work/p/CMakeLists.txt"
for i in $(seq 1 30); do echo "int f$i(void) { return $i; }" >"$work/p/f$i.c"; done
echo 'int w(int x) { int unused; return x; }' >"$work/p/warn.c"
cmake -S "$work/p" -B "$work/b" -G Ninja -DCMAKE_C_FLAGS=-Wall >/dev/null

"$src/scripts/quiet_build" "$work/b" >"$work/out.txt"
cat "$work/out.txt"
if grep -qE '^\[[0-9]+/[0-9]+\]' "$work/out.txt"; then echo "a line per file"; exit 1; fi
grep -q '^build: 100% (32 of 32)$' "$work/out.txt" || { echo "no final progress"; exit 1; }
[ "$(grep -c '^build:' "$work/out.txt")" -le 11 ] || { echo "too many progress lines"; exit 1; }
grep -q "warning: unused variable" "$work/out.txt" || { echo "the warning was hidden"; exit 1; }

echo 'int e(void) { return nope; }' >"$work/p/error.c"
cmake -S "$work/p" -B "$work/b" >/dev/null
set +e
"$src/scripts/quiet_build" "$work/b" >"$work/bad.txt"
code=$?
set -e
cat "$work/bad.txt"
[ "$code" -ne 0 ] || { echo "a failed build exited 0"; exit 1; }
grep -q "error: .nope. undeclared" "$work/bad.txt" || { echo "the error was hidden"; exit 1; }
echo "quiet build: OK"
