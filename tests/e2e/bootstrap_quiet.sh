#!/usr/bin/env bash
# scripts/bootstrap with stand-ins for dpkg-query, sudo and apt-get on the PATH: a line a step
# and none of apt's own output when it goes through; the end of apt's output and a failing exit
# when a step fails.
set -euo pipefail
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'SH'
#!/bin/sh
[ "$3" = libbullet-dev ] && exit 1  # one package is missing
printf 'install ok installed'
SH
cat >"$work/bin/sudo" <<'SH'
#!/bin/sh
exec "$@"
SH
cat >"$work/bin/apt-get" <<'SH'
#!/bin/sh
echo "Get:1 http://deb.example stable InRelease [151 kB]"
echo "Reading package lists... Done"
if [ "$1" = install ] && [ -n "${APT_FAILS:-}" ]; then
    echo "E: Unable to locate package libbullet-dev"
    exit 100
fi
SH
chmod +x "$work/bin/"*

PATH="$work/bin:$PATH" "$src/scripts/bootstrap" >"$work/ok.txt" 2>&1
cat "$work/ok.txt"
grep -q '^bootstrap: missing libbullet-dev$' "$work/ok.txt"
grep -q '^bootstrap: done$' "$work/ok.txt"
if grep -q 'Reading package lists' "$work/ok.txt"; then echo "apt's output showed"; exit 1; fi

set +e
APT_FAILS=1 PATH="$work/bin:$PATH" "$src/scripts/bootstrap" >"$work/bad.txt" 2>&1
code=$?
set -e
cat "$work/bad.txt"
[ "$code" -ne 0 ] || { echo "a failed install exited 0"; exit 1; }
grep -q 'E: Unable to locate package libbullet-dev' "$work/bad.txt" || {
    echo "the failure's output was hidden"; exit 1; }
if grep -q '^bootstrap: done$' "$work/bad.txt"; then echo "said done after a failure"; exit 1; fi
rm -f "$(sed -n 's/^bootstrap: the whole output is in //p' "$work/bad.txt")"
echo "bootstrap: OK"
