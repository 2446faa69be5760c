#!/usr/bin/env bash
# Fails when the library given defines a dynamic symbol that the C library
# (or libm) also defines: every library of the process would then reach ours
# in its place.
set -euo pipefail
lib="$1"
symbols() { nm -D --defined-only "$1" | awk 'NF >= 3 { sub(/@.*/, "", $3); print $3 }' | sort -u; }
clash=""
for name in libc.so libm.so; do
  sys=$(ldd "$lib" | awk -v n="$name" 'index($1, n) == 1 { print $3 }')
  [ -n "$sys" ] || continue
  clash+=$(comm -12 <(symbols "$lib") <(symbols "$sys"))$'\n'
done
clash=$(printf '%s' "$clash" | sed '/^$/d')
if [ -n "$clash" ]; then
  echo "$(basename "$lib") defines symbols of the C library:"
  echo "$clash"
  exit 1
fi
echo "$(basename "$lib"): no symbol of the C library"
